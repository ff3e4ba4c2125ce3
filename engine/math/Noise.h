#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>

/// Value noise: one lattice hash and the smooth, fractal and tileable noises built on it. Every
/// generator of the project (sky and surface textures, rock meshes, avatar paint) uses these, so
/// a seed gives the same pattern everywhere.
namespace engine::noise {

/// A lattice point's value in [0, 1].
float hash(int x, int y, int z, std::uint32_t seed);

/// Smooth value noise in [0, 1]: the lattice values blended with a smoothstep fade.
float value(Vector3 p, std::uint32_t seed);

/// Fractal value noise in [0, 1]: `octaves` layers, each at 2.03 times the frequency and half
/// the weight of the one before.
float fbm(Vector3 p, std::uint32_t seed, int octaves = 5);

/// 2D value noise on a lattice that repeats every `period` cells, so an image of whole periods
/// tiles.
float periodic(float x, float y, int period, std::uint32_t seed);

/// Fractal tileable noise in [0, 1] over a w x h image: `cells` lattice cells across the image at
/// the coarsest octave, doubling per octave.
float tiled(int x, int y, int w, int h, int cells, std::uint32_t seed, int octaves = 5);

} // namespace engine::noise
