#pragma once
// Race tuning: speeds, colours, popup delays, tile and bridge timers, the starting stack. The
// defaults are those of a fresh asset; every value is authored in content/config.
#include "engine/Asset.h"
#include "engine/Color.h"

class Settings : public engine::Asset {
public:
    float PlayerSpeed = 1.0f;
    int PlayerMaxHexagons = 10;  // not read by the game
    engine::Color PlayerColor = engine::Color::Clear();
    engine::Color PlayerHexagonColor = engine::Color::Clear();
    float EnemySpeed = 1.0f;
    int EnemyMaxHexagons = 10;        // not read by the game
    int HexagonDisappearingTime = 2;  // s a laid tile waits before fading
    engine::Color defaultHexColor = engine::Color::Red();
    int LevelCompleteKUIDelay = 2;  // s from the player's finish to the level-complete popup
    int LevelLostKUIDelay = 1;      // s from the loss to the level-lost popup
    int StartingHexStackCardinality = 20;
    engine::Color hexBridgeDefaultColor = engine::Color::Clear();
    engine::Color hexDangerColor = engine::Color::Clear();
    engine::Color hexBridgeDisappearingColor = engine::Color::Clear();
    int bridgeRebuildTime = 5;                   // s a crumbled bridge tile stays away
    float bridgeHexagonDisappearingTime = 1.0f;  // s from a step on a bridge tile to its crumble

    template <class B>
    static void Reflect(B& t) {
        t.Field("PlayerSpeed", &Settings::PlayerSpeed)
            .Field("PlayerMaxHexagons", &Settings::PlayerMaxHexagons)
            .Field("PlayerColor", &Settings::PlayerColor)
            .Field("PlayerHexagonColor", &Settings::PlayerHexagonColor)
            .Field("EnemySpeed", &Settings::EnemySpeed)
            .Field("EnemyMaxHexagons", &Settings::EnemyMaxHexagons)
            .Field("HexagonDisappearingTime", &Settings::HexagonDisappearingTime)
            .Field("defaultHexColor", &Settings::defaultHexColor)
            .Field("LevelCompleteKUIDelay", &Settings::LevelCompleteKUIDelay)
            .Field("LevelLostKUIDelay", &Settings::LevelLostKUIDelay)
            .Field("StartingHexStackCardinality", &Settings::StartingHexStackCardinality)
            .Field("hexBridgeDefaultColor", &Settings::hexBridgeDefaultColor)
            .Field("hexDangerColor", &Settings::hexDangerColor)
            .Field("hexBridgeDisappearingColor", &Settings::hexBridgeDisappearingColor)
            .Field("bridgeRebuildTime", &Settings::bridgeRebuildTime)
            .Field("bridgeHexagonDisappearingTime", &Settings::bridgeHexagonDisappearingTime);
    }
};
