#pragma once
// Small guards and shortcuts shared by the kit's element managers. Authored arrays are indexed by
// settings values; an index past an array is a content fault, reported once per use with the
// manager and field named, and the step is skipped instead of reading past the end.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace KUI {

template <class T>
const T* At(const std::vector<T>& v, int index, const char* owner, const char* field) {
    if (index >= 0 && index < static_cast<int>(v.size())) return &v[static_cast<size_t>(index)];
    engine::Log::Error(std::string(owner) + ": " + field + " has no entry " +
                       std::to_string(index) + " (it holds " + std::to_string(v.size()) + ")");
    return nullptr;
}

inline void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (auto* so = o.Get()) so->SetActive(active);
}

// Plays a tag through the scene's sound manager.
void PlaySound(const std::string& tag);

}  // namespace KUI
