/*
 * Holds the authored choices that KUIManager reads when it builds the kit. Several enum fields
 * double as switches, where NULL_ or OFF leaves the element out, while others only select a
 * variant. Reflect binds each field to its key in content, and KUIEnumNames.h supplies the value
 * names.
 */
#pragma once
// Which UI kit elements exist and in which colour variant. Authored content; a fresh asset holds
// the zero value of every enum (which means "yes" for the three yes/no choices) and no sound.
#include "engine/Asset.h"
#include "game/ui_kit/KUIElements.h"
#include "game/ui_kit/KUIEnumNames.h"

class KUISettings : public engine::Asset {
public:
    KUI::Tutorial::TYPE tutorialType{};
    // Picks only the look: the pause element is built even for NULL_.
    KUI::Pause::MENU_COLOR pauseColor{};
    bool soundsEnable = false;
    // Decides two things: whether the level-complete popup gives coins and whether the coin label
    // exists.
    KUI::LevelComplete::COINS levelCompleteCoins{};
    KUI::LevelComplete::COLOR levelCompleteColor{};
    // With NO, the facade also replaces the requested star count with 0.
    KUI::LevelComplete::STARS levelCompleteStars{};
    KUI::LevelLost::COLOR LevelLostColor{};
    KUI::Coins::COLOR_CONTAINER CoinsColorContainer{};
    // NULL_ leaves the bar out, and the three colours below then go unused.
    KUI::Progressbar::TYPE ProgressBar_type{};
    KUI::Progressbar::COLOR_BASE ProgressBar_colorBase{};
    KUI::Progressbar::COLOR_BAR ProgressBar_colorBar{};
    KUI::Progressbar::COLOR_DOTTED ProgressBar_colorDotted{};
    // KUILevelManager subtracts one from this value to index its colours.
    KUI::KUILevel::COLOR_LEVEL LevelLabel_color{};
    KUI::Gratifications::COLOR_GRATIFICATIONS Gratifications_color{};
    KUI::Gratifications::PARTICLES_GRATIFICATIONS Gratifications_particlesON{};
    KUI::KUIScore::TYPE scoreTYPE{};

    template <class B>
    static void Reflect(B& t) {
        // The strings are the keys used in content, so renaming a member is harmless but changing
        // its string cuts off existing assets.
        t.Field("tutorialType", &KUISettings::tutorialType);
        t.Field("pauseColor", &KUISettings::pauseColor);
        t.Field("soundsEnable", &KUISettings::soundsEnable);
        t.Field("levelCompleteCoins", &KUISettings::levelCompleteCoins);
        t.Field("levelCompleteColor", &KUISettings::levelCompleteColor);
        t.Field("levelCompleteStars", &KUISettings::levelCompleteStars);
        t.Field("LevelLostColor", &KUISettings::LevelLostColor);
        t.Field("CoinsColorContainer", &KUISettings::CoinsColorContainer);
        t.Field("ProgressBar_type", &KUISettings::ProgressBar_type);
        t.Field("ProgressBar_colorBase", &KUISettings::ProgressBar_colorBase);
        t.Field("ProgressBar_colorBar", &KUISettings::ProgressBar_colorBar);
        t.Field("ProgressBar_colorDotted", &KUISettings::ProgressBar_colorDotted);
        t.Field("LevelLabel_color", &KUISettings::LevelLabel_color);
        t.Field("Gratifications_color", &KUISettings::Gratifications_color);
        t.Field("Gratifications_particlesON", &KUISettings::Gratifications_particlesON);
        t.Field("scoreTYPE", &KUISettings::scoreTYPE);
    }
};
