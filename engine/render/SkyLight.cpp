/*
 * Condenses a sky cube map into nine coefficients for diffuse light and a small blurred cube for
 * reflections. The constructor does all the work, shrinking the cube twice: to about 8 texels a
 * side for the coefficients and about 16 for the reflection. Each shrunken texel carries a
 * direction, a colour and its share of the sphere, and both results are sums over these.
 * irradiance() then only evaluates the nine basis functions for a normal and adds them up, using
 * the same basis() as the constructor.
 */
#include "engine/render/SkyLight.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

/// A cube brought down to a few texels per face: each one's unit direction, solid angle and
/// linear colour.
struct Samples {
    std::vector<Vector3> direction, colour;
    std::vector<float> solidAngle;
};

Samples downsample(const Texture& cube, bool linear, int size) {
    // A 512-texel face with size 8 gives blocks of 64 and n = 8. A face smaller than size keeps
    // its own resolution, and when the division leaves a remainder the last rows and columns are
    // not sampled.
    const int block = std::max(1, cube.width() / size);
    const int n = cube.width() / block;
    std::array<float, 256> decode{};
    // One entry per byte value, so the power function runs 256 times and not once per texel and
    // channel.
    for (int i = 0; i < 256; ++i)
        decode[static_cast<size_t>(i)] = linear ? srgbToLinear(i / 255.0f) : i / 255.0f;
    Samples s;
    for (int f = 0; f < 6; ++f) {
        const auto& px = cube.face(f);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Vector3 sum;
                for (int by = 0; by < block; ++by)
                    for (int bx = 0; bx < block; ++bx) {
                        const size_t i =
                            (static_cast<size_t>(y * block + by) * static_cast<size_t>(cube.width()) +
                             static_cast<size_t>(x * block + bx)) *
                            4;
                        // Decoding comes before averaging, so with linear set black and white
                        // average to 0.5 in linear light; averaging the stored bytes first would
                        // come out darker.
                        sum += Vector3(decode[px[i]], decode[px[i + 1]], decode[px[i + 2]]);
                    }
                const Vector3 d = SkyLight::texelDirection(f, x + 0.5f, y + 0.5f, n);
                const float len = d.magnitude();
                // A texel's share of the sphere shrinks towards its face's corners.
                s.solidAngle.push_back(4.0f / (static_cast<float>(n * n) * len * len * len));
                s.direction.push_back(d / len);
                s.colour.push_back(sum / static_cast<float>(block * block));
            }
    }
    return s;
}

std::uint8_t toByte(float v) {
    // The clamp keeps the value within a byte, and rounding to nearest turns 0.5 into 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float linearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Vector3 SkyLight::texelDirection(int face, float x, float y, int size) {
    // Maps 0..size to -1..1, so callers add 0.5 to hit a texel's centre: for size 16, x = 0.5
    // gives s = -0.9375.
    const float s = 2.0f * x / static_cast<float>(size) - 1.0f,
                t = 2.0f * y / static_cast<float>(size) - 1.0f;
    switch (face) {
    case 0:
        return {1, -t, -s};
    case 1:
        return {-1, -t, s};
    case 2:
        return {s, 1, t};
    case 3:
        return {s, -1, -t};
    case 4:
        return {s, -t, 1};
    default:
        return {-s, -t, -1};
    }
}

// Expects a unit vector. The order of the entries is fixed by the constructor's band factors:
// entry 0 is the constant band, 1 to 3 the linear one, 4 to 8 the quadratic one.
std::array<float, 9> SkyLight::basis(Vector3 d) {
    return {0.282095f,
            0.488603f * d.y,
            0.488603f * d.z,
            0.488603f * d.x,
            1.092548f * d.x * d.y,
            1.092548f * d.y * d.z,
            0.315392f * (3.0f * d.z * d.z - 1.0f),
            1.092548f * d.x * d.z,
            0.546274f * (d.x * d.x - d.y * d.y)};
}

SkyLight::SkyLight(const Texture& cube, bool linear) {
    // Eight texels a side are plenty for light that changes as slowly as irradiance.
    const Samples coarse = downsample(cube, linear, 8);
    // Projects the sky onto the basis. A uniform sky of colour 1 gives about 0.282095 × 4π = 3.545
    // for the first coefficient, and irradiance() multiplies by 0.282095 again to return about 1.
    for (size_t i = 0; i < coarse.direction.size(); ++i) {
        const auto y = basis(coarse.direction[i]);
        for (size_t k = 0; k < 9; ++k)
            sh_[k] += coarse.colour[i] * (y[k] * coarse.solidAngle[i]);
    }
    // The cosine lobe of a matte surface, over pi: 1 for the constant band, 2/3 and 1/4 after.
    for (size_t k = 0; k < 9; ++k)
        sh_[k] *= k == 0 ? 1.0f : k < 4 ? 2.0f / 3.0f : 0.25f;

    // Each reflection texel sums the sky around its direction, weighted by a cosine lobe.
    const Samples fine = downsample(cube, linear, ReflectionSize);
    reflection_ = std::make_shared<Texture>(ReflectionSize, ReflectionSize, Texture::Kind::Cube);
    reflection_->name = cube.name + " (reflection)";
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < ReflectionSize; ++y)
            for (int x = 0; x < ReflectionSize; ++x) {
                const Vector3 d = texelDirection(f, x + 0.5f, y + 0.5f, ReflectionSize).normalized();
                Vector3 sum;
                float weight = 0;
                for (size_t i = 0; i < fine.direction.size(); ++i) {
                    float c = Vector3::dot(d, fine.direction[i]);
                    // Skips directions facing away; the squaring below would turn their negative
                    // cosines into positive weights.
                    if (c <= 0) continue;
                    // Each round squares c, so p = 1, 2, 4, 8, 16 makes five rounds and c to the
                    // 32nd power. A lobe that is not a power of two would act as the next higher
                    // one.
                    for (int p = 1; p < ReflectionLobe; p *= 2)
                        c *= c;
                    const float w = c * fine.solidAngle[i];
                    sum += fine.colour[i] * w;
                    weight += w;
                }
                // Dividing by the summed weight makes this an average, so a uniform sky keeps its
                // colour; with no weight at all the texel is black.
                const Vector3 v = weight > 0 ? sum / weight : Vector3();
                // Encodes only if the input was decoded, so the result is stored the same way as
                // the sky.
                auto enc = [linear](float c) { return toByte(linear ? linearToSrgb(c) : c); };
                reflection_->setPixel(x, y, Color32{enc(v.x), enc(v.y), enc(v.z), 255}, f);
            }
    reflection_->wrap = Texture::Wrap::Clamp;
    reflection_->apply();
}

Vector3 SkyLight::irradiance(Vector3 normal) const {
    // Normalises first, because basis() holds for unit vectors only, so callers may pass a normal
    // of another length.
    const auto y = basis(normal.normalized());
    Vector3 e;
    for (size_t k = 0; k < 9; ++k)
        e += sh_[k] * y[k];
    return e;
}

} // namespace engine
