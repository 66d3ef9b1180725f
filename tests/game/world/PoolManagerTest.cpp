// Taking copies from the pool and giving them back.
#include "game/world/PoolManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/world/PoolObjectTag.h"

namespace {

// Counts its enable / disable calls, so the tests can see when the pool activates a copy.
class EnableCounter : public engine::Component {
public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class PoolManagerTest : public ::testing::Test {
protected:
    // A pool manager with the given pools, made on an inactive object so that its list is set
    // before it wakes up.
    PoolManager& MakePool(std::vector<PoolObject> pools) {
        auto& holder = world.CreateObject("pool");
        holder.SetActive(false);
        auto& pm = holder.AddComponent<PoolManager>();
        pm.objects = std::move(pools);
        holder.SetActive(true);
        return pm;
    }
    PoolObject Entry(const std::string& tag, int count, bool extensible) {
        auto& tpl = world.CreateTemplate(tag + "Template");
        tpl.AddComponent<EnableCounter>();
        PoolObject p;
        p.objectTemplate = &tpl;
        p.BaseCardinality = count;
        p.Extensible = extensible;
        p.tag = tag;
        return p;
    }
    engine::World world;
};

TEST_F(PoolManagerTest, FixedPoolHandsOutLastMadeFirstThenRunsDry) {
    engine::LogCapture log;
    PoolManager& pm = MakePool({Entry("hexagon", 2, false)});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "PoolManager initialized"));
    EXPECT_EQ(pm.ReadyCount(0), 2);

    engine::SceneObject* a = pm.instantiate("hexagon");
    engine::SceneObject* b = pm.instantiate("hexagon");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->GetComponent<PoolObjectTag>()->tag, "hexagon");
    EXPECT_EQ(pm.instantiate("hexagon"), nullptr);  // dry, no log line
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Given back, the same object comes out next, still where it was given back.
    b->transform().SetPosition({4, 5, 6});
    pm.destroy(*b);
    EXPECT_FALSE(b->activeSelf());
    engine::SceneObject* c = pm.instantiate("hexagon");
    EXPECT_EQ(c, b);
    EXPECT_EQ(c->transform().position(), glm::vec3(4, 5, 6));
}

TEST_F(PoolManagerTest, CopiesAreWokenThenDisabledAndEnabledOnTaking) {
    PoolManager& pm = MakePool({Entry("splash", 1, false)});
    engine::SceneObject* s = pm.instantiate("splash");
    ASSERT_NE(s, nullptr);
    auto* counter = s->GetComponent<EnableCounter>();
    EXPECT_EQ(counter->enables, 2);  // once when made, once when taken
    EXPECT_EQ(counter->disables, 1);
}

TEST_F(PoolManagerTest, ExtensiblePoolGrowsForGood) {
    PoolManager& pm = MakePool({Entry("hexagonObject", 1, true)});
    std::vector<engine::SceneObject*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pm.instantiate("hexagonObject"));
    for (auto* o : taken) ASSERT_NE(o, nullptr);
    EXPECT_TRUE(taken[3]->activeSelf());
    for (auto* o : taken) pm.destroy(*o);
    EXPECT_EQ(pm.ReadyCount(0), 4);
}

TEST_F(PoolManagerTest, GivingBackTwiceStacksOnceAndDetaches) {
    PoolManager& pm = MakePool({Entry("hexagon", 1, false)});
    auto& parent = world.CreateObject("pivot");
    parent.transform().SetPosition({0, 3, 0});
    engine::SceneObject* o = pm.instantiate("hexagon");
    o->transform().SetParent(&parent.transform(), false);
    o->transform().SetLocalPosition({1, 0, 0});
    pm.destroy(*o);
    EXPECT_EQ(o->transform().parent(), nullptr);
    EXPECT_EQ(o->transform().position(), glm::vec3(1, 3, 0));  // keeps its world position
    pm.destroy(*o);
    EXPECT_EQ(pm.ReadyCount(0), 1);
    EXPECT_EQ(pm.instantiate("hexagon"), o);
    EXPECT_EQ(pm.instantiate("hexagon"), nullptr);
}

TEST_F(PoolManagerTest, ACopyHandedOutAgainCanBeGivenBackAgain) {
    PoolManager& pm = MakePool({Entry("hexagon", 2, false)});
    engine::SceneObject* a = pm.instantiate("hexagon");
    engine::SceneObject* b = pm.instantiate("hexagon");
    for (int round = 0; round < 3; ++round) {
        pm.destroy(*a);
        pm.destroy(*a);
        pm.destroy(*b);
        EXPECT_EQ(pm.ReadyCount(0), 2) << round;
        EXPECT_EQ(pm.instantiate("hexagon"), b);
        EXPECT_EQ(pm.instantiate("hexagon"), a);
        EXPECT_EQ(pm.ReadyCount(0), 0);
    }
}

TEST_F(PoolManagerTest, UnknownTagUsesTheFirstPool) {
    PoolManager& pm = MakePool({Entry("hexagon", 2, false), Entry("enemy", 1, false)});
    engine::LogCapture log;
    EXPECT_EQ(pm.IndexByTag("enemy"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(pm.IndexByTag("Enemy"), 0);  // case-sensitive
    engine::SceneObject* o = pm.instantiate("nothing");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<PoolObjectTag>()->tag, "hexagon");
    EXPECT_EQ(pm.ReadyCount(0), 1);
    EXPECT_EQ(pm.ReadyCount(1), 1);
    // The content fault is told once per unknown tag, however often it is asked for.
    ASSERT_NE(pm.instantiate("nothing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no pool has the tag \"nothing\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no pool has the tag \"Enemy\""));
}

TEST_F(PoolManagerTest, ExtensibleCopyForUnknownTagCarriesTheAskedTag) {
    PoolManager& pm = MakePool({Entry("hexagonObject", 0, true)});
    engine::SceneObject* o = pm.instantiate("other");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<PoolObjectTag>()->tag, "other");
    pm.destroy(*o);  // "other" also resolves to the first pool
    EXPECT_EQ(pm.ReadyCount(0), 1);
}

TEST_F(PoolManagerTest, CopiesDestroyedElsewhereAreSkipped) {
    PoolManager& pm = MakePool({Entry("hexagon", 2, false)});
    engine::SceneObject* a = pm.instantiate("hexagon");
    pm.destroy(*a);
    world.Destroy(*a);  // e.g. went with a level
    world.Step(0.016f);
    engine::SceneObject* b = pm.instantiate("hexagon");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(pm.instantiate("hexagon"), b);
}

TEST_F(PoolManagerTest, ObjectNotFromThePoolIsRefusedWithAnError) {
    engine::LogCapture log;
    PoolManager& pm = MakePool({Entry("hexagon", 1, false)});
    auto& stranger = world.CreateObject("stranger");
    pm.destroy(stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stranger"));
    EXPECT_EQ(pm.ReadyCount(0), 1);
}

// Adds `extra` to the list being given back, as a hook of a returned tile might.
class AppendOnDisable : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>>* list = nullptr;
    engine::SceneObject* extra = nullptr;
    void OnDisable() override {
        // Many entries at once, so that the list's storage moves under the loop reading it.
        for (int i = 0; i < 64; ++i) list->emplace_back(extra);
    }
};

TEST_F(PoolManagerTest, AListGoesBackInOrderSkippingGoneAndRepeatedCopies) {
    PoolManager& pm = MakePool({Entry("hexagon", 40, false), Entry("splash", 2, false)});
    std::vector<engine::Ref<engine::SceneObject>> list;
    std::vector<engine::SceneObject*> taken;
    for (int i = 0; i < 40; ++i) taken.push_back(pm.instantiate("hexagon"));
    for (engine::SceneObject* o : taken) list.emplace_back(o);
    list.emplace_back(pm.instantiate("splash"));  // another pool in the same list
    list.emplace_back(taken[3]);                  // given twice
    list.emplace_back();                          // an empty handle
    world.Destroy(*taken[7]);                     // gone with a level, say
    world.Step(0.01f);
    pm.destroy(list);
    EXPECT_EQ(pm.ReadyCount(0), 39);
    EXPECT_EQ(pm.ReadyCount(1), 2);
    for (int i = 0; i < 40; ++i) {
        if (i == 7) continue;
        EXPECT_FALSE(taken[static_cast<size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(taken[static_cast<size_t>(i)]->GetComponent<EnableCounter>()->disables, 2);
    }
    // Last given back, first handed out: the list's order is the stack's.
    for (int i = 39; i >= 0; --i) {
        if (i == 7) continue;
        EXPECT_EQ(pm.instantiate("hexagon"), taken[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(PoolManagerTest, AListThatGrowsWhileGivenBackIsReadToItsFirstLength) {
    PoolManager& pm = MakePool({Entry("hexagon", 21, false)});
    std::vector<engine::Ref<engine::SceneObject>> list;
    for (int i = 0; i < 20; ++i) list.emplace_back(pm.instantiate("hexagon"));
    engine::SceneObject* extra = pm.instantiate("hexagon");
    auto& hook = list[2]->AddComponent<AppendOnDisable>();
    hook.list = &list;
    hook.extra = extra;
    pm.destroy(list);
    EXPECT_EQ(list.size(), 84u);
    EXPECT_EQ(pm.ReadyCount(0), 20);
    for (size_t i = 0; i < 20; ++i) EXPECT_FALSE(list[i]->activeSelf()) << i;
    EXPECT_TRUE(extra->activeSelf());  // added after the call began: the caller's to give back
}

}  // namespace
