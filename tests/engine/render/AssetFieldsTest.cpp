// The authored fields that content files name for each presentation asset. The content loader
// walks the same Reflect functions, so a renamed field here is a broken content file there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

struct FieldNames {
    std::vector<std::string> names;
    template <class C, class M>
    void Field(const std::string& name, M C::*) {
        names.push_back(name);
    }
};

template <class T>
std::vector<std::string> NamesOf() {
    FieldNames b;
    T::Reflect(b);
    return b.names;
}

using Names = std::vector<std::string>;

TEST(AssetFieldsTest, EachAssetDeclaresTheFieldsContentNames) {
    EXPECT_EQ(NamesOf<Material>(), (Names{"shader", "colors", "floats", "textures"}));
    EXPECT_EQ(NamesOf<MaterialColor>(), (Names{"name", "value"}));
    EXPECT_EQ(NamesOf<Sprite>(), (Names{"texture", "rect", "border", "pivot", "pixelsPerUnit"}));
    EXPECT_EQ(NamesOf<Mesh>(), (Names{"positions", "normals", "uvs", "indices", "colors"}));
    EXPECT_EQ(NamesOf<Font>(), (Names{"file", "fallbacks"}));
    EXPECT_EQ(NamesOf<AnimationClip>(), (Names{"length", "loop", "curves", "events"}));
    EXPECT_EQ(NamesOf<AnimationCurve>(), (Names{"path", "property", "keys"}));
    EXPECT_EQ(NamesOf<AnimatorController>(),
              (Names{"parameters", "states", "transitions", "defaultState"}));
    EXPECT_EQ(NamesOf<AnimatorState>(),
              (Names{"name", "clip", "speed", "blendParameter", "blendMotions"}));
    EXPECT_EQ(NamesOf<AnimatorTransition>(), (Names{"from", "to", "conditions", "hasExitTime",
                                                    "exitTime", "canTransitionToSelf"}));
    EXPECT_TRUE(NamesOf<AudioClip>().empty());  // a sound is its file
}

}  // namespace
