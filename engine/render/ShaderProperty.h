#pragma once
// Material property and shader names as small numbers, interned once: a draw item carries the
// number, and the renderer compares numbers rather than strings. The names the game's shaders
// read have fixed numbers.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using PropertyId = uint32_t;

// Fixed ids; PropertyToID returns these for their names.
enum : PropertyId {
    kPropertyNone = 0,
    kPropertyColor = 1,      // "_Color": tint, multiplied with vertex colours and texture
    kPropertyFade = 2,       // "_Fade": 1 opaque .. 0 gone (tiles sinking into the water)
    kPropertyDeepWater = 3,  // "_DeepWater": the water's colour toward the far side
    kPropertyMainTex = 4,    // "_MainTex": the surface picture (flags)
    kShaderStandard = 5,     // "Standard": lit by the scene's lights, casts and takes shadows
    kShaderUnlit = 6,        // "Unlit": colour only, no lights or shadows
    kShaderWater = 7,        // "Water": the sea, with waves and a band at every shore
};

// The same id for the same name for the whole run; never kPropertyNone for a non-empty name.
PropertyId PropertyToID(std::string_view name);
// The name of an id handed out by PropertyToID ("" for others).
const std::string& PropertyName(PropertyId id);

}  // namespace engine
