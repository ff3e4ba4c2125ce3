#pragma once

#include "engine/core/Behaviour.h"

namespace avatar {

class ZELData;

/// The mesh stage: the recipe's slot meshes become one skinned mesh per material, with
/// texture coordinates moved into the material's atlas and the slots' bone lists merged into
/// the avatar's skeleton (bones are scene objects under the avatar's "Root"). It makes one such
/// mesh per level of detail the slots bring (ZELData::meshLevels): at level k each slot gives
/// its own level k, or its coarsest when it has fewer.
class ZELMeshCombiner : public engine::Behaviour {
public:
    /// Renderer objects are children of the avatar named this ("ZELRenderer", "ZELRenderer 1", ...).
    static constexpr const char* RendererName = "ZELRenderer";

    /// Makes the avatar's rig from its race's pose when it has none or another race's.
    virtual void Preprocess(ZELData& data);
    /// Rebuilds the renderers' meshes; `updatedAtlas` says the atlas layout changed.
    virtual void UpdateZELMesh(bool updatedAtlas, ZELData& data, int atlasResolution);
};

} // namespace avatar
