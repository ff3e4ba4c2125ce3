/*
 * Turns a fixed list of overlays into baked textures and JSON records. Each overlay names a slot,
 * whose texture group supplies the surface to paint through and whose texture size sets the image
 * size; the painter is looked up by the overlay's name. Surfaces and jobs are all prepared first,
 * then each job is baked, filled out, written and dropped before the next, and the records come
 * last. The slot map must hold every slot the list names.
 */
#include "tools/assetgen/Overlays.h"

#include "tools/assetgen/AssetFiles.h"
#include "tools/assetgen/Bake.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>

namespace assetgen {

namespace fs = std::filesystem;
using engine::Vector2;

namespace {

/// A slot's level 0 as the baker takes it: texture v running down the image, as in the file.
BakeMesh bakeMeshOf(const SlotSpec& slot) {
    // Level 0 must exist, as it is read without a check.
    const SlotLevel& l = slot.mesh.levels[0];
    BakeMesh m;
    m.positions = l.positions;
    m.normals = l.normals;
    // Flips v to run down the image: 0.25 becomes 0.75, while u is unchanged.
    for (const Vector2& uv : l.uvs)
        m.uvs.push_back({uv.x, 1.0f - uv.y});
    m.indices = l.indices;
    return m;
}

/// The surface an overlay of `slot` is painted through: every slot of its texture group that
/// paints for the group, and the slot itself last (a reshaped piece over its original's charts).
BakeMesh surfaceFor(const SlotSpec& slot, const std::map<std::string, SlotSpec>& slots) {
    BakeMesh m;
    // The slot itself is left out here, so that it is not appended twice, and is added afterwards
    // even if it does not paint for the group.
    for (const auto& [name, s] : slots)
        if (s.textureGroup == slot.textureGroup && s.paintsGroup && name != slot.name)
            append(m, bakeMeshOf(s));
    append(m, bakeMeshOf(slot));
    return m;
}

/// Where the painters find the body's features: every bone's place in the base pose, the
/// ponytail's own bones among them.
PaintContext paintContext(const std::map<std::string, SlotSpec>& slots) {
    PaintContext c;
    const RigPose rig = rigPose();
    for (const Bone& b : rig.bones)
        c.bones[b.name] = b.world;
    // Slot bones are written after the rig's, so a bone of the same name takes the slot's
    // position; among slots, the last in name order wins.
    for (const auto& [name, s] : slots)
        for (const Bone& b : s.mesh.bones)
            c.bones[b.name] = b.world;
    return c;
}

/// Gives every texel the baker left empty the colour and normal of the nearest painted one, so
/// that the atlas's scaling and mip levels never blend a chart with background.
void fillBackground(BakedTexture& t) {
    const int n = t.size;
    // A breadth-first fill starting from all painted texels at once. Distance is therefore counted
    // in steps along rows and columns, and on a tie the texel queued first gives its colour. With
    // nothing painted the queue is empty and the texture stays as it is.
    std::vector<size_t> queue;
    for (size_t i = 0; i < t.texels.size(); ++i)
        if (t.texels[i] != Texel::Background) queue.push_back(i);
    // The queue grows while it is walked, so it is read by index; an iterator could be invalidated
    // by push_back.
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = queue[head];
        // Texels are stored row by row: at size 512, index 1030 is x 6, y 2, and the texel one row
        // further is 1542.
        const int x = static_cast<int>(i % static_cast<size_t>(n)),
                  y = static_cast<int>(i / static_cast<size_t>(n));
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
            const auto j = static_cast<size_t>(ny * n + nx);
            if (t.texels[j] != Texel::Background) continue;
            // Marked before it is queued, so no other neighbour can claim it and each texel enters
            // the queue at most once.
            t.texels[j] = Texel::Dilated;
            // All four channels are copied, alpha included, so the surroundings of a transparent
            // edge become transparent as well.
            std::copy_n(t.albedo.begin() + static_cast<std::ptrdiff_t>(i * 4), 4,
                        t.albedo.begin() + static_cast<std::ptrdiff_t>(j * 4));
            std::copy_n(t.normal.begin() + static_cast<std::ptrdiff_t>(i * 4), 4,
                        t.normal.begin() + static_cast<std::ptrdiff_t>(j * 4));
            queue.push_back(j);
        }
    }
}

} // namespace

// Fields are name, slot, type and shared colour. The name must have an entry in the painters'
// table and be unique, since it also names the output files and keys the returned map. Several
// overlays may share a slot: MaleBoots01 is painted in the layout of MaleShoes01.
std::vector<OverlaySpec> overlaySpecs() {
    return {
        {"EyeOverlay", "MaleEyes", "Normal", ""},
        {"EyeOverlayAdjust", "MaleEyes", "Normal", "Eyes"},
        {"InnerMouth", "MaleInnerMouth", "Normal", ""},
        {"ElvenEars", "MaleHead_ElvenEars", "Normal", "Skin"},
        {"MaleHead01", "MaleFace", "Normal", "Skin"},
        {"MaleHead02", "MaleFace", "Normal", "Skin"},
        {"MaleHead_PigNose", "MaleHead_PigNose", "Normal", "Skin"},
        {"MaleHair01", "MaleFace", "Cutout", "Hair"},
        {"MaleHair02", "MaleFace", "Cutout", "Hair"},
        {"MaleBeard01", "MaleFace", "Cutout", "Hair"},
        {"MaleBeard02", "MaleFace", "Cutout", "Hair"},
        {"MaleBeard03", "MaleFace", "Cutout", "Hair"},
        {"MaleEyebrow01", "MaleFace", "Cutout", "Hair"},
        {"MaleEyebrow02", "MaleFace", "Cutout", "Hair"},
        {"MaleBody01", "MaleTorso", "Normal", "Skin"},
        {"MaleBody02", "MaleTorso", "Normal", "Skin"},
        {"MaleShirt01", "MaleTorso", "Cutout", "Shirt"},
        {"MaleUnderwear01", "MaleTorso", "Cutout", "Underwear"},
        {"MaleJeans01", "MaleJeans01", "Normal", "Pants"},
        {"MaleTshirt01", "MaleTshirt01", "Normal", "Shirt"},
        {"MaleShoes01", "MaleShoes01", "Normal", "Shoes"},
        {"MaleBoots01", "MaleShoes01", "Normal", "Shoes"},
        {"MaleShortHair01", "MaleShortHair01", "Cutout", "Hair"},
        {"MaleLongHair01", "MaleLongHair01", "Cutout", "Hair"},
        {"FemaleHead01", "FemaleFace", "Normal", "Skin"},
        {"FemaleEyebrow01", "FemaleFace", "Cutout", "Eyebrow"},
        {"FemaleLipstick01", "FemaleFace", "Cutout", "Lips"},
        {"FemaleEyelash", "FemaleEyelash", "Cutout", "Eyelash"},
        {"FemaleBody01", "FemaleTorso", "Normal", "Skin"},
        {"FemaleBody02", "FemaleTorso", "Normal", "Skin"},
        {"FemaleUnderwear01", "FemaleTorso", "Cutout", "Underwear"},
        {"FemaleShirt01", "FemaleTorso", "Cutout", "Shirt"},
        {"FemaleShirt02", "FemaleTorso", "Cutout", "Shirt"},
        {"FemaleTshirt01", "FemaleTshirt01", "Normal", "Shirt"},
        {"FemaleJeans01", "FemaleTorso", "Cutout", "Pants"},
        {"FemaleShortHair01", "FemaleShortHair01", "Cutout", "Hair"},
        {"FemaleLongHair01", "FemaleLongHair01", "Cutout", "Hair"},
        {"FemaleLongHair01_Module", "FemaleLongHair01_Module", "Cutout", "Hair"},
        {"FemaleShoes01", "FemaleShoes01", "Normal", "Shoes"},
        {"FemaleSandals01", "FemaleShoes01", "Cutout", "Shoes"},
    };
}

std::map<std::string, OverlaySpec> writeOverlays(const fs::path& folder,
                                                 const std::map<std::string, SlotSpec>& slots) {
    const std::vector<OverlaySpec> specs = overlaySpecs();
    const PaintContext context = paintContext(slots);
    // One surface per slot that overlays paint through, kept while the baker runs.
    std::map<std::string, BakeMesh> surfaces;
    // A slot such as MaleFace serves many overlays, so its surface is built only for the first. A
    // slot missing from the map throws here, before anything is written.
    for (const OverlaySpec& o : specs)
        if (!surfaces.count(o.slot)) surfaces[o.slot] = surfaceFor(slots.at(o.slot), slots);
    fs::create_directories(folder / "textures");
    std::vector<BakeJob> jobs;
    // Jobs point into the surfaces map, so it must outlive them and keep its entries. Painters are
    // created here too, so an unknown overlay name throws before the first bake. The size comes
    // from the slot, not from textureSizeFor.
    for (const OverlaySpec& o : specs)
        jobs.push_back({&surfaces.at(o.slot), slots.at(o.slot).textureSize, painterFor(o.name, context),
                        folder / "textures" / (o.name + ".png"),
                        folder / "textures" / (o.name + "_normal.png")});
    BakeOptions options;
    options.threads = 4;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const BakeJob& job = jobs[i];
        BakedTexture texture = bake(*job.mesh, job.size, job.painter, options);
        // Must come before the PNGs are written, as it changes both the albedo and the normals.
        fillBackground(texture);
        // A base layer covers its whole slot: the atlas under it has nothing to show through.
        if (specs[i].type == "Normal")
            for (size_t a = 3; a < texture.albedo.size(); a += 4)
                texture.albedo[a] = 255;
        writeAlbedoPng(texture, job.albedoFile);
        writeNormalPng(texture, job.normalFile);
    }

    std::map<std::string, OverlaySpec> overlays;
    for (const OverlaySpec& o : specs) {
        overlays[o.name] = o;
        const int size = slots.at(o.slot).textureSize;
        Json white = Json::array(), empty = Json::array();
        for (int c = 0; c < 3; ++c) {
            white.push_back({1, 1, 1, 1});
            empty.push_back({0, 0, 0, 0});
        }
        // The texture paths are relative to the output folder and must match the file names given
        // to the jobs above. The rectangle spans the whole texture, so a slot of size 512 gives 0,
        // 0, 512, 512.
        writeJson(folder / "overlays" / (o.name + ".json"),
                  {{"type", "OverlayDataAsset"},
                   {"overlayName", o.name},
                   {"overlayType", o.type},
                   {"textureList", {"textures/" + o.name + ".png", "textures/" + o.name + "_normal.png"}},
                   {"rect", {0, 0, size, size}},
                   {"colorData",
                    {{"name", o.sharedColor}, {"channelMask", white}, {"channelAdditiveMask", empty}}}});
    }
    return overlays;
}

} // namespace assetgen
