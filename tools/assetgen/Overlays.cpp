#include "tools/assetgen/Overlays.h"

#include "tools/assetgen/AssetFiles.h"
#include "tools/assetgen/BodyShape.h"
#include "tools/assetgen/Parallel.h"

#include "avatar/core/ZELUtils.h"
#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Grey level of a look at a surface point; `seed` varies the pattern per overlay.
float lookAt(const std::string& look, Vector3 p, std::uint32_t seed) {
    if (look == "skin") return 0.92f + 0.08f * engine::noise::fbm(p * 90.0f, seed, 4);
    if (look == "cloth") {
        const float weave = 0.5f + 0.5f * std::sin(p.y * 900.0f) * std::sin((p.x + p.z) * 900.0f);
        return 0.78f + 0.1f * weave + 0.1f * engine::noise::fbm(p * 40.0f, seed, 3);
    }
    if (look == "hair") {
        // Strands: fine across, long down the head.
        const float strands = engine::noise::value({p.x * 700.0f, p.y * 40.0f, p.z * 700.0f}, seed);
        return 0.55f + 0.4f * strands;
    }
    return 1.0f;
}

/// The eye's look from the direction of a point from the eyeball's centre: pupil, iris, white.
float eyeAt(Vector3 p) {
    const FaceLayout face = faceLayout();
    const Vector3 centre{p.x < 0 ? face.leftEye.x : -face.leftEye.x, face.leftEye.y, face.leftEye.z};
    const Vector3 d = (p - centre).normalized();
    const float angle = std::acos(std::clamp(d.z, -1.0f, 1.0f));
    if (angle < 0.25f) return 0.04f;
    if (angle < 0.55f) return 0.35f + 0.25f * engine::noise::value(d * 60.0f, 3);
    return 0.96f;
}

struct Texel {
    Vector3 p;
    bool covered = false;
};

/// Each texel's surface point, found by drawing the group's level 0 triangles in texture space.
std::vector<Texel> surfaceOf(const std::vector<const SlotSpec*>& group, int size) {
    std::vector<Texel> texels(static_cast<size_t>(size * size));
    for (const SlotSpec* slot : group) {
        const SlotLevel& l = slot->mesh.levels[0];
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
            Vector2 q[3];
            Vector3 p[3];
            for (int k = 0; k < 3; ++k) {
                const auto v = l.indices[i + static_cast<size_t>(k)];
                // Pixel rows run top-down; texture v runs bottom-up.
                q[k] = {l.uvs[v].x * size - 0.5f, (1.0f - l.uvs[v].y) * size - 0.5f};
                p[k] = l.positions[v];
            }
            const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
            if (std::fabs(area) < 1e-12f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].x, q[1].x, q[2].x}))));
            const int x1 =
                std::min(size - 1, static_cast<int>(std::ceil(std::max({q[0].x, q[1].x, q[2].x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].y, q[1].y, q[2].y}))));
            const int y1 =
                std::min(size - 1, static_cast<int>(std::ceil(std::max({q[0].y, q[1].y, q[2].y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    float b[3];
                    for (int k = 0; k < 3; ++k) {
                        const Vector2 a = q[(k + 1) % 3], c = q[(k + 2) % 3];
                        b[k] = ((c.x - a.x) * (y - a.y) - (x - a.x) * (c.y - a.y)) / area;
                    }
                    // A little past the edges, so that texels half inside are painted too.
                    if (b[0] < -0.02f || b[1] < -0.02f || b[2] < -0.02f) continue;
                    Texel& t = texels[static_cast<size_t>(y * size + x)];
                    t.p = p[0] * b[0] + p[1] * b[1] + p[2] * b[2];
                    t.covered = true;
                }
        }
    }
    return texels;
}

void writeOverlayTexture(const fs::path& file, const OverlaySpec& o, const std::vector<Texel>& texels,
                         int size) {
    std::vector<unsigned char> px(static_cast<size_t>(size * size * 4), 0);
    std::vector<bool> done(texels.size(), false);
    const auto seed = static_cast<std::uint32_t>(avatar::ZELUtils::StringToHash(o.name));
    for (size_t i = 0; i < texels.size(); ++i) {
        if (!texels[i].covered) continue;
        done[i] = true;
        if (!o.region(texels[i].p)) continue;
        const float g = o.look == "eye" ? eyeAt(texels[i].p) : lookAt(o.look, texels[i].p, seed);
        px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] =
            static_cast<unsigned char>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
        px[i * 4 + 3] = 255;
    }
    // Grow the charts over the whole square, nearest texel first, so that filtering and smaller
    // mip levels at a chart's edge read its own colour.
    std::vector<size_t> queue;
    for (size_t i = 0; i < done.size(); ++i)
        if (done[i]) queue.push_back(i);
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = queue[head];
        const int x = static_cast<int>(i % static_cast<size_t>(size)),
                  y = static_cast<int>(i / static_cast<size_t>(size));
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
            const auto j = static_cast<size_t>(ny * size + nx);
            if (done[j]) continue;
            done[j] = true;
            std::copy(px.begin() + static_cast<std::ptrdiff_t>(i * 4),
                      px.begin() + static_cast<std::ptrdiff_t>(i * 4 + 4),
                      px.begin() + static_cast<std::ptrdiff_t>(j * 4));
            queue.push_back(j);
        }
    }
    writePng(file, size, px);
}

// ---- Where each overlay paints ---------------------------------------------------------------

bool everywhere(Vector3) {
    return true;
}

/// Above a hairline that runs high over the forehead and low at the nape.
PaintRegion scalp(float hairline) {
    return [hairline](Vector3 p) { return p.y > hairline + 0.5f * p.z; };
}

bool onLips(Vector3 p, float margin) {
    const FaceLayout f = faceLayout();
    return std::min(f.upperLip.distance(p), f.lowerLip.distance(p)) < margin;
}

/// A brow along the rig's three eyebrow bones of each side.
PaintRegion brow(float halfWidth) {
    const RigPose rig = rigPose();
    std::vector<Vector3> left;
    for (const char* bone : {"LeftEyebrowLowAdjust", "LeftEyebrowMiddleAdjust", "LeftEyebrowUpAdjust"})
        left.push_back(rig.bones[rig.boneIndex(bone)].world);
    return [left, halfWidth](Vector3 p) {
        const Vector3 q{-std::fabs(p.x), p.y, p.z};
        if (q.z < 0.05f) return false;
        float best = 1e9f;
        for (size_t i = 0; i + 1 < left.size(); ++i) {
            // Across the face only: distance in x and y to the segment.
            const Vector2 a{left[i].x, left[i].y}, b{left[i + 1].x, left[i + 1].y}, c{q.x, q.y};
            const Vector2 ab{b.x - a.x, b.y - a.y};
            const float t = std::clamp(
                ((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
            best = std::min(best, std::hypot(c.x - a.x - ab.x * t, c.y - a.y - ab.y * t));
        }
        return best < halfWidth;
    };
}

bool beard(Vector3 p) {
    return p.y < 1.768f && p.y > 1.69f && p.z > -0.01f && !onLips(p, 0.003f);
}

bool shirtOnSkin(Vector3 p) {
    const bool neck = p.y > 1.56f && std::hypot(p.x, p.z + 0.01f) < 0.075f;
    return p.y > 0.98f && p.y < 1.62f && std::fabs(p.x) < 0.3f && !neck;
}

bool briefs(Vector3 p) {
    return p.y > 0.85f && p.y < 1.04f && std::fabs(p.x) < 0.22f;
}

} // namespace

std::vector<OverlaySpec> overlaySpecs() {
    const auto nose = headPartRegion(Nose);
    std::vector<OverlaySpec> o = {
        {"EyeOverlay", "MaleEyes", "Normal", everywhere, "eye", ""},
        {"EyeOverlayAdjust", "MaleEyes", "Normal",
         [](Vector3 p) {
             const float r = eyeAt(p);
             return r > 0.1f && r < 0.9f;
         },
         "plain", "Eyes"},
        {"InnerMouth", "MaleInnerMouth", "Normal", everywhere, "plain", ""},
        {"ElvenEars", "MaleHead_ElvenEars", "Normal", everywhere, "skin", "Skin"},
        {"MaleHead01", "MaleFace", "Normal", everywhere, "skin", "Skin"},
        {"MaleHead02", "MaleFace", "Normal", everywhere, "skin", "Skin"},
        {"MaleHead_PigNose", "MaleHead_PigNose", "Normal", [nose](Vector3 p) { return nose(p) < 0.002f; },
         "skin", "Skin"},
        {"MaleHair01", "MaleFace", "Cutout", scalp(1.835f), "hair", "Hair"},
        {"MaleHair02", "MaleFace", "Cutout", scalp(1.815f), "hair", "Hair"},
        {"MaleBeard01", "MaleFace", "Cutout", beard, "hair", "Hair"},
        {"MaleBeard02", "MaleFace", "Cutout",
         [](Vector3 p) { return beard(p) && std::fabs(p.x) < 0.028f && p.z > 0.06f; }, "hair", "Hair"},
        {"MaleBeard03", "MaleFace", "Cutout",
         [](Vector3 p) {
             const bool sideburn = p.y < 1.815f && std::fabs(p.z) < 0.03f && std::fabs(p.x) > 0.06f;
             return beard(p) || sideburn;
         },
         "hair", "Hair"},
        {"MaleEyebrow01", "MaleFace", "Cutout", brow(0.0045f), "hair", "Hair"},
        {"MaleEyebrow02", "MaleFace", "Cutout", brow(0.006f), "hair", "Hair"},
        {"MaleBody01", "MaleTorso", "Normal", everywhere, "skin", "Skin"},
        {"MaleBody02", "MaleTorso", "Normal", everywhere, "skin", "Skin"},
        {"MaleShirt01", "MaleTorso", "Cutout", shirtOnSkin, "cloth", "Shirt"},
        {"MaleUnderwear01", "MaleTorso", "Cutout", briefs, "cloth", "Underwear"},
        {"MaleJeans01", "MaleJeans01", "Normal", everywhere, "cloth", "Pants"},
        {"MaleTshirt01", "MaleTshirt01", "Normal", everywhere, "cloth", "Shirt"},
        {"MaleShoes01", "MaleShoes01", "Normal", everywhere, "cloth", "Shoes"},
        {"MaleBoots01", "MaleShoes01", "Normal", everywhere, "plain", "Shoes"},
        {"MaleShortHair01", "MaleShortHair01", "Cutout", everywhere, "hair", "Hair"},
        {"MaleLongHair01", "MaleLongHair01", "Cutout", everywhere, "hair", "Hair"},
        {"FemaleHead01", "FemaleFace", "Normal", everywhere, "skin", "Skin"},
        {"FemaleEyebrow01", "FemaleFace", "Cutout", brow(0.0032f), "hair", "Eyebrow"},
        {"FemaleLipstick01", "FemaleFace", "Cutout", [](Vector3 p) { return onLips(p, 0.0015f); }, "plain",
         "Lips"},
        {"FemaleEyelash", "FemaleEyelash", "Cutout", everywhere, "hair", "Eyelash"},
        {"FemaleBody01", "FemaleTorso", "Normal", everywhere, "skin", "Skin"},
        {"FemaleBody02", "FemaleTorso", "Normal", everywhere, "skin", "Skin"},
        {"FemaleUnderwear01", "FemaleTorso", "Cutout",
         [](Vector3 p) {
             const bool bra = p.y > 1.35f && p.y < 1.47f && std::fabs(p.x) < 0.17f;
             return briefs(p) || bra;
         },
         "cloth", "Underwear"},
        {"FemaleShirt01", "FemaleTorso", "Cutout", shirtOnSkin, "cloth", "Shirt"},
        {"FemaleShirt02", "FemaleTorso", "Cutout",
         [](Vector3 p) { return shirtOnSkin(p) && p.y > 1.02f && std::fabs(p.x) < 0.24f; }, "plain", "Shirt"},
        {"FemaleTshirt01", "FemaleTshirt01", "Normal", everywhere, "cloth", "Shirt"},
        {"FemaleJeans01", "FemaleTorso", "Cutout", [](Vector3 p) { return p.y < 1.07f && p.y > 0.125f; },
         "cloth", "Pants"},
        {"FemaleShortHair01", "FemaleShortHair01", "Cutout", everywhere, "hair", "Hair"},
        {"FemaleLongHair01", "FemaleLongHair01", "Cutout", everywhere, "hair", "Hair"},
        {"FemaleLongHair01_Module", "FemaleLongHair01_Module", "Cutout", everywhere, "hair", "Hair"},
        {"FemaleShoes01", "FemaleShoes01", "Normal", everywhere, "cloth", "Shoes"},
        {"FemaleSandals01", "FemaleShoes01", "Cutout",
         [](Vector3 p) {
             return p.y < 0.012f || std::fabs(p.z - 0.1f) < 0.01f || std::fabs(p.z + 0.01f) < 0.008f;
         },
         "plain", "Shoes"},
    };
    return o;
}

std::map<std::string, OverlaySpec> writeOverlays(const fs::path& folder,
                                                 const std::map<std::string, SlotSpec>& slots) {
    const std::vector<OverlaySpec> specs = overlaySpecs();
    // Each texture group's surface, drawn once for all its overlays.
    std::map<std::string, std::vector<Texel>> surfaces;
    for (const OverlaySpec& o : specs) {
        const SlotSpec& slot = slots.at(o.slot);
        if (surfaces.count(slot.textureGroup)) continue;
        std::vector<const SlotSpec*> group;
        for (const auto& [name, s] : slots)
            if (s.textureGroup == slot.textureGroup) group.push_back(&s);
        surfaces[slot.textureGroup] = surfaceOf(group, slot.textureSize);
    }
    fs::create_directories(folder / "textures");
    parallelFor(specs.size(), [&](size_t i) {
        const OverlaySpec& o = specs[i];
        const SlotSpec& slot = slots.at(o.slot);
        writeOverlayTexture(folder / "textures" / (o.name + ".png"), o, surfaces.at(slot.textureGroup),
                            slot.textureSize);
    });
    std::map<std::string, OverlaySpec> overlays;
    for (const OverlaySpec& o : specs) {
        overlays[o.name] = o;
        const int size = slots.at(o.slot).textureSize;
        Json white = Json::array(), empty = Json::array();
        for (int c = 0; c < 3; ++c) {
            white.push_back({1, 1, 1, 1});
            empty.push_back({0, 0, 0, 0});
        }
        writeJson(folder / "overlays" / (o.name + ".json"),
                  {{"type", "OverlayDataAsset"},
                   {"overlayName", o.name},
                   {"overlayType", o.type},
                   {"textureList", {"textures/" + o.name + ".png"}},
                   {"rect", {0, 0, size, size}},
                   {"colorData",
                    {{"name", o.sharedColor}, {"channelMask", white}, {"channelAdditiveMask", empty}}}});
    }
    return overlays;
}

} // namespace assetgen
