/*
 * Each button plays one fixed tag through the shared sound manager, which logs an error for an
 * unknown tag.
 */
#include "game/feedback/SoundManagerButtonsTest.h"

#include "game/feedback/SoundManager.h"

namespace Korvel::Audio {

void SoundManagerButtonsTest::Sound1Button() {
    SoundManager::Instance()->PlaySound("Sound1");
}

void SoundManagerButtonsTest::Sound2Button() {
    SoundManager::Instance()->PlaySound("Sound2");
}

}  // namespace Korvel::Audio
