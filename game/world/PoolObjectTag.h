#pragma once
// Added by the pool to every copy it makes: names the pool the copy goes back to.
#include <string>

#include "engine/Component.h"

class PoolObjectTag final : public engine::Component {
public:
    std::string tag = "default";
    bool inPool = false;  // on its pool's stack (so that giving it back twice stacks it once)
    // The pool's index of `tag`, set by the pool that made the copy (-1: look the tag up); a
    // level's clearing gives back thousands of tiles, each of which would compare tag names.
    int poolIndex = -1;

    template <class B>
    static void Reflect(B& t) {
        t.Field("tag", &PoolObjectTag::tag);
    }
};
