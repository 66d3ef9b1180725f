#pragma once
// Added by the pool to every copy it makes: names the pool the copy goes back to.
#include <string>

#include "engine/Component.h"

class PoolObjectTag : public engine::Component {
public:
    std::string tag = "default";
    bool inPool = false;  // on its pool's stack (so that giving it back twice stacks it once)

    template <class B>
    static void Reflect(B& t) {
        t.Field("tag", &PoolObjectTag::tag);
    }
};
