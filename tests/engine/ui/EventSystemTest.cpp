#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// What content wires a button to: a registered method on a component.
class PopupManager : public Component {
public:
    int hides = 0;
    void Hide() { ++hides; }
    template <class B>
    static void Reflect(B& t) {
        t.Method("Hide", &PopupManager::Hide);
    }
};

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        world.CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    // Screen pixels of a reference-pixel offset from the canvas centre (scale 0.5).
    static glm::vec2 At(glm::vec2 ref) { return glm::vec2(270, 480) + ref * 0.5f; }
};

TEST_F(EventSystemTest, AButtonTappedThroughTheEventSystemRunsItsClickList) {
    Canvas& canvas = MakeCanvas("LevelCompleted");
    Button& next = MakeButton("continue", canvas, {0, -300}, {300, 120});
    auto& manager = canvas.gameObject().AddComponent<PopupManager>();
    next.onClick.persistentCalls.push_back({canvas.gameObject(), "", "Hide", {}});
    int listened = 0;
    next.onClick.AddListener([&] { ++listened; });

    Tap(At({100, -300}));
    EXPECT_EQ(manager.hides, 1);
    EXPECT_EQ(listened, 1);

    Tap(At({0, 0}));  // beside the button
    EXPECT_EQ(manager.hides, 1);
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    Canvas& canvas = MakeCanvas("Pause");
    Button& a = MakeButton("restart", canvas, {0, 0}, {200, 200});
    Button& b = MakeButton("sound", canvas, {300, 0}, {200, 200});
    int clicksA = 0, clicksB = 0;
    a.onClick.AddListener([&] { ++clicksA; });
    b.onClick.AddListener([&] { ++clicksB; });

    Input::Script().Press(At({0, 0}));
    world.Step(0.016f);
    EXPECT_TRUE(a.isPressed());
    Input::Script().Move(At({300, 0}));
    Input::Script().Release();
    world.Step(0.016f);
    EXPECT_FALSE(a.isPressed());
    EXPECT_EQ(clicksA + clicksB, 0);

    Input::Script().Press(At({0, 0}));
    world.Step(0.016f);
    Input::Script().Move(At({50, 50}));  // a drag within the button still clicks
    world.Step(0.016f);
    Input::Script().Release();
    world.Step(0.016f);
    EXPECT_EQ(clicksA, 1);
}

// A popup's button greyed out when the finger comes down stays unclicked when it comes up,
// even if the button became live in between.
TEST_F(EventSystemTest, AButtonThatWasNotInteractableAtThePressDoesNotClickAtTheRelease) {
    Canvas& canvas = MakeCanvas("LevelLost");
    Button& b = MakeButton("continue", canvas, {0, 0}, {200, 200});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.interactable = false;
    Input::Script().Press(At({0, 0}));
    world.Step(0.016f);
    EXPECT_FALSE(b.isPressed());
    b.interactable = true;
    Input::Script().Release();
    world.Step(0.016f);
    EXPECT_EQ(clicks, 0);
    Tap(At({0, 0}));  // the next tap on the live button clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, OnlyTheTopmostElementUnderThePointerGetsThePress) {
    Canvas& back = MakeCanvas("Game", 0);
    Button& under = MakeButton("pause", back, {0, 0}, {200, 200});
    int underClicks = 0;
    under.onClick.AddListener([&] { ++underClicks; });

    // A dimming panel drawn after the button on the same canvas swallows taps.
    Image& panel = MakeImage("dim", back, {0, 0}, {1080, 1920});
    Tap(At({0, 0}));
    EXPECT_EQ(underClicks, 0);
    panel.raycastTarget = false;
    Tap(At({0, 0}));
    EXPECT_EQ(underClicks, 1);

    // A canvas with a higher sorting order is on top, whatever the order they were made in.
    Canvas& front = MakeCanvas("Popup", 5);
    Button& over = MakeButton("ok", front, {0, 0}, {200, 200});
    int overClicks = 0;
    over.onClick.AddListener([&] { ++overClicks; });
    Tap(At({0, 0}));
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
    front.sortingOrder = -1;
    Tap(At({0, 0}));
    EXPECT_EQ(underClicks, 2);

    // A child drawn over its button still reaches the button (a label on it).
    front.sortingOrder = 5;
    MakeImage("label", over, {0, 0}, {50, 50});
    Tap(At({0, 0}));
    EXPECT_EQ(overClicks, 2);
}

TEST_F(EventSystemTest, InactiveNonInteractableAndGroupLockedButtonsDoNotClick) {
    Canvas& canvas = MakeCanvas("Menu");
    Button& button = MakeButton("vibration", canvas, {0, 0}, {200, 200});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    RectTransform& group = *canvas.GetComponent<RectTransform>();
    auto& cg = group.gameObject().AddComponent<CanvasGroup>();

    button.interactable = false;
    Tap(At({0, 0}));
    EXPECT_FALSE(EventSystem::Click(button));
    button.interactable = true;

    cg.interactable = false;
    Tap(At({0, 0}));
    EXPECT_FALSE(EventSystem::Click(button));
    cg.interactable = true;

    cg.blocksRaycasts = false;  // rays pass through the whole group
    Tap(At({0, 0}));
    EXPECT_TRUE(EventSystem::RaycastAll(At({0, 0})).empty());
    cg.blocksRaycasts = true;

    button.gameObject().SetActive(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);

    button.gameObject().SetActive(true);
    Tap(At({0, 0}));
    EXPECT_TRUE(EventSystem::Click(button));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AButtonThatSwitchesItselfOffOnClickIsSafe) {
    Canvas& canvas = MakeCanvas("Tutorial");
    Button& button = MakeButton("close", canvas, {0, 0}, {200, 200});
    Ref<SceneObject> obj(button.gameObject());
    button.onClick.AddListener([&] { world.Destroy(*obj); });
    Tap(At({0, 0}));
    EXPECT_FALSE(obj);
    Tap(At({0, 0}));  // nothing left there
}

}  // namespace
