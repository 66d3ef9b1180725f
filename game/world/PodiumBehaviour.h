#pragma once
// Raises the columns of a podium; wired in authored content (animation or inspector events).
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

enum class PodiumPlace : int { First = 0, Second = 1, Third = 2 };

class PodiumBehaviour : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Columns;  // indexed by PodiumPlace

    // Moves the column's local height to 0 over 1 s (out-bounce), then calls `onComplete`.
    void TriggerColumnAnimation(PodiumPlace place, std::function<void()> onComplete);

    template <class B>
    static void Reflect(B& t) {
        t.Field("Columns", &PodiumBehaviour::Columns);
    }
};
