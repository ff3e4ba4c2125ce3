/*
 * Defines how female humanoid DNA shapes the skeleton, as a table of bone rows with one formula
 * per axis. The constructor installs an update function, which hands the compiled rows and the
 * female measures to ApplyRows together with the avatar's data and skeleton. The written rows are
 * compiled once and then shared by all instances, while the DNA values come in with each call.
 * With all DNA at 0.5 the rows are neutral: scales give 1, offsets and rotations give 0. The one
 * exception is the scale of Position, which gives 0.81.
 */
#include "avatar/dna/HumanFemaleDNAConverterBehaviour.h"

#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {

// Each axis formula: a DNA name stands for its value minus 0.5; [a, b] clamps the result;
// "= x" repeats the x value.
// clang-format off
const BoneRowSpec FemaleRows[] = {
    {1, "HeadAdjust", BoneOp::SetScale, "1", "1 + 0.3 headWidth [0.5, 1.6]", "1"},
    {2, "NeckAdjust", BoneOp::SetScale, "1", "1 + 0.8 neckThickness [0.5, 1.6]", "1 + 1.2 neckThickness [0.5, 1.6]"},
    {3, "LeftOuterBreast", BoneOp::SetScale, "1 + 1.5 breastSize + 0.1 upperWeight [0.6, 1.5]", "= x", "= x"},
    {4, "RightOuterBreast", BoneOp::SetScale, "1 + 1.5 breastSize + 0.1 upperWeight [0.6, 1.5]", "= x", "= x"},
    {5, "LeftEye", BoneOp::SetScale, "1 + 0.3 eyeSize [0.7, 1.4]", "= x", "= x"},
    {6, "RightEye", BoneOp::SetScale, "1 + 0.3 eyeSize [0.7, 1.4]", "= x", "= x"},
    {7, "LeftEyeAdjust", BoneOp::SetRotation, "20 eyeRotation", "0", "0"},
    {8, "RightEyeAdjust", BoneOp::SetRotation, "-20 eyeRotation", "0", "0"},
    {9, "Spine1Adjust", BoneOp::SetScale, "1", "1 + 0.1 upperWeight + 0.15 upperMuscle [0.75, 1.1]", "1 + 0.1 upperWeight + 0.25 upperMuscle [0.85, 1]"},
    {10, "SpineAdjust", BoneOp::SetScale, "1", "1 + 0.25 upperWeight + 0.25 upperMuscle [0.85, 1.35]", "1 + 0.25 upperWeight + 0.25 upperMuscle [0.85, 1.45]"},
    {11, "LowerBackBelly", BoneOp::SetScale, "1 + 1.75 belly [0.35, 1.75]", "1 + 1.75 waist [0.35, 1.75]", "1 + 3 belly [0.35, 3]"},
    {12, "LowerBackAdjust", BoneOp::SetScale, "1 + 0.25 upperWeight + 0.15 lowerWeight [0.85, 1.5]", "= x", "= x"},
    {13, "LeftTrapezius", BoneOp::SetScale, "1 + 1.35 upperMuscle [0.65, 1.35]", "= x", "= x"},
    {14, "RightTrapezius", BoneOp::SetScale, "1 + 1.35 upperMuscle [0.65, 1.35]", "= x", "= x"},
    {15, "LeftArmAdjust", BoneOp::SetScale, "1", "1 + 0.65 armWidth [0.65, 1.65]", "1 + 0.65 armWidth [0.65, 1.65]"},
    {16, "RightArmAdjust", BoneOp::SetScale, "1", "1 + 0.65 armWidth [0.65, 1.65]", "1 + 0.65 armWidth [0.65, 1.65]"},
    {17, "LeftForeArmAdjust", BoneOp::SetScale, "1", "1 + 0.65 forearmWidth [0.75, 1.25]", "1 + 0.65 forearmWidth [0.75, 1.25]"},
    {18, "RightForeArmAdjust", BoneOp::SetScale, "1", "1 + 0.65 forearmWidth [0.75, 1.25]", "1 + 0.65 forearmWidth [0.75, 1.25]"},
    {19, "LeftForeArmTwistAdjust", BoneOp::SetScale, "1", "1 + 0.35 forearmWidth [0.75, 1.25]", "1 + 0.35 forearmWidth [0.75, 1.25]"},
    {20, "RightForeArmTwistAdjust", BoneOp::SetScale, "1", "1 + 0.35 forearmWidth [0.75, 1.25]", "1 + 0.35 forearmWidth [0.75, 1.25]"},
    {21, "LeftShoulderAdjust", BoneOp::SetScale, "1", "1 + 0.35 upperWeight + 0.55 upperMuscle [0.75, 1.25]", "1 + 0.35 upperWeight + 0.55 upperMuscle [0.75, 1.25]"},
    {22, "RightShoulderAdjust", BoneOp::SetScale, "1", "1 + 0.35 upperWeight + 0.55 upperMuscle [0.75, 1.25]", "1 + 0.35 upperWeight + 0.55 upperMuscle [0.75, 1.25]"},
    {23, "LeftUpLegAdjust", BoneOp::SetScale, "1", "1 + 0.65 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.35]", "1 + 0.65 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.35]"},
    {24, "RightUpLegAdjust", BoneOp::SetScale, "1", "1 + 0.65 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.35]", "1 + 0.65 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.35]"},
    {25, "LeftLegAdjust", BoneOp::SetScale, "1", "1 + 0.15 lowerWeight + 0.95 lowerMuscle - legsSize [0.65, 1.45]", "1 + 0.15 lowerWeight + 0.75 lowerMuscle - legsSize [0.65, 1.45]"},
    {26, "RightLegAdjust", BoneOp::SetScale, "1", "1 + 0.15 lowerWeight + 0.95 lowerMuscle - legsSize [0.65, 1.45]", "1 + 0.15 lowerWeight + 0.75 lowerMuscle - legsSize [0.65, 1.45]"},
    {27, "LeftGluteus", BoneOp::SetScale, "1 + 1.35 gluteusSize [0.25, 2.35]", "= x", "= x"},
    {28, "RightGluteus", BoneOp::SetScale, "1 + 1.35 gluteusSize [0.25, 2.35]", "= x", "= x"},
    {29, "LeftEarAdjust", BoneOp::SetScale, "1 + earsSize [0.75, 1.5]", "= x", "= x"},
    {30, "RightEarAdjust", BoneOp::SetScale, "1 + earsSize [0.75, 1.5]", "= x", "= x"},
    {31, "LeftEarAdjust", BoneOp::SetPositionRelative, "-0.01 headWidth [-0.01, 0.01]", "-0.03 headWidth [-0.03, 0.03]", "0.02 earsPosition [-0.02, 0.02]"},
    {32, "RightEarAdjust", BoneOp::SetPositionRelative, "-0.01 headWidth [-0.01, 0.01]", "0.03 headWidth [-0.03, 0.03]", "0.02 earsPosition [-0.02, 0.02]"},
    {33, "LeftEarAdjust", BoneOp::SetRotation, "0", "0", "40 earsRotation [-15, 40]"},
    {34, "RightEarAdjust", BoneOp::SetRotation, "0", "0", "-40 earsRotation [-40, 15]"},
    {35, "NoseBaseAdjust", BoneOp::SetScale, "1 + 1.5 noseSize [0.4, 3]", "1 + noseWidth + 0.15 noseSize [0.25, 3]", "1 + 0.15 noseSize + 0.75 noseFlatten [0.25, 3]"},
    {36, "NoseMiddleAdjust", BoneOp::SetScale, "1 + noseSize + 1.9 noseCurve [0.5, 3]", "1 + 0.15 noseCurve + 0.25 noseSize + 0.5 noseWidth [0.5, 3]", "1 + 0.15 noseCurve + 0.1 noseSize [0.5, 3]"},
    {37, "NoseBaseAdjust", BoneOp::SetRotation, "0", "60 noseInclination [-60, 30]", "0"},
    {38, "NoseBaseAdjust", BoneOp::SetPositionRelative, "-0.0125 nosePronounced [-0.025, 0.025]", "0", "0.0125 nosePosition [-0.025, 0.025]"},
    {39, "NoseMiddleAdjust", BoneOp::SetPositionRelative, "-0.006 nosePronounced [-0.012, 0.012]", "0", "0.007 nosePosition [-0.015, 0.015]"},
    {40, "LeftNoseAdjust", BoneOp::SetPositionRelative, "-0.0125 nosePronounced [-0.025, 0.025]", "0", "0.0125 nosePosition [-0.025, 0.025]"},
    {41, "RightNoseAdjust", BoneOp::SetPositionRelative, "-0.0125 nosePronounced [-0.025, 0.025]", "0", "0.0125 nosePosition [-0.025, 0.025]"},
    {42, "UpperLipsAdjust", BoneOp::SetPositionRelative, "0", "0", "0.0045 nosePosition [-0.0045, 0.0045]"},
    {43, "MandibleAdjust", BoneOp::SetScale, "1 + 0.18 chinPronounced [0.55, 1.75]", "1 + 1.3 chinSize [0.75, 1.3]", "1"},
    {44, "MandibleAdjust", BoneOp::SetPositionRelative, "0", "0", "0.0075 chinPosition [-0.0075, 0.0075]"},
    {45, "LeftLowMaxilarAdjust", BoneOp::SetPositionRelative, "0", "0.025 jawsSize [-0.025, 0.025]", "0.03 jawsPosition [-0.03, 0.03]"},
    {46, "RightLowMaxilarAdjust", BoneOp::SetPositionRelative, "0", "-0.025 jawsSize [-0.025, 0.025]", "0.03 jawsPosition [-0.03, 0.03]"},
    {47, "LeftCheekAdjust", BoneOp::SetScale, "1 + 1.05 cheekSize [0.35, 2.05]", "= x", "= x"},
    {48, "RightCheekAdjust", BoneOp::SetScale, "1 + 1.05 cheekSize [0.35, 2.05]", "= x", "= x"},
    {49, "LeftCheekAdjust", BoneOp::SetPositionRelative, "0", "0", "0.03 cheekPosition [-0.03, 0.03]"},
    {50, "RightCheekAdjust", BoneOp::SetPositionRelative, "0", "0", "0.03 cheekPosition [-0.03, 0.03]"},
    {51, "LeftLowCheekAdjust", BoneOp::SetPositionRelative, "-0.035 lowCheekPronounced [-0.07, 0.035]", "0", "0.06 lowCheekPosition [-0.06, 0.06]"},
    {52, "RightLowCheekAdjust", BoneOp::SetPositionRelative, "-0.035 lowCheekPronounced [-0.07, 0.035]", "0", "0.06 lowCheekPosition [-0.06, 0.06]"},
    {53, "NoseTopAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.025 foreheadPosition - 0.0015 foreheadSize [-0.015, 0.0025]"},
    {54, "LeftEyebrowLowAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.02 foreheadPosition - 0.005 foreheadSize [-0.015, 0.005]"},
    {55, "LeftEyebrowMiddleAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.04 foreheadPosition - 0.005 foreheadSize [-0.025, 0.005]"},
    {56, "LeftEyebrowUpAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.007 foreheadPosition - 0.005 foreheadSize [-0.01, 0.005]"},
    {57, "RightEyebrowLowAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.02 foreheadPosition - 0.005 foreheadSize [-0.015, 0.005]"},
    {58, "RightEyebrowMiddleAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.04 foreheadPosition - 0.005 foreheadSize [-0.025, 0.005]"},
    {59, "RightEyebrowUpAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.007 foreheadPosition - 0.005 foreheadSize [-0.01, 0.005]"},
    {60, "LipsSuperiorAdjust", BoneOp::SetScale, "1 + 0.05 lipsSize [1, 1.05]", "1 + 0.9 lipsSize [0.65, 1.5]", "1 + 0.9 lipsSize [0.65, 1.5]"},
    {61, "LipsInferiorAdjust", BoneOp::SetScale, "1 + 0.05 lipsSize [1, 1.05]", "1 + lipsSize [0.65, 1.5]", "1 + lipsSize [0.65, 1.5]"},
    {62, "LeftLipsSuperiorMiddleAdjust", BoneOp::SetScale, "1 + 0.05 lipsSize [1, 1.05]", "1 + 0.9 lipsSize [0.65, 1.5]", "1 + 0.9 lipsSize [0.65, 1.5]"},
    {63, "RightLipsSuperiorMiddleAdjust", BoneOp::SetScale, "1 + 0.05 lipsSize [1, 1.05]", "1 + 0.9 lipsSize [0.65, 1.5]", "1 + 0.9 lipsSize [0.65, 1.5]"},
    {64, "LeftLipsInferiorAdjust", BoneOp::SetScale, "1 + 0.05 lipsSize [1, 1.05]", "1 + 0.9 lipsSize [0.65, 1.5]", "1 + 0.9 lipsSize [0.65, 1.5]"},
    {65, "RightLipsInferiorAdjust", BoneOp::SetScale, "1 + 0.05 lipsSize [1, 1.05]", "1 + 0.9 lipsSize [0.65, 1.5]", "1 + 0.9 lipsSize [0.65, 1.5]"},
    {66, "LipsInferiorAdjust", BoneOp::SetPositionRelative, "0", "0", "-0.008 lipsSize [-0.1, 0.1]"},
    {67, "LeftLipsAdjust", BoneOp::SetPositionRelative, "0", "0.03 mouthSize [-0.02, 0.005]", "0"},
    {68, "RightLipsAdjust", BoneOp::SetPositionRelative, "0", "-0.03 mouthSize [-0.005, 0.02]", "0"},
    {69, "LeftLipsSuperiorMiddleAdjust", BoneOp::SetPositionRelative, "0", "0.007 mouthSize [-0.02, 0.005]", "0"},
    {70, "RightLipsSuperiorMiddleAdjust", BoneOp::SetPositionRelative, "0", "-0.007 mouthSize [-0.005, 0.02]", "0"},
    {71, "LeftLipsInferiorAdjust", BoneOp::SetPositionRelative, "0", "0.007 mouthSize [-0.02, 0.005]", "-0.008 lipsSize [-0.1, 0.1]"},
    {72, "RightLipsInferiorAdjust", BoneOp::SetPositionRelative, "0", "-0.007 mouthSize [-0.005, 0.02]", "-0.008 lipsSize [-0.1, 0.1]"},
    {73, "Position", BoneOp::SetScale, "0.81 + height + legsSize [0.4, 1.8]", "= x", "= x"},
    {74, "Position", BoneOp::SetPositionRelative, "-0.17 feetSize [-0.15, 0.0675]", "0", "0"},
    {75, "LowerBack", BoneOp::SetScale, "1 - legsSize [0.5, 3]", "= x", "= x"},
    {76, "Head", BoneOp::SetScale, "1 + 2 headSize [0.5, 2]", "= x", "= x"},
    {77, "LeftArm", BoneOp::SetScale, "1 + 2 armLength [0.5, 2]", "= x", "= x"},
    {78, "RightArm", BoneOp::SetScale, "1 + 2 armLength [0.5, 2]", "= x", "= x"},
    {79, "LeftForeArm", BoneOp::SetScale, "1 + 2 forearmLength [0.5, 2]", "= x", "= x"},
    {80, "RightForeArm", BoneOp::SetScale, "1 + 2 forearmLength [0.5, 2]", "= x", "= x"},
    {81, "LeftHand", BoneOp::SetScale, "1 + 2 handsSize [0.5, 2]", "= x", "= x"},
    {82, "RightHand", BoneOp::SetScale, "1 + 2 handsSize [0.5, 2]", "= x", "= x"},
    {83, "LeftFoot", BoneOp::SetScale, "1 + 2 feetSize [0.5, 2]", "= x", "= x"},
    {84, "RightFoot", BoneOp::SetScale, "1 + 2 feetSize [0.5, 2]", "= x", "= x"},
    {85, "LeftUpLeg", BoneOp::SetPositionRelative, "0", "-0.035 lowerWeight - 0.15 legSeparation + 0.1 legsSize [-0.055, 0.055]", "0"},
    {86, "RightUpLeg", BoneOp::SetPositionRelative, "0", "0.15 legSeparation + 0.035 lowerWeight - 0.1 legsSize [-0.055, 0.055]", "0"},
    {87, "LeftShoulder", BoneOp::SetPositionRelative, "0", "-0.0235 upperMuscle [-0.025, 0.015]", "0"},
    {88, "RightShoulder", BoneOp::SetPositionRelative, "0", "0.0235 upperMuscle [-0.015, 0.025]", "0"},
    {89, "Mandible", BoneOp::SetScale, "1 + 0.35 mandibleSize [0.35, 1.35]", "= x", "= x"},
};
// clang-format on

const HumanoidDNAConverterBehaviour::Measures FemaleMeasures{0.2f, 0.32f, 0.01f, false, 28.0f, 22.0f};

// Compiled on the first call rather than at program start, so that Compile does not depend on the
// initialisation order of statics in other source files. Example for row 3: breastSize 0.8 and
// upperWeight 0.6 give 1 + 1.5 * 0.3 + 0.1 * 0.1 = 1.46, and "= x" puts that on y and z as well.
// With breastSize 1 the sum passes 1.5 and is clamped there.
const std::vector<HumanoidDNAConverterBehaviour::BoneRow>& femaleTable() {
    // C++ initialises a local static once, even when several threads arrive together. If Compile
    // throws, the table stays uninitialised and the next call tries again. A change to FemaleRows
    // therefore has to be made in the source; nothing recompiles the table while the program runs.
    static const auto table = HumanoidDNAConverterBehaviour::Compile(FemaleRows);
    // The reference stays valid until the program's statics are destroyed, so callers need no
    // copy.
    return table;
}

} // namespace

// Gives out the written rows, not the compiled ones, so a caller sees the formulas as text. Left
// and right rows must be edited as pairs: where an axis is mirrored, the factor changes sign and
// the bounds swap as well as change sign. For the ears, earsRotation 0 gives 40 * -0.5 = -20,
// clamped to -15 on the left, and 20, clamped to 15 on the right. Changing one side alone would
// make the face lopsided.
std::span<const BoneRowSpec> HumanFemaleDNAConverterBehaviour::Rows() {
    // The span points at a constant array with static lifetime, so it may be kept. Some bounds are
    // one-sided on purpose of the formula's shape: in row 60, lipsSize 0.2 gives 0.985 on x, which
    // the range [1, 1.05] lifts to 1, while y falls to 1 - 0.9 * 0.3 = 0.73. Small lips thus get
    // thinner without getting smaller along x.
    return FemaleRows;
}

// Runs after the base class constructor, so this choice replaces any action set there. A class
// derived from this one could replace it again in its own constructor body.
HumanFemaleDNAConverterBehaviour::HumanFemaleDNAConverterBehaviour() {
    // Only the function's address is stored; no formula is compiled here, so constructing the
    // component stays cheap. The function's signature has to keep matching the type of
    // applyDnaAction_.
    applyDnaAction_ = &HumanFemaleDNAConverterBehaviour::UpdateZELFemaleDNABones;
}

// The female rows and measures are fixed here, so the two arguments are all that differs between
// avatars. legsSize shows how rows work together: at 0.7, with height at 0.5, Position scales by
// 0.81 + 0.2 = 1.01 while LowerBack scales by 1 - 0.2 = 0.8. The upper leg and leg rows subtract
// legsSize too, so changing its factor in one row alone shifts the proportions between legs and
// torso.
void HumanFemaleDNAConverterBehaviour::UpdateZELFemaleDNABones(ZELData& zelData, ZELSkeleton& skeleton) {
    // The first call also pays for compiling the table; later calls reuse it. Table and measures
    // are both constant, so one avatar's update cannot alter the shape rules of another.
    ApplyRows(femaleTable(), FemaleMeasures, zelData, skeleton);
}

// The registration is a side effect of initialising this static, so the type is known by name only
// in a program that links this source file in. The string is the name the component is looked up
// by and must change together with whatever refers to it. No fields are registered here: the rows
// and measures are tuned in this source, not through component data.
static const auto reg =
    engine::ComponentType<HumanFemaleDNAConverterBehaviour>("HumanFemaleDNAConverterBehaviour");

} // namespace avatar
