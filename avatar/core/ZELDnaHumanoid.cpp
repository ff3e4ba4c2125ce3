/*
 * Gives the humanoid DNA's named fields access by index and converts them to and from bytes. One
 * macro list generates the member pointer table, the names and both conversions, so an index
 * refers to the same value throughout.
 */
#include "avatar/core/ZELDnaHumanoid.h"

#include <stdexcept>

namespace avatar {

// ValueCount must follow the list: extra names fail to compile, while missing ones would leave
// null member pointers at the end of the table.
float ZELDnaHumanoid::*const ZELDnaHumanoid::Members[ValueCount] = {
#define ZEL_MEMBER(n) &ZELDnaHumanoid::n,
    ZEL_HUMANOID_DNA(ZEL_MEMBER)
#undef ZEL_MEMBER
};

namespace {
std::unique_ptr<ZELDnaBase> createHumanoid() {
    return std::make_unique<ZELDnaHumanoid>();
}

void checkIndex(int idx) {
    if (idx < 0 || idx >= ZELDnaHumanoid::ValueCount)
        throw std::out_of_range("ZELDnaHumanoid: index " + std::to_string(idx) + " is outside 0..45");
}
} // namespace

const DnaType& ZELDnaHumanoid::Type() {
    static const DnaType type{"ZELDnaHumanoid", &createHumanoid};
    return type;
}

const std::array<std::string_view, ZELDnaHumanoid::ValueCount>& ZELDnaHumanoid::GetNames() {
    static const std::array<std::string_view, ValueCount> names = {
#define ZEL_NAME(n) #n,
        ZEL_HUMANOID_DNA(ZEL_NAME)
#undef ZEL_NAME
    };
    return names;
}

// The match is exact and case-sensitive, by linear search.
int ZELDnaHumanoid::IndexOf(std::string_view name) {
    const auto& names = GetNames();
    for (int i = 0; i < ValueCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::vector<std::string> ZELDnaHumanoid::Names() const {
    const auto& names = GetNames();
    return {names.begin(), names.end()};
}

std::vector<float> ZELDnaHumanoid::Values() const {
    const auto a = toArray();
    return {a.begin(), a.end()};
}

void ZELDnaHumanoid::SetValues(const std::vector<float>& values) {
    // The length is checked per entry, so with 10 values indices 0 to 9 are assigned before index
    // 10 throws. Entries beyond the last index are ignored.
    for (int i = 0; i < ValueCount; ++i) {
        if (static_cast<size_t>(i) >= values.size())
            throw std::out_of_range("ZELDnaHumanoid: " + std::to_string(values.size()) +
                                    " values given, 46 needed");
        this->*Members[i] = values[static_cast<size_t>(i)];
    }
}

float ZELDnaHumanoid::GetValue(int idx) const {
    checkIndex(idx);
    return this->*Members[idx];
}

void ZELDnaHumanoid::SetValue(int idx, float value) {
    checkIndex(idx);
    this->*Members[idx] = value;
}

std::array<float, ZELDnaHumanoid::ValueCount> ZELDnaHumanoid::toArray() const {
    std::array<float, ValueCount> out;
    for (int i = 0; i < ValueCount; ++i)
        out[static_cast<size_t>(i)] = this->*Members[i];
    return out;
}

void ZELDnaHumanoid_Byte::FromDna(const ZELDnaHumanoid& dna) {
    // Truncation toward zero, then only the low 8 bits are kept, as a byte cast does.
    auto toByte = [](float v) {
        // Adding 0.5 rounds non-negative values to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
        // Values above the range wrap instead of clamping: 1.2 gives 306, which is stored as 306 -
        // 256 = 50.
        return static_cast<std::uint8_t>(static_cast<std::int64_t>(v * 255.0f + 0.5f) & 0xFF);
    };
#define ZEL_FROM(n) n = toByte(dna.n);
    ZEL_HUMANOID_DNA(ZEL_FROM)
#undef ZEL_FROM
}

// The round trip is not exact: a neutral 0.5 travels as 128 and returns as about 0.502. Values
// within 0..1 shift by at most about 0.002.
ZELDnaHumanoid ZELDnaHumanoid_Byte::ToDna() const {
    ZELDnaHumanoid dna;
    constexpr float inv = 1.0f / 255.0f;
#define ZEL_TO(n) dna.n = n * inv;
    ZEL_HUMANOID_DNA(ZEL_TO)
#undef ZEL_TO
    return dna;
}

} // namespace avatar
