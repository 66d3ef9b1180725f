#pragma once
// Keeps the course's full width in view on every screen shape: at creation the main camera's
// vertical field of view is set so that its horizontal view equals that of the reference screen
// (60 degrees vertical on 9:16 portrait). Taller screens get a wider vertical view, wider ones a
// narrower one.
#include "engine/Component.h"

class CameraAutoFOV : public engine::Component {
public:
    float referenceVerticalFOV = 60.0f;    // degrees, on the reference screen
    float referenceAspectRatio = 0.5625f;  // width / height of the reference screen

    void Awake() override;

    // The vertical field of view (degrees) that gives a camera of `aspect` (width / height) the
    // reference screen's horizontal view.
    float VerticalFovFor(float aspect) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("referenceVerticalFOV", &CameraAutoFOV::referenceVerticalFOV)
            .Field("referenceAspectRatio", &CameraAutoFOV::referenceAspectRatio);
    }
};
