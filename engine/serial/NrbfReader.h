#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <span>

namespace engine {

/// Reads one object graph in the .NET binary object-graph format (MS-NRBF) from untrusted
/// bytes. Every length, count, id and reference is checked against the input and the limits
/// before it is used; nothing is allocated from a count that the remaining input cannot hold.
/// Cycles, references to objects the stream does not hold, records of unknown or unsupported
/// kinds and streams that end early are refused with an NrbfError naming the byte offset.
class NrbfReader {
public:
    struct Limits {
        /// Values (members and elements, nulls of a null run included) in the whole graph.
        std::size_t maxValues = 1u << 22;
        /// Value types and arrays written inside one another.
        int maxDepth = 64;
    };

    static NrbfGraph Read(std::span<const std::uint8_t> bytes);
    static NrbfGraph Read(std::span<const std::uint8_t> bytes, const Limits& limits);
};

} // namespace engine
