/*
 * Maps each overlay name to a factory that builds its painter and to a texture size. The table is
 * built on first use and never changes afterwards; painter creation, size lookup and the name
 * listing all read it. Factories hold only style settings, and bone positions arrive with the
 * context when a painter is requested, so one table serves any rig that has the bones the painters
 * ask for.
 */
#include "tools/assetgen/Paint.h"

#include "tools/assetgen/PaintKit.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace assetgen {

using namespace paint;

namespace {

struct Entry {
    // Builds a painter for the given context; nothing is painted until that painter is called.
    std::function<Painter(const PaintContext&)> make;
    // Used by entries that give only a factory.
    int size = 512;
};

const std::map<std::string, Entry>& table() {
    // Initialised once, even with concurrent first calls, and kept until the program ends, so
    // references into it stay valid.
    static const std::map<std::string, Entry> t = [] {
        std::map<std::string, Entry> m;
        // The arguments are in a different order from the fields of SkinStyle: skin(12, false,
        // 0.6f, 1.3f) gives seed 12, freckles 0.6, mottling 1.3, female false.
        auto skin = [](std::uint32_t seed, bool female, float freckles, float mottling) {
            return SkinStyle{seed, freckles, mottling, female};
        };
        // Captured by value because the skin helper is a local that is gone once the table is
        // built, while the factory lives on.
        m["MaleBody01"] = {[=](const PaintContext& c) { return skinPainter(c, skin(11, false, 0, 1)); }};
        m["MaleBody02"] = {
            [=](const PaintContext& c) { return skinPainter(c, skin(12, false, 0.6f, 1.3f)); }};
        m["FemaleBody01"] = {[=](const PaintContext& c) { return skinPainter(c, skin(21, true, 0, 0.8f)); }};
        m["FemaleBody02"] = {
            [=](const PaintContext& c) { return skinPainter(c, skin(22, true, 0.7f, 1.1f)); }};
        // Heads repeat the skin arguments of the body with the same number, as do the pig nose and
        // elven ears with MaleBody01. Change them together, or the parts no longer share one skin
        // style.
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
        m["InnerMouth"] = {[](const PaintContext& c) { return innerMouthPainter(c); }, 256};
        m["FemaleLipstick01"] = {[](const PaintContext& c) { return lipstickPainter(c); }};
        m["FemaleEyelash"] = {[](const PaintContext& c) { return eyelashPainter(c); }, 256};
        // The style is copied into the factory, since the parameter ends with this call. The size
        // is left out, so these entries get 512.
        auto brow = [](BrowStyle b) {
            return Entry{[b](const PaintContext& c) { return browPainter(c, b); }};
        };
        m["FemaleEyebrow01"] = brow(BrowStyle::FemaleArched);
        m["MaleEyebrow01"] = brow(BrowStyle::MaleFull);
        m["MaleEyebrow02"] = brow(BrowStyle::MaleStraight);
        auto beard = [](BeardStyle b) {
            return Entry{[b](const PaintContext& c) { return beardPainter(c, b); }};
        };
        m["MaleBeard01"] = beard(BeardStyle::ChinStrap);
        m["MaleBeard02"] = beard(BeardStyle::Goatee);
        m["MaleBeard03"] = beard(BeardStyle::Full);

        // Style and cover are independent: MaleShirt01 and MaleTshirt01 share the T-shirt style,
        // but the first is painted on the torso's layout and the second on a mesh of its own.
        auto knit = [](TopStyle t, Cover cover) {
            return Entry{[t, cover](const PaintContext& c) { return knitPainter(c, t, cover); }};
        };
        m["MaleShirt01"] = knit(TopStyle::TShirt, Cover::OnBody);
        m["FemaleShirt01"] = knit(TopStyle::TShirt, Cover::OnBody);
        m["FemaleShirt02"] = knit(TopStyle::Tank, Cover::OnBody);
        m["MaleTshirt01"] = knit(TopStyle::TShirt, Cover::WholeMesh);
        m["FemaleTshirt01"] = knit(TopStyle::TShirt, Cover::WholeMesh);
        // With WholeMesh the denim is opaque everywhere; with OnBody its alpha fades to zero above
        // the waist and below the hem, leaving the body to show.
        m["MaleJeans01"] = {[](const PaintContext& c) { return denimPainter(c, Cover::WholeMesh); }};
        m["FemaleJeans01"] = {[](const PaintContext& c) { return denimPainter(c, Cover::OnBody); }};
        m["MaleUnderwear01"] = {[](const PaintContext& c) { return underwearPainter(c, false); }};
        m["FemaleUnderwear01"] = {[](const PaintContext& c) { return underwearPainter(c, true); }};

        auto shoe = [](ShoeStyle st) {
            return Entry{[st](const PaintContext& c) { return shoePainter(c, st); }};
        };
        m["MaleShoes01"] = shoe(ShoeStyle::Laced);
        m["FemaleShoes01"] = shoe(ShoeStyle::Laced);
        m["MaleBoots01"] = shoe(ShoeStyle::Boot);
        m["FemaleSandals01"] = shoe(ShoeStyle::Sandal);

        // Male and female entries of one style get the same painter settings; what differs is the
        // surface they are baked on.
        auto hair = [](HairStyle h) {
            return Entry{[h](const PaintContext& c) { return hairPainter(c, h); }};
        };
        m["MaleHair01"] = hair(HairStyle::ScalpShort);
        m["MaleHair02"] = hair(HairStyle::ScalpLong);
        m["MaleShortHair01"] = hair(HairStyle::Short);
        m["FemaleShortHair01"] = hair(HairStyle::Short);
        m["MaleLongHair01"] = hair(HairStyle::Long);
        m["FemaleLongHair01"] = hair(HairStyle::Long);
        m["FemaleLongHair01_Module"] = hair(HairStyle::Ponytail);
        return m;
    }();
    return t;
}

// Shared by both lookups, so an unknown name fails the same way in each. It uses find because the
// table is const and must not gain entries.
const Entry& entry(const std::string& name) {
    const auto& t = table();
    const auto it = t.find(name);
    if (it == t.end()) throw std::invalid_argument("no painter for overlay " + name);
    return it->second;
}

} // namespace

// Throws instead of returning a default, which would silently place a feature at the wrong spot.
// The eye painter asks for its bones while it is being created, so a missing one shows up before
// any texel is painted.
engine::Vector3 PaintContext::bone(const std::string& name) const {
    const auto it = bones.find(name);
    if (it == bones.end()) throw std::out_of_range("the rig has no bone " + name + " to paint by");
    return it->second;
}

// Each call builds a new painter from the given context; nothing is cached.
Painter painterFor(const std::string& overlayName, const PaintContext& context) {
    return entry(overlayName).make(context);
}

int textureSizeFor(const std::string& overlayName) {
    return entry(overlayName).size;
}

// Names come out sorted and without duplicates, as the table is a std::map.
std::vector<std::string> paintedOverlays() {
    std::vector<std::string> names;
    for (const auto& [name, e] : table())
        names.push_back(name);
    return names;
}

} // namespace assetgen
