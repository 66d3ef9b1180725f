#pragma once
// One pool of the pool manager: which template is copied, how many copies are made up front and
// under which tag the copies are handed out.
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

struct PoolObject {
    // Most copies one pool makes up front: all are built when the main scene loads.
    static constexpr double kMaxCopies = 5000;
    engine::Ref<engine::SceneObject> objectTemplate;  // the template that is copied
    int BaseCardinality = 50;  // copies made when the pool manager is created
    bool Extensible = false;   // whether the pool makes further copies once it has run dry
    bool Verbose = false;      // authored; read by no pool operation
    std::string tag = "default";

    template <class B>
    static void Reflect(B& t) {
        t.Field("objectTemplate", &PoolObject::objectTemplate)
            .Field("BaseCardinality", &PoolObject::BaseCardinality)
            .Range(0, kMaxCopies)
            .Field("Extensible", &PoolObject::Extensible)
            .Field("Verbose", &PoolObject::Verbose)
            .Field("tag", &PoolObject::tag);
    }
};
