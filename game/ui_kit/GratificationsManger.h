/*
 * Declares the banner component together with the sprite set it is dressed in. Authored content
 * supplies the sets, the images, the particle systems and the sentence list through Reflect, while
 * the particle switch and cycle counter are runtime state set by code. SetSettings is the step
 * that joins the two: it picks the set by colour and puts its sprites on the images. The Show
 * methods then only activate images that are already dressed.
 */
#pragma once
// The gratification banner: pops one of five praise sentences, chosen directly, in a cycle or at
// random, with optional particle effects. The banner's own animation takes it away again.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/GratificationSentence.h"
#include "game/ui_kit/KUIElements.h"
#include "game/ui_kit/KUIEnumNames.h"

namespace KUI {

// One authored sprite set of the banner.
struct GratificationResources {
    // The key SetSettings searches by; when two sets share a colour, the earlier one is used.
    Gratifications::COLOR_GRATIFICATIONS color{};
    std::shared_ptr<engine::Sprite> great;
    // Goes on the image fantasticGO, shown for FANTASTIC; the two names differ.
    std::shared_ptr<engine::Sprite> amazing;
    std::shared_ptr<engine::Sprite> awesome;
    std::shared_ptr<engine::Sprite> bravo;
    std::shared_ptr<engine::Sprite> completed;

    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &GratificationResources::color);
        t.Field("great", &GratificationResources::great);
        t.Field("amazing", &GratificationResources::amazing);
        t.Field("awesome", &GratificationResources::awesome);
        t.Field("bravo", &GratificationResources::bravo);
        t.Field("completed", &GratificationResources::completed);
    }
};

class GratificationsManger : public engine::Component {
public:
    using SENTENCE = GratificationSentence;

    std::vector<GratificationResources> gratificationResources;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    // Copy of the set SetSettings last matched; it keeps its former value when no set has the
    // colour.
    GratificationResources gratificationsResourcesToUse;
    // One image per sentence. This one serves GOOD and is also the fallback for unknown values.
    engine::Ref<engine::Image> greatGO;
    engine::Ref<engine::Image> fantasticGO;
    engine::Ref<engine::Image> completedGO;
    engine::Ref<engine::Image> awesomeGO;
    engine::Ref<engine::Image> bravoGO;
    // Sentences for the random choice; the list's length (not its entries) also bounds the cycle.
    std::vector<SENTENCE> gratificationSentences;

    void OnEnable() override;

    // Restarts the cycle and sets the particle switch even when no sprite set matches the colour.
    void SetSettings(Gratifications::COLOR_GRATIFICATIONS color,
                     Gratifications::PARTICLES_GRATIFICATIONS _particles);
    // Activates the sentence's image without switching off one that is still showing.
    void Show(SENTENCE sentence);
    void ShowCicle();
    void ShowRandom();
    void ResetCicle();
    // Plays each referenced system that still resolves and skips the rest; the particle switch is
    // checked by Show, not here.
    void PlayParticles();

    int cycle() const { return cicleCount; }
    bool particlesOn() const { return particlesON; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("gratificationResources", &GratificationsManger::gratificationResources);
        t.Field("particles", &GratificationsManger::particles);
        t.Field("greatGO", &GratificationsManger::greatGO);
        t.Field("fantasticGO", &GratificationsManger::fantasticGO);
        t.Field("completedGO", &GratificationsManger::completedGO);
        t.Field("awesomeGO", &GratificationsManger::awesomeGO);
        t.Field("bravoGO", &GratificationsManger::bravoGO);
        t.Field("gratificationSentences", &GratificationsManger::gratificationSentences);
    }

private:
    // Off until SetSettings is given YES.
    bool particlesON = false;
    // Number of the sentence ShowCicle shows next; it goes back to 0 in SetSettings and
    // ResetCicle.
    int cicleCount = 0;
};

}  // namespace KUI
