#pragma once
// The ordering rules of the race, kept apart from the game manager so that they can be read and
// tested on their own.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// Sorts `a` in place, nearest to `target` first, by the squared distance of `positionOf(entry)`.
// The order is that of this pass: for i from 0 to n - 2, walk n from i down to 0 and swap a
// strictly greater key with its right neighbour. Equal keys therefore keep last frame's order and
// a not-a-number key never swaps. Nothing is allocated.
//
// Before each step of the pass no neighbour in the walked prefix has a greater key than its right
// neighbour (not-a-number keys included, as they compare false), so the walk swaps only while it
// carries the new entry down and compares in vain after that. Stopping there gives the same order
// at a cost of about one comparison per runner, as a frame's order differs from the last one's by
// a few overtakes; the whole pass would make n^2 / 2 of them.
template <class T, class PositionOf>
void SortByDistance(std::vector<T>& a, const glm::vec3& target, PositionOf positionOf) {
    auto key = [&](const T& e) {
        const glm::vec3 d = positionOf(e) - target;
        return glm::dot(d, d);
    };
    for (size_t i = 1; i < a.size(); ++i) {
        const float k = key(a[i]);
        for (size_t j = i; j > 0 && key(a[j - 1]) > k; --j) std::swap(a[j - 1], a[j]);
    }
}

// Splits the opponents' name resource: a line feed ends a name (two in a row give an empty one),
// every other character, a carriage return included, belongs to the name, and whatever follows the
// last line feed is not taken.
inline std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            names.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return names;
}

}  // namespace game
