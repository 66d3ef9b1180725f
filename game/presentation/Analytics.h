#pragma once
// The frame-rate counter: the mean rate over the last `SamplesCardinality` frame times, shown
// on a label. Slots not yet filled count as 0 s, so the first frames show a high rate that
// settles once the ring is full.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

#include "engine/ui/Text.h"

class Analytics : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    int SamplesCardinality = 10;  // frame times averaged, >= 1
    std::vector<float> samples;   // ring of frame times, seconds
    int counter = 0;              // next slot to write
    float current_fps = 0.0f;

    void Awake() override;
    void Update() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("text", &Analytics::text)
            .Field("SamplesCardinality", &Analytics::SamplesCardinality);
    }
};
