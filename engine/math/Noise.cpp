/*
 * All noise here comes from hash, which turns lattice coordinates and a seed into a repeatable
 * number with no stored state. value blends the eight corners around a 3D point and fbm layers it;
 * periodic blends four wrapped 2D corners and tiled layers that. Both layered sums divide by their
 * total weight to stay within [0, 1].
 */
#include "engine/math/Noise.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine::noise {

namespace {
float fade(float t) {
    return t * t * (3 - 2 * t);
}
} // namespace

float hash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du ^
                      static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits convert to float exactly, and dividing by the largest 24-bit number makes both 0 and
    // 1 reachable.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float value(Vector3 p, std::uint32_t seed) {
    // floor, unlike a bare cast, rounds negatives down: -0.25 falls in cell -1 at fraction 0.75.
    const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y)),
              z0 = static_cast<int>(std::floor(p.z));
    const float fx = fade(p.x - static_cast<float>(x0)), fy = fade(p.y - static_cast<float>(y0)),
                fz = fade(p.z - static_cast<float>(z0));
    float v = 0;
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = (k >> 2) & 1;
        v += (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * (dz ? fz : 1 - fz) *
             hash(x0 + dx, y0 + dy, z0 + dz, seed);
    }
    return v;
}

float fbm(Vector3 p, std::uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value(p, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5f;
        p = p * 2.03f;
    }
    return sum / norm;
}

float periodic(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = fade(x - static_cast<float>(x0)), fy = fade(y - static_cast<float>(y0));
    auto at = [&](int i, int j) {
        // % keeps the sign of i, hence the added period: with period 4, -1 becomes 3 and 4 becomes
        // 0.
        return hash(((i % period) + period) % period, ((j % period) + period) % period, 0, seed);
    };
    return Mathf::lerp(Mathf::lerp(at(x0, y0), at(x0 + 1, y0), fx),
                       Mathf::lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

float tiled(int x, int y, int w, int h, int cells, std::uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // With cells = 4 the periods run 4, 8, 16, all whole, so x = w would sample the same
        // corners as x = 0.
        const int period = cells << i;
        const float u = static_cast<float>(x) / static_cast<float>(w) * static_cast<float>(period),
                    v = static_cast<float>(y) / static_cast<float>(h) * static_cast<float>(period);
        sum += amp * periodic(u, v, period, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

} // namespace engine::noise
