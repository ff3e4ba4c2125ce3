#pragma once

#include "tools/assetgen/Paint.h"

#include <cstdint>

/// What every painter is made of: shaping functions, band-limited noise, and the body's parts
/// as the rig's bones place them.
namespace assetgen::paint {

using engine::Color;
using engine::Vector3;

float clamp01(float x);
/// Hermite step from 0 at `e0` to 1 at `e1` (either order).
float smooth(float e0, float e1, float x);
float mix(float a, float b, float t);
Color mix(Color a, Color b, float t);
/// `c` with its rgb multiplied by `f` (alpha kept).
Color tint(Color c, Vector3 f);
Color grey(float v, float alpha = 1.0f);
/// exp(-(d / r)^2): a soft bump of radius r.
float bump(float d, float r);
/// 1 for a pattern of this wavelength drawn with four or more texels, 0 below two.
float resolvable(float wavelength, float footprint);

/// Smooth noise in [-1, 1] at the given frequency (cycles per metre), on a rotated lattice so
/// that no pattern lines up with the axes.
float noise(Vector3 p, float frequency, std::uint32_t seed);
/// Fractal noise in [-1, 1] whose octaves stop where they would be finer than two texels.
float fractal(Vector3 p, float frequency, std::uint32_t seed, float footprint, int octaves = 5);
/// Fibres: noise stretched along `along` (unit), so that it streaks in that direction; in [-1, 1].
float streaks(Vector3 p, Vector3 along, float acrossFrequency, float alongFrequency, std::uint32_t seed);

/// Distance from `p` to the segment a-b and the clamped parameter of the closest point.
float segmentDistance(Vector3 p, Vector3 a, Vector3 b, float* t = nullptr);

/// A raised line (a seam's ridge, a crease's groove when negated): `d` metres from its centre
/// line, `width` across; widened to the texels where they are coarser, and fainter for it.
float ridge(float d, float width, float footprint);
/// Stitches along a seam: dashes of `pitch` metres at `d` from the stitch line, `s` along it;
/// a faint continuous line where the dashes are finer than the texels.
float stitches(float d, float s, float pitch, float footprint);

/// What sewing leaves on cloth: relief in metres and a brightness factor.
struct Stitched {
    float height = 0, shade = 1;
    Stitched& operator+=(const Stitched& o) {
        height += o.height, shade *= o.shade;
        return *this;
    }
};
/// A seam `d` metres from its line (signed), `s` along it: the groove where two panels meet, their
/// edges puffed up a little, and a row of stitches `offset` to each side, `contrast` lighter than
/// the cloth.
Stitched seam(float d, float s, float footprint, float offset = 0.003f, float contrast = 0.15f);
/// A row of stitches alone, `d` from its line.
Stitched topStitch(float d, float s, float footprint, float contrast = 0.15f);

/// The limbs and the trunk a garment wraps, from the rig's bones.
enum class Part { Torso, UpperArm, ForeArm, Hand, Thigh, Shin, Foot };

/// A point in a part's own cylinder: `angle` around the axis (radians, 0 at the front, or the top
/// for arms; positive towards the body's outside), `around` the same as arc length in metres,
/// `along` metres from the part's start (hips, shoulder, elbow, wrist, hip joint, knee, ankle).
struct Wrap {
    Part part = Part::Torso;
    /// -1 the avatar's left (-x), +1 its right, 0 the trunk.
    int side = 0;
    float angle = 0, around = 0, along = 0, radius = 0;
};

struct Body {
    explicit Body(const PaintContext& context);

    Vector3 hips, lowerBack, chest, neck;
    Vector3 shoulder[2], elbow[2], wrist[2], hipJoint[2], knee[2], ankle[2], toe[2];

    /// Which part `p` lies on and where in its cylinder.
    Wrap wrap(Vector3 p) const;
    /// The height of the natural waist, where trousers sit.
    float waistY() const;
    static int index(int side) { return side < 0 ? 0 : 1; }
    /// From the wrist to the finger tips.
    static constexpr float HandLength = 0.18f;
};

/// Every overlay's painter, grouped by look; `Paint.cpp` maps overlay names onto them.
struct SkinStyle {
    std::uint32_t seed = 1;
    float freckles = 0, mottling = 1;
    bool female = false;
};
Painter skinPainter(const PaintContext& context, SkinStyle style);
/// Skin with the face's features; `stubble` darkens the beard area a little.
Painter facePainter(const PaintContext& context, SkinStyle style, float stubble);
/// The skin's colour and relief without any features, shared by the body and the face.
SurfaceSample skinAt(const PaintPoint& point, const SkinStyle& style);

enum class EyePart { Whole, IrisOnly };
Painter eyePainter(const PaintContext& context, EyePart part);
Painter innerMouthPainter(const PaintContext& context);
Painter lipstickPainter(const PaintContext& context);
enum class BrowStyle { FemaleArched, MaleFull, MaleStraight };
Painter browPainter(const PaintContext& context, BrowStyle style);
Painter eyelashPainter(const PaintContext& context);
enum class BeardStyle { ChinStrap, Goatee, Full };
Painter beardPainter(const PaintContext& context, BeardStyle style);

/// Where a garment painted onto the body covers it: its own mesh takes the whole surface.
enum class Cover { WholeMesh, OnBody };
enum class TopStyle { TShirt, Tank };
Painter knitPainter(const PaintContext& context, TopStyle style, Cover cover);
Painter denimPainter(const PaintContext& context, Cover cover);
Painter underwearPainter(const PaintContext& context, bool female);

enum class ShoeStyle { Laced, Boot, Sandal };
Painter shoePainter(const PaintContext& context, ShoeStyle style);

enum class HairStyle { ScalpShort, ScalpLong, Short, Long, Ponytail };
Painter hairPainter(const PaintContext& context, HairStyle style);

} // namespace assetgen::paint
