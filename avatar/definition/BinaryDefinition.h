#pragma once

#include "avatar/definition/AvatarDefinition.h"
#include "engine/serial/NrbfFormatter.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace avatar {

/// A graph whose root is an object of another class than the one asked for.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An avatar definition as a serialisable object graph: a BinaryDefinition class whose one member
/// `adf` holds the definition inline (a value type), with its texts, arrays and records as the
/// .NET binary object-graph format writes them. Empty texts travel as null; absent arrays as null.
struct BinaryDefinition {
    /// The library recorded for the classes: the module that defines them.
    static constexpr const char* LibraryName =
        "avatar_definition, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    AvatarDefinition adf;

    BinaryDefinition() = default;
    explicit BinaryDefinition(const AvatarDefinition& definition) : adf(definition) {}

    /// The graph of one definition.
    static engine::NrbfGraph ToGraph(const AvatarDefinition& adf);
    /// The definition a graph holds. Throws InvalidCastException when the root is of another
    /// class, engine::NrbfError when a member is missing or of another type, and
    /// std::out_of_range for colours no avatar can hold (AvatarDefinition::Validate).
    static AvatarDefinition FromGraph(const engine::NrbfGraph& graph);

    static std::vector<std::uint8_t> ToBinary(const engine::NrbfFormatter& bf, const AvatarDefinition& adf);
    /// Reads the bytes with `bf` and returns the definition they hold; this object's own `adf`
    /// is not used. Throws engine::NrbfError for bytes the serialiser refuses and
    /// InvalidCastException for a root of another class.
    AvatarDefinition FromBinary(std::span<const std::uint8_t> bin, const engine::NrbfFormatter& bf) const;
};

} // namespace avatar
