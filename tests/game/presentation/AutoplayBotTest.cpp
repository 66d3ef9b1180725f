// The autoplay bot's choices on a fork: the shorter way, unless its bridge is crumbling.
#include "game/presentation/AutoplayBot.h"

#include <gtest/gtest.h>

#include "game/characters/PlayerController.h"
#include "game/world/HexagonBridge.h"
#include "tests/game/core/RaceLoop.h"

namespace {

// Level 3 forks at the start: one bridge to an island on the left (x -12), one to the right.
struct Fork {
    racetest::RaceLoop r{{"levels/level_01", "levels/level_02", "levels/level_03"}, 2};
    game::AutoplayBot* bot = nullptr;
    Fork() {
        bot = &r.world.CreateObject("Bot").AddComponent<game::AutoplayBot>();
        r.ToRace();
    }
    // The x of the first bridge end the bot heads for.
    float FirstTurn() {
        r.Frames(2);
        for (const glm::vec3& p : bot->Route())
            if (std::abs(p.x) > 2.0f) return p.x;
        return 0.0f;
    }
};

TEST(AutoplayBotTest, SteersThePlayerThroughTheJoystick) {
    Fork f;
    ASSERT_EQ(f.r.gm->status, GameManager::Status::Playing);
    const glm::vec3 before = f.r.player->transform().position();
    f.r.Seconds(1.0f);
    EXPECT_GT(glm::length(f.r.player->transform().position() - before), 2.0f);
    EXPECT_FALSE(f.bot->Route().empty());
}

TEST(AutoplayBotTest, AvoidsABridgeWhoseTilesAreComingDown) {
    float intact = 0.0f;
    {
        Fork f;
        intact = f.FirstTurn();
        ASSERT_NE(intact, 0.0f);
    }
    Fork f;
    // Every tile on the side the bot would take starts to crumble.
    for (const auto& t : f.r.gm->bridgeHexagons) {
        auto* hb = t->GetComponent<HexagonBridge>();
        if (hb && (t->transform().position().x < 0) == (intact < 0))
            hb->status = HexagonBridge::Status::WaitingForStartingDisappear;
    }
    f.bot->replanEvery = 0.0f;  // plan again at once
    const float chosen = f.FirstTurn();
    EXPECT_NE(chosen, 0.0f);
    EXPECT_NE(chosen < 0, intact < 0) << intact << " then " << chosen;
}

}  // namespace
