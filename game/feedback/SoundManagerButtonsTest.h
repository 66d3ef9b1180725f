#pragma once
// Two buttons of a sound test screen, wired in content to these methods.
#include "engine/Component.h"

namespace Korvel::Audio {

class SoundManagerButtonsTest : public engine::Component {
public:
    void Sound1Button();
    void Sound2Button();

    template <class B>
    static void Reflect(B& t) {
        t.Method("Sound1Button", &SoundManagerButtonsTest::Sound1Button);
        t.Method("Sound2Button", &SoundManagerButtonsTest::Sound2Button);
    }
};

}  // namespace Korvel::Audio
