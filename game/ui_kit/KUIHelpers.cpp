/*
 * Forwards sound tags to the game's SoundManager, so the kit's elements need not include its
 * header.
 */
#include "game/ui_kit/KUIHelpers.h"

#include "game/feedback/SoundManager.h"

namespace KUI {

void PlaySound(const std::string& tag) {
    Korvel::Audio::SoundManager::Instance()->PlaySound(tag);
}

}  // namespace KUI
