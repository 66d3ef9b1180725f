#pragma once
// The nine element creators of the UI kit. Each constructor loads one element's template from the
// "KUI/" resources, instantiates it under the kit's root and configures its manager; the creator
// object itself holds nothing and is dropped. The enums nested here are the kit's settings values
// (stored in content by number; the numbers are fixed).
//
// NULL_ is the "none" value of an enum (NULL itself is a macro of the C library).
#include <cstdint>

#include "game/ui_kit/GratificationSentence.h"

namespace engine {
class Transform;
class SceneObject;
}  // namespace engine

namespace KUI {

class Tutorial {
public:
    enum class TYPE : int32_t {
        NULL_ = 0,
        MOVE = 1,
        TAP = 2,
        SLIDE_HORIZONTAL = 3,
        SLIDE_VERTICAL = 4,
        HOLD_RELEASE = 5,
        SWIPE = 6,
    };
    Tutorial(TYPE type, engine::Transform& parent);
    // The template path of a tutorial type; empty for NULL_ and unknown values.
    static const char* TemplatePath(TYPE type);
};

class Pause {
public:
    enum class MENU_COLOR : int32_t { NULL_ = 0, BLUE = 1, GREEN = 2, GREY = 3, PINK = 4 };
    Pause(MENU_COLOR color, bool soundON, engine::Transform& parent);
};

class LevelComplete {
public:
    enum class COLOR : int32_t { BLUE = 0, GREEN = 1, PINK = 2, GRAY = 3, TRANSPARENT = 4 };
    enum class COINS : int32_t { YES = 0, NO = 1 };
    enum class STARS : int32_t { YES = 0, NO = 1 };
    LevelComplete(COLOR color, COINS coins, STARS stars, engine::Transform& parent);
};

class LevelLost {
public:
    enum class COLOR : int32_t {
        NULL_ = 0,
        BLUE = 1,
        ORANGE = 2,
        PINK = 3,
        GRAY = 4,
        TRANSPARENT = 5,
    };
    LevelLost(COLOR color, engine::Transform& parent);
};

class Coins {
public:
    enum class COLOR_CONTAINER : int32_t { BLUE = 0, GREEN = 1, GREY = 2, PINK = 3 };
    Coins(LevelComplete::COINS _coins, COLOR_CONTAINER colorContainer, engine::Transform& parent);
};

class Progressbar {
public:
    enum class TYPE : int32_t { NULL_ = 0, ROUNDED = 1, SQUARED = 2, DOTTED = 3 };
    enum class COLOR_BASE : int32_t { GRAY = 0, BLUE = 1 };
    enum class COLOR_BAR : int32_t { BLUE = 0, GREEN = 1, GREY = 2, PINK = 3 };
    enum class COLOR_DOTTED : int32_t { BLUE = 0, GREY = 1, PINK = 2, PURPLE = 3 };
    Progressbar(TYPE type, COLOR_BAR colorBar, COLOR_BASE colorBase, COLOR_DOTTED colorDotted,
                engine::Transform& parent);
};

class KUILevel {
public:
    enum class COLOR_LEVEL : int32_t {
        NULL_ = 0,
        WHITE = 1,
        BLUE = 2,
        GREEN = 3,
        PINK = 4,
        GREY = 5,
        PURPLE = 6,
    };
    KUILevel(COLOR_LEVEL colorLevel, engine::Transform& parent);
};

class Gratifications {
public:
    enum class COLOR_GRATIFICATIONS : int32_t {
        NULL_ = 0,
        WHITE_BLUE = 1,
        WHITE_ORANGE = 2,
        YELLOW = 3,
        RED = 4,
    };
    enum class PARTICLES_GRATIFICATIONS : int32_t { YES = 0, NO = 1 };
    Gratifications(COLOR_GRATIFICATIONS color, PARTICLES_GRATIFICATIONS particles,
                   engine::Transform& parent);
};

class KUIScore {
public:
    enum class TYPE : int32_t { OFF = 0, ON = 1 };
    KUIScore(TYPE type, engine::Transform& parent);
};

// Loads the template at `path` and instantiates it under `parent`; nullptr (and one error line
// naming the path) when the template is missing.
engine::SceneObject* InstantiateElement(const char* path, engine::Transform& parent);

}  // namespace KUI
