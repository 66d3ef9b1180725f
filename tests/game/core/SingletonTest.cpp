// Managers reached by type, configuration assets reached by type, and the object that survives
// scene loads.
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/platform/Platform.h"
#include "game/core/Init.h"
#include "game/core/PreserveInScenes.h"
#include "game/core/SingletonAsset.h"

using namespace engine;

namespace {

// Counts its own Awake calls and keeps what Instance() returned during Awake, so a test can tell
// whether a nested lookup yields the object being made or something else.
class SaveKeeper : public Singleton<SaveKeeper> {
public:
    int awakes = 0;
    SaveKeeper* seenInAwake = nullptr;
    void Awake() override {
        ++awakes;
        seenInAwake = Instance();  // a manager may look itself up while being made
    }
};

class ScenePlaced : public Singleton<ScenePlaced> {};

// The builder accepts whatever scene name it is given and creates nothing, so what is left
// afterwards has survived by itself. Two frames run between the request and the caller's checks,
// so those checks see the world after the load.
void LoadEmptyScene(World& world) {
    world.SetSceneBuilder([](World&, const std::string&) { return true; });
    world.LoadScene("next");
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
}

TEST(SingletonTest, FirstLookupMakesAnObjectThatSurvivesSceneLoads) {
    World world;
    SaveKeeper* a = SaveKeeper::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name, "SaveKeeper (Singleton)");
    EXPECT_EQ(a->gameObject().scene(), 0) << "made instances survive scene loads";
    EXPECT_EQ(a->awakes, 1);
    // With the count of one above, this rules out a nested lookup that returns null or builds a
    // second keeper.
    EXPECT_EQ(a->seenInAwake, a);
    EXPECT_EQ(SaveKeeper::Instance(), a);
    LoadEmptyScene(world);
    EXPECT_EQ(SaveKeeper::Instance(), a);
    EXPECT_EQ(world.FindObjectsOfType<SaveKeeper>().size(), 1u);
}

TEST(SingletonTest, FindsThePlacedComponentAndNoticesItsDestruction) {
    World world;
    SceneObject& placed = world.CreateObject("Managers");
    auto& c = placed.AddComponent<ScenePlaced>();
    EXPECT_EQ(ScenePlaced::Instance(), &c);
    EXPECT_NE(placed.scene(), 0) << "a found instance is not made persistent";

    world.Destroy(placed);
    // No frame has run since Destroy, so the lookup has to reject a component whose object is only
    // waiting to be removed, and make a replacement at once.
    ScenePlaced* next = ScenePlaced::Instance();  // destroyed this frame: not returned
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, &c);
    EXPECT_EQ(next->gameObject().name, "ScenePlaced (Singleton)");
    world.Step(1.0f / 60);
    // Removing the old object during the step must not disturb the replacement.
    EXPECT_EQ(ScenePlaced::Instance(), next);
}

TEST(SingletonTest, AnInstanceOfAnEarlierWorldIsNotReturned) {
    SaveKeeper* old = nullptr;
    {
        World first;
        old = SaveKeeper::Instance();
        ASSERT_NE(old, nullptr);
    }
    World second;
    SaveKeeper* now = SaveKeeper::Instance();
    ASSERT_NE(now, nullptr);
    // The owning world is compared rather than the two pointers, because a new object may be
    // allocated at the address the old one had.
    EXPECT_EQ(&now->world(), &second);
}

TEST(PreserveInScenesTest, SecondCopyDestroysItsOwnObject) {
    World world;
    SceneObject& first = world.CreateObject("KUI");
    first.AddComponent<PreserveInScenes>();
    // No frame has run yet: the component has to register itself and make its object persistent
    // while it is being added.
    EXPECT_EQ(PreserveInScenes::instance.Get(), first.GetComponent<PreserveInScenes>());
    EXPECT_EQ(first.scene(), 0);

    SceneObject& second = world.CreateObject("KUI again");
    second.AddComponent<PreserveInScenes>();
    EXPECT_TRUE(second.destroyPending());
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Find("KUI again"), nullptr);
    EXPECT_EQ(world.Find("KUI"), &first);
    LoadEmptyScene(world);
    EXPECT_EQ(world.Find("KUI"), &first) << "the first copy survives the scene load";
}

TEST(PreserveInScenesTest, ANewCopyTakesOverOnceTheFirstIsGone) {
    World world;
    SceneObject& first = world.CreateObject("A");
    first.AddComponent<PreserveInScenes>();
    // Immediate destruction lets B be added in the same frame with the first copy already gone. B
    // must then become the instance and not mark itself for destruction.
    world.DestroyImmediate(first);
    SceneObject& second = world.CreateObject("B");
    auto& p = second.AddComponent<PreserveInScenes>();
    EXPECT_FALSE(second.destroyPending());
    EXPECT_EQ(PreserveInScenes::instance.Get(), &p);
}

// The lookup goes through this base type while the assets added are of the derived type, so
// matching on the exact type would find nothing.
class LoaderBase : public SingletonAsset<LoaderBase> {};
class PrefabLoader : public LoaderBase {};

TEST(SingletonAssetTest, FirstLoadedAssetOfTheTypeOrNone) {
    Assets::Clear();
    EXPECT_EQ(LoaderBase::Instance(), nullptr);
    auto loader = std::make_shared<PrefabLoader>();
    Assets::Add(loader);
    EXPECT_EQ(LoaderBase::Instance(), loader) << "a subclass asset counts";
    auto other = std::make_shared<PrefabLoader>();
    Assets::Add(other);
    EXPECT_EQ(LoaderBase::Instance(), loader);
    // This drops the test's own reference. The lookup moving on to the second asset shows that
    // Assets does not keep an added asset alive, so whoever adds one must hold it.
    loader.reset();
    EXPECT_EQ(LoaderBase::Instance(), other) << "a freed asset is noticed";
    Assets::Clear();
}

TEST(InitTest, InitialisesAnalyticsBeforeTheFirstFrame) {
    auto analytics = std::make_unique<MemoryAnalytics>();
    // Taken before the move below, which leaves the unique_ptr empty; the counter is read through
    // this pointer afterwards.
    MemoryAnalytics* a = analytics.get();
    Platform::SetAnalytics(std::move(analytics));
    World world;
    world.CreateObject("Init").AddComponent<Init>();
    // Adding the component is not enough to initialise: the count goes from 0 to 1 in the first
    // step and stays at 1 in the second.
    EXPECT_EQ(a->initializeCount, 0);
    world.Step(1.0f / 60);
    EXPECT_EQ(a->initializeCount, 1);
    world.Step(1.0f / 60);
    EXPECT_EQ(a->initializeCount, 1);
    Platform::Reset();
}

}  // namespace
