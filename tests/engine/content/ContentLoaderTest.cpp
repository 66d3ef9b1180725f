// Templates with nested instances, internal references and every kind of authored field, through
// load and Instantiate; and the named error of each kind of bad content.
#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "tests/TempDir.h"

using namespace engine;

namespace {

// SetUp declares this number as "Bridge", the layer name kPart uses.
constexpr int kBridgeLayer = 10;

enum class Gait { Walk, Run, Swim };

}  // namespace

// Specialised outside the unnamed namespace, because an engine template can only be specialised in
// a namespace that encloses it. The order of the values is also the order in which the error for
// an unknown name lists them.
template <>
struct engine::EnumNames<Gait> {
    static std::vector<std::pair<std::string, Gait>> Values() {
        return {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Swim", Gait::Swim}};
    }
};

namespace {

// A plain record, neither component nor asset. Probe holds one directly and a list of them, so
// that the marker reference has to be resolved, and later redirected into a copy, at both depths.
struct Waypoint {
    glm::vec3 at{0.0f};
    float wait = 0.0f;
    Ref<SceneObject> marker;
    template <class B>
    static void Reflect(B& t) {
        t.Field("at", &Waypoint::at)
            .Field("wait", &Waypoint::wait)
            .Field("marker", &Waypoint::marker);
    }
};

class Tuning : public Asset {
public:
    float speed = 1.0f;
    int laps = 3;
    Color tint = Color::Clear();
    // Content can give this either as a path to another asset file or as an object written in
    // place; the bad cases use the second form to get an error path of /fallback/laps.
    std::shared_ptr<Tuning> fallback;
    template <class B>
    static void Reflect(B& t) {
        t.Field("speed", &Tuning::speed)
            .Field("laps", &Tuning::laps)
            .Field("tint", &Tuning::tint)
            .Field("fallback", &Tuning::fallback);
    }
};

// Registered but without fields. It serves as the wrong type where a Tuning is expected, and as a
// type of which no asset has been loaded.
class OtherAsset : public Asset {};

// Carries one member for each kind of value the loader reads, plus methods for content events to
// call. A field added here needs a line in Reflect before content can name it, and a value in kBig
// to be covered by the round trip.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    Gait gait = Gait::Walk;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::ivec3 cell{0};
    uint32_t mask = 0;
    // glm takes w first here, so this is the identity rotation. Content writes rot as Euler angles
    // in degrees.
    glm::quat rot{1, 0, 0, 0};
    Color color;
    Gradient gradient;
    std::vector<int> numbers;
    std::vector<Color> colors;
    Ref<SceneObject> other;
    Ref<Probe> peer;
    std::vector<Ref<SceneObject>> marks;
    std::shared_ptr<Tuning> tuning;
    InspectorEvent onHit;
    Waypoint waypoint;
    std::vector<Waypoint> route;
    // This and lastWord stay out of Reflect: they record which event calls arrived, and are not
    // authored.
    int hits = 0;
    std::string lastWord;

    // The int parameter decides which argument content may pass; "two" is refused at load, not
    // when the event fires.
    void Hit(int n) { hits += n; }
    void Say(std::string w) { lastWord = w; }
    void Poke() { ++hits; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("precise", &Probe::precise)
            .Field("label", &Probe::label)
            .Field("gait", &Probe::gait)
            .Field("v2", &Probe::v2)
            .Field("v3", &Probe::v3)
            .Field("v4", &Probe::v4)
            .Field("cell", &Probe::cell)
            .Field("mask", &Probe::mask)
            .Field("rot", &Probe::rot)
            .Field("color", &Probe::color)
            .Field("gradient", &Probe::gradient)
            .Field("numbers", &Probe::numbers)
            .Field("colors", &Probe::colors)
            .Field("other", &Probe::other)
            .Field("peer", &Probe::peer)
            .Field("marks", &Probe::marks)
            .Field("tuning", &Probe::tuning)
            .Field("onHit", &Probe::onHit)
            .Field("waypoint", &Probe::waypoint)
            .Field("route", &Probe::route);
        t.Method("Hit", &Probe::Hit).Method("Say", &Probe::Say).Method("Poke", &Probe::Poke);
    }
};

// Shows what a reference held when Awake ran. awakeSawPeer stays -1 if Awake never ran, becomes 0
// if it ran with no partner, and otherwise takes the partner's id. Test content therefore needs
// non-zero ids to tell a found partner from a missing one.
class Marker : public Component {
public:
    int id = 0;
    int awakeSawPeer = -1;
    Ref<Marker> partner;
    void Awake() override { awakeSawPeer = partner ? partner->id : 0; }
    template <class B>
    static void Reflect(B& t) {
        t.Field("id", &Marker::id).Field("partner", &Marker::partner);
    }
};

// Gives each test its own content folder and World. The type registry, the layers and the
// Resources and Assets caches are reached through static calls instead, so SetUp points the
// content root at the new folder and TearDown empties both caches. Without that, a test could
// receive an item cached from an earlier test's file of the same name, and many of them use
// t.json.
class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterComponent<Probe>("Probe");
        RegisterComponent<Marker>("Marker");
        RegisterAsset<Tuning>("Tuning");
        RegisterAsset<OtherAsset>("OtherAsset");
        // Content names layers that a game declares; the engine names only its own.
        Layers::Declare(kBridgeLayer, "Bridge");
        Resources::SetContentRoot(dir.path());
    }
    void TearDown() override {
        Resources::Clear();
        Assets::Clear();
    }
    hexway_test::TempDir dir;
    World world;
};

// A small part with internal references, placed twice in a bigger template with overrides.
const char* kPart = R"({
  // comments are allowed
  "name": "Part",
  "tag": "spawner",
  "layer": "Bridge",
  "components": {
    "Probe": { "other": "Handles/End", "peer": ".", "count": 1,
               "onHit": [ { "target": "Handles/End", "method": "Hit", "argument": 2 } ] }
  },
  "children": [
    { "name": "Handles", "children": [
        { "name": "End", "position": [0, 0, 5], "components": { "Probe": { "label": "end" } } }
    ] }
  ]
})";

// Places kPart twice. A changes only its name and position. B shows the ways an instance can
// differ: its "Probe" entry changes one field of a component the part already has, its "Marker"
// entry adds a component, "overrides" reaches a descendant by its path inside the part, and
// "children" adds to the part's own. Paths such as "A/Handles/End" start at the root of this
// template and run on into the instance.
const char* kBig = R"({
  "name": "Level",
  "components": {
    "Probe": {
      "flag": true, "count": -7, "speed": 2.5, "precise": 0.125, "label": "hello",
      "gait": "Swim", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "cell": [3, -1, 2],
      "mask": 4294967295, "rot": [0, 90, 0], "color": "#FF800040",
      "gradient": { "colorKeys": [ { "color": [1, 0, 0], "time": 0 }, { "color": [0, 0, 1], "time": 1 } ],
                    "alphaKeys": [ { "alpha": 1, "time": 0 }, { "alpha": 0, "time": 1 } ] },
      "numbers": [4, 5, 6], "colors": [[0, 1, 0], "#0000FF"],
      "other": "A/Handles/End", "peer": "B",
      "marks": ["A", "B/Handles", null],
      "tuning": "config/tuning",
      "onHit": [ { "target": "B", "component": "Probe", "method": "Say", "argument": "hi" },
                 { "target": ".", "method": "Poke" } ],
      "waypoint": { "at": [1, 0, 2], "wait": 0.5, "marker": "A" },
      "route": [ { "at": [0, 0, 1], "marker": "B/Handles/End" }, { "wait": 2 } ]
    }
  },
  "children": [
    { "template": "parts/part", "name": "A", "position": [10, 0, 0] },
    { "template": "parts/part", "name": "B", "rotation": [0, 0, 0, 1], "scale": 2, "active": false,
      "components": { "Probe": { "count": 9 }, "Marker": { "id": 4 } },
      "overrides": { "Handles/End": { "position": [0, 1, 7], "components": { "Probe": { "label": "moved" } } } },
      "children": [ { "name": "Extra" } ] }
  ]
})";

// Tint has three numbers, so its alpha has to come from the loader, and fallback is left out.
const char* kTuning = R"({ "type": "Tuning", "speed": 3.5, "laps": 5, "tint": [0.5, 0.5, 0.5] })";

// Follows one template from file to built template to live copy, and checks the copy. A value lost
// in parsing, in building or in Instantiate fails here, so a failure alone does not tell which of
// the three steps dropped it.
TEST_F(ContentLoaderTest, TemplateWithEveryFieldKindRoundTripsThroughInstantiate) {
    dir.Write("parts/part.json", kPart);
    dir.Write("big.json", kBig);
    dir.Write("config/tuning.json", kTuning);
    LogCapture log;
    SceneObject* t = Resources::LoadTemplate(world, "big");
    // Prints the loader's first error as the reason, if there is one, since a null pointer alone
    // says nothing about the bad content.
    ASSERT_NE(t, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_EQ(Resources::LoadTemplate(world, "big"), t) << "templates are built once";

    SceneObject& copy = world.Instantiate(*t);
    Probe* p = copy.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->gait, Gait::Swim);
    EXPECT_EQ(p->v2, glm::vec2(1, 2));
    EXPECT_EQ(p->v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->v4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(p->cell, glm::ivec3(3, -1, 2));
    // The largest 32-bit value, which a reader going through int could not hold.
    EXPECT_EQ(p->mask, 0xFFFFFFFFu);
    const glm::vec3 fwd = p->rot * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f) << "a 90 degree yaw turns +z toward +x";
    // The hex pairs are read as RGBA: FF, 80, 00, 40 are 255, 128, 0, 64.
    EXPECT_EQ(p->color, Color::FromBytes(255, 128, 0, 64));
    // Halfway between red and blue is (0.5, 0, 0.5), and halfway from alpha 1 to 0 is 0.5. Colour
    // and alpha have separate key lists, so both must have been read.
    EXPECT_EQ(p->gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(p->colors.size(), 2u);
    // The list mixes the array and the hex form, so each element is read on its own terms.
    EXPECT_EQ(p->colors[1], Color::Blue());
    ASSERT_NE(p->tuning, nullptr);
    EXPECT_FLOAT_EQ(p->tuning->speed, 3.5f);
    // A colour given as three numbers is opaque.
    EXPECT_EQ(p->tuning->tint, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(p->waypoint.wait, 0.5f);
    ASSERT_EQ(p->route.size(), 2u);
    EXPECT_FLOAT_EQ(p->route[1].wait, 2.0f);

    // References point into the copy, including those inside records and nested instances.
    SceneObject& a = copy.transform().Find("A")->gameObject();
    // B is inactive, yet the path lookup still finds it.
    SceneObject& b = copy.transform().Find("B")->gameObject();
    SceneObject& aEnd = copy.transform().Find("A/Handles/End")->gameObject();
    SceneObject& bEnd = copy.transform().Find("B/Handles/End")->gameObject();
    EXPECT_EQ(p->other.Get(), &aEnd);
    EXPECT_EQ(p->peer.Get(), b.GetComponent<Probe>());
    // The null in the list stays as an empty slot. Dropping it would shift the elements after it.
    ASSERT_EQ(p->marks.size(), 3u);
    EXPECT_EQ(p->marks[0].Get(), &a);
    EXPECT_EQ(p->marks[1].Get(), &copy.transform().Find("B/Handles")->gameObject());
    EXPECT_EQ(p->marks[2].Get(), nullptr);
    EXPECT_EQ(p->waypoint.marker.Get(), &a);
    EXPECT_EQ(p->route[0].marker.Get(), &bEnd);
    // An omitted reference is simply empty, whereas a path that leads nowhere is an error.
    EXPECT_FALSE(p->route[1].marker);

    // The nested part's own references resolve inside each instance.
    Probe* pa = a.GetComponent<Probe>();
    EXPECT_EQ(pa->other.Get(), &aEnd);
    // "." in kPart means the part's own root, here A, and not the root of the level around it.
    EXPECT_EQ(pa->peer.Get(), pa);
    EXPECT_EQ(a.tag, "spawner");
    EXPECT_EQ(a.layer, kBridgeLayer);
    EXPECT_EQ(a.transform().localPosition(), glm::vec3(10, 0, 0));

    // Instance overrides: root fields, added component and child, a changed descendant.
    EXPECT_FALSE(b.activeSelf());
    // The part says 1. The instance's value wins, while fields it does not mention keep what the
    // part gave them.
    EXPECT_EQ(b.GetComponent<Probe>()->count, 9);
    ASSERT_NE(b.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(b.GetComponent<Marker>()->id, 4);
    EXPECT_EQ(b.transform().localScale(), glm::vec3(2));
    EXPECT_NE(b.transform().Find("Extra"), nullptr);
    // The whole position is replaced, not added to: the part's (0, 0, 5) becomes (0, 1, 7).
    EXPECT_EQ(bEnd.transform().localPosition(), glm::vec3(0, 1, 7));
    EXPECT_EQ(bEnd.GetComponent<Probe>()->label, "moved");
    EXPECT_EQ(aEnd.GetComponent<Probe>()->label, "end") << "overrides touch one instance only";

    // Persistent calls reach the copy's components with their arguments.
    p->onHit.Invoke();
    EXPECT_EQ(b.GetComponent<Probe>()->lastWord, "hi");
    EXPECT_EQ(p->hits, 1);
    // This call names no component, so the loader found Hit by looking at the target's components.
    // The argument 2 lands on A's own End.
    pa->onHit.Invoke();
    EXPECT_EQ(aEnd.GetComponent<Probe>()->hits, 2);
    // The template itself was not touched.
    EXPECT_EQ(t->GetComponent<Probe>()->hits, 0);
}

TEST_F(ContentLoaderTest, AssetsAreLoadedOnceSharedAndFoundByType) {
    dir.Write("config/tuning.json", kTuning);
    dir.Write("config/second.json", R"({ "type": "Tuning", "fallback": "config/tuning" })");
    auto a = Resources::Load<Tuning>("config/tuning");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->laps, 5);
    EXPECT_EQ(a->name, "tuning");
    EXPECT_EQ(Resources::Load<Tuning>("config/tuning"), a);
    // The path may carry its extension; the loads above leave it out.
    auto b = Resources::Load<Tuning>("config/second.json");
    ASSERT_NE(b, nullptr);
    // Compares pointers: a fallback given by path is the very object loaded earlier, not a second
    // reading of the file.
    EXPECT_EQ(b->fallback, a);
    EXPECT_FLOAT_EQ(b->speed, 1.0f) << "absent fields keep their defaults";
    // Two Tunings are loaded by now, and the one loaded first is returned.
    EXPECT_EQ(Assets::FindFirst<Tuning>(), a);
    EXPECT_EQ(Assets::FindFirst<OtherAsset>(), nullptr);
}

// First refers forward to an object listed after it, and Inner refers back. This holds only if the
// whole scene is built and its references resolved before any Awake runs; waking objects as they
// are built would leave awakeSawPeer at 0.
TEST_F(ContentLoaderTest, SceneReferencesResolveBeforeAwake) {
    dir.Write("scenes/main.json", R"({ "objects": [
        { "name": "First", "components": { "Marker": { "id": 1, "partner": "Second/Inner" } } },
        { "name": "Second", "active": false, "children": [
            { "name": "Inner", "components": { "Marker": { "id": 2, "partner": "First" } } } ] }
    ] })");
    ASSERT_TRUE(LoadScene(world, "main"));
    // Counts the inactive Second and its child too, although Find below passes over inactive
    // objects.
    EXPECT_EQ(world.ObjectCount(), 3u);
    SceneObject* first = world.Find("First");
    ASSERT_NE(first, nullptr);
    Marker* m = first->GetComponent<Marker>();
    EXPECT_EQ(m->awakeSawPeer, 2) << "Awake sees the reference to an object built after it";
    EXPECT_EQ(world.Find("Second"), nullptr) << "authored inactive";
}

// The root of each pair points to its child B, and B points back with ".". P2 changes the root's
// id to 9 but keeps the partner the template gave it. Watcher checks that a scene path can name an
// instance by its new name.
TEST_F(ContentLoaderTest, SceneRootsMayBeTemplateInstances) {
    dir.Write("parts/pair.json",
              R"({ "name": "Pair", "components": { "Marker": { "id": 7, "partner": "B" } },
        "children": [ { "name": "B", "components": { "Marker": { "id": 8, "partner": "." } } } ] })");
    dir.Write("scenes/main.json", R"({ "objects": [
        { "template": "parts/pair", "name": "P1" },
        { "template": "parts/pair", "name": "P2", "components": { "Marker": { "id": 9 } } },
        { "name": "Watcher", "components": { "Marker": { "partner": "P2" } } } ] })");
    ASSERT_TRUE(LoadScene(world, "main"));
    SceneObject* p1 = world.Find("P1");
    SceneObject* p2 = world.Find("P2");
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->GetComponent<Marker>()->awakeSawPeer, 8);
    // "." written on the child means the root of the template, so B's partner is P2 and not B.
    EXPECT_EQ(p2->transform().Find("B")->gameObject().GetComponent<Marker>()->partner.Get(),
              p2->GetComponent<Marker>());
    // Sees 9 and not the template's 7, so instance values are in place before Awake runs.
    EXPECT_EQ(world.Find("Watcher")->GetComponent<Marker>()->awakeSawPeer, 9);
    // Two markers in each of the two pairs, and one on Watcher.
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 5u);
}

// Releasing a template concerns one path in one World. The test holds on to everything near it,
// namely the nested part, a copy made earlier and the same template in a second World, to show
// that these survive.
TEST_F(ContentLoaderTest, AReleasedTemplateIsReadAgainWhileItsPartsAndCopiesStay) {
    dir.Write("parts/pair.json", R"({ "name": "Pair", "components": { "Marker": { "id": 7 } },
        "children": [ { "name": "B", "components": { "Marker": { "id": 8 } } } ] })");
    dir.Write("levels/one.json",
              R"({ "name": "One", "children": [ { "template": "parts/pair", "name": "P" } ] })");
    SceneObject* part = Resources::LoadTemplate(world, "parts/pair");
    SceneObject* level = Resources::LoadTemplate(world, "levels/one");
    ASSERT_NE(part, nullptr);
    ASSERT_NE(level, nullptr);
    SceneObject& copy = world.Instantiate(*level);
    // A Ref turns false once its object is destroyed, so it can be tested after the release, when
    // the raw level pointer must no longer be used.
    const Ref<SceneObject> built(level);
    World other;
    ASSERT_NE(Resources::LoadTemplate(other, "levels/one"), nullptr);

    Resources::ReleaseTemplate(world, "levels/one");
    EXPECT_FALSE(built) << "the built template is destroyed";
    EXPECT_EQ(Resources::LoadTemplate(world, "parts/pair"), part) << "its parts stay built";
    ASSERT_NE(copy.transform().Find("P/B"), nullptr) << "copies made from it stay whole";
    EXPECT_EQ(copy.transform().Find("P/B")->gameObject().GetComponent<Marker>()->id, 8);

    // The file changes only after the release, so the new name can come only from a second
    // reading. The other World still answers "One" from the template it built before the change.
    dir.Write("levels/one.json", R"({ "name": "One again" })");
    SceneObject* again = Resources::LoadTemplate(world, "levels/one");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "One again") << "the next load reads the file again";
    EXPECT_EQ(Resources::LoadTemplate(other, "levels/one")->name, "One")
        << "another world's template is its own";
    // Neither a path that was never built nor one that leaves the content root counts as an error,
    // so callers need not check first.
    LogCapture log;
    Resources::ReleaseTemplate(world, "levels/never_built");
    Resources::ReleaseTemplate(world, "../outside");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "nothing built, nothing to release";
}

// The load is requested here and carried out during the steps that follow. The callback writes to
// locals by reference, which is fine because those steps run before the test returns. done and ok
// are separate so that a callback that never came can be told from one that reported failure.
TEST_F(ContentLoaderTest, SceneBuilderLoadsScenesFromContent) {
    dir.Write("scenes/main.json", R"({ "objects": [ { "name": "Thing" } ] })");
    InstallSceneBuilder(world);
    bool done = false, ok = false;
    world.LoadScene("main", [&](bool r) {
        done = true;
        ok = r;
    });
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ok);
    EXPECT_NE(world.Find("Thing"), nullptr);
}

// The failure of parts/bad is remembered: its own error is logged once, when a first needs it, and
// the later direct load returns null without a new line. a and b each add a line giving the place
// where they use it. That makes three lines for three failed loads, with the cause ahead of its
// first user.
TEST_F(ContentLoaderTest, ABadItemIsReportedOnceAndItsUsersNameIt) {
    dir.Write("parts/bad.json", R"({ "components": { "Probe": { "count": "x" } } })");
    dir.Write("a.json", R"({ "children": [ { "template": "parts/bad" } ] })");
    dir.Write("b.json", R"({ "children": [ { "template": "parts/bad" } ] })");
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate(world, "a"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate(world, "b"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate(world, "parts/bad"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(log.Lines()[0].text,
              "content/parts/bad.json: /components/Probe/count: expected an integer, got a string");
    EXPECT_EQ(log.Lines()[1].text,
              "content/a.json: /children/0/template: template \"parts/bad\" did not load");
    EXPECT_EQ(log.Lines()[2].text,
              "content/b.json: /children/0/template: template \"parts/bad\" did not load");
}

// One row of the table below: the files to write, what to load, and the message to expect. what
// only labels failures.
struct BadCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;
    const char* load;   // content path of the template, scene ("scene:") or asset ("asset:")
    const char* error;  // the expected error line (or a fragment of it)
};

// Takes the whole fixture over, so each row runs in an empty content folder with cleared caches
// and rows can reuse names such as t.json.
class BadContentTest : public ContentLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, GivesOneNamedErrorAndAbandonsTheItem) {
    const BadCase& c = GetParam();
    for (const auto& [path, text] : c.files) dir.Write(path, text);
    LogCapture log;
    const std::string load = c.load;
    // Taken before the load, so objects from a partly built scene would show as a higher count.
    const size_t before = world.ObjectCount();
    // rfind with position 0 tests for a prefix. "scene:" and "asset:" are both six characters
    // long, hence substr(6) in either branch; a load without a prefix is a template path.
    if (load.rfind("scene:", 0) == 0) {
        EXPECT_FALSE(LoadScene(world, load.substr(6)));
        EXPECT_EQ(world.ObjectCount(), before) << "nothing of a failed scene stays";
    } else if (load.rfind("asset:", 0) == 0) {
        EXPECT_EQ(Resources::Load<Tuning>(load.substr(6)), nullptr);
    } else {
        EXPECT_EQ(Resources::LoadTemplate(world, load), nullptr);
    }
    // Has to stop the test when nothing was logged, because the messages below read Lines()[0].
    // The exact count comes last, so a wrong message is shown before a surplus one.
    ASSERT_GE(log.Count(LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error))
        << c.what << ": got \"" << log.Lines()[0].text << "\"";
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what << ": first line " << log.Lines()[0].text;
}

// Messages give the file and then a JSON Pointer to the bad value: indices count from 0, so
// /children/1 is the second child, and a slash inside a key is written ~1, which turns "No/Such"
// into No~1Such. An unknown key is reported at the object holding it. Numbers are checked against
// the field's type: 3000000000 is above the int limit of 2147483647, and 1e39 above the float
// limit of about 3.4e38. A row that starts at the slash matches only part of the line.
const BadCase kBadCases[] = {
    {"missing template", {}, "levels/none", "content/levels/none: no such template"},
    {"bad JSON", {{"t.json", R"({ "name": "x", )"}}, "t", "content/t.json: bad JSON: "},
    {"unknown component",
     {{"t.json", R"({ "children": [ {}, { "components": { "Nope": {} } } ] })"}},
     "t",
     "content/t.json: /children/1/components/Nope: unknown component type \"Nope\""},
    {"unknown field",
     {{"t.json", R"({ "components": { "Probe": { "speeed": 1 } } })"}},
     "t",
     "content/t.json: /components/Probe: unknown field \"speeed\" of Probe"},
    {"wrong field type",
     {{"t.json", R"({ "components": { "Probe": { "speed": "fast" } } })"}},
     "t",
     "content/t.json: /components/Probe/speed: expected a number, got a string"},
    {"fraction for an int",
     {{"t.json", R"({ "components": { "Probe": { "count": 1.5 } } })"}},
     "t",
     "/components/Probe/count: expected an integer, got 1.5"},
    {"int out of range",
     {{"t.json", R"({ "components": { "Probe": { "count": 3000000000 } } })"}},
     "t",
     "/components/Probe/count: 3000000000 is out of range"},
    {"negative count for unsigned",
     {{"t.json", R"({ "components": { "Probe": { "mask": -1 } } })"}},
     "t",
     "/components/Probe/mask: -1 is negative"},
    {"unresolved reference",
     {{"levels/level_03.json",
       R"({ "children": [ {}, {}, {}, {}, { "components": { "Probe": { "other": "Handles/End" } } } ] })"}},
     "levels/level_03",
     "content/levels/level_03.json: /children/4/components/Probe/other: no object at "
     "\"Handles/End\""},
    {"reference to an object without the component",
     {{"t.json",
       R"({ "components": { "Probe": { "peer": "Child" } }, "children": [ { "name": "Child" } ] })"}},
     "t",
     "/components/Probe/peer: no Probe on the object at \"Child\""},
    {"reference inside a record",
     {{"t.json", R"({ "components": { "Probe": { "route": [ {}, { "marker": "Gone" } ] } } })"}},
     "t",
     "/components/Probe/route/1/marker: no object at \"Gone\""},
    {"unknown enum name",
     {{"t.json", R"({ "components": { "Probe": { "gait": "Fly" } } })"}},
     "t",
     "/components/Probe/gait: \"Fly\" is not a value of Gait (one of Walk, Run, Swim)"},
    {"enum number out of range",
     {{"t.json", R"({ "components": { "Probe": { "gait": 7 } } })"}},
     "t",
     "/components/Probe/gait: 7 is not a value of Gait"},
    {"bad colour",
     {{"t.json", R"({ "components": { "Probe": { "color": "#12345" } } })"}},
     "t",
     "/components/Probe/color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
    {"short vector",
     {{"t.json", R"({ "components": { "Probe": { "v3": [1, 2] } } })"}},
     "t",
     "/components/Probe/v3: expected an array of 3 numbers, got 2"},
    {"vector beyond the float range",
     {{"t.json", R"({ "components": { "Probe": { "v3": [1, 1e39, 0] } } })"}},
     "t",
     "/components/Probe/v3/1: 1e+39 is beyond the range of a float"},
    {"position beyond the float range",
     {{"t.json", R"({ "position": [0, 0, -1e300] })"}},
     "t",
     "content/t.json: /position/2: -1e+300 is beyond the range of a float"},
    {"gradient key time outside 0-1",
     {{"t.json",
       R"({ "components": { "Probe": { "gradient": { "colorKeys": [ { "color": [1,1,1], "time": 2 } ] } } } })"}},
     "t",
     "/components/Probe/gradient/colorKeys/0/time: a gradient key time must lie in [0, 1]"},
    {"missing asset",
     {{"t.json", R"({ "components": { "Probe": { "tuning": "config/none" } } })"}},
     "t",
     "/components/Probe/tuning: no asset at \"config/none\""},
    {"asset of the wrong type",
     {{"t.json", R"({ "components": { "Probe": { "tuning": "other" } } })"},
      {"other.json", R"({ "type": "OtherAsset" })"}},
     "t",
     "/components/Probe/tuning: asset \"other\" is a OtherAsset, not a Tuning"},
    {"missing nested template",
     {{"t.json", R"({ "children": [ { "template": "parts/none" } ] })"}},
     "t",
     "content/t.json: /children/0/template: no template at \"parts/none\""},
    {"template containing itself",
     {{"t.json", R"({ "children": [ { "template": "t" } ] })"}},
     "t",
     "content/t.json: /children/0/template: template \"t\" contains an instance of itself"},
    {"override of a missing object",
     {{"t.json", R"({ "children": [ { "template": "p", "overrides": { "No/Such": {} } } ] })"},
      {"p.json", R"({ "name": "P" })"}},
     "t",
     "/children/0/overrides/No~1Such: no object at \"No/Such\" in the instance"},
    {"call to a missing method",
     {{"t.json",
       R"({ "components": { "Probe": { "onHit": [ { "target": ".", "method": "Jump" } ] } } })"}},
     "t",
     "/components/Probe/onHit/0: no component on the object at \".\" has a method \"Jump\""},
    {"call with the wrong argument",
     {{"t.json",
       R"({ "components": { "Probe": { "onHit": [ { "method": "Hit", "argument": "two" } ] } } })"}},
     "t",
     "/components/Probe/onHit/0: expected an integer, got a string"},
    {"unknown layer",
     {{"t.json", R"({ "layer": "Lava" })"}},
     "t",
     "content/t.json: /layer: unknown layer \"Lava\""},
    {"unknown node key",
     {{"t.json", R"({ "nmae": "x" })"}},
     "t",
     "content/t.json: unknown key \"nmae\" in an object node"},
    {"scene with a bad object",
     {{"scenes/s.json",
       R"({ "objects": [ { "name": "Ok" }, { "components": { "Probe": { "flag": 1 } } } ] })"}},
     "scene:s",
     "content/scenes/s.json: /objects/1/components/Probe/flag: expected true or false, got a "
     "number"},
    {"missing scene", {}, "scene:none", "content/scenes/none.json: no such scene"},
    {"unknown asset type",
     {{"a.json", R"({ "type": "Tunning" })"}},
     "asset:a",
     "content/a.json: /type: unknown asset type \"Tunning\""},
    {"unknown asset field",
     {{"a.json", R"({ "type": "Tuning", "sped": 2 })"}},
     "asset:a",
     "content/a.json: unknown field \"sped\""},
    {"object reference in an asset",
     {{"a.json", R"({ "type": "Tuning", "fallback": { "type": "Tuning", "laps": "x" } })"}},
     "asset:a",
     "content/a.json: /fallback/laps: expected an integer, got a string"},
    {"asset of another type loaded as Tuning",
     {{"a.json", R"({ "type": "OtherAsset" })"}},
     "asset:a",
     "content/a.json: asset is a OtherAsset, not a Tuning"},
    {"path out of the content root", {}, "asset:../secrets", "content/../secrets: no such asset"},
};

// Makes a separate test of each row, numbered by its place in the table. Inserting a row renumbers
// those after it, so what is the steadier way to identify a case.
INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, ::testing::ValuesIn(kBadCases));

}  // namespace
