#pragma once
// Race tuning: speeds, colours, popup delays, tile and bridge timers, the starting stack. The
// defaults are those of a fresh asset; every value is authored in content/config.
#include "engine/Asset.h"
#include "engine/Color.h"

class Settings : public engine::Asset {
public:
    // Ranges of the authored numbers (docs/content-format.md): a runner slower than 0.1 or faster
    // than 50 world units per second cannot finish a course or leaves it in a frame; a stack
    // beyond 200 tiles is made at once for every runner; no wait is longer than 10 minutes.
    static constexpr double kMinSpeed = 0.1, kMaxSpeed = 50.0;  // world units per second
    static constexpr double kMaxStack = 200;                    // tiles
    static constexpr double kMaxWait = 600;                     // s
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
            .Range(kMinSpeed, kMaxSpeed)
            .Field("PlayerMaxHexagons", &Settings::PlayerMaxHexagons)
            .Range(0, kMaxStack)
            .Field("PlayerColor", &Settings::PlayerColor)
            .Field("PlayerHexagonColor", &Settings::PlayerHexagonColor)
            .Field("EnemySpeed", &Settings::EnemySpeed)
            .Range(kMinSpeed, kMaxSpeed)
            .Field("EnemyMaxHexagons", &Settings::EnemyMaxHexagons)
            .Range(0, kMaxStack)
            .Field("HexagonDisappearingTime", &Settings::HexagonDisappearingTime)
            .Range(0, kMaxWait)
            .Field("defaultHexColor", &Settings::defaultHexColor)
            .Field("LevelCompleteKUIDelay", &Settings::LevelCompleteKUIDelay)
            .Range(0, kMaxWait)
            .Field("LevelLostKUIDelay", &Settings::LevelLostKUIDelay)
            .Range(0, kMaxWait)
            .Field("StartingHexStackCardinality", &Settings::StartingHexStackCardinality)
            .Range(0, kMaxStack)
            .Field("hexBridgeDefaultColor", &Settings::hexBridgeDefaultColor)
            .Field("hexDangerColor", &Settings::hexDangerColor)
            .Field("hexBridgeDisappearingColor", &Settings::hexBridgeDisappearingColor)
            .Field("bridgeRebuildTime", &Settings::bridgeRebuildTime)
            .Range(0, kMaxWait)
            .Field("bridgeHexagonDisappearingTime", &Settings::bridgeHexagonDisappearingTime)
            .Range(0, kMaxWait);
    }
};
