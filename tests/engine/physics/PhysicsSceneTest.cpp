// What the physics scene keeps between levels: a level's colliders come in one batch, a race
// adds and takes away a few at a time, and the level is cleared; the next one does the same.
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/World.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using namespace engine;
using physics_test::Box;
using physics_test::Hex;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Bullet's blocks alive (tree nodes, shapes, its arrays) counted while one of these is in scope.
// Allocated by malloc as Bullet's own defaults do, so a block may outlive the counting.
class BulletBlocks {
public:
    BulletBlocks() { btAlignedAllocSetCustom(&Alloc, &Free); }
    ~BulletBlocks() { btAlignedAllocSetCustom(nullptr, nullptr); }
    BulletBlocks(const BulletBlocks&) = delete;
    BulletBlocks& operator=(const BulletBlocks&) = delete;
    static long long alive() { return alive_; }

private:
    static void* Alloc(size_t size) {
        ++alive_;
        return std::malloc(size);
    }
    static void Free(void* block) {
        --alive_;
        std::free(block);
    }
    static inline long long alive_ = 0;
};

// A course of `count` tiles in rows, as a level lays out its grid.
std::vector<SceneObject*> Course(World& w, int count, float shift) {
    std::vector<SceneObject*> tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back(&Hex(
            w, "tile", physics_test::kHexagon,
            {0.866f * static_cast<float>(i % 40) + shift, 0.0f, 0.75f * static_cast<float>(i / 40)},
            0.5f, 0.2f, i % 2 == 1));
    return tiles;
}

// Level after level, the nodes the trees give up when a level is cleared are the ones the next
// level is built into, the tiles the runners lay one at a time included: after the first levels
// Bullet holds no more blocks at the end of a level than it did at the end of the one before.
TEST(PhysicsSceneTest, LevelAfterLevelTheTreesHoldNoMoreBlocks) {
    World w;
    BulletBlocks blocks;
    // The main scene's ground stays throughout, and with it the physics scene.
    Box(w, "shore", physics_test::kPlane, {0, -1, 0}, {100, 1, 100});
    constexpr int kLevels = 12;
    constexpr int kLaidInARace = 40;  // fewer than a batch, so each goes in on its own
    std::vector<long long> afterLevel;
    for (int level = 0; level < kLevels; ++level) {
        const float shift = 0.1f * static_cast<float>(level % 3);
        std::vector<SceneObject*> tiles = Course(w, 600, shift);
        w.Step(kDt);
        // The race: a tile laid each frame over the water beside the course, and every other
        // one picked up again a little later.
        std::vector<SceneObject*> laid;
        for (int k = 0; k < kLaidInARace; ++k) {
            laid.push_back(&Hex(w, "laid", physics_test::kHexagon,
                                {0.866f * static_cast<float>(k), 0.0f, -3.0f + shift}, 0.5f, 0.2f));
            if (k % 2 == 1) w.Destroy(*laid[static_cast<size_t>(k - 1)]);
            w.Step(kDt);
        }
        // Cleared: all of it leaves at once.
        for (SceneObject* t : tiles) w.Destroy(*t);
        for (size_t k = 1; k < laid.size(); k += 2) w.Destroy(*laid[k]);
        w.Step(kDt);
        w.Step(kDt);
        afterLevel.push_back(BulletBlocks::alive());
    }
    // A world that holds a physics scene still: the next level comes into it.
    ASSERT_NE(PhysicsScene::Find(w), nullptr);
    for (int level = 3; level < kLevels; ++level)
        EXPECT_LE(afterLevel[static_cast<size_t>(level)], afterLevel[2])
            << "after level " << level << " ("
            << afterLevel[static_cast<size_t>(level)] - afterLevel[2]
            << " blocks more than after level 2)";
}

// Colliders leave in every order a race and a clearing make (the last ones, the first ones,
// scattered, all but one, one coming meanwhile): each one counts as gone at once, and the ones
// that stay are all still in the world, for the scene's own rays as for a plain Bullet world
// made from its colliders.
TEST(PhysicsSceneTest, CollidersLeavingInAnyOrderLeaveTheOthersInTheWorld) {
    constexpr int kTiles = 24;
    struct Case {
        const char* what;
        bool (*leaves)(int i);
        bool backwards;  // they leave from the last one down
    };
    const Case cases[] = {
        {"the last ones", [](int i) { return i >= 16; }, false},
        {"the last ones, from the back", [](int i) { return i >= 16; }, true},
        {"the first ones", [](int i) { return i < 8; }, false},
        {"every other one, from the back", [](int i) { return i % 2 == 1; }, true},
        {"all but the last", [](int i) { return i != kTiles - 1; }, false},
        {"all but the first, from the back", [](int i) { return i != 0; }, true},
        {"scattered", [](int i) { return i % 5 == 1 || i % 7 == 3 || i == kTiles - 1; }, false},
    };
    const auto at = [](int i) { return glm::vec3(1.2f * static_cast<float>(i), 0.0f, 0.0f); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        std::vector<SceneObject*> tiles;
        for (int i = 0; i < kTiles; ++i)
            tiles.push_back(
                &Hex(w, std::to_string(i), physics_test::kHexagon, at(i), 0.5f, 0.2f, i % 3 == 0));
        w.Step(kDt);
        PhysicsScene& scene = *PhysicsScene::Find(w);
        size_t left = 0;
        for (int k = 0; k < kTiles; ++k) {
            const int i = c.backwards ? kTiles - 1 - k : k;
            if (!c.leaves(i)) continue;
            tiles[static_cast<size_t>(i)]->SetActive(false);
            ++left;
            EXPECT_EQ(scene.ColliderCount(), static_cast<size_t>(kTiles) - left);
        }
        // One comes before the next step, over the place of the first; it takes one of the
        // places left when the scene is next brought up to date, and then leaves from there.
        SceneObject& late =
            Hex(w, "late", physics_test::kHexagon, at(0) + glm::vec3(0, 1, 0), 0.5f, 0.2f);
        for (const bool lateStays : {true, false}) {
            SCOPED_TRACE(lateStays ? "with the late one" : "after the late one left");
            if (!lateStays) late.SetActive(false);
            const size_t count = static_cast<size_t>(kTiles) - left + (lateStays ? 1 : 0);
            EXPECT_EQ(scene.ColliderCount(), count);
            for (int i = 0; i < kTiles; ++i) {
                SCOPED_TRACE(i);
                std::vector<RaycastHit> own, plain;
                const glm::vec3 above = at(i) + glm::vec3(0, 3, 0);
                scene.RaycastAll(above, {0, -1, 0}, 6.0f, ~0u, true, own);
                scene.RaycastAllPlainBullet(above, {0, -1, 0}, 6.0f, ~0u, true, plain);
                std::vector<std::string> names, plainNames;
                for (const RaycastHit& h : own) names.push_back(h.gameObject->name);
                for (const RaycastHit& h : plain) plainNames.push_back(h.gameObject->name);
                std::vector<std::string> expected;
                if (i == 0 && lateStays) expected.push_back("late");
                if (!c.leaves(i)) expected.push_back(std::to_string(i));
                EXPECT_EQ(names, expected);
                EXPECT_EQ(plainNames, expected);
            }
            w.Step(kDt);
            EXPECT_EQ(scene.ColliderCount(), count);
        }
    }
}

}  // namespace
