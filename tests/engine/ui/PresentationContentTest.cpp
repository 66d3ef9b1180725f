// Presentation components and assets authored as content: a popup template with a filled image,
// a rich-text label and a button wired to a method, an animator controller asset whose clip event
// calls back, a material asset and a sound file.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/TempDir.h"

using namespace engine;

namespace {

// Stands in for a popup's script and counts the calls that reach it from authored data: the
// button's click entry raises hidden, the Close clip's event raises closed.
class Popup : public Component {
public:
    int hidden = 0, closed = 0;
    void Hide() { ++hidden; }
    void Closed() { ++closed; }
    // The strings are the names the JSON uses: "Hide" in the button's onClick entry and "Closed"
    // as the clip event's functionName. Renaming one side alone leaves the call without its
    // method.
    template <class B>
    static void Reflect(B& t) {
        t.Method("Hide", &Popup::Hide);
        t.Method("Closed", &Popup::Closed);
    }
};

// The click's target "." means the root of the popup, not the button's own object: Hide belongs to
// the Popup component on the root, while the button sits on the child Continue.
const char* kPopup = R"({
  "name": "Popup",
  "components": {
    "RectTransform": {},
    "Canvas": { "sortingOrder": 3 },
    "CanvasScaler": { "referenceResolution": [1080, 1920] },
    "Popup": {},
    "Animator": { "controller": "anim/popup" }
  },
  "children": [
    { "name": "Bar", "components": {
        "RectTransform": { "anchoredPosition": [0, 400], "sizeDelta": [600, 40] },
        "Image": { "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25 } } },
    { "name": "Rank", "components": {
        "RectTransform": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1] },
        "Text": { "text": "<size=73.8>1</size><size=52.2>名</size>", "alignment": "MiddleCenter",
                  "color": "#FFFFFF" } } },
    { "name": "Continue", "components": {
        "RectTransform": { "anchoredPosition": [0, -300], "sizeDelta": [300, 120] },
        "Image": { "color": [1, 1, 1, 1] },
        "Button": { "image": "Continue", "onClick": [ { "target": ".", "method": "Hide" } ] } } }
  ]
})";

// Open has no curves, so the bar keeps its authored 0.25 until the trigger fires. Close then
// drives the fill of the child at path Bar from 1 to 0 and raises its event on the clip's last
// instant, 0.3 s.
const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [ { "name": "hide", "type": "Trigger" } ],
  "states": [
    { "name": "Open", "clip": { "type": "AnimationClip", "length": 0.5, "loop": true } },
    { "name": "Close", "clip": { "type": "AnimationClip", "length": 0.3,
        "curves": [ { "path": "Bar", "property": "Image.fillAmount",
                      "keys": [ { "time": 0, "value": 1 }, { "time": 0.3, "value": 0 } ] } ],
        "events": [ { "time": 0.3, "functionName": "Closed" } ] } }
  ],
  "transitions": [ { "from": "Open", "to": "Close",
                     "conditions": [ { "parameter": "hide", "mode": "If" } ] } ]
})";

const char* kMaterial = R"({
  "type": "Material", "shader": "Tile",
  "colors": [ { "name": "_Color", "value": "#FF0000" } ],
  "floats": [ { "name": "_Fade", "value": 1 } ]
})";

// Builds a complete mono 16-bit PCM file in memory at 1000 samples a second. Its 200 data bytes
// are 100 silent samples, which last 0.1 s.
std::string Wav() {
    std::string b = "RIFF";
    // WAV numbers are little-endian, so the low byte goes first whatever the host's own byte
    // order.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&b](uint16_t v) {
        b += static_cast<char>(v);
        b += static_cast<char>(v >> 8);
    };
    // The RIFF size counts all that follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of
    // the data header, then the 200 data bytes.
    u32(36 + 200);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(1000);
    // Bytes per second must agree with the fields around it: 1000 samples of 2 bytes each.
    u32(2000);
    u16(2);
    u16(16);
    b += "data";
    u32(200);
    b += std::string(200, '\0');
    return b;
}

class PresentationContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        // The template names this component by its key, so the type has to be registered before a
        // test loads the popup.
        RegisterComponent<Popup>("Popup");
        Input::Reset();
        Resources::SetContentRoot(dir.path());
        dir.Write("ui/popup.json", kPopup);
        dir.Write("anim/popup.json", kController);
        dir.Write("materials/tile.json", kMaterial);
        dir.Write("sounds/coin.wav", Wav());
        // The RIFF and WAVE tags are in place but no fmt or data chunk follows, so the loader gets
        // past the signature and has to fail on the contents.
        dir.Write("sounds/broken.wav", "RIFF....WAVEjunk");
    }
    // Resources, Assets and Input are static and would carry over into the next test. This runs
    // before the fixture's members are destroyed, so the world and the folder still exist here.
    void TearDown() override {
        Resources::Clear();
        Assets::Clear();
        Input::Reset();
    }
    hexway_test::TempDir dir;
    World world;
};

TEST_F(PresentationContentTest, AnAuthoredPopupFillsLabelsClicksAndAnimates) {
    world.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject* t = Resources::LoadTemplate(world, "ui/popup");
    ASSERT_NE(t, nullptr);
    // The checks below work on this instance, not on the loaded template, so they also show that
    // components, children and the click wiring survive instantiation.
    SceneObject& popup = world.Instantiate(*t);
    auto* manager = popup.GetComponent<Popup>();
    ASSERT_NE(manager, nullptr);

    auto* bar = popup.transform().Find("Bar")->gameObject().GetComponent<Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(bar->visibleFill(), 0.25f);
    auto* rank = popup.transform().Find("Rank")->gameObject().GetComponent<Text>();
    ASSERT_NE(rank, nullptr);
    const auto runs = rank->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].size, 73.8f);
    EXPECT_EQ(runs[1].text, "名");

    // The continue button sits 300 reference pixels below the centre of a 1080 x 1920 screen.
    Input::Script().Tap({540.0f, 960.0f - 300.0f});
    // One step is enough to deliver the tap and run the click's method.
    world.Step(0.1f);
    EXPECT_EQ(manager->hidden, 1);

    auto* anim = popup.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentStateName(), "Open");
    // Setting the trigger changes no state by itself; the transition is taken in the next step.
    anim->SetTrigger("hide");
    world.Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Close");
    // The step that left Open already played 0.1 s of Close, so two more bring it to 0.3 s, where
    // the fill is 0 and the event is due.
    world.StepFrames(2, 0.1f);
    EXPECT_NEAR(bar->fillAmount, 0.0f, 1e-4f);
    EXPECT_EQ(manager->closed, 1);
}

TEST_F(PresentationContentTest, MaterialsAndSoundsLoadByPath) {
    // Load paths are relative to the content root and carry no extension.
    auto m = Resources::Load<Material>("materials/tile");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Tile");
    EXPECT_EQ(m->color(), Color::Red());
    EXPECT_FLOAT_EQ(m->GetFloat("_Fade"), 1.0f);

    auto coin = Resources::Load<AudioClip>("sounds/coin");
    ASSERT_NE(coin, nullptr);
    // 200 data bytes at 2000 bytes a second.
    EXPECT_FLOAT_EQ(coin->length(), 0.1f);
    EXPECT_EQ(coin->name, "coin");

    // The capture has to exist before the failing load, or the error would be logged unseen.
    LogCapture capture;
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/broken"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("broken.wav"));
}

}  // namespace
