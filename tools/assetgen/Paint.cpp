#include "tools/assetgen/Paint.h"

#include "tools/assetgen/PaintKit.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace assetgen {

using namespace paint;

namespace {

struct Entry {
    std::function<Painter(const PaintContext&)> make;
    int size = 512;
};

const std::map<std::string, Entry>& table() {
    static const std::map<std::string, Entry> t = [] {
        std::map<std::string, Entry> m;
        auto skin = [](std::uint32_t seed, bool female, float freckles, float mottling) {
            return SkinStyle{seed, freckles, mottling, female};
        };
        m["MaleBody01"] = {[=](const PaintContext& c) { return skinPainter(c, skin(11, false, 0, 1)); }};
        m["MaleBody02"] = {
            [=](const PaintContext& c) { return skinPainter(c, skin(12, false, 0.6f, 1.3f)); }};
        m["FemaleBody01"] = {[=](const PaintContext& c) { return skinPainter(c, skin(21, true, 0, 0.8f)); }};
        m["FemaleBody02"] = {
            [=](const PaintContext& c) { return skinPainter(c, skin(22, true, 0.7f, 1.1f)); }};
        m["MaleHead01"] = {
            [=](const PaintContext& c) { return facePainter(c, skin(11, false, 0, 1), 0.5f); }};
        m["MaleHead02"] = {
            [=](const PaintContext& c) { return facePainter(c, skin(12, false, 0.6f, 1.3f), 1.0f); }};
        m["FemaleHead01"] = {
            [=](const PaintContext& c) { return facePainter(c, skin(21, true, 0, 0.8f), 0); }};
        m["MaleHead_PigNose"] = {
            [=](const PaintContext& c) { return facePainter(c, skin(11, false, 0, 1), 0); }, 256};
        m["ElvenEars"] = {[=](const PaintContext& c) { return skinPainter(c, skin(11, false, 0, 1)); }, 256};
        m["EyeOverlay"] = {[](const PaintContext& c) { return eyePainter(c, EyePart::Whole); }, 256};
        m["EyeOverlayAdjust"] = {[](const PaintContext& c) { return eyePainter(c, EyePart::IrisOnly); }, 256};
        return m;
    }();
    return t;
}

const Entry& entry(const std::string& name) {
    const auto& t = table();
    const auto it = t.find(name);
    if (it == t.end()) throw std::invalid_argument("no painter for overlay " + name);
    return it->second;
}

} // namespace

engine::Vector3 PaintContext::bone(const std::string& name) const {
    const auto it = bones.find(name);
    if (it == bones.end()) throw std::out_of_range("the rig has no bone " + name + " to paint by");
    return it->second;
}

Painter painterFor(const std::string& overlayName, const PaintContext& context) {
    return entry(overlayName).make(context);
}

int textureSizeFor(const std::string& overlayName) {
    return entry(overlayName).size;
}

std::vector<std::string> paintedOverlays() {
    std::vector<std::string> names;
    for (const auto& [name, e] : table())
        names.push_back(name);
    return names;
}

} // namespace assetgen
