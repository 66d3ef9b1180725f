// Bridges: ends and middle, the lowering of overlapping bridges, and the authoring aid.
#include "game/world/Bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/BridgeAdjustement.h"
#include "game/world/EditorBridgeBehaviour.h"
#include "game/world/SimpleGizmoBehaviour.h"

namespace {

// Plain pointers into the world that built the bridge: they own nothing and must not be used once
// that world or the object is gone.
struct BridgeParts {
    Bridge* bridge;
    EditorBridgeBehaviour* editor;
    BridgeAdjustement* adjustment;
    engine::Collider* path;
};

// A bridge as the content builds it: handles, mesh, path collider, adjustment volume.
BridgeParts MakeBridge(engine::World& world, const glm::vec3& at, const glm::vec3& a,
                       const glm::vec3& b) {
    engine::SceneObject& root = world.CreateObject("bridge");
    // The root stays off while the parts are put together, so the components start only at
    // SetActive(true), when the handles and the mesh are already assigned. Started earlier, Bridge
    // would find no handles and report an error, as the test with the loose bridge shows.
    root.SetActive(false);
    root.transform().SetPosition(at);
    engine::SceneObject& start = world.CreateObject("start", &root.transform());
    start.tag = "bridgePoint";
    // The ends are world positions, not offsets from `at`: with the root at z 5 and the ends at z
    // 0 and 10, the middle is expected at 5 rather than 10.
    start.transform().SetPosition(a);
    start.AddComponent<SimpleGizmoBehaviour>();
    engine::SceneObject& end = world.CreateObject("end", &root.transform());
    end.tag = "bridgePoint";
    end.transform().SetPosition(b);
    end.AddComponent<SimpleGizmoBehaviour>();
    engine::SceneObject& mesh = world.CreateObject("Bridge", &root.transform());
    mesh.AddComponent<engine::MeshRenderer>();
    auto& path = mesh.AddComponent<engine::BoxCollider>();
    path.isTrigger = true;
    engine::SceneObject& adjust = world.CreateObject("adjust", &root.transform());
    auto& adjustment = adjust.AddComponent<BridgeAdjustement>();
    auto& editor = root.AddComponent<EditorBridgeBehaviour>();
    editor.StartHandle = &start;
    editor.EndHandle = &end;
    editor.Mesh = &mesh;
    auto& bridge = root.AddComponent<Bridge>();
    root.SetActive(true);
    return {&bridge, &editor, &adjustment, &path};
}

TEST(BridgeTest, EndsMiddleAndHeight) {
    engine::World world;
    BridgeParts p = MakeBridge(world, {0, 0.3f, 5}, {0, 0, 0}, {0, 0, 10});
    EXPECT_EQ(p.bridge->MidPoint(), glm::vec3(0, 0, 5));
    // The height is replaced, not shifted: the root was placed at y 0.3 and ends at -0.01, not
    // 0.29, while its z stays 5.
    EXPECT_FLOAT_EQ(p.bridge->transform().position().y, -0.01f);
    EXPECT_FLOAT_EQ(p.bridge->transform().position().z, 5.0f);
    ASSERT_EQ(p.bridge->bridgePoints.size(), 2u);
    EXPECT_EQ(p.bridge->bridgePoints[0].Get(), p.editor->StartHandle.Get());
    EXPECT_EQ(p.bridge->bridgePoints[1].Get(), p.editor->EndHandle.Get());
    EXPECT_EQ(p.bridge->OtherEnd(p.editor->StartHandle.Get()), p.editor->EndHandle.Get());
    // Null matches neither end and yields the start handle.
    EXPECT_EQ(p.bridge->OtherEnd(nullptr), p.editor->StartHandle.Get());

    p.bridge->DisableRendering();
    EXPECT_FALSE(p.editor->Mesh->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST(BridgeTest, BridgeWithoutHandlesIsReportedNotCrashed) {
    engine::World world;
    // The capture has to exist before the component is added: the object is already active, so the
    // error is logged during AddComponent.
    engine::LogCapture log;
    engine::SceneObject& o = world.CreateObject("loose");
    auto& bridge = o.AddComponent<Bridge>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "loose"));
    // The list keeps two entries even without handles, so code that reads [0] and [1] stays within
    // its bounds.
    EXPECT_EQ(bridge.bridgePoints.size(), 2u);
}

// The trigger calls are made by hand, without a physics step, so their order is fixed. Both
// bridges start at -0.01; only a contact with another bridge at the same height lowers the one
// whose adjustment fires, by 0.01.
TEST(BridgeTest, OverlappingBridgesAtOneHeightEndUpApart) {
    engine::World world;
    BridgeParts first = MakeBridge(world, {0, 0, 0}, {0, 0, 0}, {0, 0, 10});
    BridgeParts second = MakeBridge(world, {3, 0, 8}, {3, 0, 6}, {3, 0, 12});
    // The adjustment of the first fires first; its own bridge's path does not count.
    first.adjustment->OnTriggerEnter(*first.path);
    EXPECT_FLOAT_EQ(first.bridge->transform().position().y, -0.01f);
    first.adjustment->OnTriggerEnter(*second.path);
    EXPECT_FLOAT_EQ(first.bridge->transform().position().y, -0.02f);
    // The heights already differ (-0.02 and -0.01), so the second bridge stays. If it were lowered
    // as well, both would lie at -0.02 and overlap again.
    second.adjustment->OnTriggerEnter(*first.path);
    EXPECT_FLOAT_EQ(second.bridge->transform().position().y, -0.01f);
    // Something that is not a bridge is ignored.
    engine::SceneObject& rock = world.CreateObject("rock");
    first.adjustment->OnTriggerEnter(rock.AddComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(first.bridge->transform().position().y, -0.02f);
}

TEST(BridgeTest, EditorAidShapesTheMeshAndSwitchesMarkersTogether) {
    engine::World world;
    // The ends are 3 apart in x and 4 in z, so the length is 5 (the mesh's z scale) and the turn
    // from the z axis is atan(3/4), about 36.87 degrees.
    BridgeParts p = MakeBridge(world, {0, 0, 0}, {0, 0, 0}, {3, 0, 4});
    p.editor->EditorUpdate();
    EXPECT_NEAR(p.editor->Mesh->transform().localScale().z, 5.0f, 1e-5f);
    EXPECT_NEAR(p.editor->Mesh->transform().localEulerAngles().y, 36.8699f, 1e-3f);
    EXPECT_NEAR(p.editor->StartHandle->transform().localEulerAngles().y, 36.8699f, 1e-3f);
    p.editor->ShowGizmos = false;
    p.editor->EditorUpdate();
    for (auto* g : p.bridge->GetComponentsInChildren<SimpleGizmoBehaviour>(true))
        EXPECT_FALSE(g->Active);
    // A marker switched on by hand stays on until ShowGizmos changes again.
    auto* g = p.editor->StartHandle->GetComponent<SimpleGizmoBehaviour>();
    g->Active = true;
    // ShowGizmos is still false here, so an update that copied it to the markers on every call
    // would switch this one off again.
    p.editor->EditorUpdate();
    EXPECT_TRUE(g->Active);
}

// The steps build on one another and must keep their order. In the first world, made[0] to made[4]
// stand at x 0, 3, 6, 9 and 12; [0] is destroyed, [2] ends under an inactive parent and [3] loses
// its component, which leaves [1] and [4].
TEST(BridgeTest, ActiveBridgesAreWhatTheWorldFindsInItsOrder) {
    // After each step the list of active bridges must be the world's own answer, order included,
    // in whichever world is asked.
    std::vector<std::unique_ptr<engine::World>> worlds;
    worlds.push_back(std::make_unique<engine::World>());
    // The steps capture this pointer by reference, so pointing it at another world redirects
    // bridgeAt() and the comparison in the loop together.
    engine::World* w = worlds.back().get();
    // Entries are never removed, so the indexes used by later steps stay valid; an entry whose
    // bridge has been destroyed must not be dereferenced.
    std::vector<Bridge*> made;
    engine::SceneObject* parked = nullptr;  // made switched off, before the bridges made later
    auto bridgeAt = [&](float x) {
        made.push_back(MakeBridge(*w, {x, 0, 5}, {x, 0, 0}, {x, 0, 10}).bridge);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"three bridges",
         [&] {
             for (float x : {0.0f, 3.0f, 6.0f}) bridgeAt(x);
         }},
        {"the middle one switched off", [&] { made[1]->gameObject().SetActive(false); }},
        {"one made switched off, then another",
         [&] {
             bridgeAt(9.0f);
             parked = &made.back()->gameObject();
             // MakeBridge() returns an active bridge, so this one is on for a moment before it is
             // parked. Waking it after the bridge at x 12 shows whether the list follows the
             // world's order or the order of activation.
             parked->SetActive(false);
             bridgeAt(12.0f);
         }},
        {"it woken after the other", [&] { parked->SetActive(true); }},
        {"the middle one back on", [&] { made[1]->gameObject().SetActive(true); }},
        {"one under a parent switched off",
         [&] {
             engine::SceneObject& holder = w->CreateObject("holder");
             // The bridge's own switch stays on; only the parent goes off. A list that watched
             // just the bridge's own object would keep it.
             made[2]->transform().SetParent(&holder.transform());
             holder.SetActive(false);
         }},
        {"the first destroyed, in the same frame", [&] { w->Destroy(made[0]->gameObject()); }},
        {"the frame over", [&] { w->Step(1.0f / 60.0f); }},
        {"a bridge component destroyed, the frame over",
         [&] {
             // Only the component goes; its object stays in the world, so the list has to follow
             // the component's life, not the object's.
             w->Destroy(*made[3]);
             w->Step(1.0f / 60.0f);
         }},
        {"another world with one bridge",
         [&] {
             worlds.push_back(std::make_unique<engine::World>());
             w = worlds.back().get();
             bridgeAt(0.0f);
         }},
        {"the first world again", [&] { w = worlds.front().get(); }},
        {"the second world again", [&] { w = worlds.back().get(); }},
        {"the second world gone, a new one without bridges",
         [&] {
             // The old world is freed before the new one is made, so the new one may get the same
             // address. A list remembered by address alone could then return the old world's
             // bridges. Until it is reassigned below, `w` points to the freed world.
             worlds.pop_back();
             worlds.push_back(std::make_unique<engine::World>());
             w = worlds.back().get();
         }},
    };
    for (const auto& [what, run] : steps) {
        run();
        EXPECT_EQ(Bridge::Active(*w), w->FindObjectsOfType<Bridge>()) << what;
    }
    // The steps did reach the cases they name: of the first world's five, the one switched off
    // and on again and the one made last are left.
    EXPECT_EQ(Bridge::Active(*worlds.front()), (std::vector<Bridge*>{made[1], made[4]}));
}

}  // namespace
