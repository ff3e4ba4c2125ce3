#pragma once

#include "tools/assetgen/Rig.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// Up to four bones (indices into a rig) and their weights, summing to 1.
struct Influence {
    std::array<std::uint16_t, 4> bones{};
    std::array<float, 4> weights{};
};

/// A stretch of a limb or the spine that one bone carries: weight falls off smoothly across
/// its ends, over about `endBlend` metres, and with the distance from its axis over `radius`.
struct SkinSegment {
    std::string bone;
    engine::Vector3 a, b;
    float radius, endBlend;
};

/// A soft region a bone carries on top of the limbs (belly, breasts, face features): its share
/// falls smoothly from `strength` at the centre to nothing at `radius`.
struct SkinBlob {
    std::string bone;
    engine::Vector3 centre;
    float radius, strength;
};

/// How a body (or an item on it) is weighted: the same function of position everywhere, so
/// vertices at one place carry the same weights in every slot.
class SkinModel {
public:
    /// The human body of one sex on the rig `rig`.
    static SkinModel human(bool female, const RigPose& rig);
    /// A chain of the item's own bones, for hair that sways.
    SkinModel(std::vector<SkinSegment> segments, std::vector<SkinBlob> blobs, const RigPose& rig);

    Influence at(engine::Vector3 p) const;

private:
    struct Seg {
        std::uint16_t bone;
        engine::Vector3 a, b;
        float radius, endBlend;
    };
    struct Blob {
        std::uint16_t bone;
        engine::Vector3 centre;
        float radius, strength;
    };
    std::vector<Seg> segments_;
    std::vector<Blob> blobs_;
};

} // namespace assetgen
