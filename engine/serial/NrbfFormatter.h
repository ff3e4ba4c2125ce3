#pragma once

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace engine {

/// The binary object-graph serialiser: writes a graph to bytes and reads one back, under the
/// reader's limits.
class NrbfFormatter {
public:
    NrbfReader::Limits limits;

    std::vector<std::uint8_t> Serialize(const NrbfGraph& graph) const { return NrbfWriter::Write(graph); }
    NrbfGraph Deserialize(std::span<const std::uint8_t> bytes) const {
        return NrbfReader::Read(bytes, limits);
    }
};

} // namespace engine
