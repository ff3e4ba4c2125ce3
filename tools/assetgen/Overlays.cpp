#include "tools/assetgen/Overlays.h"

#include "tools/assetgen/AssetFiles.h"

#include "avatar/core/ZELUtils.h"
#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

void writeOverlayTexture(const fs::path& file, const OverlaySpec& o, const SlotSpec& slot) {
    const auto& layout = layoutOf(slot);
    const int Size = textureSize(layout.size());
    std::vector<unsigned char> px(static_cast<size_t>(Size * Size * 4), 0);
    const auto seed = static_cast<std::uint32_t>(avatar::ZELUtils::StringToHash(o.name));
    for (size_t k = 0; k < layout.size(); ++k) {
        if (!o.bones.empty() && !o.bones.count(layout[k].bone)) continue;
        const Cell c = cellOf(k, layout.size());
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Pixel rows run top-down; texture v runs bottom-up.
                const float u = (x + 0.5f) / Size, v = 1.0f - (y + 0.5f) / Size;
                if (u < c.u0 || u >= c.u0 + c.size || v < c.v0 || v >= c.v0 + c.size) continue;
                // The whole cell is painted, its border too, each pixel as the nearest surface point.
                const float lon = std::clamp((u - c.u0 - c.inset) / (c.size - 2 * c.inset), 0.0f, 1.0f);
                const float lat = std::clamp((v - c.v0 - c.inset) / (c.size - 2 * c.inset), 0.0f, 1.0f);
                const float front = std::fabs(lon > 0.5f ? lon - 1.0f : lon) * 2.0f; // 0 front, 1 back
                if (lat < o.latLo || lat > o.latHi || front > o.frontHalfWidth) continue;
                if (o.faceOpen && front < 0.3f && lat < 0.64f) continue;
                float g = 1.0f;
                const float n = engine::noise::hash(x, y, 0, seed);
                if (o.look == "skin")
                    g = 0.93f + 0.07f * n;
                else if (o.look == "cloth")
                    g = ((y / 3) % 2 ? 0.92f : 0.78f) + 0.06f * n;
                else if (o.look == "hair")
                    g = ((x + y / 4) % 3 ? 0.85f : 0.6f) + 0.1f * n;
                else if (o.look == "eye")
                    g = front < 0.15f ? (front < 0.07f ? 0.05f : 0.45f) : 0.97f;
                const auto i = static_cast<size_t>((y * Size + x) * 4);
                px[i] = px[i + 1] = px[i + 2] = static_cast<unsigned char>(g * 255.0f);
                px[i + 3] = 255;
            }
    }
    writePng(file, Size, px);
}

} // namespace

std::vector<OverlaySpec> overlaySpecs() {
    const std::set<std::string> head{"HeadAdjust"};
    const std::set<std::string> shirt{"BellyAdjust",         "SpineAdjust",      "Spine1Adjust",
                                      "LeftOuterBreast",     "RightOuterBreast", "LeftShoulderAdjust",
                                      "RightShoulderAdjust", "LeftArmAdjust",    "RightArmAdjust",
                                      "LeftTrapezius",       "RightTrapezius"};
    const std::set<std::string> pants{"Hips", "LeftGluteus", "RightGluteus"};
    std::vector<OverlaySpec> o = {
        {"EyeOverlay", "MaleEyes", "Normal", {}, 0, 1, 1, "eye", ""},
        {"EyeOverlayAdjust", "MaleEyes", "Normal", {}, 0.3f, 0.7f, 0.15f, "plain", "Eyes"},
        {"InnerMouth", "MaleInnerMouth", "Normal", {}, 0, 1, 1, "plain", ""},
        {"ElvenEars", "MaleHead_ElvenEars", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHead01", "MaleFace", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHead02", "MaleFace", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHead_PigNose", "MaleHead_PigNose", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHair01", "MaleFace", "Cutout", head, 0.62f, 1, 1, "hair", "Hair"},
        {"MaleHair02", "MaleFace", "Cutout", head, 0.45f, 1, 1, "hair", "Hair"},
        {"MaleBeard01", "MaleFace", "Cutout", {"MandibleAdjust"}, 0, 0.6f, 0.5f, "hair", "Hair"},
        {"MaleBeard02", "MaleFace", "Cutout", {"MandibleAdjust"}, 0.3f, 0.7f, 0.35f, "hair", "Hair"},
        {"MaleBeard03",
         "MaleFace",
         "Cutout",
         {"MandibleAdjust", "LeftLowCheekAdjust", "RightLowCheekAdjust"},
         0,
         1,
         0.6f,
         "hair",
         "Hair"},
        {"MaleEyebrow01", "MaleFace", "Cutout", head, 0.6f, 0.64f, 0.35f, "hair", "Hair"},
        {"MaleEyebrow02", "MaleFace", "Cutout", head, 0.59f, 0.65f, 0.4f, "hair", "Hair"},
        {"MaleBody01", "MaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleBody02", "MaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleShirt01", "MaleTorso", "Cutout", shirt, 0, 1, 1, "cloth", "Shirt"},
        {"MaleUnderwear01", "MaleTorso", "Cutout", pants, 0, 1, 1, "cloth", "Underwear"},
        {"MaleJeans01", "MaleJeans01", "Normal", {}, 0, 1, 1, "cloth", "Pants"},
        {"MaleTshirt01", "MaleTshirt01", "Normal", {}, 0, 1, 1, "cloth", "Shirt"},
        {"MaleShoes01", "MaleShoes01", "Normal", {}, 0, 1, 1, "cloth", "Shoes"},
        {"MaleBoots01", "MaleShoes01", "Normal", {}, 0, 1, 1, "plain", "Shoes"},
        {"MaleShortHair01", "MaleShortHair01", "Cutout", {}, 0.35f, 1, 1, "hair", "Hair", true},
        {"MaleLongHair01", "MaleLongHair01", "Cutout", {}, 0, 1, 1, "hair", "Hair", true},
        {"FemaleHead01", "FemaleFace", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"FemaleEyebrow01", "FemaleFace", "Cutout", head, 0.6f, 0.63f, 0.3f, "hair", "Eyebrow"},
        {"FemaleLipstick01",
         "FemaleFace",
         "Cutout",
         {"LipsSuperiorAdjust", "LipsInferiorAdjust"},
         0,
         1,
         1,
         "plain",
         "Lips"},
        {"FemaleEyelash", "FemaleEyelash", "Cutout", {}, 0, 1, 1, "hair", "Eyelash"},
        {"FemaleBody01", "FemaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"FemaleBody02", "FemaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"FemaleUnderwear01",
         "FemaleTorso",
         "Cutout",
         {"Hips", "LeftGluteus", "RightGluteus", "LeftOuterBreast", "RightOuterBreast"},
         0,
         1,
         1,
         "cloth",
         "Underwear"},
        {"FemaleShirt01", "FemaleTorso", "Cutout", shirt, 0, 1, 1, "cloth", "Shirt"},
        {"FemaleShirt02", "FemaleTorso", "Cutout", shirt, 0.2f, 1, 1, "plain", "Shirt"},
        {"FemaleTshirt01", "FemaleTshirt01", "Normal", {}, 0, 1, 1, "cloth", "Shirt"},
        {"FemaleJeans01", "FemaleTorso", "Cutout", pants, 0, 1, 1, "cloth", "Pants"},
        {"FemaleShortHair01", "FemaleShortHair01", "Cutout", {}, 0.3f, 1, 1, "hair", "Hair", true},
        {"FemaleLongHair01", "FemaleLongHair01", "Cutout", {}, 0, 1, 1, "hair", "Hair", true},
        {"FemaleLongHair01_Module", "FemaleLongHair01_Module", "Cutout", {}, 0, 1, 1, "hair", "Hair"},
        {"FemaleShoes01", "FemaleShoes01", "Normal", {}, 0, 1, 1, "cloth", "Shoes"},
        {"FemaleSandals01", "FemaleShoes01", "Cutout", {}, 0, 0.4f, 1, "plain", "Shoes"},
    };
    return o;
}
std::map<std::string, OverlaySpec> writeOverlays(const fs::path& folder,
                                                 const std::map<std::string, SlotSpec>& slots) {
    std::map<std::string, OverlaySpec> overlays;
    for (const OverlaySpec& o : overlaySpecs()) {
        overlays[o.name] = o;
        writeOverlayTexture(folder / "textures" / (o.name + ".png"), o, slots.at(o.slot));
        const int size = textureSize(layoutOf(slots.at(o.slot)).size());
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
