/*
 * Keeps one table of layer names indexed by layer number, where an empty string marks a free slot.
 * Declare fills slots so that a name belongs to one layer at most, and the lookups rely on that.
 */
#include "engine/Layers.h"

#include <array>

#include "engine/Log.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    // Filled on first use, so even a call during static initialisation finds the built-in names.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[Layers::kDefault] = "Default";
        n[Layers::kUI] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

bool Layers::Declare(int layer, const std::string& name) {
    const std::string what = "layer " + std::to_string(layer) + " \"" + name + "\"";
    if (layer < 0 || layer >= kCount || name.empty()) {
        Log::Error("layers: cannot declare " + what + ": layers are 0-31 with a name");
        return false;
    }
    std::string& slot = Names()[static_cast<size_t>(layer)];
    if (slot == name) return true;
    if (!slot.empty()) {
        Log::Error("layers: cannot declare " + what + ": the layer is already \"" + slot + "\"");
        return false;
    }
    // The slot is free, but the name may sit elsewhere: Declare(7, "UI") fails because layer 5 has
    // it.
    if (const int other = NameToLayer(name); other >= 0) {
        Log::Error("layers: cannot declare " + what + ": the name is already layer " +
                   std::to_string(other));
        return false;
    }
    slot = name;
    return true;
}

int Layers::NameToLayer(const std::string& name) {
    // An empty name would otherwise match the first free slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (name == Names()[static_cast<size_t>(i)]) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    // An unknown name gives -1, which Bit turns into 0; "Default" and "UI" give 1 | 32 = 33.
    for (const char* n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine
