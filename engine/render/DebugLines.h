#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

/// Lines for the debug view, each shown for the frame it was drawn in: drawing in a new frame
/// drops the lines of earlier frames, so the list never outgrows one frame's lines.
class DebugLines {
public:
    struct Line {
        Vector3 start;
        Vector3 end;
        Color color;
    };

    /// A line from `start` along `direction`, in frame `frame` (the engine's frame count).
    void drawRay(long frame, Vector3 start, Vector3 direction, Color color) {
        if (frame != frame_) {
            lines_.clear();
            frame_ = frame;
        }
        lines_.push_back({start, start + direction, color});
    }
    /// The lines of frame `frame`; empty when none were drawn in it.
    const std::vector<Line>& lines(long frame) const { return frame == frame_ ? lines_ : empty_; }

    /// The process-wide list the debug view draws.
    static DebugLines& shared() {
        static DebugLines all;
        return all;
    }

private:
    long frame_ = -1;
    std::vector<Line> lines_;
    std::vector<Line> empty_;
};

} // namespace engine
