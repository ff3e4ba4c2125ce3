#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <vector>

namespace meshgen {

/// A cross-section of a loft: an ellipse of half-width w and half-height h centred at (x, y), at z.
struct Ring {
    float z, w, h, x = 0, y = 0;
};

/// Builds one mesh out of coloured parts: flat-shaded convex solids for hard-edged hulls and
/// placed copies of smooth meshes. Colours go into the vertex colours, so one material can draw
/// every part; texture coordinates are projected along each face's main axis.
class MeshBuilder {
public:
    /// Metres per texture repeat of the projected coordinates.
    float uvSize = 2.0f;

    /// A flat convex polygon, turned to face away from `inside`.
    void face(std::vector<engine::Vector3> corners, engine::Vector3 inside, engine::Color c);
    /// A convex solid of eight corners, indexed by bits (x, y, z): bit set means the + side.
    void hexahedron(const std::array<engine::Vector3, 8>& corners, engine::Color c);
    /// A box of `size` centred at `center`, turned by `rotation`.
    void box(engine::Vector3 center, engine::Vector3 size, engine::Color c,
             engine::Quaternion rotation = engine::Quaternion::identity());
    /// A solid through rings of `sides` corners along z, with flat facets and capped ends,
    /// placed by `placement`.
    void loft(const std::vector<Ring>& rings, int sides, engine::Color c,
              const engine::Matrix4x4& placement = engine::Matrix4x4::identity());
    /// A copy of `mesh` placed by `placement`, its normals kept smooth.
    void add(const engine::Mesh& mesh, const engine::Matrix4x4& placement, engine::Color c);

    /// The mesh built so far, with bounds.
    std::shared_ptr<engine::Mesh> mesh(const std::string& name) const;

private:
    engine::Mesh mesh_;
};

} // namespace meshgen
