/*
 * Defines nine text positions and lists their names through an EnumNames specialisation.
 */
#pragma once
// Where text sits in its box (labels) or around its origin (3D labels).
#include "engine/FieldTraits.h"

namespace engine {

// Ordered row by row from the top: MiddleRight is 5, which is row 5 / 3 = 1 and column 5 % 3 = 2.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A new enumerator needs an entry here too, or the list lacks its name.
template <>
struct EnumNames<TextAnchor> {
    static std::vector<std::pair<std::string, TextAnchor>> Values() {
        return {
            {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
    }
};

}  // namespace engine
