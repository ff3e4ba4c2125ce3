/*
 * Builds the human body as one implicit solid and later decides how its mesh is split into parts.
 * Four helpers add torso, head, arms and legs in turn to a single Shape; the skull helper also
 * serves on its own as the base for hair. Sex changes widths and thicknesses by small factors,
 * while the joint heights and arm reach stay the same. Cutting works on the finished mesh through
 * signed functions whose negative side is taken, so cut positions such as the wrist and neck have
 * to agree with the coordinates used to build the limbs.
 */
#include "tools/assetgen/BodyShape.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

using engine::Vector3;

std::string partSlotName(BodyPart part) {
    switch (part) {
    case Torso:
        return "Torso";
    case Hands:
        return "Hands";
    case Legs:
        return "Legs";
    case Feet:
        return "Feet";
    case Head:
        return "Head_Head";
    case EyeLids:
        return "Head_Eyes";
    case Mouth:
        return "Head_Mouth";
    case Nose:
        return "Head_Nose";
    case Ears:
        return "Head_Ears";
    // PartCount is a count and not a part, so it falls through to the empty name. With no default
    // label here, a compiler that checks enum switches can point out a newly added part.
    case PartCount:
        break;
    }
    return "";
}

// Eye position and radius keep the defaults of FaceLayout; only the lips are filled in. Before
// blending, the upper lip ends at 1.748 - 0.0062 = 1.7418 and the lower one begins at 1.733 +
// 0.0072 = 1.7402, leaving a slit of 0.0016.
FaceLayout faceLayout() {
    FaceLayout f;
    f.upperLip = Solid::ellipse({0, 1.748f, 0.099f}, {0.022f, 0.0062f, 0.0095f}, 0.004f);
    f.lowerLip = Solid::ellipse({0, 1.733f, 0.097f}, {0.02f, 0.0072f, 0.0095f}, 0.004f);
    return f;
}

namespace {

using S = Solid;

// Both the full head and the shape under the hair come from here, so a change moves them together.
// The female factor narrows x only.
void addSkull(Shape& s, bool female) {
    const float w = female ? 0.96f : 1.0f;
    s.add(S::ellipse({0, 1.82f, -0.01f}, {0.078f * w, 0.1f, 0.1f}, 0));
    // Brow ridge and forehead.
    s.add(S::capsule({-0.045f * w, 1.848f, 0.078f}, {0.045f * w, 1.848f, 0.078f}, 0.012f, 0.012f, 0.02f));
}

void addHead(Shape& s, bool female) {
    const float w = female ? 0.95f : 1.0f;
    addSkull(s, female);
    // Cheek bones, the lower face and the jaw line down to the chin.
    s.addPair(S::ellipse({0.043f * w, 1.787f, 0.068f}, {0.026f, 0.019f, 0.022f}, 0.02f));
    s.add(S::ellipse({0, 1.752f, 0.045f}, {0.056f * w, 0.052f, 0.055f}, 0.025f));
    s.addPair(S::capsule({0.058f * w, 1.77f, -0.005f}, {0.026f * w, 1.712f, 0.058f}, 0.02f, 0.017f, 0.02f));
    s.add(S::ellipse({0, 1.713f, 0.078f}, {0.022f * w, 0.017f, 0.018f}, 0.015f));
    // Nose: bridge to tip, and the wings.
    s.add(S::capsule({0, 1.83f, 0.094f}, {0, 1.785f, 0.12f}, 0.007f, 0.011f, 0.01f));
    s.addPair(S::ellipse({0.0125f, 1.781f, 0.104f}, {0.0095f, 0.0075f, 0.0095f}, 0.006f));
    // The lips are taken from the shared layout and do not scale with w, so the surface matches
    // whatever else reads that layout.
    const FaceLayout f = faceLayout();
    s.add(f.upperLip);
    s.add(f.lowerLip);
    // Eyelids over the eyeballs, open between them.
    s.addPair(S::ellipse({0.035f, 1.832f, 0.083f}, {0.018f, 0.0085f, 0.012f}, 0.006f));
    // The upper lid reaches down to 1.832 - 0.0085 = 1.8235 and this lower one up to 1.814, an
    // opening of 0.0095 around the eye's height of 1.82.
    s.addPair(S::ellipse({0.035f, 1.808f, 0.082f}, {0.016f, 0.006f, 0.011f}, 0.006f));
    // Ears.
    s.addPair(S::ellipse({0.084f * w, 1.80f, -0.008f}, {0.008f, 0.028f, 0.017f}, 0.006f));
    // Eye sockets.
    Solid socket = S::ellipse({-f.leftEye.x, f.leftEye.y, f.leftEye.z}, {0.0138f, 0.0138f, 0.0138f}, 0.002f);
    // Carving subtracts the sphere instead of adding it. Its radius of 0.0138 against an eyeball
    // of 0.0122 leaves 0.0016 of clearance all round.
    socket.carve = true;
    s.addPair(socket);
}

// The trunk is a stack of ellipsoids that must overlap in height to join: the lowest tops out at
// 0.99 + 0.105 = 1.095, the next starts at 1.15 - 0.11 = 1.04.
void addTorso(Shape& s, bool female) {
    const float w = female ? 0.88f : 1.0f;
    const float hip = female ? 1.08f : 1.0f;
    s.add(S::ellipse({0, 0.99f, -0.005f}, {0.155f * hip, 0.105f, 0.11f}, 0));
    s.add(S::ellipse({0, 1.15f, 0.01f}, {0.14f * (female ? 0.9f : 1.0f), 0.11f, 0.105f}, 0.06f));
    s.add(S::ellipse({0, 1.29f, 0}, {0.145f * w, 0.12f, 0.1f}, 0.06f));
    s.add(S::ellipse({0, 1.43f, 0}, {0.165f * w, 0.12f, 0.11f * (female ? 0.92f : 1.0f)}, 0.06f));
    s.addPair(S::capsule({0, 1.52f, -0.005f}, {0.16f * w, 1.545f, -0.005f}, 0.055f * w, 0.05f * w, 0.04f));
    s.addPair(S::capsule({0, 1.6f, -0.03f}, {0.12f * w, 1.555f, -0.02f}, 0.03f, 0.025f, 0.03f));
    if (female)
        s.addPair(S::ellipse({0.075f, 1.405f, 0.078f}, {0.058f, 0.056f, 0.052f}, 0.025f));
    else
        s.addPair(S::ellipse({0.075f, 1.44f, 0.072f}, {0.065f, 0.05f, 0.04f}, 0.03f));
    s.addPair(S::ellipse({0.072f, 0.97f, -0.062f}, {0.08f, 0.09f, 0.075f}, 0.04f));
    const float neck = female ? 0.046f : 0.052f;
    s.add(S::capsule({0, 1.55f, -0.012f}, {0, 1.74f, -0.01f}, neck, neck * 0.95f, 0.03f));
}

void addArm(Shape& s, bool female) {
    const float t = female ? 0.88f : 1.0f;
    s.addPair(S::ellipse({0.175f, 1.545f, 0}, {0.06f, 0.055f * t, 0.055f * t}, 0.03f));
    s.addPair(S::capsule({0.18f, 1.55f, 0}, {0.46f, 1.55f, -0.005f}, 0.047f * t, 0.037f * t, 0.03f));
    s.addPair(S::capsule({0.46f, 1.55f, -0.005f}, {0.71f, 1.55f, 0}, 0.037f * t, 0.026f * t, 0.02f));
    s.addPair(S::ellipse({0.53f, 1.553f, 0}, {0.07f, 0.036f * t, 0.038f * t}, 0.02f));
    // The hand, palm down: the palm, four fingers fanning out slightly and the thumb.
    const float h = female ? 0.92f : 1.0f;
    s.addPair(S::ellipse({0.768f, 1.546f, 0}, {0.052f * h, 0.0145f * h, 0.041f * h}, 0.015f));
    struct Finger {
        float z, length, splay;
    };
    // Far enough apart that the gaps between them are wider than the grid they are sampled on.
    const Finger fingers[] = {
        {0.03f, 0.072f, 0.16f}, {0.01f, 0.08f, 0.05f}, {-0.01f, 0.075f, -0.05f}, {-0.03f, 0.06f, -0.16f}};
    // Neighbouring finger bases keep a gap of 0.0048 for both sexes: 0.02 - 0.0152 for the male
    // hand, 0.0184 - 0.0136 for the female.
    const float r = (female ? 0.0068f : 0.0076f);
    for (const Finger& f : fingers) {
        // Scales the finger base about the palm's centre at x = 0.768, so a smaller hand keeps its
        // fingers attached: with h = 0.92, x is 0.768 + 0.037 * 0.92 = 0.802.
        const Vector3 base{0.805f * h + 0.768f * (1 - h), 1.547f, f.z * h};
        const Vector3 dir{std::cos(f.splay), -0.06f, std::sin(f.splay)};
        const Vector3 mid = base + dir.normalized() * (f.length * h * 0.55f);
        // Measured from the base, not from mid, and aimed a little lower, which gives the finger a
        // slight downward bend at mid.
        const Vector3 tip = base + (dir + Vector3{0, -0.1f, 0}).normalized() * (f.length * h);
        s.addPair(S::capsule(base, mid, r, r * 0.9f, 0.004f));
        s.addPair(S::capsule(mid, tip, r * 0.9f, r * 0.75f, 0.003f));
    }
    const Vector3 t0{0.735f, 1.54f, 0.028f * h}, t1{0.772f, 1.535f, 0.058f * h},
        t2{0.803f, 1.532f, 0.074f * h};
    s.addPair(S::capsule(t0, t1, r * 1.35f, r * 1.1f, 0.008f));
    s.addPair(S::capsule(t1, t2, r * 1.1f, r * 0.9f, 0.003f));
}

void addLeg(Shape& s, bool female) {
    const float t = female ? 1.04f : 1.0f;
    s.addPair(S::capsule({0.093f, 0.98f, 0}, {0.1f, 0.55f, 0.005f}, 0.085f * t, 0.05f, 0.05f));
    s.addPair(S::ellipse({0.1f, 0.54f, 0.012f}, {0.048f, 0.05f, 0.048f}, 0.02f));
    s.addPair(S::capsule({0.1f, 0.54f, 0}, {0.1f, 0.1f, -0.005f}, 0.048f, 0.032f, 0.03f));
    s.addPair(S::ellipse({0.1f, 0.4f, -0.018f}, {0.045f, 0.1f, 0.048f}, 0.03f));
    s.addPair(S::capsule({0.1f, 0.1f, -0.005f}, {0.1f, 0.055f, 0}, 0.032f, 0.033f, 0.02f));
    const float f = female ? 0.93f : 1.0f;
    // The heights do not use f, so a shorter foot keeps its sole at the same level.
    s.addPair(S::ellipse({0.1f, 0.038f, 0.055f * f}, {0.041f * f, 0.032f, 0.105f * f}, 0.02f));
    s.addPair(S::ellipse({0.1f, 0.04f, -0.022f}, {0.032f, 0.035f, 0.038f}, 0.02f));
    s.addPair(S::ellipse({0.1f, 0.026f, 0.128f * f}, {0.044f * f, 0.022f, 0.045f * f}, 0.02f));
}

} // namespace

Shape bodyShape(bool female) {
    Shape s;
    addTorso(s, female);
    addHead(s, female);
    addArm(s, female);
    addLeg(s, female);
    return s;
}

Shape skullShape(bool female) {
    Shape s;
    addSkull(s, female);
    return s;
}

Region headPartRegion(BodyPart part) {
    // The smaller of the two distances is negative inside either copy, which joins left and right
    // into one region. The solid is captured by value because the returned function outlives this
    // call.
    auto pair = [](Solid s) {
        return [s](Vector3 p) { return std::min(s.distance(p), s.mirrored().distance(p)); };
    };
    switch (part) {
    case Ears:
        return pair(Solid::ellipse({0.086f, 1.80f, -0.008f}, {0.03f, 0.038f, 0.03f}));
    case Nose: {
        // The bridge and tip, and the wings.
        const Solid bridge = Solid::capsule({0, 1.826f, 0.1f}, {0, 1.79f, 0.108f}, 0.013f, 0.02f);
        const Solid wings = Solid::ellipse({0, 1.781f, 0.104f}, {0.032f, 0.014f, 0.025f});
        return [bridge, wings](Vector3 p) { return std::min(bridge.distance(p), wings.distance(p)); };
    }
    case Mouth: {
        const Solid mouth = Solid::ellipse({0, 1.741f, 0.095f}, {0.034f, 0.019f, 0.03f});
        return [mouth](Vector3 p) { return mouth.distance(p); };
    }
    case EyeLids:
        return pair(Solid::ellipse({0.037f, 1.82f, 0.085f}, {0.021f, 0.018f, 0.03f}));
    default:
        break;
    }
    // Positive everywhere, so a part without a region of its own covers nothing.
    return [](Vector3) { return 1.0f; };
}

void cutBodyParts(TriMesh& mesh) {
    // Wrists, ankles, the tops of the thighs and the neck: flat cuts across each limb.
    cut(
        mesh, [](Vector3 p) { return 0.715f - std::fabs(p.x); }, Torso, Hands);
    // Feet come off before the legs: the next cut takes only from Torso, so what lies below the
    // ankle keeps its Feet label.
    cut(
        mesh, [](Vector3 p) { return p.y - 0.1f; }, -1, Feet);
    cut(
        mesh, [](Vector3 p) { return p.y - 0.86f; }, Torso, Legs);
    cut(
        mesh, [](Vector3 p) { return 1.665f - p.y; }, Torso, Head);
    // These regions are taken out of Head, so the neck cut has to come first.
    for (BodyPart part : {Ears, Nose, Mouth, EyeLids})
        cut(mesh, headPartRegion(part), Head, part);
}

} // namespace assetgen
