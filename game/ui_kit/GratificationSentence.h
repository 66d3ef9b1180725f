#pragma once
// The praise sentences of the gratification banner, also the argument of KUIActions'
// ShowGratification. Reached as KUI::GratificationsManger::SENTENCE; kept in its own header so
// that the action hub does not pull in the banner's UI.
#include <cstdint>

namespace KUI {

enum class GratificationSentence : int32_t {
    GOOD = 0,
    FANTASTIC = 1,
    AWESOME = 2,
    BRAVO = 3,
    COMPLETED = 4,
};

}  // namespace KUI
