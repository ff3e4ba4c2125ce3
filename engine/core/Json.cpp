/*
 * Converts the engine's vector, rotation, colour and rectangle types to and from JSON arrays, and
 * words the values that error messages quote. nlohmann::json finds the to_json and from_json
 * overloads by argument-dependent lookup. Each reader checks the shape and the numbers before it
 * assigns, so a bad value throws and leaves the target unchanged.
 */
#include "engine/core/Json.h"

#include "engine/core/Numbers.h"

#include <stdexcept>
#include <string>

namespace engine {

std::string jsonPreview(const Json& j) {
    if (j.is_array() || j.is_object()) {
        // Flat means at most 8 elements, none of them a container or a string: [1,2,3] is printed
        // as it stands, while nine numbers become "a list of 9 values".
        bool flat = j.size() <= 8;
        for (const Json& e : j)
            flat = flat && e.is_primitive() && !e.is_string();
        if (!flat)
            return j.is_array() ? "a list of " + std::to_string(j.size()) + " values"
                                : "an object of " + std::to_string(j.size()) + " keys";
        return j.dump();
    }
    const std::string text = j.dump();
    // Longer text is cut to 77 bytes plus three dots, 80 in all.
    return text.size() <= 80 ? text : text.substr(0, 77) + "...";
}

namespace {
/// Checks that `j` is a list of minSize..maxSize finite numbers that fit a float.
void expectArray(const Json& j, size_t minSize, size_t maxSize, const char* what) {
    bool ok = j.is_array() && j.size() >= minSize && j.size() <= maxSize;
    for (size_t i = 0; ok && i < j.size(); ++i) {
        try {
            jsonFloat(j[i], what);
        } catch (const std::invalid_argument&) {
            // The error about the single element is dropped so that the one thrown below can quote
            // the expected shape and the whole value.
            ok = false;
        }
    }
    if (!ok)
        throw std::invalid_argument(std::string("expected ") + what + " of finite numbers, got " +
                                    jsonPreview(j));
}

// Gives 0 to 15, or -1 for a character that is not a hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void to_json(Json& j, const Vector2& v) {
    j = Json::array({v.x, v.y});
}
void from_json(const Json& j, Vector2& v) {
    expectArray(j, 2, 2, "[x, y]");
    v = {j[0].get<float>(), j[1].get<float>()};
}
void to_json(Json& j, const Vector3& v) {
    j = Json::array({v.x, v.y, v.z});
}
void from_json(const Json& j, Vector3& v) {
    expectArray(j, 3, 3, "[x, y, z]");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
void to_json(Json& j, const Vector4& v) {
    j = Json::array({v.x, v.y, v.z, v.w});
}
void from_json(const Json& j, Vector4& v) {
    expectArray(j, 4, 4, "[x, y, z, w]");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
void to_json(Json& j, const Quaternion& q) {
    to_json(j, q.eulerAngles());
}
void from_json(const Json& j, Quaternion& q) {
    expectArray(j, 3, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // The count picks the form. Four numbers are normalised, since decimals written in a file
    // seldom give a length of exactly 1.
    if (j.size() == 3) {
        q = Quaternion::euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    } else {
        q = Quaternion{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}
                .normalized();
    }
}
void to_json(Json& j, const Color& c) {
    j = Json::array({c.r, c.g, c.b, c.a});
}
void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The length includes the '#', so 7 is #RRGGBB and 9 is #RRGGBBAA. The loop checks every
        // digit, so byte() below never meets a -1.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = hexDigit(s[i]) >= 0;
        if (!ok) throw std::invalid_argument("expected a colour \"#RRGGBB\", got " + jsonPreview(j));
        auto byte = [&](size_t at) {
            // Two digits make one byte, scaled to 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is
            // about 0.502.
            return static_cast<float>(hexDigit(s[at]) * 16 + hexDigit(s[at + 1])) / 255.0f;
        };
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    expectArray(j, 3, 4, "a colour [r, g, b, a]");
    // Without a fourth number the colour is opaque. Components are not clamped to 0..1.
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}
void to_json(Json& j, const Color32& c) {
    j = Json::array({c.r, c.g, c.b, c.a});
}
void from_json(const Json& j, Color32& c) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw std::invalid_argument("expected a colour [r, g, b, a] of bytes, got " + jsonPreview(j));
    // jsonInteger throws outside 0..255, so the cast cannot wrap.
    auto b = [&](size_t i) { return static_cast<std::uint8_t>(jsonInteger(j[i], "a colour byte", 0, 255)); };
    c = {b(0), b(1), b(2), j.size() == 4 ? b(3) : std::uint8_t{255}};
}
void to_json(Json& j, const Rect& r) {
    j = Json::array({r.x, r.y, r.width, r.height});
}
void from_json(const Json& j, Rect& r) {
    expectArray(j, 4, 4, "a rectangle [x, y, width, height]");
    r = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

} // namespace engine
