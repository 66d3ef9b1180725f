// What the physics scene keeps between levels: a level's colliders come in one batch, a race
// adds and takes away a few at a time, and the level is cleared; the next one does the same.
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
