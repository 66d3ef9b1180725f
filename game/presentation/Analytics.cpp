/*
 * Awake sizes the ring of frame times; each Update then overwrites the oldest slot and averages
 * the whole ring.
 */
#include "game/presentation/Analytics.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace {
// A counter reads few samples; more than this is an authoring slip, not a wish.
constexpr int kMaxSamples = 10000;
}  // namespace

void Analytics::Awake() {
    // Checked before the cast to size_t below, where a negative count would become a huge size.
    if (SamplesCardinality < 1 || SamplesCardinality > kMaxSamples) {
        engine::Log::Error("Analytics on \"" + gameObject().name + "\": SamplesCardinality " +
                           std::to_string(SamplesCardinality) + " is outside [1, " +
                           std::to_string(kMaxSamples) + "]; using 10");
        SamplesCardinality = 10;
    }
    samples.assign(static_cast<size_t>(SamplesCardinality), 0.0f);
    counter = 0;
}

void Analytics::Update() {
    // An empty ring would make the write out of bounds and the modulus a division by zero.
    if (samples.empty()) return;
    samples[static_cast<size_t>(counter)] = world().time().deltaTime;
    counter = (counter + 1) % static_cast<int>(samples.size());
    float sum = 0.0f;
    for (float s : samples) sum += s;
    if (sum <= 0.0f) return;  // a paused clock has no rate
    // With 10 slots and frames of 0.02 s, the first gives 10 / 0.02 = 500, the tenth 10 / 0.2 =
    // 50.
    current_fps = static_cast<float>(samples.size()) / sum;
    if (engine::Text* t = text.Get()) {
        std::ostringstream out;
        out << current_fps;
        t->text = out.str();
    }
}
