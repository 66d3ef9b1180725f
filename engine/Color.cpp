/*
 * Blends colours, either two directly with Lerp or along a gradient. Gradient::Evaluate samples
 * colour keys and alpha keys separately, so the two lists may differ in length and times; a list
 * without keys yields white or full opacity.
 */
#include "engine/Color.h"

#include <algorithm>

namespace engine {

Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace {
// Keys may be authored in any order; evaluation walks them sorted by time.
template <class Key, class Value, class Get>
Value Sample(std::vector<Key> keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    // The keys were taken by value, so sorting leaves the gradient's own order alone.
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // Here t is past the previous key: with keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 rgb = Sample(colorKeys, t, glm::vec3(1.0f), [](const ColorKey& k) {
        return glm::vec3(k.color.r, k.color.g, k.color.b);
    });
    const float alpha = Sample(alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

}  // namespace engine
