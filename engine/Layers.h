#pragma once
// Named physics and render layers (0-31). The game's content refers to layers by name.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;
    static constexpr int kPlane = 8;
    static constexpr int kPlatform = 9;
    static constexpr int kBridge = 10;
    static constexpr int kHexagon = 11;

    // Index of a named layer, or -1.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace engine
