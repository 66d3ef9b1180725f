#pragma once
// One sprite set of the pause menu (authored): the up and down faces of the pause and reload
// buttons and the on and off faces of the vibration and sound toggles.
#include <memory>

#include "engine/Asset.h"
#include "engine/render/Sprite.h"

namespace KUI {

class KUIPauseResources : public engine::Asset {
public:
    std::shared_ptr<engine::Sprite> pauseUP;
    std::shared_ptr<engine::Sprite> pauseDOWN;
    std::shared_ptr<engine::Sprite> vibrationON;
    std::shared_ptr<engine::Sprite> vibrationOFF;
    std::shared_ptr<engine::Sprite> reloadUP;
    std::shared_ptr<engine::Sprite> reloadDOWN;
    std::shared_ptr<engine::Sprite> soundsON;
    std::shared_ptr<engine::Sprite> soundsOFF;

    template <class B>
    static void Reflect(B& t) {
        t.Field("pauseUP", &KUIPauseResources::pauseUP);
        t.Field("pauseDOWN", &KUIPauseResources::pauseDOWN);
        t.Field("vibrationON", &KUIPauseResources::vibrationON);
        t.Field("vibrationOFF", &KUIPauseResources::vibrationOFF);
        t.Field("reloadUP", &KUIPauseResources::reloadUP);
        t.Field("reloadDOWN", &KUIPauseResources::reloadDOWN);
        t.Field("soundsON", &KUIPauseResources::soundsON);
        t.Field("soundsOFF", &KUIPauseResources::soundsOFF);
    }
};

}  // namespace KUI
