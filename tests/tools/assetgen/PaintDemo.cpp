// Bakes overlays onto stand-in ellipsoids, tints and layers them as the avatar's texture merge
// does, and writes each texture with a lit preview (normal map applied) to look at.
//   paint_demo [FOLDER] [SCENE...]   (default /tmp/paint, every scene)

#include "tests/tools/assetgen/PaintFixtures.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

using namespace assetgen;
using engine::Color;
using engine::Vector3;

namespace {

constexpr float Pi = 3.14159265f;

// An ellipsoid and the square of the shared texture that its surface is unwrapped into.
struct Shape {
    Vector3 centre, radii;
    testing::UvSquare square;
};

// The overlay name selects both the painter and the texture size. The first layer of a piece is
// its base; the rest go over it in list order.
struct Layer {
    std::string overlay;
    Color tint = Color::white();
};

/// Ellipsoids sharing one texture, and the overlays layered into it.
struct Piece {
    // Shapes of one piece are baked as one mesh, so their UV squares must not overlap. The two
    // textures stay empty until bakePiece fills them, which has to happen before render samples
    // them.
    std::vector<Shape> shapes;
    std::vector<Layer> layers;
    BakedTexture albedo = {}; // the merged layers
    BakedTexture normal = {};
};

struct View {
    Vector3 centre;
    // Half the side of the square area shown, in scene units: 0.13 shows 0.26 across.
    float halfSize;
    Vector3 toViewer; // unit, from the subject towards the camera
};

struct Scene {
    // Also the file name prefix and the word that selects the scene on the command line, so it has
    // to be unique.
    std::string name;
    std::vector<Piece> pieces;
    std::vector<View> views;
};

/// Shapes laid out in a grid of UV squares, one each.
std::vector<Shape> gridded(const std::vector<std::pair<Vector3, Vector3>>& parts) {
    // The smallest square grid that holds all parts: 2 parts need 2 x 2 cells, the 21 body parts 5
    // x 5.
    const int n = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(parts.size()))));
    std::vector<Shape> shapes;
    for (size_t k = 0; k < parts.size(); ++k) {
        const float s = 1.0f / static_cast<float>(n);
        const int i = static_cast<int>(k);
        // Cells fill row by row, inset by 0.004 on each side, which leaves a gap of 0.008 between
        // charts for dilation and filtering. With n = 5, part 7 lands in column 2, row 1: u0 =
        // 0.404, v0 = 0.204, size 0.192.
        shapes.push_back(
            {parts[k].first,
             parts[k].second,
             {static_cast<float>(i % n) * s + 0.004f, static_cast<float>(i / n) * s + 0.004f, s - 0.008f}});
    }
    return shapes;
}

/// Left and right copies of a part given on the left (-x).
void pair(std::vector<std::pair<Vector3, Vector3>>& to, Vector3 c, Vector3 r) {
    to.push_back({c, r});
    to.push_back({{-c.x, c.y, c.z}, r});
}

// Overlapping ellipsoids that form a body with its arms stretched out along x, facing +z, with the
// ground near y = 0. A positive `grow` gives a slightly larger shell for clothing that is a mesh
// of its own.
std::vector<std::pair<Vector3, Vector3>> bodyParts(float grow) {
    // Height grows by less than a third as much as width and depth: with 0.012, radii of 0.16 and
    // 0.11 in x and y become 0.172 and 0.1136.
    auto g = [grow](Vector3 r) { return Vector3{r.x + grow, r.y + grow * 0.3f, r.z + grow}; };
    std::vector<std::pair<Vector3, Vector3>> b = {{{0, 1.02f, 0}, g({0.16f, 0.11f, 0.11f})},
                                                  {{0, 1.16f, 0.01f}, g({0.14f, 0.11f, 0.105f})},
                                                  {{0, 1.3f, 0}, g({0.14f, 0.1f, 0.1f})},
                                                  {{0, 1.44f, 0}, g({0.18f, 0.14f, 0.11f})},
                                                  {{0, 1.64f, 0}, g({0.05f, 0.07f, 0.05f})}};
    pair(b, {-0.14f, 1.53f, 0}, g({0.08f, 0.06f, 0.065f}));
    pair(b, {-0.32f, 1.55f, 0}, g({0.15f, 0.05f, 0.05f}));
    pair(b, {-0.58f, 1.55f, 0}, g({0.13f, 0.04f, 0.04f}));
    pair(b, {-0.8f, 1.55f, 0}, g({0.08f, 0.02f, 0.045f}));
    pair(b, {-0.075f, 0.98f, -0.06f}, g({0.075f, 0.075f, 0.07f}));
    pair(b, {-0.1f, 0.78f, 0}, g({0.075f, 0.23f, 0.075f}));
    pair(b, {-0.1f, 0.32f, 0}, g({0.052f, 0.23f, 0.055f}));
    pair(b, {-0.1f, 0.04f, 0.05f}, g({0.045f, 0.04f, 0.11f}));
    return b;
}

// The paired parts repeat the centres and radii of bodyParts, so the shell follows the body's
// legs; change both together. Here `grow` widens x and z and leaves the heights as they are.
std::vector<std::pair<Vector3, Vector3>> legParts(float grow) {
    std::vector<std::pair<Vector3, Vector3>> b = {{{0, 1.0f, 0}, {0.17f + grow, 0.1f, 0.12f + grow}}};
    pair(b, {-0.075f, 0.98f, -0.06f}, {0.075f + grow, 0.075f, 0.07f + grow});
    pair(b, {-0.1f, 0.78f, 0}, {0.075f + grow, 0.23f, 0.075f + grow});
    pair(b, {-0.1f, 0.32f, 0}, {0.052f + grow, 0.23f, 0.055f + grow});
    return b;
}

// Tints multiply the texel channel by channel in bakePiece. They must stay within 0 to 1, or the
// product would no longer fit a byte.
const Color Skin{0.87f, 0.68f, 0.56f}, Hair{0.3f, 0.2f, 0.12f}, Blue{0.35f, 0.55f, 0.8f},
    Denim{0.25f, 0.35f, 0.55f}, Red{0.75f, 0.2f, 0.25f}, Shirt{0.85f, 0.85f, 0.8f},
    Leather{0.45f, 0.28f, 0.16f};

// The subjects share one coordinate space, so a head, its eyes and its hair can be combined in a
// scene without being moved, and the views can be reused between scenes.
std::vector<Scene> scenes() {
    const testing::UvSquare whole{0, 0, 1};
    const Shape head{{0, 1.8f, 0}, {0.085f, 0.115f, 0.105f}, whole};
    const std::vector<Shape> eyeShapes = gridded({{{-0.035f, 1.82f, 0.08f}, {0.014f, 0.014f, 0.014f}},
                                                  {{0.035f, 1.82f, 0.08f}, {0.014f, 0.014f, 0.014f}}});
    // The white tint leaves the base eye as painted; the second overlay is laid over it and
    // carries the colour.
    const Piece eyes{eyeShapes, {{"EyeOverlay", Color::white()}, {"EyeOverlayAdjust", Blue}}};
    const Piece lashes{gridded({{{-0.035f, 1.832f, 0.088f}, {0.018f, 0.003f, 0.006f}},
                                {{0.035f, 1.832f, 0.088f}, {0.018f, 0.003f, 0.006f}}}),
                       {{"FemaleEyelash", Hair}}};
    const Piece mouth{{{{0, 1.738f, 0.06f}, {0.028f, 0.01f, 0.025f}, whole}},
                      {{"InnerMouth", Color::white()}}};
    const View face{{0, 1.79f, 0}, 0.13f, {0, 0, 1}};
    // Slanted directions are normalised because render takes toViewer as a unit axis for the
    // picture's basis, the ray and the lighting.
    const View faceSide{{0, 1.79f, 0}, 0.13f, Vector3{0.8f, 0.1f, 0.6f}.normalized()};
    const View headBack{{0, 1.79f, 0}, 0.13f, Vector3{0.3f, 0.2f, -1}.normalized()};
    const View eyeClose{{-0.035f, 1.82f, 0.08f}, 0.02f, {0, 0, 1}};
    const View mouthClose{{0, 1.74f, 0.06f}, 0.03f, {0, 0, 1}};
    const View bodyFront{{0, 0.95f, 0}, 0.95f, {0, 0, 1}};
    const View bodyBack{{0, 0.95f, 0}, 0.95f, {0, 0, -1}};
    const View hipsFront{{0, 1.0f, 0}, 0.28f, Vector3{0.25f, 0.1f, 1}.normalized()};
    const View hipsBack{{0, 1.0f, 0}, 0.28f, Vector3{0.25f, 0.1f, -1}.normalized()};
    const View torso{{0, 1.35f, 0}, 0.45f, Vector3{0.3f, 0.15f, 1}.normalized()};
    const View shirtClose{{-0.12f, 1.47f, 0.06f}, 0.1f, Vector3{-0.5f, 0.4f, 1}.normalized()};
    const View pocketBack{{-0.08f, 1.0f, -0.1f}, 0.1f, Vector3{-0.2f, 0.1f, -1}.normalized()};
    const View pocketFront{{-0.1f, 1.02f, 0.1f}, 0.1f, Vector3{-0.3f, 0.1f, 1}.normalized()};
    // The slight tilt towards +z matters: a view straight down would be parallel to the up vector,
    // and render could not derive a right axis from it.
    const View handTop{{-0.7f, 1.55f, 0}, 0.16f, Vector3{0, 1, 0.15f}.normalized()};
    const View knee{{-0.1f, 0.6f, 0}, 0.2f, Vector3{0.3f, 0.1f, 1}.normalized()};
    const View feetSide{{-0.1f, 0.06f, 0.05f}, 0.13f, Vector3{-1, 0.3f, 0.2f}.normalized()};
    const View feetTop{{-0.1f, 0.06f, 0.05f}, 0.13f, Vector3{-0.2f, 0.8f, 0.6f}.normalized()};
    const View feetBack{{-0.1f, 0.06f, 0.05f}, 0.13f, Vector3{-0.3f, 0.3f, -1}.normalized()};
    const std::vector<Shape> feet = gridded({{{-0.1f, 0.045f, 0.05f}, {0.055f, 0.05f, 0.125f}},
                                             {{0.1f, 0.045f, 0.05f}, {0.055f, 0.05f, 0.125f}}});
    // A shell just outside the head, its top at 1.925 against the head's 1.915. The head shows
    // through wherever the hair's alpha is below the cutoff in render.
    const std::vector<Shape> hairShell = {{{0, 1.83f, -0.01f}, {0.095f, 0.095f, 0.115f}, whole}};
    const std::vector<Shape> longHair =
        gridded({{{0, 1.83f, -0.01f}, {0.095f, 0.095f, 0.115f}}, {{0, 1.7f, -0.07f}, {0.1f, 0.16f, 0.05f}}});
    const std::vector<Shape> ponytail = gridded({{{0, 1.69f, -0.135f}, {0.035f, 0.065f, 0.035f}},
                                                 {{0, 1.56f, -0.15f}, {0.03f, 0.07f, 0.03f}},
                                                 {{0, 1.43f, -0.155f}, {0.022f, 0.06f, 0.022f}}});
    const std::vector<Shape> body = gridded(bodyParts(0));

    // Puts the skin first, so it becomes the base of the merge, and then the extra layers in the
    // order given.
    auto headWith = [&](const std::string& skin, std::vector<Layer> more) {
        std::vector<Layer> layers = {{skin, Skin}};
        layers.insert(layers.end(), more.begin(), more.end());
        return Piece{{head}, layers};
    };
    std::vector<Scene> s;
    s.push_back({"face_male", {headWith("MaleHead01", {}), eyes}, {face, faceSide}});
    s.push_back({"face_female", {headWith("FemaleHead01", {}), eyes}, {face, faceSide}});
    s.push_back({"eyes", {eyes}, {eyeClose}});
    s.push_back({"mouth", {mouth}, {mouthClose}});
    s.push_back(
        {"brows_lips_lashes",
         {headWith("FemaleHead01", {{"FemaleEyebrow01", Hair}, {"FemaleLipstick01", Red}}), eyes, lashes},
         {face, faceSide}});
    s.push_back(
        {"beard_full",
         {headWith("MaleHead02", {{"MaleEyebrow01", Hair}, {"MaleBeard03", Hair}, {"MaleHair01", Hair}}),
          eyes},
         {face, faceSide, headBack}});
    s.push_back(
        {"beard_chin",
         {headWith("MaleHead02", {{"MaleEyebrow02", Hair}, {"MaleBeard01", Hair}, {"MaleHair02", Hair}}),
          eyes},
         {face, faceSide, headBack}});
    s.push_back({"beard_goatee",
                 {headWith("MaleHead01", {{"MaleEyebrow02", Hair}, {"MaleBeard02", Hair}}), eyes},
                 {face, faceSide}});
    s.push_back(
        {"hair_short",
         {headWith("MaleHead01", {{"MaleEyebrow01", Hair}}), eyes, {hairShell, {{"MaleShortHair01", Hair}}}},
         {face, faceSide, headBack}});
    s.push_back({"hair_long",
                 {headWith("FemaleHead01", {{"FemaleEyebrow01", Hair}}),
                  eyes,
                  {longHair, {{"FemaleLongHair01", Hair}}},
                  {ponytail, {{"FemaleLongHair01_Module", Hair}}}},
                 {face, faceSide, headBack}});
    s.push_back({"body_male", {{body, {{"MaleBody01", Skin}}}}, {bodyFront, bodyBack, handTop, knee}});
    s.push_back({"body_female", {{body, {{"FemaleBody02", Skin}}}}, {bodyFront, torso}});
    s.push_back({"underwear_male",
                 {{body, {{"MaleBody01", Skin}, {"MaleUnderwear01", Blue}}}},
                 {hipsFront, hipsBack}});
    s.push_back({"underwear_female",
                 {{body, {{"FemaleBody01", Skin}, {"FemaleUnderwear01", Red}}}},
                 {hipsFront, torso}});
    // Here the shirt is a second layer in the body's own texture and follows the body's surface.
    s.push_back({"shirt_on_body",
                 {{body, {{"MaleBody01", Skin}, {"MaleShirt01", Shirt}}}},
                 {torso, bodyBack, shirtClose}});
    s.push_back(
        {"tank_on_body", {{body, {{"FemaleBody01", Skin}, {"FemaleShirt02", Red}}}}, {torso, bodyBack}});
    // The shirt is a separate piece on a shell grown by 0.012, with its own texture, so the body
    // stays visible where the shirt is cut out.
    s.push_back({"tshirt_mesh",
                 {{body, {{"MaleBody01", Skin}}}, {gridded(bodyParts(0.012f)), {{"MaleTshirt01", Shirt}}}},
                 {torso}});
    s.push_back({"jeans_mesh",
                 {{body, {{"MaleBody01", Skin}}}, {gridded(legParts(0.012f)), {{"MaleJeans01", Denim}}}},
                 {hipsFront, hipsBack, bodyFront, pocketBack, pocketFront}});
    s.push_back({"jeans_on_body",
                 {{body, {{"FemaleBody01", Skin}, {"FemaleJeans01", Denim}}}},
                 {hipsFront, hipsBack}});
    s.push_back({"shoes", {{feet, {{"MaleShoes01", Leather}}}}, {feetSide, feetTop, feetBack}});
    s.push_back({"boots", {{feet, {{"MaleBoots01", Leather}}}}, {feetSide, feetTop}});
    // The bare foot is modelled on the left side alone, where both views look. It is slightly
    // smaller than the sandal's shell and so shows through its openings.
    s.push_back({"sandals",
                 {{gridded({{{-0.1f, 0.04f, 0.05f}, {0.045f, 0.04f, 0.11f}}}), {{"FemaleBody01", Skin}}},
                  {feet, {{"FemaleSandals01", Leather}}}},
                 {feetSide, feetTop}});
    return s;
}

/// Layers the overlays as the merge does: texel x tint, later layers over earlier ones by alpha.
void bakePiece(Piece& piece, const PaintContext& rig, double& seconds) {
    // One mesh for the whole piece: each layer is painted across all its shapes in a single bake.
    BakeMesh mesh;
    for (const Shape& s : piece.shapes)
        append(mesh, testing::ellipsoid(s.centre, s.radii, s.square, 48, 96));
    for (size_t i = 0; i < piece.layers.size(); ++i) {
        const Layer& l = piece.layers[i];
        const auto start = std::chrono::steady_clock::now();
        // The merge below walks this texture's texels and indexes the first layer's arrays with
        // them, so the layers of a piece must share one texture size.
        const BakedTexture t = bake(mesh, textureSizeFor(l.overlay), painterFor(l.overlay, rig));
        // Adds up baking time alone, over the layers and pieces of a scene; the merge isn't
        // counted.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The copies bring the size and the base's alpha and normals along; the loop below then
        // tints the base's colour in place.
        if (i == 0) {
            piece.albedo = t;
            piece.normal = t;
        }
        const float c[4] = {l.tint.r, l.tint.g, l.tint.b, l.tint.a};
        for (size_t p = 0; p < t.albedo.size() / 4; ++p) {
            const float a = t.albedo[p * 4 + 3] / 255.0f;
            for (int k = 0; k < 3; ++k) {
                const float src = t.albedo[p * 4 + static_cast<size_t>(k)] * c[k];
                auto& dst = piece.albedo.albedo[p * 4 + static_cast<size_t>(k)];
                // The base is replaced by its tinted self, and later layers blend by their alpha.
                // Over 200, a texel of 255 with tint 0.3 (76.5) and alpha 128 gives 200 + (76.5 -
                // 200) * 0.502 = 138.
                dst = static_cast<std::uint8_t>(i == 0 ? src : dst + (src - dst) * a);
                auto& n = piece.normal.normal[p * 4 + static_cast<size_t>(k)];
                // Normals are blended as encoded bytes by the same alpha and are not tinted. A
                // blend can shorten the vector, which render makes up for by normalising.
                if (i > 0)
                    n = static_cast<std::uint8_t>(n + (t.normal[p * 4 + static_cast<size_t>(k)] - n) * a);
            }
            // Coverage is the larger of the two alphas, so a transparent overlay can't cut a hole
            // into the base.
            if (i > 0)
                piece.albedo.albedo[p * 4 + 3] =
                    std::max(piece.albedo.albedo[p * 4 + 3], t.albedo[p * 4 + 3]);
        }
    }
}

/// Bilinear sample of an RGBA8 square image at uv (v down), as 0..1 floats.
void sample(const std::vector<std::uint8_t>& img, int size, float u, float v, float out[4]) {
    // Texel centres lie at half steps, so subtracting 0.5 puts them on whole numbers. With size 4,
    // u = 0.5 gives x = 1.5, an even mix of texels 1 and 2.
    const float x = u * size - 0.5f, y = v * size - 0.5f;
    // Floor rather than a plain cast, because u = 0 gives -0.5, which must round down to -1 for
    // the fraction to stay within 0 to 1.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    for (int k = 0; k < 4; ++k)
        out[k] = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Neighbours beyond the border repeat the edge texel; the image doesn't wrap.
            const int xx = std::clamp(x0 + i, 0, size - 1), yy = std::clamp(y0 + j, 0, size - 1);
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            for (int k = 0; k < 4; ++k)
                out[k] += w * img[static_cast<size_t>((yy * size + xx) * 4 + k)] / 255.0f;
        }
}

/// An orthographic, lit picture of the scene's ellipsoids with their textures and normal maps.
std::vector<std::uint8_t> render(const Scene& scene, const View& view, int size) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size * size * 3));
    const Vector3 back = view.toViewer;
    // Seen from +z, -x is on the right of the picture, so the avatar's left side appears there.
    // toViewer must not be parallel to the up vector, or this cross product is zero.
    const Vector3 right = Vector3::cross(Vector3::up(), back).normalized() * -1.0f;
    const Vector3 up = Vector3::cross(back, right) * -1.0f;
    const Vector3 light = Vector3{-0.4f, 0.6f, 0.7f}.normalized();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres. The vertical term is flipped because row 0 is the top of
            // the picture.
            const float sx = ((x + 0.5f) / size * 2 - 1) * view.halfSize,
                        sy = (1 - (y + 0.5f) / size * 2) * view.halfSize;
            // Rays are parallel and start 2 units in front of the view's centre; a surface nearer
            // to the camera than that would be skipped.
            const Vector3 origin = view.centre + right * sx + up * sy + back * 2.0f;
            const Vector3 dir = back * -1.0f;
            float best = 1e9f, rgb[3] = {0.18f, 0.19f, 0.21f};
            for (const Piece& piece : scene.pieces)
                for (const Shape& s : piece.shapes) {
                    // Dividing by the radii turns the ellipsoid into a unit sphere at the origin.
                    // The direction is scaled too but not normalised, so t remains the distance
                    // along the original ray and can be compared between shapes.
                    const Vector3 o{(origin.x - s.centre.x) / s.radii.x, (origin.y - s.centre.y) / s.radii.y,
                                    (origin.z - s.centre.z) / s.radii.z};
                    const Vector3 d{dir.x / s.radii.x, dir.y / s.radii.y, dir.z / s.radii.z};
                    // The quadratic a t^2 + 2 b t + c = 0 with the 2 factored out, hence b * b - a
                    // * c below instead of the usual 4 a c.
                    const float a = Vector3::dot(d, d), b = Vector3::dot(o, d), c = Vector3::dot(o, o) - 1;
                    const float disc = b * b - a * c;
                    if (disc < 0) continue;
                    // The smaller root is the side facing the camera. The far side is not tried,
                    // so a hole in a shell shows other shapes behind it but never the shell's own
                    // inside.
                    const float t = (-b - std::sqrt(disc)) / a;
                    if (t <= 0 || t >= best) continue;
                    const Vector3 n = o + d * t;
                    // The hit point on the unit sphere gives latitude and longitude directly.
                    // Rounding can push n.y just past 1, where asin would return NaN, hence the
                    // clamp.
                    const float lat = std::asin(std::clamp(n.y, -1.0f, 1.0f)), lon = std::atan2(n.x, n.z);
                    // Longitude 0 faces +z and lands in the middle of the square, +x at three
                    // quarters, and the seam is at the back. The top pole is at v = 0. The baked
                    // ellipsoid mesh must be unwrapped the same way for the paint to land in
                    // place.
                    const float u = s.square.u0 + (lon / (2 * Pi) + 0.5f) * s.square.size;
                    const float v = s.square.v0 + (0.5f - lat / Pi) * s.square.size;
                    float al[4], nm[4];
                    sample(piece.albedo.albedo, piece.albedo.size, u, v, al);
                    sample(piece.normal.normal, piece.normal.size, u, v, nm);
                    if (al[3] < 0.5f) continue; // cut out, as the material's cutoff does
                    // The normal of an ellipsoid is the sphere point divided by the radii once
                    // more; the sphere point itself would lean wrongly on flattened shapes.
                    const Vector3 N = Vector3{n.x / s.radii.x, n.y / s.radii.y, n.z / s.radii.z}.normalized();
                    // The direction in which the surface moves as longitude, and so u, grows. The
                    // common factor cos(lat) is dropped: normalising removes it anyway, and it
                    // would vanish at the poles.
                    Vector3 T = Vector3{std::cos(lon) * s.radii.x, 0, -std::sin(lon) * s.radii.z};
                    T = (T - N * Vector3::dot(N, T)).normalized();
                    // The direction of growing latitude, which is up the image since v falls as
                    // latitude rises; this is the axis of the normal map's green channel.
                    const Vector3 B =
                        Vector3{-std::sin(lat) * std::sin(lon) * s.radii.x, std::cos(lat) * s.radii.y,
                                -std::sin(lat) * std::cos(lon) * s.radii.z}
                            .normalized();
                    const Vector3 ts{nm[0] * 2 - 1, nm[1] * 2 - 1, nm[2] * 2 - 1};
                    const Vector3 shaded = (T * ts.x + B * ts.y + N * ts.z).normalized();
                    // A key light from above the avatar's front-left, and one from the camera.
                    const float diffuse = 0.6f * std::max(0.0f, Vector3::dot(shaded, light)) +
                                          0.45f * std::max(0.0f, Vector3::dot(shaded, back));
                    // Half way between light and viewer: the highlight peaks where the shaded
                    // normal points along it, and the power of 24 keeps it small.
                    const Vector3 h = (light + back).normalized();
                    const float highlight = 0.12f * std::pow(std::max(0.0f, Vector3::dot(shaded, h)), 24.0f);
                    // Set after the alpha test, so a cut-out hit doesn't hide what lies behind it.
                    best = t;
                    for (int k = 0; k < 3; ++k)
                        rgb[k] = al[k] * (0.15f + 0.95f * diffuse) + highlight;
                }
            // Light and highlight together can exceed 1, so the value is clamped before it becomes
            // a byte; adding 0.5 rounds to the nearest.
            for (int k = 0; k < 3; ++k)
                px[static_cast<size_t>((y * size + x) * 3 + k)] =
                    static_cast<std::uint8_t>(std::clamp(std::pow(rgb[k], 1.0f), 0.0f, 1.0f) * 255 + 0.5f);
        }
    return px;
}

} // namespace

// For each chosen scene, bakes its pieces, writes their merged textures, then renders its views
// from those textures.
int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp/paint";
    std::filesystem::create_directories(folder);
    const PaintContext rig = testing::humanRig();
    // Taken by reference because bakePiece stores its results in the scene's own pieces, which the
    // writing and rendering below then read.
    for (Scene& scene : scenes()) {
        // Scene names start at the second argument, so the folder has to be given to select any.
        // They must match exactly; with none given, all scenes run.
        if (argc > 2 && std::find(argv + 2, argv + argc, scene.name) == argv + argc) continue;
        double seconds = 0;
        for (Piece& piece : scene.pieces)
            bakePiece(piece, rig, seconds);
        for (size_t i = 0; i < scene.pieces.size(); ++i) {
            const std::string base = (folder / (scene.name + "_" + std::to_string(i))).string();
            writeAlbedoPng(scene.pieces[i].albedo, base + "_albedo.png");
            writeNormalPng(scene.pieces[i].normal, base + "_normal.png");
        }
        for (size_t v = 0; v < scene.views.size(); ++v) {
            constexpr int Size = 640;
            const auto px = render(scene, scene.views[v], Size);
            const std::string file = (folder / (scene.name + "_view" + std::to_string(v) + ".png")).string();
            // Rows are tightly packed, three bytes a pixel, so the stride is Size * 3.
            stbi_write_png(file.c_str(), Size, Size, 3, px.data(), Size * 3);
        }
        std::cout << scene.name << ": baked in " << seconds << " s\n";
    }
    return 0;
}
