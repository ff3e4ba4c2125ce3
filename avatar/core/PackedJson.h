#pragma once

#include "avatar/core/ZELTextRecipe.h"
#include "engine/core/Numbers.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace avatar::packed_json {

// The JSON form of the packed recipe records. Each record lists its members once, in
// `members(f)`, as f("name", field); the one list drives both the writer and the reader.
// The writer leaves out absent optional members and writes absent array entries as null. The
// reader keeps a record's fresh value for every member the text lacks (or gives as null) and
// ignores members the record does not have; a member of the wrong kind or out of range throws
// std::invalid_argument naming its path ("slotsV3[2].overlays[0].colorIdx").

// Ordered, so members are written in declaration order.
using Json = nlohmann::ordered_json;

/// Where a value sits in the text; only rendered when it is reported.
struct Path {
    const Path* parent = nullptr;
    const char* member = nullptr;
    std::size_t index = 0;

    std::string str() const {
        std::string head = parent ? parent->str() : std::string();
        if (member) return head.empty() ? std::string(member) : head + "." + member;
        return head + "[" + std::to_string(index) + "]";
    }
};

[[noreturn]] inline void refuse(const Path& at, const char* what) {
    throw std::invalid_argument("packed recipe text: " + at.str() + " " + what);
}

template <class T>
concept Record = requires(T& t) {
    t.members([](const char*, auto&) {});
};

// Declared first, so that each overload finds the others for nested members.
template <class T> void read(const Json& j, const Path& at, std::optional<T>& out);
template <class T> void read(const Json& j, const Path& at, std::vector<T>& out);
template <Record R> void read(const Json& j, const Path& at, R& out);
void read(const Json& j, const Path& at, WardrobeSettings& out);
template <class T> Json write(const std::optional<T>& v);
template <class T> Json write(const std::vector<T>& v);
template <Record R> Json write(const R& r);
Json write(const WardrobeSettings& w);

template <class Int> void read(const Json& j, const Path& at, Int& out) requires std::is_integral_v<Int> {
    using Limits = std::numeric_limits<Int>;
    if (j.is_number_unsigned()) {
        if (const auto u = j.get<std::uint64_t>(); u <= static_cast<std::uint64_t>(Limits::max())) {
            out = static_cast<Int>(u);
            return;
        }
    } else if (j.is_number_integer()) {
        if (const auto v = j.get<std::int64_t>();
            v >= static_cast<std::int64_t>(Limits::min()) && v <= static_cast<std::int64_t>(Limits::max())) {
            out = static_cast<Int>(v);
            return;
        }
    }
    out = engine::jsonInt<Int>(j, at.str()); // whole floats pass; anything else throws, naming the path
}
inline void read(const Json& j, const Path& at, float& out) {
    out = j.is_number_integer() ? static_cast<float>(j.get<std::int64_t>()) : engine::jsonFloat(j, at.str());
}
inline void read(const Json& j, const Path& at, std::string& out) {
    if (!j.is_string()) refuse(at, "is not a text");
    out = j.get_ref<const std::string&>();
}
template <class T> void read(const Json& j, const Path& at, std::optional<T>& out) {
    if (j.is_null()) return out.reset();
    out.emplace();
    read(j, at, *out);
}
template <class T> void read(const Json& j, const Path& at, std::vector<T>& out) {
    if (!j.is_array()) refuse(at, "is not an array");
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        out.emplace_back();
        read(j[i], Path{&at, nullptr, i}, out.back());
    }
}
template <Record R> void read(const Json& j, const Path& at, R& out) {
    if (!j.is_object()) refuse(at, "is not a record");
    out.members([&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it != j.end() && !it->is_null()) read(*it, Path{&at, name, 0}, field);
    });
}
inline void read(const Json& j, const Path& at, WardrobeSettings& out) {
    if (!j.is_object()) refuse(at, "is not a record");
    if (auto it = j.find("slot"); it != j.end() && !it->is_null()) read(*it, Path{&at, "slot", 0}, out.slot);
    if (auto it = j.find("recipe"); it != j.end() && !it->is_null())
        read(*it, Path{&at, "recipe", 0}, out.recipe);
}

template <class T> Json write(const T& v) requires std::is_arithmetic_v<T> {
    return v;
}
inline Json write(const std::string& v) {
    return v;
}
template <class T> Json write(const std::optional<T>& v) {
    return v ? write(*v) : Json();
}
template <class T> Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& item : v)
        a.push_back(write(item));
    return a;
}
template <Record R> Json write(const R& r) {
    Json o = Json::object();
    // members() hands out mutable fields for the reader; the writer only reads them.
    const_cast<R&>(r).members([&](const char* name, const auto& field) {
        if constexpr (requires { field.has_value(); })
            if (!field) return;
        o[name] = write(field);
    });
    return o;
}
inline Json write(const WardrobeSettings& w) {
    return Json{{"slot", w.slot}, {"recipe", w.recipe}};
}

/// Records nest a few levels deep; text that nests deeper is refused before anything walks it.
constexpr int MaxDepth = 64;

/// Parses packed recipe text; a text that is not JSON, or nests deeper than MaxDepth, throws
/// std::invalid_argument.
inline Json parse(const std::string& text) {
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth)
            throw std::invalid_argument("packed recipe text nests deeper than " + std::to_string(MaxDepth) +
                                        " levels");
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception& e) {
        throw std::invalid_argument(std::string("packed recipe text is not readable JSON: ") + e.what());
    }
}

/// A record of type R from packed recipe text.
template <class R> R readRecord(const Json& j, const char* what) {
    R r;
    read(j, Path{nullptr, what, 0}, r);
    return r;
}

} // namespace avatar::packed_json
