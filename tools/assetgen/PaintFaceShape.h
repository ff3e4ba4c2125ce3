#pragma once

#include "tools/assetgen/PaintKit.h"

/// The face's features where the head's bones put them: lips, eyes, nose, brows and the beard's
/// area. Every measure is taken in the frontal plane (x, y) and gated to the face's front.
namespace assetgen::paint {

/// A point in an eye's opening: rho is 1 on the lid margin (less inside), `up` the height above
/// the eye's centre, `x` the offset across it (positive towards the temple); `weight` fades the
/// eye's marks out towards the sides of the head.
struct EyeCoords {
    float rho = 10, up = 0, x = 0, weight = 0;
};

/// Where a point lies by the lips: `mask` 1 on the lips, `upper` 1 on the upper one, `line` 1 on
/// the parting between them.
struct LipCoords {
    float mask = 0, upper = 0, line = 0;
};

struct Face {
    explicit Face(const PaintContext& context);

    Vector3 headCentre, jaw, noseTip;
    Vector3 eye[2], nostril[2], cheek[2], lowCheek[2], ear[2];
    /// Brow points from the nose outwards: inner, middle, outer.
    Vector3 brow[2][3];
    Vector3 mouth;
    float mouthHalfWidth = 0.03f, upperLip = 0.008f, lowerLip = 0.01f, eyeRadius = 0.014f;

    /// 1 on the front of the face (facing forwards, ahead of the head's centre), 0 at the sides.
    float front(Vector3 p, Vector3 n) const;
    /// Angle around the head's vertical axis: 0 straight ahead, pi/2 at the ears.
    float azimuth(Vector3 p) const;
    LipCoords lips(Vector3 p, Vector3 n, float footprint) const;
    EyeCoords eyeCoords(Vector3 p) const;
    /// How much of the beard's area `p` lies in (0..1, soft at the borders).
    float beardArea(Vector3 p, Vector3 n, BeardStyle style) const;
};

/// Hair drawn as fibres along `direction`: coverage 0..1, the relief of the strands, and `clump`
/// (-1..1), how far a lock reaches past its neighbours, for ragged ends.
struct Strands {
    float coverage = 0, shade = 1, height = 0, clump = 0;
};
Strands strands(Vector3 p, Vector3 direction, float width, float length, float footprint, std::uint32_t seed);

} // namespace assetgen::paint
