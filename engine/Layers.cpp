#include "engine/Layers.h"

namespace engine {

namespace {
const std::array<const char*, 32>& Names() {
    static const std::array<const char*, 32> names = [] {
        std::array<const char*, 32> n{};
        n.fill("");
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Plane";
        n[9] = "Platform";
        n[10] = "Bridge";
        n[11] = "Hexagon";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (name == Names()[static_cast<size_t>(i)]) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine
