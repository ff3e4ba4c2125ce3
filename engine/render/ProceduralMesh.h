#pragma once

#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace engine {

/// Meshes made in code, centred on the origin.
namespace ProceduralMesh {
/// A box of the given size, flat-shaded faces, UVs 0..1 per face.
std::shared_ptr<Mesh> box(Vector3 size = Vector3::one());
/// A UV sphere of the given radius.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int slices = 32, int stacks = 16);
/// A capsule along y: total height including the two half-sphere caps.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int slices = 24);
/// A flat square in the xz plane facing +y, subdivided `cells` times per side.
std::shared_ptr<Mesh> plane(float size = 10.0f, int cells = 10);
/// A quad in the xy plane facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f);
/// A lumpy rock: a sphere pushed in and out by smooth seeded noise.
std::shared_ptr<Mesh> rock(std::uint32_t seed, float radius = 0.5f);
/// A mesh by built-in name: "box", "sphere", "capsule", "plane", "quad", "rock" or "rock:<seed>";
/// nullptr for another name.
std::shared_ptr<Mesh> byName(const std::string& name);
} // namespace ProceduralMesh

} // namespace engine
