#pragma once

#include <cstdint>
#include <string>

namespace avatar {

/// One DNA value of a definition, in fixed point: val = value x 10000 in 16 bits.
struct DnaDef {
    static constexpr float Scale = 10000.0f;

    std::string Name;
    std::int32_t val = 0;

    DnaDef() = default;
    /// Rounds value x 10000 to the nearest integer (halves to even); throws std::overflow_error
    /// when that does not fit a signed 16-bit integer (value outside -3.2768 .. 3.2767).
    DnaDef(std::string name, float Value);
    /// Takes the fixed-point integer as is.
    DnaDef(std::string name, std::int32_t Val) : Name(std::move(name)), val(Val) {}

    float Value() const { return static_cast<float>(val) / Scale; }
    /// Same overflow rule as the constructor.
    void SetValue(float Value);

    bool operator==(const DnaDef&) const = default;
};

} // namespace avatar
