#pragma once
// A set of tagged sound effects (authored): each element is a tag with one or more clips, of which
// playing the tag picks one at random.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/InspectorEvent.h"
#include "engine/audio/AudioClip.h"

namespace Korvel::Audio {

struct SoundsElement {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // the variants; at least one
    std::string tag;                                        // unique within its set

    template <class B>
    static void Reflect(B& t) {
        t.Field("clips", &SoundsElement::clips);
        t.Field("tag", &SoundsElement::tag);
    }
};

class SoundSet : public engine::Asset {
public:
    // Raised after the set's content has been edited, so that players rebuild their lookup.
    // Not authored: every loaded set starts with an empty one.
    engine::InspectorEvent ObjectChangedEvt;
    std::vector<SoundsElement> soundsElements;

    // Call after editing soundsElements at run time.
    void OnValidate() { ObjectChangedEvt.Invoke(); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("soundsElements", &SoundSet::soundsElements);
    }
};

}  // namespace Korvel::Audio
