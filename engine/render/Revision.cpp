#include "engine/render/Revision.h"

#include <atomic>

namespace engine {

uint64_t Revision::Next() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace engine
