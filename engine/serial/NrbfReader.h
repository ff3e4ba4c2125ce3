#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace engine {

namespace nrbf_detail {
class Reader;
}

/// Class metadata seen in earlier streams, so that reading many streams of the same classes
/// builds each class's metadata once. Not for use by two readers at a time.
class NrbfClassCache {
public:
    std::size_t maxClasses = 256;

private:
    friend class nrbf_detail::Reader;
    std::unordered_map<std::string, NrbfClassInfoPtr> classes_;
    std::string key_;
};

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
    static NrbfGraph Read(std::span<const std::uint8_t> bytes, const Limits& limits,
                          NrbfClassCache* cache = nullptr);
};

} // namespace engine
