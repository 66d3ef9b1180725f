#pragma once
// Keeps the first scene object that carries it alive across scene loads; later copies (a reload
// of the scene that holds it) destroy their own object at creation.
#include "engine/Component.h"
#include "engine/Ref.h"

class PreserveInScenes : public engine::Component {
public:
    // The surviving copy; empty once it is destroyed.
    static engine::Ref<PreserveInScenes> instance;

    void Awake() override;
};
