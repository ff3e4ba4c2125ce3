#pragma once

#include "engine/core/Json.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

// One strict way to turn outside numbers (JSON values, command-line and text fields) into the
// types the code uses. Integers must be whole and inside the target range; floats must be
// finite. Every failure throws std::invalid_argument with a message that names `what` (the
// field or option) and the value seen, so a caller only adds the file and object.

/// A whole number in [minValue, maxValue]; a JSON integer, or a float with no fraction.
long long jsonInteger(const Json& j, std::string_view what, long long minValue, long long maxValue);
/// A finite number that fits a float.
float jsonFloat(const Json& j, std::string_view what);
/// A finite number.
double jsonDouble(const Json& j, std::string_view what);

/// `text` whole as a decimal integer in [minValue, maxValue] ("12", "-3"; not "1.5", "1e3", " 7").
long long parseInteger(std::string_view text, std::string_view what, long long minValue, long long maxValue);
/// `text` whole as a finite decimal number ("0.25", "-1e-3"; not "nan", "inf", "1e400", "2x").
double parseDouble(std::string_view text, std::string_view what);
/// As parseDouble, and it must fit a float.
float parseFloat(std::string_view text, std::string_view what);

/// The JSON integer `j` as an int of any range, checked: `jsonInt<int>(j, "chan")`.
template <typename Int> Int jsonInt(const Json& j, std::string_view what) {
    static_assert(sizeof(Int) <= sizeof(long long));
    constexpr long long lo = static_cast<long long>(std::numeric_limits<Int>::min());
    constexpr long long hi = std::numeric_limits<Int>::max() > static_cast<unsigned long long>(LLONG_MAX)
                                 ? LLONG_MAX
                                 : static_cast<long long>(std::numeric_limits<Int>::max());
    return static_cast<Int>(jsonInteger(j, what, lo, hi));
}

} // namespace engine
