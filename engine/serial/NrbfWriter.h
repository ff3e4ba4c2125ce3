#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Writes an object graph in the .NET binary object-graph format (MS-NRBF), record for record
/// the way the runtime's own serialiser does: the header, each library once before the first
/// class that needs it, a class's member names and types once and ClassWithId after, strings
/// inline at first use and by reference after, value types inline, other objects by reference
/// and sent after in the order they were first referred to, runs of null elements folded, and
/// the message end. Objects are numbered afresh in sending order as the runtime numbers them
/// (value types negative), so the same graph gives the same bytes.
class NrbfWriter {
public:
    /// Throws NrbfError for a graph that refers to an object it does not hold, or whose values
    /// do not fit the declared member types.
    static std::vector<std::uint8_t> Write(const NrbfGraph& graph);
};

} // namespace engine
