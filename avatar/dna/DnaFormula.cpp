/*
 * Turns the written form of a bone axis value into a DnaFormula. The clamp range is cut off the
 * end first, then the rest is split at spaces and read as signed constants and DNA terms. Every
 * fault ends in fail, whose message quotes the whole formula, and the finished formula keeps no
 * view of the text.
 */
#include "avatar/dna/DnaFormula.h"

#include "avatar/core/ZELDnaHumanoid.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

namespace avatar {

namespace {

[[noreturn]] void fail(std::string_view text, const std::string& why) {
    throw std::invalid_argument("DNA formula '" + std::string(text) + "': " + why);
}

// A minus directly before a digit belongs to the number, as in "-20 eyeRotation"; a minus standing
// alone is an operator.
bool isNumber(std::string_view t) {
    return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) ||
                          (t.size() > 1 && (t[0] == '-' || t[0] == '.') &&
                           (std::isdigit(static_cast<unsigned char>(t[1])) || t[1] == '.')));
}

float toFloat(std::string_view text, std::string_view t) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole token must be used up, so "1+0.3" without spaces is refused.
    if (ec != std::errc() || end != t.data() + t.size()) fail(text, "bad number '" + std::string(t) + "'");
    return v;
}

// The pieces are views into the given text, which must outlive them.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ')
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

DnaFormula DnaFormula::parse(std::string_view text) {
    DnaFormula f;
    std::string_view body = text;
    // Only this exact spelling counts; with two spaces, "=" would be looked up as a DNA name.
    if (body == "= x") {
        f.sameAsX = true;
        return f;
    }
    if (auto open = body.find('['); open != std::string_view::npos) {
        const auto close = body.find(']', open);
        const auto comma = body.find(',', open);
        if (close == std::string_view::npos || comma == std::string_view::npos || comma > close)
            fail(text, "bad clamp range");
        // from_chars does not skip leading spaces, so the bounds are trimmed first.
        auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ')
                s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ')
                s.remove_suffix(1);
            return s;
        };
        f.clamped = true;
        f.lo = toFloat(text, trim(body.substr(open + 1, comma - open - 1)));
        f.hi = toFloat(text, trim(body.substr(comma + 1, close - comma - 1)));
        body = body.substr(0, open);
    }
    // For "1 - 0.2 headWidth" the loop stores constant 1 and one term with factor -0.2. A name
    // without a number has factor 1, and several constants add up.
    const auto tokens = split(body);
    if (tokens.empty()) fail(text, "no value");
    float sign = 1.0f;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i];
        if (t == "+" || t == "-") {
            sign = t == "-" ? -1.0f : 1.0f;
            continue;
        }
        float factor = 1.0f;
        std::string_view name;
        if (isNumber(t)) {
            factor = toFloat(text, t);
            // A name right after a number is its DNA, and ++i consumes it so that the loop does
            // not read it again as a term of its own.
            if (i + 1 < tokens.size() && !isNumber(tokens[i + 1]) && tokens[i + 1] != "+" &&
                tokens[i + 1] != "-")
                name = tokens[++i];
        } else {
            name = t;
        }
        if (name.empty()) {
            f.constant += sign * factor;
        } else {
            const int idx = ZELDnaHumanoid::IndexOf(name);
            if (idx < 0) fail(text, "unknown DNA name '" + std::string(name) + "'");
            if (f.termCount == MaxTerms) fail(text, "too many terms");
            f.terms[f.termCount++] = {sign * factor, static_cast<std::uint8_t>(idx)};
        }
        // A sign holds for one term only.
        sign = 1.0f;
    }
    return f;
}

} // namespace avatar
