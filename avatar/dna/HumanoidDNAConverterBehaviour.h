/*
 * Defines the data and the shared machinery with which human converters reshape a skeleton: a bone
 * list, a written row format, its compiled form and the body measures. A converter writes its rows
 * as text, has Compile turn them into hashes and parsed formulas, and passes the result with its
 * measures to ApplyRows. The bone list is a macro expanded here into static hash fields and in the
 * source file into the name table, so the two cannot drift apart. Row numbers tie the parts
 * together: they order the table, select overrides and mark the rows the measures read.
 */
#pragma once

#include "avatar/core/DnaConverterBehaviour.h"
#include "avatar/dna/DnaFormula.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace avatar {

// The bones the humanoid converters touch: X(hash field, bone name), in field order.
#define ZEL_HUMANOID_BONES(X)                                                                                \
    X(headAdjustHash, "HeadAdjust")                                                                          \
    X(neckAdjustHash, "NeckAdjust")                                                                          \
    X(leftOuterBreastHash, "LeftOuterBreast")                                                                \
    X(rightOuterBreastHash, "RightOuterBreast")                                                              \
    X(leftEyeHash, "LeftEye")                                                                                \
    X(rightEyeHash, "RightEye")                                                                              \
    X(leftEyeAdjustHash, "LeftEyeAdjust")                                                                    \
    X(rightEyeAdjustHash, "RightEyeAdjust")                                                                  \
    X(spine1AdjustHash, "Spine1Adjust")                                                                      \
    X(spineAdjustHash, "SpineAdjust")                                                                        \
    X(lowerBackBellyHash, "LowerBackBelly")                                                                  \
    X(lowerBackAdjustHash, "LowerBackAdjust")                                                                \
    X(leftTrapeziusHash, "LeftTrapezius")                                                                    \
    X(rightTrapeziusHash, "RightTrapezius")                                                                  \
    X(leftArmAdjustHash, "LeftArmAdjust")                                                                    \
    X(rightArmAdjustHash, "RightArmAdjust")                                                                  \
    X(leftForeArmAdjustHash, "LeftForeArmAdjust")                                                            \
    X(rightForeArmAdjustHash, "RightForeArmAdjust")                                                          \
    X(leftForeArmTwistAdjustHash, "LeftForeArmTwistAdjust")                                                  \
    X(rightForeArmTwistAdjustHash, "RightForeArmTwistAdjust")                                                \
    X(leftShoulderAdjustHash, "LeftShoulderAdjust")                                                          \
    X(rightShoulderAdjustHash, "RightShoulderAdjust")                                                        \
    X(leftUpLegAdjustHash, "LeftUpLegAdjust")                                                                \
    X(rightUpLegAdjustHash, "RightUpLegAdjust")                                                              \
    X(leftLegAdjustHash, "LeftLegAdjust")                                                                    \
    X(rightLegAdjustHash, "RightLegAdjust")                                                                  \
    X(leftGluteusHash, "LeftGluteus")                                                                        \
    X(rightGluteusHash, "RightGluteus")                                                                      \
    X(leftEarAdjustHash, "LeftEarAdjust")                                                                    \
    X(rightEarAdjustHash, "RightEarAdjust")                                                                  \
    X(noseBaseAdjustHash, "NoseBaseAdjust")                                                                  \
    X(noseMiddleAdjustHash, "NoseMiddleAdjust")                                                              \
    X(leftNoseAdjustHash, "LeftNoseAdjust")                                                                  \
    X(rightNoseAdjustHash, "RightNoseAdjust")                                                                \
    X(upperLipsAdjustHash, "UpperLipsAdjust")                                                                \
    X(mandibleAdjustHash, "MandibleAdjust")                                                                  \
    X(leftLowMaxilarAdjustHash, "LeftLowMaxilarAdjust")                                                      \
    X(rightLowMaxilarAdjustHash, "RightLowMaxilarAdjust")                                                    \
    X(leftCheekAdjustHash, "LeftCheekAdjust")                                                                \
    X(rightCheekAdjustHash, "RightCheekAdjust")                                                              \
    X(leftLowCheekAdjustHash, "LeftLowCheekAdjust")                                                          \
    X(rightLowCheekAdjustHash, "RightLowCheekAdjust")                                                        \
    X(noseTopAdjustHash, "NoseTopAdjust")                                                                    \
    X(leftEyebrowLowAdjustHash, "LeftEyebrowLowAdjust")                                                      \
    X(rightEyebrowLowAdjustHash, "RightEyebrowLowAdjust")                                                    \
    X(leftEyebrowMiddleAdjustHash, "LeftEyebrowMiddleAdjust")                                                \
    X(rightEyebrowMiddleAdjustHash, "RightEyebrowMiddleAdjust")                                              \
    X(leftEyebrowUpAdjustHash, "LeftEyebrowUpAdjust")                                                        \
    X(rightEyebrowUpAdjustHash, "RightEyebrowUpAdjust")                                                      \
    X(lipsSuperiorAdjustHash, "LipsSuperiorAdjust")                                                          \
    X(lipsInferiorAdjustHash, "LipsInferiorAdjust")                                                          \
    X(leftLipsSuperiorMiddleAdjustHash, "LeftLipsSuperiorMiddleAdjust")                                      \
    X(rightLipsSuperiorMiddleAdjustHash, "RightLipsSuperiorMiddleAdjust")                                    \
    X(leftLipsInferiorAdjustHash, "LeftLipsInferiorAdjust")                                                  \
    X(rightLipsInferiorAdjustHash, "RightLipsInferiorAdjust")                                                \
    X(leftLipsAdjustHash, "LeftLipsAdjust")                                                                  \
    X(rightLipsAdjustHash, "RightLipsAdjust")                                                                \
    X(globalHash, "Global")                                                                                  \
    X(positionHash, "Position")                                                                              \
    X(lowerBackHash, "LowerBack")                                                                            \
    X(headHash, "Head")                                                                                      \
    X(leftArmHash, "LeftArm")                                                                                \
    X(rightArmHash, "RightArm")                                                                              \
    X(leftForeArmHash, "LeftForeArm")                                                                        \
    X(rightForeArmHash, "RightForeArm")                                                                      \
    X(leftHandHash, "LeftHand")                                                                              \
    X(rightHandHash, "RightHand")                                                                            \
    X(leftFootHash, "LeftFoot")                                                                              \
    X(rightFootHash, "RightFoot")                                                                            \
    X(leftUpLegHash, "LeftUpLeg")                                                                            \
    X(rightUpLegHash, "RightUpLeg")                                                                          \
    X(leftShoulderHash, "LeftShoulder")                                                                      \
    X(rightShoulderHash, "RightShoulder")                                                                    \
    X(mandibleHash, "Mandible")

/// The bone operations a humanoid converter performs on a skeleton.
enum class BoneOp { SetScale, SetRotation, SetPositionRelative };

/// One row of a converter table as written: bone, operation and the formula of each axis.
struct BoneRowSpec {
    // The row's 1-based place. In a base table it must equal the position, so the first row is 1,
    // or Compile throws std::logic_error; in an override it is the key of the row to replace, and
    // overrides need not be contiguous or sorted.
    int number;
    // Must be spelled exactly as in ZEL_HUMANOID_BONES, or Compile fails through HashOf. One bone
    // may appear in several rows: the male rows scale NoseBaseAdjust in row 35 and move it in row
    // 38.
    const char* bone;
    // Decides how the three results are read: as a scale, as Euler angles turned into a
    // quaternion, or as a relative position.
    BoneOp op;
    // Formula text of the x axis, evaluated before the others and with 0 in place of an x result.
    const char* x;
    // Evaluated with the x result at hand, so the male Position row can write "= x" here and scale
    // evenly.
    const char* y;
    // Also receives the x result, not that of y.
    const char* z;
};

/// Base of the human converters: the class-level table of bone-name hashes, built once by the
/// first converter constructed, and the table-driven bone update they share.
class HumanoidDNAConverterBehaviour : public DnaConverterBehaviour {
public:
    // Must match the number of entries in ZEL_HUMANOID_BONES, since it sizes the name table. With
    // more entries the table does not compile; with fewer the spare elements hold a null field
    // pointer, which Prepare would write through.
    static constexpr int BoneCount = 74;

    static inline bool builtHashes = false;
// Each bone gets a static field that reads 0 until Prepare has run. Compile does not read these
// fields, so a table can be built before a converter exists.
#define ZEL_HASH_FIELD(field, bone) static inline std::int32_t field = 0;
    ZEL_HUMANOID_BONES(ZEL_HASH_FIELD)
#undef ZEL_HASH_FIELD

    /// Computes the 74 hashes once per process; later calls return at once.
    void Prepare() override;
    /// The hash of one of the 74 bone names; throws std::invalid_argument for any other name.
    static std::int32_t HashOf(std::string_view boneName);

    /// A compiled table row: the bone's hash and the three axis formulas.
    struct BoneRow {
        // Resolved from the bone name when the table is compiled; the name is not kept, so a row
        // is known afterwards by its position.
        std::int32_t hash;
        BoneOp op;
        // Parsed once and evaluated on each update. x comes first because y and z may refer to its
        // result.
        DnaFormula x, y, z;
    };
    /// Compiles written rows (numbered 1..n in order); `overrides` replace rows of the same number.
    static std::vector<BoneRow> Compile(std::span<const BoneRowSpec> rows,
                                        std::span<const BoneRowSpec> overrides = {});

    /// Body measures of a converter: height, radius and mass from the race and the DNA.
    struct Measures {
        // Height gained per unit of feetSize, counted from 0.5: the male 0.25 gives +0.125 at
        // feetSize 1, nothing at 0.5 and -0.125 at 0.
        float heightFeet;
        // Radius gained per unit of height DNA, counted from 0.5: 0.35 at height 0.8 gives 0.35 *
        // 0.3 = 0.105.
        float radiusHeight;
        // Multiplied by upperMuscle minus 0.5 before the optional clamp, so 0.19 at upperMuscle
        // 0.75 gives 0.0475.
        float radiusMuscle;
        /// The male radius muscle term is clamped to 0..1; the female one is not.
        bool clampRadiusMuscle;
        // Mass per unit of upperWeight, counted from 0 and not from 0.5: the male 26 adds 13 at an
        // upperWeight of 0.5. It is added after the race mass is scaled, so the overall scale does
        // not affect it.
        float massUpperWeight;
        // Works the same way on lowerWeight; with both weights at 0.5 the male values add 26 in
        // all.
        float massLowerWeight;
    };
    /// Runs the rows on the skeleton, then writes the measures into the avatar data. Checks
    /// first that the data has humanoid DNA and a race, and throws std::invalid_argument
    /// without changing anything when it has not.
    static void ApplyRows(const std::vector<BoneRow>& rows, const Measures& measures, ZELData& data,
                          ZELSkeleton& skeleton);

    /// Row numbers (1-based) whose x values the measures read.
    static constexpr int OverallScaleRow = 73;
    // ApplyRows finds these rows by counting, not by bone, so inserting a row before them means
    // changing both constants. The male overrides replace row 73 but not 75, which therefore keeps
    // its female formulas.
    static constexpr int LowerBackScaleRow = 75;

protected:
    // Sets the DNA type and fills the hashes but installs no update; the male converter assigns
    // applyDnaAction_ in its own constructor.
    HumanoidDNAConverterBehaviour();
};

} // namespace avatar
