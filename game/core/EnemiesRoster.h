#pragma once
// The opponents of every level, in order: colours and AI traits. There must be no more entries
// than any start platform has opponent spawn points.
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"

struct EnemyStats {
    engine::Color color1 = engine::Color::Clear();  // body and spawn particles
    engine::Color color2 = engine::Color::Clear();  // carried tiles
    float Aggressiveness = 0.5f;                    // 0-1: inclination to take shortcuts
    float Dumbness = 0.5f;  // 0-1: how badly it judges whether its tiles suffice
    float Chaos = 0.5f;     // 0-1: random wobble of its movement; 0 turns it off

    template <class B>
    static void Reflect(B& t) {
        t.Field("color1", &EnemyStats::color1)
            .Field("color2", &EnemyStats::color2)
            .Field("Aggressiveness", &EnemyStats::Aggressiveness)
            .Range(0, 1)
            .Field("Dumbness", &EnemyStats::Dumbness)
            .Range(0, 1)
            .Field("Chaos", &EnemyStats::Chaos)
            .Range(0, 1);
    }
};

class EnemiesRoster : public engine::Asset {
public:
    std::vector<EnemyStats> enemies;

    template <class B>
    static void Reflect(B& t) {
        t.Field("enemies", &EnemiesRoster::enemies);
    }
};
