// The template loader: index rules, empty entries and the frames of a load.
#include "game/level_management/PrefabLevelManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "game/core/LevelManager.h"
#include "tests/TempDir.h"

using namespace engine;
using Korvel::LevelManagement::LevelLoadManager;
using Korvel::LevelManagement::LevelSetPrefab;
using Korvel::LevelManagement::PrefabLevelManager;

namespace {

// Records the frame of every loader event while alive.
struct EventFrames {
    World& world;
    std::vector<uint64_t> pre, loaded;
    static EventFrames* current;
    explicit EventFrames(World& w) : world(w) {
        current = this;
        LevelLoadManager::OnPreLevelLoad.Add(&Pre);
        LevelLoadManager::OnLevelLoaded.Add(&Loaded);
    }
    ~EventFrames() {
        LevelLoadManager::OnPreLevelLoad.Remove(&Pre);
        LevelLoadManager::OnLevelLoaded.Remove(&Loaded);
        current = nullptr;
    }
    static void Pre() { current->pre.push_back(current->world.time().frameCount); }
    static void Loaded() { current->loaded.push_back(current->world.time().frameCount); }
};
EventFrames* EventFrames::current = nullptr;

class PrefabLevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Clear();
        Resources::SetContentRoot(content.path());
    }
    void TearDown() override { Resources::Clear(); }

    // `empty` lists the entries left empty.
    void MakeLevels(int count, std::vector<int> empty = {}) {
        loader->levelSet = std::make_shared<LevelSetPrefab>();
        for (int i = 0; i < count; ++i) {
            bool isEmpty = false;
            for (int e : empty) isEmpty = isEmpty || e == i;
            if (isEmpty) {
                loader->levelSet->levelPrefabs.emplace_back();
                continue;
            }
            const std::string path = "levels/t" + std::to_string(i);
            content.Write(path + ".json", "{\"name\": \"Level" + std::to_string(i) + "\"}");
            loader->levelSet->levelPrefabs.push_back(path);
        }
    }
    // The name of the live level instance ("" when none).
    std::string LoadedName() const {
        SceneObject* o = loader->InstantiatedLevel.Get();
        return o && !o->destroyPending() ? o->name : "";
    }
    // The live instance was made from template `i` (copies keep the template's name).
    bool IsTemplate(int i) const { return LoadedName().rfind("Level" + std::to_string(i), 0) == 0; }
    void Load(int index) {
        loader->RequestLoadLevel(index);
        world.StepFrames(3, 0.02f);
    }

    hexway_test::TempDir content;
    World world;
    std::shared_ptr<PrefabLevelManager> loader = std::make_shared<PrefabLevelManager>();
    LevelManager& levelManager = world.CreateObject("LevelManager").AddComponent<LevelManager>();
};

TEST_F(PrefabLevelManagerTest, IndexRulesWithThreeTemplates) {
    struct Case {
        int request;
        std::vector<int> empty;
        int expectIndex;
        int expectTemplate;
    };
    const std::vector<Case> cases = {
        {0, {}, 0, 0},  {7, {}, 7, 1}, {-3, {}, -3, 0},  // remainder 0
        {1, {1}, 2, 2},                                  // one step past the empty entry
        {5, {2}, 3, 0},  // remainder 2 is empty: index 3 (the wrapped index plus one), template 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("request " + std::to_string(c.request));
        MakeLevels(3, c.empty);
        Load(c.request);
        EXPECT_EQ(loader->currLevelIndex, c.expectIndex);
        EXPECT_TRUE(IsTemplate(c.expectTemplate)) << LoadedName();
    }
}

TEST_F(PrefabLevelManagerTest, NegativeRemainderIsOutOfRangeAndKeepsTheLevel) {
    MakeLevels(3);
    Load(0);
    SceneObject* before = loader->InstantiatedLevel.Get();
    ASSERT_NE(before, nullptr);
    EventFrames frames(world);
    LogCapture log;
    Load(-1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level index out of range"));
    EXPECT_EQ(loader->currLevelIndex, -1);
    EXPECT_EQ(loader->InstantiatedLevel.Get(), before);
    EXPECT_FALSE(before->destroyPending());
    EXPECT_TRUE(frames.pre.empty());
    EXPECT_TRUE(frames.loaded.empty());
}

TEST_F(PrefabLevelManagerTest, MissingOrEmptyLevelSetLoadsNothing) {
    EventFrames frames(world);
    {
        LogCapture log;
        Load(0);  // no level set at all
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No prefab levels"));
    }
    MakeLevels(0);
    {
        LogCapture log;
        loader->currLevelIndex = 4;
        Load(2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No prefab levels"));
        EXPECT_EQ(loader->currLevelIndex, 4);
    }
    {
        // Wrapping by zero templates: reported, index untouched, no crash.
        LogCapture log;
        loader->LoadNextLevel();
        world.StepFrames(3, 0.02f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No prefab levels"));
        EXPECT_EQ(loader->currLevelIndex, 4);
    }
    EXPECT_TRUE(frames.pre.empty());
    EXPECT_TRUE(frames.loaded.empty());
}

TEST_F(PrefabLevelManagerTest, TwoEmptyEntriesInARowAreReportedNotInstantiated) {
    MakeLevels(3, {0, 1});
    EventFrames frames(world);
    LogCapture log;
    Load(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level template 1 is empty"));
    EXPECT_EQ(loader->currLevelIndex, 1);
    EXPECT_EQ(LoadedName(), "");
    EXPECT_TRUE(frames.loaded.empty());
}

TEST_F(PrefabLevelManagerTest, LoadNextLevelWrapsTheIndex) {
    MakeLevels(3);
    loader->currLevelIndex = 7;
    loader->LoadNextLevel();
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(loader->currLevelIndex, 2);
    EXPECT_TRUE(IsTemplate(2));
}

// A level is built from its file at each load and not kept built afterwards: the set's levels
// would otherwise all stay in memory once each had been played.
TEST_F(PrefabLevelManagerTest, ALevelIsReadAgainAtEachLoad) {
    MakeLevels(2);
    Load(0);
    EXPECT_EQ(LoadedName(), "Level0");
    content.Write("levels/t0.json", "{\"name\": \"Level0 edited\"}");
    Load(1);
    EXPECT_EQ(LoadedName(), "Level1");
    Load(0);
    EXPECT_EQ(LoadedName(), "Level0 edited");
}

TEST_F(PrefabLevelManagerTest, FramesOfALoad) {
    MakeLevels(3);
    Load(0);
    Ref<SceneObject> previous = loader->InstantiatedLevel;
    ASSERT_TRUE(previous);

    // A component that asks for level 1 during its Update of one chosen frame.
    struct Requester : Component {
        std::shared_ptr<PrefabLevelManager> loader;
        uint64_t requestFrame = 0;
        void Update() override {
            if (world().time().frameCount != requestFrame) return;
            loader->RequestLoadLevel(1);
        }
    };
    Requester& r = world.CreateObject("Requester").AddComponent<Requester>();
    r.loader = loader;
    const uint64_t f = world.time().frameCount + 1;  // the next frame is the request frame
    r.requestFrame = f;
    EventFrames frames(world);

    world.Step(0.02f);  // frame F
    ASSERT_EQ(frames.pre, std::vector<uint64_t>{f});
    EXPECT_FALSE(previous);  // destroyed at the end of the request frame
    EXPECT_EQ(LoadedName(), "");

    world.Step(0.02f);  // F + 1: instantiated
    EXPECT_TRUE(IsTemplate(1));
    EXPECT_TRUE(frames.loaded.empty());

    world.Step(0.02f);  // F + 2: announced
    EXPECT_EQ(frames.loaded, std::vector<uint64_t>{f + 2});
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(frames.loaded.size(), 1u);
}

TEST_F(PrefabLevelManagerTest, SpawnPoseAndPreLoadBeforeDestruction) {
    MakeLevels(1);
    loader->customLevelSpawnPos = {1, 2, 3};
    Load(0);
    SceneObject* level = loader->InstantiatedLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->transform().position().z, 3.0f);
    EXPECT_EQ(level->transform().parent(), nullptr);

    // The previous instance is still live when OnPreLevelLoad is raised.
    static PrefabLevelManager* s_loader = nullptr;
    static bool s_liveAtPre = false;
    s_loader = loader.get();
    auto pre = [] {
        SceneObject* o = s_loader->InstantiatedLevel.Get();
        s_liveAtPre = o && !o->destroyPending();
    };
    void (*fn)() = pre;
    LevelLoadManager::OnPreLevelLoad.Add(fn);
    Load(0);
    LevelLoadManager::OnPreLevelLoad.Remove(fn);
    EXPECT_TRUE(s_liveAtPre);
}

}  // namespace

namespace {

TEST_F(PrefabLevelManagerTest, MissingTemplateFileIsReportedAndNotAnnounced) {
    loader->levelSet = std::make_shared<LevelSetPrefab>();
    loader->levelSet->levelPrefabs = {"levels/nowhere"};
    EventFrames frames(world);
    LogCapture log;
    Load(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "levels/nowhere"));
    EXPECT_TRUE(frames.loaded.empty());
}

}  // namespace
