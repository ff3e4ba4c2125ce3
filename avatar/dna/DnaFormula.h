#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace avatar {

/// One axis value of a bone operation, read from its written form once and then evaluated
/// without allocation: "1 + 0.3 headWidth [0.5, 1.6]" is 1 plus 0.3 times (headWidth - 0.5),
/// clamped to [0.5, 1.6]; a bare number is a constant; "= x" repeats the x axis.
struct DnaFormula {
    struct Term {
        float factor;
        std::uint8_t dna;
    };
    static constexpr int MaxTerms = 4;

    float constant = 0.0f;
    std::array<Term, MaxTerms> terms{};
    std::uint8_t termCount = 0;
    bool clamped = false;
    bool sameAsX = false;
    float lo = 0.0f;
    float hi = 0.0f;

    /// Parses the written form; throws std::invalid_argument naming the text on a fault.
    static DnaFormula parse(std::string_view text);

    /// The value for DNA values indexed as the humanoid DNA; `x` is the row's x value.
    float evaluate(const float* dna, float x) const {
        if (sameAsX) return x;
        float v = constant;
        for (std::uint8_t i = 0; i < termCount; ++i)
            v += terms[i].factor * (dna[terms[i].dna] - 0.5f);
        if (clamped) v = v < lo ? lo : (v > hi ? hi : v);
        return v;
    }
};

} // namespace avatar
