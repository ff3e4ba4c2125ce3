#pragma once

#include <cstdint>

namespace avatar {

/// Time the avatar generators spend, for the frame-time readouts.
struct ZELTime {
    /// Adds a frame's work in stopwatch ticks (nanoseconds).
    static void ReportTimeSpendtThisFrameTicks(std::int64_t ticks) {
        TotalTicks += ticks;
        LastFrameTicks = ticks;
        ++ReportedFrames;
    }
    static inline std::int64_t TotalTicks = 0;
    static inline std::int64_t LastFrameTicks = 0;
    static inline std::int64_t ReportedFrames = 0;
};

} // namespace avatar
