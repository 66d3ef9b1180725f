/*
 * Checks that the requested place has a column, then tweens that column's local height.
 */
#include "game/world/PodiumBehaviour.h"

#include <string>

#include "engine/Log.h"
#include "engine/Tween.h"

void PodiumBehaviour::TriggerColumnAnimation(PodiumPlace place, std::function<void()> onComplete) {
    const auto i = static_cast<size_t>(place);
    // The sign is tested on the int, because a negative place turns into a huge size_t.
    if (static_cast<int>(place) < 0 || i >= Columns.size() || !Columns[i]) {
        engine::Log::Error("PodiumBehaviour \"" + gameObject().name + "\": no column for place " +
                           std::to_string(static_cast<int>(place)));
        // A failed request never calls onComplete.
        return;
    }
    engine::Tween t =
        engine::DOLocalMoveY(Columns[i]->transform(), 0.0f, 1.0f).SetEase(engine::Ease::OutBounce);
    if (onComplete) t.OnComplete(std::move(onComplete));
}
