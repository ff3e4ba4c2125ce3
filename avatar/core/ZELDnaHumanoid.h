#pragma once

#include "avatar/core/ZELDnaBase.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace avatar {

// The 46 humanoid DNA names, in index order; each X(name) is expanded once per use below.
// clang-format off
#define ZEL_HUMANOID_DNA(X) \
    X(height) \
    X(headSize) \
    X(headWidth) \
    X(neckThickness) \
    X(armLength) \
    X(forearmLength) \
    X(armWidth) \
    X(forearmWidth) \
    X(handsSize) \
    X(feetSize) \
    X(legSeparation) \
    X(upperMuscle) \
    X(lowerMuscle) \
    X(upperWeight) \
    X(lowerWeight) \
    X(legsSize) \
    X(belly) \
    X(waist) \
    X(gluteusSize) \
    X(earsSize) \
    X(earsPosition) \
    X(earsRotation) \
    X(noseSize) \
    X(noseCurve) \
    X(noseWidth) \
    X(noseInclination) \
    X(nosePosition) \
    X(nosePronounced) \
    X(noseFlatten) \
    X(chinSize) \
    X(chinPronounced) \
    X(chinPosition) \
    X(mandibleSize) \
    X(jawsSize) \
    X(jawsPosition) \
    X(cheekSize) \
    X(cheekPosition) \
    X(lowCheekPronounced) \
    X(lowCheekPosition) \
    X(foreheadSize) \
    X(foreheadPosition) \
    X(lipsSize) \
    X(mouthSize) \
    X(eyeRotation) \
    X(eyeSize) \
    X(breastSize)
// clang-format on

/// The humanoid DNA: 46 body and face values, each 0..1 with 0.5 neutral.
class ZELDnaHumanoid : public ZELDna {
public:
    static constexpr int ValueCount = 46;

#define ZEL_FIELD(n) float n = 0.5f;
    ZEL_HUMANOID_DNA(ZEL_FIELD)
#undef ZEL_FIELD

    static const DnaType& Type();
    /// The 46 names, in index order.
    static const std::array<std::string_view, ValueCount>& GetNames();
    /// Index of a name, or -1.
    static int IndexOf(std::string_view name);

    int Count() const override {
        return ValueCount;
    }
    std::vector<std::string> Names() const override;
    std::vector<float> Values() const override;
    /// Assigns the first 46 entries; a shorter array throws std::out_of_range after the
    /// entries it has were assigned.
    void SetValues(const std::vector<float>& values) override;
    float GetValue(int idx) const override;
    void SetValue(int idx, float value) override;
    std::string TypeName() const override {
        return "ZELDnaHumanoid";
    }

    /// The values as a plain array, in index order.
    std::array<float, ValueCount> toArray() const;

private:
    static float ZELDnaHumanoid::*const Members[ValueCount];
};

/// The humanoid DNA as bytes: each value v travels as (v * 255 + 0.5) truncated, in 8 bits.
struct ZELDnaHumanoid_Byte {
#define ZEL_FIELD(n) std::uint8_t n = 0;
    ZEL_HUMANOID_DNA(ZEL_FIELD)
#undef ZEL_FIELD

    void FromDna(const ZELDnaHumanoid& dna);
    ZELDnaHumanoid ToDna() const;
};

} // namespace avatar
