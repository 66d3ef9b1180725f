// The kit's templates and assets as shipped load cleanly and have the layout the managers need.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/ui_kit/CoinsManager.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/PauseManager.h"
#include "game/ui_kit/TutorialManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KuiContentTest = KuiWorld;

// A path here is the resource path without an extension, and it is streamed into each check so
// that a failure names the template that caused it.
TEST_F(KuiContentTest, EveryTemplateLoadsWithItsManagerOnTheActiveTop) {
    const char* paths[] = {
        "KUI/Tutorials/TutorialMove",
        "KUI/Tutorials/TutorialTap",
        "KUI/Tutorials/TutorialSlideHorizontal",
        "KUI/Tutorials/TutorialSlideVertical",
        "KUI/Tutorials/TutorialHoldAndRelease",
        "KUI/Tutorials/TutorialSwipe",
        "KUI/Pause/PauseMenu",
        "KUI/LevelCompleted/LevelCompleted",
        "KUI/LevelCompleted/LevelCompletedNoPanel",
        "KUI/LevelLost/LevelLost",
        "KUI/LevelLost/LevelLostTransparent",
        "KUI/Coins/Coins",
        "KUI/ProgressBar/ProgressbarRounded",
        "KUI/ProgressBar/ProgressbarSquared",
        "KUI/ProgressBar/DotProgressbar",
        "KUI/KUILevel/KUILevel",
        "KUI/Gratifications/Gratifications",
        "KUI/KUIScore/KUIScore",
        "KUI/FadeScreen/FadeScreen",
        "KUI/FadeScreen/ScreenFadeController",
    };
    // Capture starts before the first load, so an error logged by any of the twenty templates is
    // still counted after the loop.
    engine::LogCapture log;
    for (const char* p : paths) {
        engine::SceneObject* t = engine::Resources::LoadTemplate(p);
        // This must be an ASSERT because the next line dereferences the pointer.
        ASSERT_NE(t, nullptr) << p;
        // activeSelf is the object's own flag, so a template shipped with its top switched off
        // fails here even though it loaded.
        EXPECT_TRUE(t->activeSelf()) << p;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

// Checks the shipped assets by value, so changing one of these settings in the content needs the
// matching change here.
TEST_F(KuiContentTest, SettingsAndSoundSetLoad) {
    engine::LogCapture log;
    auto s = engine::Resources::Load<KUISettings>("KUI/KUISettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tutorialType, KUI::Tutorial::TYPE::MOVE);
    EXPECT_TRUE(s->soundsEnable);
    EXPECT_EQ(s->levelCompleteStars, KUI::LevelComplete::STARS::YES);
    EXPECT_EQ(s->levelCompleteCoins, KUI::LevelComplete::COINS::YES);
    // Any real colour passes. Only NULL_ is refused, because that value selects no level label.
    EXPECT_NE(s->LevelLabel_color, KUI::KUILevel::COLOR_LEVEL::NULL_);
    auto set = engine::Resources::Load<Korvel::Audio::SoundSet>("KUI/Sounds/KUISounds");
    ASSERT_NE(set, nullptr);
    // Tags are compared exactly, including case, so "BT_big" in the asset must keep its capitals.
    for (const char* tag :
         {"coin+", "coin-", "win", "lost", "BT_big", "BT_small", "Sound1", "Sound2"}) {
        bool found = false;
        // The search does not stop at the first match, so when a tag appears twice both entries
        // must have a usable clip.
        for (const auto& e : set->soundsElements)
            if (e.tag == tag) {
                found = true;
                // The list must be known to have an entry before clips[0] is read, and that clip
                // must be non-null before its length is asked for.
                ASSERT_FALSE(e.clips.empty()) << tag;
                ASSERT_NE(e.clips[0], nullptr) << tag;
                // A clip with zero length would pass the null check and still play nothing.
                EXPECT_GT(e.clips[0]->length(), 0.0f) << tag;
            }
        EXPECT_TRUE(found) << tag;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Every colour and star a popup can show has a sprite behind it, with a real texture.
TEST_F(KuiContentTest, PopupSpriteTablesAreFilledWithLoadableSprites) {
    engine::LogCapture log;
    engine::SceneObject* t = engine::Resources::LoadTemplate("KUI/LevelCompleted/LevelCompleted");
    ASSERT_NE(t, nullptr);
    auto* m = t->GetComponentInChildren<KUI::LevelCompleteManager>(true);
    ASSERT_NE(m, nullptr);
    // Each pair points at the manager's own list instead of copying it, and the name serves only
    // the failure messages.
    const std::pair<const char*, const std::vector<std::shared_ptr<engine::Sprite>>*> tables[] = {
        {"starsBaseSprites", &m->starsBaseSprites},
        {"buttonSprites", &m->buttonSprites},
        {"emoticons", &m->emoticons},
        {"popupBackgrounds", &m->popupBackgrounds},
    };
    for (const auto& [name, table] : tables) {
        // An empty table would skip the loop below and pass unnoticed, so it is checked on its
        // own. EXPECT lets the remaining tables be checked too.
        EXPECT_FALSE(table->empty()) << name;
        for (size_t i = 0; i < table->size(); ++i) {
            const auto& sprite = (*table)[i];
            // Sprite, then texture, then width: each step relies on the one before. The message
            // gives table and index, for example emoticons[2].
            ASSERT_NE(sprite, nullptr) << name << "[" << i << "]";
            ASSERT_NE(sprite->texture, nullptr) << name << "[" << i << "]";
            EXPECT_GT(sprite->texture->width, 0) << name << "[" << i << "]";
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace kui_test
