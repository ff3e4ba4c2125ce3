/*
 * Reads numbers from JSON values and from text, and rejects anything that does not fit the range
 * or type asked for. The float readers go through the double readers and then check the float
 * range. Failed checks end in fail(), which throws one common form of message.
 */
#include "engine/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
// Builds messages such as "a colour byte must be a whole number from 0 to 255, got 300".
[[noreturn]] void fail(std::string_view what, std::string_view expected, std::string_view seen) {
    throw std::invalid_argument(std::string(what) + " must be " + std::string(expected) + ", got " +
                                std::string(seen));
}

std::string range(long long lo, long long hi) {
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}
} // namespace

long long jsonInteger(const Json& j, std::string_view what, long long minValue, long long maxValue) {
    long long v = 0;
    // Tested first because is_number_integer() is also true for unsigned values, and one above
    // LLONG_MAX would not survive being read as signed.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        // A negative maxValue needs its own test: cast to unsigned it would become huge and let
        // every value through.
        if (maxValue < 0 || u > static_cast<unsigned long long>(maxValue))
            fail(what, range(minValue, maxValue), jsonPreview(j));
        v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else if (j.is_number_float()) {
        // Accepts 3.0 as 3 and rejects 3.5. The separate test against 2^63 matters when maxValue
        // is LLONG_MAX, which rounds up to 2^63 as a double and would let that value pass.
        const double d = j.get<double>();
        // Compare as doubles before converting: the cast of an out-of-range double is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(minValue) ||
            d > static_cast<double>(maxValue) || d >= 9223372036854775808.0)
            fail(what, range(minValue, maxValue), jsonPreview(j));
        v = static_cast<long long>(d);
    } else {
        fail(what, range(minValue, maxValue), jsonPreview(j));
    }
    // The signed branch has had no range check yet, and the unsigned one only against maxValue.
    if (v < minValue || v > maxValue) fail(what, range(minValue, maxValue), jsonPreview(j));
    return v;
}

double jsonDouble(const Json& j, std::string_view what) {
    if (!j.is_number()) fail(what, "a number", jsonPreview(j));
    const double d = j.get<double>();
    if (!std::isfinite(d)) fail(what, "a finite number", jsonPreview(j));
    return d;
}

float jsonFloat(const Json& j, std::string_view what) {
    const double d = jsonDouble(j, what);
    // Checked while still a double, because casting a value beyond the float range is undefined.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        fail(what, "a number that fits a float", jsonPreview(j));
    return static_cast<float>(d);
}

long long parseInteger(std::string_view text, std::string_view what, long long minValue, long long maxValue) {
    long long v = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no leading space and stops at the first character that does not fit, so
    // "12x" leaves ptr before end and fails.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc{} || ptr != end || v < minValue || v > maxValue)
        fail(what, range(minValue, maxValue), "'" + std::string(text) + "'");
    return v;
}

double parseDouble(std::string_view text, std::string_view what) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars itself accepts "inf" and "nan", so isfinite has to turn them away.
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(v))
        fail(what, "a finite number", "'" + std::string(text) + "'");
    return v;
}

float parseFloat(std::string_view text, std::string_view what) {
    const double d = parseDouble(text, what);
    if (std::fabs(d) > std::numeric_limits<float>::max())
        fail(what, "a number that fits a float", "'" + std::string(text) + "'");
    return static_cast<float>(d);
}

} // namespace engine
