#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

/// The engine's random source: xoshiro128** seeded through splitmix64, with our own mapping to
/// ranges, so that a seed gives the same sequence on every machine and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EEDu) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    /// Next raw 32-bit value.
    std::uint32_t nextU32();
    /// Uniform float in [0, 1], both ends included.
    float value();
    /// Uniform float between min and max, both ends included; max may be below min.
    float range(float min, float max) { return min + (max - min) * value(); }
    /// Uniform integer in [min, max): the upper end is excluded; min when the range is empty.
    /// When max < min the result lies in (max, min].
    int range(int min, int max);
    /// A uniform point inside the unit sphere.
    Vector3 insideUnitSphere();
    /// A uniform unit vector.
    Vector3 onUnitSphere();
    /// A uniformly distributed rotation.
    Quaternion rotationUniform();

private:
    std::uint32_t bounded(std::uint32_t n);
    std::uint32_t s_[4];
};

} // namespace engine
