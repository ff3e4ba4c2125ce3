#pragma once

#include "tools/assetgen/MeshCut.h"
#include "tools/assetgen/Sdf.h"

#include <string>

namespace assetgen {

/// The pieces one body surface is cut into; each becomes a slot (the head's pieces together
/// also make the whole face).
enum BodyPart : int { Torso, Hands, Legs, Feet, Head, EyeLids, Mouth, Nose, Ears, PartCount };

/// The slot name of a body part, without its "Male"/"Female" prefix.
std::string partSlotName(BodyPart part);

/// The body of one sex in the rig's base pose (left side at -x): one solid made of tapered
/// capsules and ellipsoids along the bones, smoothly joined, with sockets for the eyes.
Shape bodyShape(bool female);

/// The skull alone, without ears, nose or jaw: what hair sits on.
Shape skullShape(bool female);

/// Cuts a body mesh (all labelled Torso) into its parts along clean seams.
void cutBodyParts(TriMesh& mesh);

/// The region of the head a part covers (negative inside): ears, nose, mouth and eyelids.
Region headPartRegion(BodyPart part);

/// Centres and radii of the eyeballs (left at -x) and the lips, for the meshes and the paint.
struct FaceLayout {
    engine::Vector3 leftEye{-0.035f, 1.82f, 0.08f};
    float eyeRadius = 0.0122f;
    Solid upperLip, lowerLip;
};
FaceLayout faceLayout();

} // namespace assetgen
