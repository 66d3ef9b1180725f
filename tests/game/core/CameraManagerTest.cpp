// Switching the race's virtual cameras.
#include "game/core/CameraManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;
using Type = CameraManager::CameraType;

namespace {

// Drives a CameraManager through the switches of a race and reads the result from the active flags
// of three plain scene objects. SetUp appends them to the manager's _cameras and to cams in the
// same order, so an index means the same camera in both. Live() turns the flags into one digit per
// camera: "010" means only the game camera is on.
class CameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"StartCam", "GameCam", "FinalCam"}) {
            SceneObject& o = world.CreateObject(n);
            cams.push_back(&o);
            manager._cameras.emplace_back(&o);
        }
    }
    std::string Live() const {
        std::string s;
        for (SceneObject* c : cams) s += c->activeSelf() ? "1" : "0";
        return s;
    }
    World world;
    CameraManager& manager = world.CreateObject("Cameras").AddComponent<CameraManager>();
    std::vector<SceneObject*> cams;
};

TEST_F(CameraManagerTest, TheRaceSwitches) {
    manager.CameraSwitch(Type::Game, Type::Start);  // game camera already inactive: still works
    manager.CameraSwitch(Type::Final, Type::Start);
    cams[1]->SetActive(false);
    cams[2]->SetActive(false);
    EXPECT_EQ(Live(), "100");
    manager.CameraSwitch(Type::Start, Type::Game);
    EXPECT_EQ(Live(), "010");
    manager.CameraSwitch(Type::Game, Type::Final);
    EXPECT_EQ(Live(), "001");
    // The first argument is switched off and the second on: from "001" this call gives "101", and
    // the next one, turning the final camera off, "100".
    manager.CameraSwitch(Type::Game, Type::Start);
    manager.CameraSwitch(Type::Final, Type::Start);
    EXPECT_EQ(Live(), "100");
    EXPECT_EQ(CameraManager::Instance(), &manager);
}

TEST_F(CameraManagerTest, MissingCameraIsReportedAndTheOtherStillSwitches) {
    // Leaves indexes 0 and 1, so Type::Final has no entry and the error names index 2.
    manager._cameras.resize(2);
    LogCapture log;
    manager.CameraSwitch(Type::Final, Type::Game);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "camera 2 is not set"));
    EXPECT_TRUE(cams[1]->activeSelf());
}

}  // namespace
