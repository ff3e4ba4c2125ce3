/*
 * Turns a short list of male rows into a full bone table by laying it over the female rows, and
 * runs that table on a skeleton. The constructor stores the static update as the converter's DNA
 * action; when called, the update fetches the compiled table and hands it, with the male measures,
 * to the shared ApplyRows. The table is built on first use and then shared by all male converters,
 * so a row edited here or in the female list takes effect through the same merge.
 */
#include "avatar/dna/HumanMaleDNAConverterBehaviour.h"

#include "avatar/dna/HumanFemaleDNAConverterBehaviour.h"

#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {

// The male converter performs the female operations on the same bones in the same order;
// these rows replace the female rows of the same number whole.
// clang-format off
const BoneRowSpec MaleRows[] = {
    {9, "Spine1Adjust", BoneOp::SetScale, "1", "0.9 + 0.1 upperWeight + 0.5 upperMuscle [0.45, 1.5]", "0.7 + 0.45 upperWeight + 0.45 upperMuscle [0.55, 1.15]"},
    {10, "SpineAdjust", BoneOp::SetScale, "1", "0.9 + 0.35 upperWeight + 0.45 upperMuscle [0.75, 1.35]", "0.8 + 0.35 upperWeight + 0.25 upperMuscle [0.75, 1.35]"},
    {11, "LowerBackBelly", BoneOp::SetScale, "1 + belly [0.35, 1.75]", "1 + 0.35 belly [0.35, 1.75]", "1 + 1.25 belly [0.35, 1.75]"},
    {12, "LowerBackAdjust", BoneOp::SetScale, "1 + 0.25 upperWeight + 0.15 lowerWeight [0.85, 1.5]", "1 + 0.25 upperWeight + 0.15 lowerWeight + 0.45 waist [0.65, 1.75]", "1 + 0.25 upperWeight + 0.15 lowerWeight [0.85, 1.5]"},
    {23, "LeftUpLegAdjust", BoneOp::SetScale, "1", "1 + 0.45 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.15]", "1 + 0.45 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.15]"},
    {24, "RightUpLegAdjust", BoneOp::SetScale, "1", "1 + 0.45 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.15]", "1 + 0.45 lowerWeight + 0.15 lowerMuscle - legsSize [0.45, 1.15]"},
    {35, "NoseBaseAdjust", BoneOp::SetScale, "1 + 1.5 noseSize [0.25, 3]", "1 + noseWidth + 0.15 noseSize [0.25, 3]", "1 + 0.15 noseSize + 0.75 noseFlatten [0.25, 3]"},
    {36, "NoseMiddleAdjust", BoneOp::SetScale, "1 + noseSize + 1.5 noseCurve [0.5, 3]", "1 + 0.15 noseCurve + 0.25 noseSize + 0.5 noseWidth [0.5, 3]", "1 + 0.15 noseCurve + 0.1 noseSize [0.5, 3]"},
    {38, "NoseBaseAdjust", BoneOp::SetPositionRelative, "-0.025 nosePronounced [-0.025, 0.025]", "0", "0.025 nosePosition [-0.025, 0.025]"},
    {39, "NoseMiddleAdjust", BoneOp::SetPositionRelative, "-0.012 nosePronounced [-0.012, 0.012]", "0", "0.015 nosePosition [-0.015, 0.015]"},
    {40, "LeftNoseAdjust", BoneOp::SetPositionRelative, "-0.025 nosePronounced [-0.025, 0.025]", "0", "0.025 nosePosition [-0.025, 0.025]"},
    {41, "RightNoseAdjust", BoneOp::SetPositionRelative, "-0.025 nosePronounced [-0.025, 0.025]", "0", "0.025 nosePosition [-0.025, 0.025]"},
    {51, "LeftLowCheekAdjust", BoneOp::SetPositionRelative, "-0.07 lowCheekPronounced [-0.07, 0.07]", "0", "0.06 lowCheekPosition [-0.06, 0.06]"},
    {52, "RightLowCheekAdjust", BoneOp::SetPositionRelative, "-0.07 lowCheekPronounced [-0.07, 0.07]", "0", "0.06 lowCheekPosition [-0.06, 0.06]"},
    {55, "LeftEyebrowMiddleAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.05 foreheadPosition - 0.005 foreheadSize [-0.025, 0.005]"},
    {58, "RightEyebrowMiddleAdjust", BoneOp::SetPositionRelative, "-0.015 foreheadSize [-0.025, 0.005]", "0", "-0.05 foreheadPosition - 0.005 foreheadSize [-0.025, 0.005]"},
    {73, "Position", BoneOp::SetScale, "0.88 + height + legsSize [0.5, 2]", "= x", "= x"},
    {74, "Position", BoneOp::SetPositionRelative, "-0.2 feetSize [-0.15, 0.0675]", "0", "0"},
    {87, "LeftShoulder", BoneOp::SetPositionRelative, "0", "-0.003 - 0.265 upperMuscle [-0.085, 0.015]", "0"},
    {88, "RightShoulder", BoneOp::SetPositionRelative, "0", "0.003 + 0.265 upperMuscle [-0.015, 0.085]", "0"},
};
// clang-format on

const HumanoidDNAConverterBehaviour::Measures MaleMeasures{0.25f, 0.35f, 0.19f, true, 26.0f, 26.0f};

// Holds the merged table. Compile matches by row number: row 9 of the female list gives way to the
// Spine1Adjust row above, while row 75, which has no male entry, stays female. A number that no
// female row carries replaces nothing.
const std::vector<HumanoidDNAConverterBehaviour::BoneRow>& maleTable() {
    // A function-local static is initialised once, on the first call, even with several threads;
    // if Compile throws, it stays uninitialised and the next call tries again.
    static const auto table =
        HumanoidDNAConverterBehaviour::Compile(HumanFemaleDNAConverterBehaviour::Rows(), MaleRows);
    return table;
}

} // namespace

HumanMaleDNAConverterBehaviour::HumanMaleDNAConverterBehaviour() {
    // The base constructor has already set the DNA type and the bone hashes, so the action is all
    // that is left to set.
    applyDnaAction_ = &HumanMaleDNAConverterBehaviour::UpdateZELMaleDNABones;
}

void HumanMaleDNAConverterBehaviour::UpdateZELMaleDNABones(ZELData& zelData, ZELSkeleton& skeleton) {
    // With the male measures, upperMuscle 1 adds 0.19 * 0.5 = 0.095 to the radius, while
    // upperMuscle 0 gives -0.095, which the clamp raises to 0.
    ApplyRows(maleTable(), MaleMeasures, zelData, skeleton);
}

// Registration happens as a side effect of initialising this constant.
static const auto reg =
    engine::ComponentType<HumanMaleDNAConverterBehaviour>("HumanMaleDNAConverterBehaviour");

} // namespace avatar
