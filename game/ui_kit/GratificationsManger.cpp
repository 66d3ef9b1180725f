/*
 * Shows praise banners in answer to the kit's actions. The direct, cyclic and random handlers all
 * end in Show, which activates one banner image and plays the particles if they are switched on.
 * SetSettings prepares this by choosing the sprites and the particle switch and by restarting the
 * cycle.
 */
#include "game/ui_kit/GratificationsManger.h"

#include "engine/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/KUIActions.h"

namespace KUI {

void GratificationsManger::OnEnable() {
    Listen(KUIActions::ShowGratification, &GratificationsManger::Show);
    Listen(KUIActions::ShowGratificationsCicle, &GratificationsManger::ShowCicle);
    Listen(KUIActions::ShowRandomGratification, &GratificationsManger::ShowRandom);
    Listen(KUIActions::ResetGratificationCicle, &GratificationsManger::ResetCicle);
}

void GratificationsManger::SetSettings(Gratifications::COLOR_GRATIFICATIONS color,
                                       Gratifications::PARTICLES_GRATIFICATIONS _particles) {
    cicleCount = 0;
    particlesON = _particles == Gratifications::PARTICLES_GRATIFICATIONS::YES;
    for (const GratificationResources& r : gratificationResources) {
        if (r.color != color) continue;
        // The first set of the colour wins. Copying it shares the sprites through their shared
        // pointers instead of duplicating them.
        gratificationsResourcesToUse = r;
        if (auto* i = greatGO.Get()) i->sprite = r.great;
        if (auto* i = fantasticGO.Get()) i->sprite = r.amazing;
        if (auto* i = completedGO.Get()) i->sprite = r.completed;
        if (auto* i = awesomeGO.Get()) i->sprite = r.awesome;
        if (auto* i = bravoGO.Get()) i->sprite = r.bravo;
        return;
    }
    // No set of that colour: the banners keep their authored sprites.
}

void GratificationsManger::Show(SENTENCE sentence) {
    engine::Image* banner = nullptr;
    switch (sentence) {
        case SENTENCE::FANTASTIC:
            banner = fantasticGO.Get();
            break;
        case SENTENCE::AWESOME:
            banner = awesomeGO.Get();
            break;
        case SENTENCE::BRAVO:
            banner = bravoGO.Get();
            break;
        case SENTENCE::COMPLETED:
            banner = completedGO.Get();
            break;
        // GOOD and numbers outside the enum both land here, so the cast in ShowCicle needs no
        // range check.
        default:
            banner = greatGO.Get();
            break;
    }
    if (banner) banner->gameObject().SetActive(true);
    if (particlesON) PlayParticles();
}

void GratificationsManger::PlayParticles() {
    for (auto& p : particles)
        if (auto* ps = p.Get()) ps->Play();
}

void GratificationsManger::ShowCicle() {
    // The counter itself is the sentence number. With three list entries it shows GOOD, FANTASTIC
    // and AWESOME, then reaches 3, exceeds 2 and is reset through the action; with an empty list 1
    // exceeds -1, so GOOD comes up every time. The cast to int matters there, as an unsigned size
    // minus one would wrap to a huge limit.
    Show(static_cast<SENTENCE>(cicleCount));
    ++cicleCount;
    if (cicleCount > static_cast<int>(gratificationSentences.size()) - 1)
        KUIActions::ResetGratificationCicle.Raise();
}

void GratificationsManger::ShowRandom() {
    if (gratificationSentences.empty()) return;
    // The result indexes the list directly, so this relies on Range leaving out its upper bound.
    const int i = engine::Random::Range(0, static_cast<int>(gratificationSentences.size()));
    Show(gratificationSentences[static_cast<size_t>(i)]);
}

void GratificationsManger::ResetCicle() {
    cicleCount = 0;
}

}  // namespace KUI
