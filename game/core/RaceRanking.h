#pragma once
// The ordering rules of the race, kept apart from the game manager so that they can be read and
// tested on their own.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// Sorts `a` in place, nearest to `target` first, by the squared distance of `positionOf(entry)`.
// The exact pass order matters: for i from 0 to n - 2, walk n from i down to 0 and swap a strictly
// greater key with its right neighbour. Equal keys therefore keep last frame's order and a
// not-a-number key never swaps. Keys are recomputed at each comparison; nothing is allocated.
template <class T, class PositionOf>
void SortByDistance(std::vector<T>& a, const glm::vec3& target, PositionOf positionOf) {
    auto key = [&](const T& e) {
        const glm::vec3 d = positionOf(e) - target;
        return glm::dot(d, d);
    };
    if (a.size() < 2) return;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        for (size_t n = i + 1; n-- > 0;) {
            if (key(a[n]) > key(a[n + 1])) std::swap(a[n], a[n + 1]);
        }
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
