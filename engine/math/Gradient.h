#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace engine {

/// A colour ramp: colour keys and alpha keys at times 0..1, blended linearly between keys.
struct Gradient {
    struct ColorKey {
        Color color;
        float time = 0.0f;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
        bool operator==(const AlphaKey&) const = default;
    };
    /// A new gradient runs from opaque white to opaque white.
    std::vector<ColorKey> colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    std::vector<AlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};

    bool operator==(const Gradient&) const = default;
    /// The colour at time t (clamped to the first and last keys).
    Color evaluate(float t) const {
        Color c = Color::white();
        if (!colorKeys.empty())
            c = blend<ColorKey, Color>(colorKeys, t, [](const ColorKey& k) { return k.color; });
        if (!alphaKeys.empty())
            c.a = blend<AlphaKey, float>(alphaKeys, t, [](const AlphaKey& k) { return k.alpha; });
        return c;
    }

private:
    template <class K, class V, class F> static V blend(const std::vector<K>& keys, float t, F value) {
        if (t <= keys.front().time) return value(keys.front());
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return value(keys[i - 1]) + (value(keys[i]) - value(keys[i - 1])) * f;
            }
        return value(keys.back());
    }
};

} // namespace engine
