#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// Scalar helpers with the engine's conventions (degrees for angles, factors clamped to [0, 1]).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
    /// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    static int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static float round(float v) { return std::nearbyint(v); }
    static float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float abs(float v) { return std::fabs(v); }
    static float min(float a, float b) { return a < b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }
    static float sqrt(float v) { return std::sqrt(v); }
    /// True when a and b differ by less than a tiny relative tolerance.
    static bool approximately(float a, float b) {
        return std::fabs(b - a) < max(1e-6f * max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    /// Wraps t into [0, length).
    static float repeat(float t, float length) {
        return clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float pingPong(float t, float length) {
        t = repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    /// Shortest signed difference between two angles in degrees, in [-180, 180].
    static float deltaAngle(float current, float target) {
        float d = repeat(target - current, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
    static float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
    static float moveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + sign(target - current) * maxDelta;
    }
    static float smoothStep(float from, float to, float t) {
        t = clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
};

} // namespace engine
