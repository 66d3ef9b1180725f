#pragma once
// The race's two overlay texts: the 3-2-1 countdown number and the player's position label.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

class CanvasManager : public Singleton<CanvasManager> {
public:
    // References.
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> positionText;
    // The position label's font for ranks 1, 2, 3 and for 4 or beyond.
    std::vector<std::shared_ptr<engine::Font>> textFonts;

    void UpdateCountdownNumber(int n);
    // Clears the number; with `triggerParticles` plays every effect on and under it.
    void HideCountDownCanvas(bool triggerParticles);
    void SetPlayerPosition(int n);
    void HidePlayerPosition();

    // The label text for rank n: the rank large, the suffix smaller.
    static std::string PositionLabel(int n);

    template <class B>
    static void Reflect(B& t) {
        t.Field("countdownText", &CanvasManager::countdownText);
        t.Field("positionText", &CanvasManager::positionText);
        t.Field("textFonts", &CanvasManager::textFonts);
        t.Method("UpdateCountdownNumber", &CanvasManager::UpdateCountdownNumber);
        t.Method("HideCountDownCanvas", &CanvasManager::HideCountDownCanvas);
        t.Method("SetPlayerPosition", &CanvasManager::SetPlayerPosition);
        t.Method("HidePlayerPosition", &CanvasManager::HidePlayerPosition);
    }

    std::shared_ptr<engine::Font> GetFont(int pos) const;

private:
    std::string lastLabel_;
};
