#pragma once
// How one authored field of a component is copied when a hierarchy is instantiated. References
// to objects inside the copied hierarchy are redirected into the copy; everything else is copied
// by value. The content loader adds reading from JSON next to this.
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Ref.h"

namespace engine {

// Maps an object of the source hierarchy to its copy (or returns the argument when it lies
// outside the hierarchy).
using RefMap = std::function<Object*(Object*)>;

template <class M, class = void>
struct FieldTraits {
    static void Copy(M& dst, const M& src, const RefMap&) { dst = src; }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Copy(Ref<T>& dst, const Ref<T>& src, const RefMap& map) {
        T* target = src.Get();
        dst = target ? Ref<T>(static_cast<T*>(map(target))) : Ref<T>();
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RefMap& map) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], map);
    }
};

}  // namespace engine
