// The crowd's fixed human dressing and its random body shapes.
#include "avatar/core/DynamicZELDna.h"
#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/crowd/ZELCrowd.h"

#include <algorithm>

namespace avatar {

namespace {

/// Makes slots and overlays through the context, drawing each choice and colour in turn.
struct Dresser {
    // Both references are borrowed, so a Dresser is meant to live no longer than the DefineSlots
    // call that fills it.
    ZELContextBase& context;
    ZELRandom& random;
    // The skin colour, put on face, ears and body alike so that they match.
    engine::Color S;
    // The base hair colour; the male overlays use darker multiples of it.
    engine::Color H;

    // Gives 0 to n - 1, so it can index an array of n entries directly.
    int choice(int n) { return random.Range(0, n); }
    // An opaque colour that avoids both extremes. It costs three draws, in the order red, green,
    // blue.
    engine::Color R() {
        const float r = random.Range(0.1f, 0.9f);
        const float g = random.Range(0.1f, 0.9f);
        const float b = random.Range(0.1f, 0.9f);
        return {r, g, b, 1};
    }
    SlotDataPtr slot(const std::string& name) { return context.InstantiateSlot(name); }
    /// A slot showing the overlay list of `owner`.
    SlotDataPtr sharing(const std::string& name, const SlotDataPtr& owner) {
        // The owner's list pointer is passed on, so the owner must have been made first.
        return context.InstantiateSlot(name, owner->overlayList);
    }
    void add(const SlotDataPtr& s, const std::string& overlay) {
        s->AddOverlay(context.InstantiateOverlay(overlay));
    }
    void add(const SlotDataPtr& s, const std::string& overlay, engine::Color c) {
        s->AddOverlay(context.InstantiateOverlay(overlay, c));
    }
};

// Female eyebrows have this fixed dark brown, whatever the hair colour; male ones follow the hair.
const engine::Color Brow{0.125f, 0.065f, 0.065f, 1};

// Each part has a fixed index in a list of 15. Indices 11 to 14 stay null, and so do 7 to 10 when
// the one-piece face is chosen, so readers of the list must accept null slots.
void dressMale(Dresser& d, std::vector<SlotDataPtr>& slots) {
    slots.assign(15, nullptr);
    slots[0] = d.slot("MaleEyes");
    d.add(slots[0], "EyeOverlay");
    d.add(slots[0], "EyeOverlayAdjust", d.R());

    SlotDataPtr head;
    // Either a one-piece face or a head built from separate eyes, mouth, nose and ears. The second
    // choice takes two further draws, for nose and ears.
    if (d.choice(2) == 0) {
        head = slots[1] = d.slot("MaleFace");
        d.add(head, d.choice(2) == 0 ? "MaleHead01" : "MaleHead02", d.S);
    } else {
        head = slots[1] = d.slot("MaleHead_Head");
        d.add(head, d.choice(2) == 0 ? "MaleHead01" : "MaleHead02", d.S);
        slots[7] = d.sharing("MaleHead_Eyes", head);
        slots[9] = d.sharing("MaleHead_Mouth", head);
        // Both noses show the head's overlay list; the pig nose also needs its own overlay added
        // to that list.
        if (d.choice(2) == 0) {
            slots[10] = d.sharing("MaleHead_PigNose", head);
            d.add(head, "MaleHead_PigNose", d.S);
        } else {
            slots[10] = d.sharing("MaleHead_Nose", head);
        }
        if (d.choice(2) == 0) {
            // Elven ears carry a list of their own, so they need the skin colour again to match
            // the head.
            slots[8] = d.slot("MaleHead_ElvenEars");
            d.add(slots[8], "ElvenEars", d.S);
        } else {
            slots[8] = d.sharing("MaleHead_Ears", head);
        }
    }
    // The null entry means no hair, one outcome in three.
    static const char* const hair[] = {"MaleHair01", "MaleHair02", nullptr};
    // Hair, beard and eyebrows use falling shares of one colour: a channel of 0.8 becomes 0.2,
    // 0.12 and 0.04.
    if (const char* h = hair[d.choice(3)]) d.add(head, h, d.H * 0.25f);
    static const char* const beard[] = {"MaleBeard01", "MaleBeard02", "MaleBeard03", nullptr};
    // Two separate picks, so a face gets up to two beard overlays and can draw the same one twice.
    // Both picks are empty in 1 of 16 combinations.
    for (int i = 0; i < 2; ++i)
        if (const char* b = beard[d.choice(4)]) d.add(head, b, d.H * 0.15f);
    d.add(head, d.choice(2) == 0 ? "MaleEyebrow01" : "MaleEyebrow02", d.H * 0.05f);

    // The torso is made first because hands, feet and bare legs show its overlay list. Skin goes
    // on before the shirt, so the shirt lies later in the list.
    SlotDataPtr torso = slots[2] = d.slot("MaleTorso");
    d.add(torso, d.choice(2) == 0 ? "MaleBody01" : "MaleBody02", d.S);
    if (d.choice(2) == 0) d.add(torso, "MaleShirt01", d.R());
    slots[3] = d.sharing("MaleHands", torso);
    slots[4] = d.slot("MaleInnerMouth");
    d.add(slots[4], "InnerMouth");
    // Bare legs share the torso's list, and so the underwear is added there. Jeans are a separate
    // mesh with their own list and leave the torso alone.
    if (d.choice(2) == 0) {
        slots[5] = d.sharing("MaleLegs", torso);
        d.add(torso, "MaleUnderwear01", d.R());
    } else {
        slots[5] = d.slot("MaleJeans01");
        d.add(slots[5], "MaleJeans01", d.R());
    }
    slots[6] = d.sharing("MaleFeet", torso);
}

// Parts are appended as they are chosen, without null gaps, so unlike the male list an index does
// not identify a part.
std::vector<SlotDataPtr> dressFemale(Dresser& d) {
    std::vector<SlotDataPtr> list;
    SlotDataPtr eyes = d.slot("FemaleEyes");
    d.add(eyes, "EyeOverlay");
    d.add(eyes, "EyeOverlayAdjust", d.R());
    list.push_back(eyes);

    // The answer is kept because it decides both the head slot and, further down, whether separate
    // face parts are needed.
    const bool face = d.choice(2) == 0;
    SlotDataPtr head = d.slot(face ? "FemaleFace" : "FemaleHead_Head");
    d.add(head, "FemaleHead01", d.S);
    d.add(head, "FemaleEyebrow01", Brow);
    list.push_back(head);
    if (!face) {
        // These parts take their look from the head, so overlays meant for the whole face are
        // added to the head alone.
        for (const char* part : {"FemaleHead_Eyes", "FemaleHead_Mouth", "FemaleHead_Nose"})
            list.push_back(d.sharing(part, head));
        if (d.choice(2) == 0) {
            SlotDataPtr ears = d.slot("FemaleHead_ElvenEars");
            d.add(ears, "ElvenEars", d.S);
            list.push_back(ears);
        } else {
            list.push_back(d.sharing("FemaleHead_Ears", head));
        }
    }
    // Half the faces get lipstick, a tint of the skin with more red and blue: skin 0.7, 0.5, 0.6
    // with draws 0.2 and 0.1 gives 0.9, 0.5, 0.7.
    if (d.choice(2) == 0) {
        const float u = d.random.Range(0.0f, 0.3f);
        const float v = d.random.Range(0.0f, 0.2f);
        d.add(head, "FemaleLipstick01", {d.S.r + u, d.S.g, d.S.b + v, 1});
    }

    SlotDataPtr lash = d.slot("FemaleEyelash");
    d.add(lash, "FemaleEyelash", engine::Color::black());
    list.push_back(lash);

    SlotDataPtr torso = d.slot("FemaleTorso");
    d.add(torso, d.choice(2) == 0 ? "FemaleBody01" : "FemaleBody02", d.S);
    d.add(torso, "FemaleUnderwear01", d.R());
    list.push_back(torso);
    // Two tops are overlays painted on the torso, the third is a mesh of its own with its own
    // list, and the fourth outcome leaves the underwear showing.
    switch (d.choice(4)) {
    case 0:
        d.add(torso, "FemaleShirt01", d.R());
        break;
    case 1:
        d.add(torso, "FemaleShirt02", d.R());
        break;
    case 2: {
        SlotDataPtr tshirt = d.slot("FemaleTshirt01");
        d.add(tshirt, "FemaleTshirt01", d.R());
        list.push_back(tshirt);
        break;
    }
    default:
        break;
    }
    list.push_back(d.sharing("FemaleHands", torso));
    SlotDataPtr mouth = d.slot("FemaleInnerMouth");
    d.add(mouth, "InnerMouth");
    list.push_back(mouth);
    list.push_back(d.sharing("FemaleFeet", torso));
    // The legs slot is the same either way. Jeans are only an overlay on the torso's list, which
    // the legs show, unlike the separate male jeans mesh.
    const bool jeans = d.choice(2) == 1;
    list.push_back(d.sharing("FemaleLegs", torso));
    if (jeans) d.add(torso, "FemaleJeans01", d.R());

    // 0 gives short hair, 1 long hair, and 2 long hair with an extra module, so long hair comes up
    // in two cases of three.
    const int hair = d.choice(3);
    const std::string hairName = hair == 0 ? "FemaleShortHair01" : "FemaleLongHair01";
    // One name serves for both slot and overlay: the hair mesh shows the head's list, and the
    // colour is added there.
    list.push_back(d.sharing(hairName, head));
    d.add(head, hairName, d.H);
    if (hair == 2) {
        SlotDataPtr module = d.slot("FemaleLongHair01_Module");
        d.add(module, "FemaleLongHair01_Module", d.H);
        list.push_back(module);
    }
    return list;
}

} // namespace

// Dresses an avatar when no crowd set applies. The race must be set beforehand, as its name picks
// the outfit; with another race or none the slots stay untouched, though the seven colour draws
// are still made.
void ZELCrowd::DefineSlots() {
    Dresser d{Context(), random(), {}, {}};
    // A shared brightness plus a narrow offset per channel, the same mix that the set-based
    // version uses without a colour table.
    const float t = d.random.Range(0.1f, 0.6f);
    const float a = d.random.Range(0.35f, 0.4f);
    const float b = d.random.Range(0.25f, 0.4f);
    const float c = d.random.Range(0.35f, 0.4f);
    d.S = {t + a, t + b, t + c, 1};
    d.H = d.R();

    ZELRecipe& recipe = zelData->zelRecipe;
    const std::string race = recipe.raceData ? recipe.raceData->raceName : std::string();
    if (race == "HumanMale" || race == "HumanMaleDCS") {
        dressMale(d, recipe.slotDataList);
    } else if (race == "HumanFemale" || race == "HumanFemaleDCS") {
        recipe.SetSlots(dressFemale(d));
    }
}

// Works on the first DNA that has a height value and draws nothing if there is none. Dynamic DNA
// is written by name, humanoid DNA by index; other kinds are left alone.
void ZELCrowd::RandomizeShape(ZELData& data, ZELRandom& random) {
    ZELDnaBase* found = nullptr;
    for (ZELDnaBase* dna : data.zelRecipe.GetAllDna()) {
        const auto names = dna->Names();
        if (std::find(names.begin(), names.end(), "height") != names.end()) {
            found = dna;
            break;
        }
    }
    if (!found) return;
    auto* dynamic = dynamic_cast<DynamicZELDna*>(found);
    ZELDnaHumanoid* humanoid = dynamic ? nullptr : data.GetDna<ZELDnaHumanoid>();
    if (!dynamic && !humanoid) return;
    const std::string race = data.zelRecipe.raceData ? data.zelRecipe.raceData->raceName : std::string();
    // Dynamic DNA accepts names that merely contain HumanMale, such as HumanMaleDCS, while
    // humanoid DNA needs the exact name. HumanFemale does not contain HumanMale, so it takes the
    // female ranges.
    const bool male = dynamic ? race.find("HumanMale") != std::string::npos : race == "HumanMale";

    auto set = [&](const char* name, float v) {
        if (dynamic) {
            dynamic->SetValue(name, v);
        } else {
            humanoid->SetValue(ZELDnaHumanoid::IndexOf(name), v);
        }
    };
    auto get = [&](const char* name) {
        return dynamic ? dynamic->GetValue(name, true) : humanoid->GetValue(ZELDnaHumanoid::IndexOf(name));
    };
    auto draw = [&](const char* name, float lo, float hi) { set(name, random.Range(lo, hi)); };
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };

    draw("height", 0.4f, 0.5f);
    draw("headSize", 0.485f, 0.515f);
    draw("headWidth", 0.4f, 0.6f);
    draw("neckThickness", 0.495f, 0.51f);
    draw("handsSize", 0.485f, 0.515f);
    draw("feetSize", 0.485f, 0.515f);
    // Men get a fixed waist without a draw, so the same random sequence gives men and women
    // different values from here on.
    if (male) {
        draw("legSeparation", 0.4f, 0.6f);
        set("waist", 0.5f);
    } else {
        draw("legSeparation", 0.485f, 0.515f);
        draw("waist", 0.3f, 0.8f);
    }
    draw("armLength", 0.485f, 0.515f);
    draw("forearmLength", 0.485f, 0.515f);
    draw("armWidth", 0.3f, 0.8f);
    draw("forearmWidth", 0.3f, 0.8f);
    // This value steers the build, since the next four are derived from it directly or through
    // upperWeight. With 0.9 and an offset of 0.2, upperWeight is clamped to 1; an offset of -0.1
    // then makes lowerWeight 0.9, and a belly draw of 0.5 gives 0.5.
    draw("upperMuscle", 0.0f, 1.0f);
    float offset = random.Range(-0.2f, 0.2f);
    set("upperWeight", clamp01(get("upperMuscle") + offset));
    offset = random.Range(-0.2f, 0.2f);
    set("lowerMuscle", clamp01(get("upperMuscle") + offset));
    // Lower weight follows upper weight more closely, within 0.1. The belly is a share of
    // upperWeight and so cannot exceed it.
    offset = random.Range(-0.1f, 0.1f);
    set("lowerWeight", clamp01(get("upperWeight") + offset));
    set("belly", get("upperWeight") * random.Range(0.0f, 1.0f));
    draw("legsSize", 0.45f, 0.6f);
    draw("gluteusSize", 0.4f, 0.6f);
    // Each name takes one draw in list order, so reordering names changes the face a given seed
    // produces.
    for (const char* n :
         {"earsSize", "earsPosition", "earsRotation", "noseSize", "noseCurve", "noseWidth", "noseInclination",
          "nosePosition", "nosePronounced", "noseFlatten", "chinSize", "chinPronounced", "chinPosition"})
        draw(n, 0.3f, 0.8f);
    // The jaw keeps a much narrower range than the features around it.
    draw("mandibleSize", 0.45f, 0.52f);
    for (const char* n : {"jawsSize", "jawsPosition", "cheekSize", "cheekPosition", "lowCheekPronounced",
                          "lowCheekPosition", "foreheadSize"})
        draw(n, 0.3f, 0.8f);
    draw("foreheadPosition", 0.15f, 0.65f);
    for (const char* n : {"lipsSize", "mouthSize", "eyeRotation", "eyeSize", "breastSize"})
        draw(n, 0.3f, 0.8f);
}

} // namespace avatar
