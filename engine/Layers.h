#pragma once
// Named physics and render layers (0-31). Content and masks refer to layers by name; the engine
// names only the layers it uses itself, and the game declares its own at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;

    // Names `layer` for content and masks. Declaring the same pair again is harmless; a layer
    // outside 0-31, an empty name, or a layer or name already declared otherwise is refused with
    // one error line, and the earlier declaration stays.
    static bool Declare(int layer, const std::string& name);
    // Index of a named layer, or -1.
    static int NameToLayer(const std::string& name);
    // The layer's name, or "" when it has none.
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
};

}  // namespace engine
