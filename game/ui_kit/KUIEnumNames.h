/*
 * Maps the names that content uses for the kit's enum values to the values themselves, by
 * specialising engine::EnumNames once per enum. One local macro writes each specialisation, whose
 * Values() returns a freshly built list of name and value pairs. KUISettings.h includes this
 * header, so the tables are visible where the settings fields of these enum types are declared.
 * The names form part of the content format: changing a string changes what assets must contain,
 * while the order of a table does not alter the enum's numbers.
 */
#pragma once
// Names of the kit's enum values in content ("tutorialType": "MOVE"); numbers are read as well.
// NULL_ is written "NULL" in content.
#include <string>
#include <utility>
#include <vector>

#include "engine/FieldTraits.h"
#include "game/ui_kit/GratificationSentence.h"
#include "game/ui_kit/KUIElements.h"

namespace engine {

// Variadic because the preprocessor splits {"MOVE", V::MOVE} at its comma; __VA_ARGS__ joins the
// pieces again. V is a local alias for E, so rows needn't repeat the long enum name. The body ends
// without a semicolon, so each use must supply the one that closes the struct.
#define KUI_ENUM_NAMES(E, ...)                                   \
    template <>                                                  \
    struct EnumNames<E> {                                        \
        static std::vector<std::pair<std::string, E>> Values() { \
            using V = E;                                         \
            return {__VA_ARGS__};                                \
        }                                                        \
    }

// Expands to EnumNames<KUI::Tutorial::TYPE>, whose Values() returns seven pairs, from "NULL" to
// "SWIPE".
KUI_ENUM_NAMES(KUI::Tutorial::TYPE, {"NULL", V::NULL_}, {"MOVE", V::MOVE}, {"TAP", V::TAP},
               {"SLIDE_HORIZONTAL", V::SLIDE_HORIZONTAL}, {"SLIDE_VERTICAL", V::SLIDE_VERTICAL},
               {"HOLD_RELEASE", V::HOLD_RELEASE}, {"SWIPE", V::SWIPE});
// The spelling is GREY here but GRAY for the two popup colours below; each string follows its own
// enum.
KUI_ENUM_NAMES(KUI::Pause::MENU_COLOR, {"NULL", V::NULL_}, {"BLUE", V::BLUE}, {"GREEN", V::GREEN},
               {"GREY", V::GREY}, {"PINK", V::PINK});
// Has no "NULL" row, unlike the level-lost colour: KUIManager builds this popup for every setting.
KUI_ENUM_NAMES(KUI::LevelComplete::COLOR, {"BLUE", V::BLUE}, {"GREEN", V::GREEN}, {"PINK", V::PINK},
               {"GRAY", V::GRAY}, {"TRANSPARENT", V::TRANSPARENT});
KUI_ENUM_NAMES(KUI::LevelComplete::COINS, {"YES", V::YES}, {"NO", V::NO});
KUI_ENUM_NAMES(KUI::LevelComplete::STARS, {"YES", V::YES}, {"NO", V::NO});
// "NULL" makes KUIManager leave the level-lost popup out.
KUI_ENUM_NAMES(KUI::LevelLost::COLOR, {"NULL", V::NULL_}, {"BLUE", V::BLUE}, {"ORANGE", V::ORANGE},
               {"PINK", V::PINK}, {"GRAY", V::GRAY}, {"TRANSPARENT", V::TRANSPARENT});
KUI_ENUM_NAMES(KUI::Coins::COLOR_CONTAINER, {"BLUE", V::BLUE}, {"GREEN", V::GREEN},
               {"GREY", V::GREY}, {"PINK", V::PINK});
KUI_ENUM_NAMES(KUI::Progressbar::TYPE, {"NULL", V::NULL_}, {"ROUNDED", V::ROUNDED},
               {"SQUARED", V::SQUARED}, {"DOTTED", V::DOTTED});
// The base is spelt GRAY while the bar and the dots use GREY, so a name cannot be copied between
// these fields.
KUI_ENUM_NAMES(KUI::Progressbar::COLOR_BASE, {"GRAY", V::GRAY}, {"BLUE", V::BLUE});
KUI_ENUM_NAMES(KUI::Progressbar::COLOR_BAR, {"BLUE", V::BLUE}, {"GREEN", V::GREEN},
               {"GREY", V::GREY}, {"PINK", V::PINK});
KUI_ENUM_NAMES(KUI::Progressbar::COLOR_DOTTED, {"BLUE", V::BLUE}, {"GREY", V::GREY},
               {"PINK", V::PINK}, {"PURPLE", V::PURPLE});
KUI_ENUM_NAMES(KUI::KUILevel::COLOR_LEVEL, {"NULL", V::NULL_}, {"WHITE", V::WHITE},
               {"BLUE", V::BLUE}, {"GREEN", V::GREEN}, {"PINK", V::PINK}, {"GREY", V::GREY},
               {"PURPLE", V::PURPLE});
KUI_ENUM_NAMES(KUI::Gratifications::COLOR_GRATIFICATIONS, {"NULL", V::NULL_},
               {"WHITE_BLUE", V::WHITE_BLUE}, {"WHITE_ORANGE", V::WHITE_ORANGE},
               {"YELLOW", V::YELLOW}, {"RED", V::RED});
KUI_ENUM_NAMES(KUI::Gratifications::PARTICLES_GRATIFICATIONS, {"YES", V::YES}, {"NO", V::NO});
KUI_ENUM_NAMES(KUI::KUIScore::TYPE, {"OFF", V::OFF}, {"ON", V::ON});
KUI_ENUM_NAMES(KUI::GratificationSentence, {"GOOD", V::GOOD}, {"FANTASTIC", V::FANTASTIC},
               {"AWESOME", V::AWESOME}, {"BRAVO", V::BRAVO}, {"COMPLETED", V::COMPLETED});

#undef KUI_ENUM_NAMES

}  // namespace engine
