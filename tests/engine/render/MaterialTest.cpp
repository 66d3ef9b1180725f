/*
 * Checks how a Material stores named values and how a MeshRenderer gets a private copy of one.
 * Values are set by name, while the lookups behind drawing go by interned id, so the first tests
 * hold both ways to the same entry. The renderer tests share one material among tiles: the first
 * call to material() makes an instance for that renderer, and edits through it must leave the
 * asset and the other renderers alone.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

TEST(MaterialTest, NamedPropertiesReadBackAndUnknownNamesReadAsUnset) {
    Material m("Water");
    m.SetColor("_DeepWater", Color(0.1f, 0.2f, 0.3f, 1.0f));
    m.SetFloat("_Fade", 0.25f);
    auto flag = Texture::FromPath("flags/fr");
    m.SetTexture("_MainTex", flag);
    m.SetColor(Color::Red());  // "_Color"

    EXPECT_EQ(m.GetColor("_DeepWater"), Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(m.color(), Color::Red());
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    EXPECT_FLOAT_EQ(m.GetFloat("_Fade"), 0.25f);
    EXPECT_EQ(m.GetTexture("_MainTex"), flag);
    EXPECT_EQ(m.mainTexture(), flag);
    EXPECT_TRUE(m.HasProperty("_Fade"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // An unset name reads as a neutral value: clear, zero or null. HasProperty is therefore the
    // way to tell a missing float from one set to 0.
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);

    m.SetFloat("_Fade", 1.0f);  // overwrites, does not add a second entry
    EXPECT_EQ(m.floats.size(), 1u);
    EXPECT_FLOAT_EQ(m.GetFloat("_Fade"), 1.0f);
}

// The renderer reads properties by interned id; names the content spells differently or later
// interns must still land on the same property.
TEST(MaterialTest, PropertiesAndShadersAreFoundByTheirInternedIds) {
    EXPECT_EQ(PropertyToID("_Color"), kPropertyColor);
    EXPECT_EQ(PropertyToID("_Fade"), kPropertyFade);
    EXPECT_EQ(PropertyToID("_DeepWater"), kPropertyDeepWater);
    EXPECT_EQ(PropertyToID("_MainTex"), kPropertyMainTex);
    EXPECT_EQ(PropertyToID("Unlit"), kShaderUnlit);
    EXPECT_EQ(PropertyToID(""), kPropertyNone);
    const PropertyId glow = PropertyToID("_GlowAmount");
    EXPECT_NE(glow, kPropertyNone);
    // The name is put together at run time, so the id has to follow from the characters and not
    // from the address of a literal.
    EXPECT_EQ(PropertyToID(std::string("_Glow") + "Amount"), glow);
    EXPECT_EQ(PropertyName(glow), "_GlowAmount");

    Material m;
    EXPECT_EQ(m.shaderId(), kShaderStandard);
    // The shader is a plain field written after its id was already read once, so shaderId() must
    // notice the new text and not hand back the earlier id.
    m.shader = "Water";  // as content sets it, after a first draw
    EXPECT_EQ(m.shaderId(), kShaderWater);
    // Authored entries carry only names until first looked up.
    m.colors.push_back({"_DeepWater", kPropertyNone, Color::Blue()});
    // The id in the entry is still kPropertyNone although the name was interned above, so the find
    // calls below have to match it through its name.
    m.floats.push_back({"_GlowAmount", kPropertyNone, 0.5f});
    auto flag = Texture::FromPath("flags/fr");
    m.textures.push_back({"_MainTex", kPropertyNone, flag});
    ASSERT_NE(m.FindColor(kPropertyDeepWater), nullptr);
    EXPECT_EQ(*m.FindColor(kPropertyDeepWater), Color::Blue());
    ASSERT_NE(m.FindFloat(glow), nullptr);
    EXPECT_FLOAT_EQ(*m.FindFloat(glow), 0.5f);
    EXPECT_EQ(m.FindTexture(kPropertyMainTex), flag.get());
    // The find calls answer null for a property that is not there, where the getters by name would
    // answer with a neutral value.
    EXPECT_EQ(m.FindColor(kPropertyColor), nullptr);
    EXPECT_EQ(m.FindFloat(kPropertyFade), nullptr);
}

class RendererMaterialTest : public ::testing::Test {
protected:
    World world;
    // Built in the member's initialiser, so gtest gives each test a fresh asset and a recoloured
    // one cannot reach the next test.
    std::shared_ptr<Material> shared = [] {
        auto m = std::make_shared<Material>("Tile");
        m->name = "Tile";
        m->SetColor(Color::White());
        m->SetFloat("_Fade", 1.0f);
        return m;
    }();
    MeshRenderer& MakeTile(const std::string& name) {
        auto& r = world.CreateObject(name).AddComponent<MeshRenderer>();
        r.mesh = Mesh::HexPrism();
        r.sharedMaterial = shared;
        return r;
    }
};

TEST_F(RendererMaterialTest, RecolouringOneRendererLeavesTheOthersAndTheAssetAlone) {
    MeshRenderer& a = MakeTile("a");
    MeshRenderer& b = MakeTile("b");
    EXPECT_FALSE(a.hasMaterialInstance());

    a.material().SetColor(Color::Red());
    a.material().SetFloat("_Fade", 0.0f);

    EXPECT_TRUE(a.hasMaterialInstance());
    EXPECT_EQ(a.material().color(), Color::Red());
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 1.0f);
    EXPECT_EQ(b.sharedMaterial, shared);
    // This call gives `b` an instance as well, which is why its shared material has to be compared
    // on the line before.
    EXPECT_EQ(b.material().color(), Color::White());
    EXPECT_NE(&a.material(), &b.material());
    // The instance starts as a copy of everything the shared one had.
    EXPECT_EQ(a.material().shader, "Tile");
    EXPECT_EQ(a.material().name, "Tile (Instance)");
}

TEST_F(RendererMaterialTest, TheInstanceIsMadeOnceAndIsWhatGetsDrawn) {
    MeshRenderer& a = MakeTile("a");
    Material* first = &a.material();
    EXPECT_EQ(&a.material(), first);
    EXPECT_EQ(a.drawnMaterial(), first);
    // The instance takes the place of the asset in the renderer's own sharedMaterial field. Code
    // that wants the original asset must keep its own pointer to it, as the fixture does.
    EXPECT_EQ(a.sharedMaterial.get(), first);
}

TEST_F(RendererMaterialTest, AssigningANewSharedMaterialStartsOverFromIt) {
    MeshRenderer& a = MakeTile("a");
    a.material().SetColor(Color::Red());
    auto other = std::make_shared<Material>("Other");
    other->SetColor(Color::Blue());
    // A plain assignment to the field is all that happens here, so the renderer has to find out
    // for itself that the material it holds is no longer its instance. The next material() call
    // then copies `other`, and the red is gone.
    a.sharedMaterial = other;
    EXPECT_FALSE(a.hasMaterialInstance());
    EXPECT_EQ(a.material().color(), Color::Blue());
    a.material().SetColor(Color::Green());
    EXPECT_EQ(other->color(), Color::Blue());
}

TEST_F(RendererMaterialTest, ACopyOfARecolouredObjectGetsItsOwnInstanceToo) {
    MeshRenderer& a = MakeTile("a");
    a.material().SetColor(Color::Red());
    SceneObject& copy = world.Instantiate(a.gameObject());
    auto* c = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->material().color(), Color::Red());
    // The copy starts out red like its source; painting it green must not show on `a`, or the two
    // would still hold one instance.
    c->material().SetColor(Color::Green());
    EXPECT_EQ(a.material().color(), Color::Red());
}

TEST_F(RendererMaterialTest, ARendererWithoutMaterialGetsAnEmptyOne) {
    auto& r = world.CreateObject("bare").AddComponent<MeshRenderer>();
    r.material().SetColor(Color::Red());
    EXPECT_EQ(r.material().color(), Color::Red());
}

}  // namespace
