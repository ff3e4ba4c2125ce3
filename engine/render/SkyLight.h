#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

#include <array>
#include <memory>

namespace engine {

class Material;

/// The light a sky cube map throws onto surfaces, worked out on the CPU once per sky: the
/// irradiance of every direction as nine spherical-harmonic coefficients per colour channel, and
/// a small blurred copy of the cube for glossy reflections. Both are in the cube's own axes (the
/// sky's turn is applied where they are looked up) and leave out the sky's tint and exposure.
class SkyLight {
public:
    /// Texels per side of the reflection cube's faces.
    static constexpr int ReflectionSize = 16;
    /// Sharpness of the reflection blur (the power of the cosine lobe summed per texel).
    static constexpr int ReflectionLobe = 32;

    /// Works from the cube's texels read as linear light (`linear`: decoded from sRGB) or as they
    /// are stored.
    SkyLight(const Texture& cube, bool linear);

    /// What a white matte surface facing `normal` reflects from the sky (irradiance over pi).
    Vector3 irradiance(Vector3 normal) const;
    /// Coefficients with the cosine lobe's factors folded in: irradiance(n) = sum c[i] Y_i(n).
    const std::array<Vector3, 9>& coefficients() const { return sh_; }
    /// The blurred cube, stored like the sky (sRGB-encoded when the sky was decoded).
    const std::shared_ptr<Texture>& reflection() const { return reflection_; }

    /// The nine real spherical-harmonic basis values of a unit direction.
    static std::array<float, 9> basis(Vector3 d);
    /// The direction through the centre of texel (x, y) of cube face `face` (+x, -x, +y, -y, +z, -z;
    /// rows from the top), not normalised.
    static Vector3 texelDirection(int face, float x, float y, int size);

private:
    std::array<Vector3, 9> sh_{};
    std::shared_ptr<Texture> reflection_;
};

/// sRGB transfer functions of one channel, 0..1.
float srgbToLinear(float c);
float linearToSrgb(float c);

} // namespace engine
