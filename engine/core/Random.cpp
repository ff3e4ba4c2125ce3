/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit numbers and shapes it into floats,
 * bounded integers, points and rotations. Everything draws on the four words in s_ through
 * nextU32(), so the order of calls decides the results. Rejection loops use a varying number of
 * draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::setSeed(std::uint64_t seed) {
    std::uint64_t a = splitmix64(seed), b = splitmix64(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would only ever produce zeros, because the update is built from shifts,
    // rotations and XORs.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits map exactly onto floats; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777215.0f);
}

std::uint32_t Random::bounded(std::uint32_t n) {
    // Lemire's multiply-and-reject: unbiased and without a division on the common path.
    std::uint64_t m = static_cast<std::uint64_t>(nextU32()) * n;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < n) {
        // This is 2^32 mod n. For n = 3 it is 1, so only low == 0 is redrawn.
        std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(nextU32()) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::range(int min, int max) {
    if (max == min) return min;
    // range(3, 7) adds 0 to 3 and gives 3 to 6; range(7, 3) subtracts 0 to 3 and gives 7 down to
    // 4.
    if (max > min) return min + static_cast<int>(bounded(static_cast<std::uint32_t>(max - min)));
    return min - static_cast<int>(bounded(static_cast<std::uint32_t>(min - max)));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z, which keeps a seed's sequence the same across
        // compilers.
        Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        // Points very close to the centre are redrawn, which also rules out a division by zero.
        if (m > 1e-4f) return p / m;
    }
}

Quaternion Random::rotationUniform() {
    // Shoemake's method: uniform over rotations.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

} // namespace engine
