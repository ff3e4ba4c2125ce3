#pragma once

#include "engine/core/Input.h"
#include "engine/core/Json.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace showcase {

/// Scripted input for headless runs and tests: what happens in which frame.
///
/// The file is {"events": [entry...]}; each entry has "frame" (1 = the first frame; the event is
/// seen by that frame's behaviours; whole numbers up to MaxFrame - 1) and one action:
///   {"keyDown": "W"}  {"keyUp": "LeftShift"}            keys by name (see engine::keyName)
///   {"key": "Space"}                                      down in this frame, up in the next
///   {"mouseDown": 0, "at": [x, y]}  {"mouseUp": 1, "at": [x, y]}  {"mouseMove": [x, y]}
///   {"mouseAxes": [dx, dy]}   "Mouse X"/"Mouse Y" values for the frame  {"wheel": notches}
///   {"touchBegin": [x, y], "finger": 0}  {"touchMove": [x, y]}  {"touchEnd": [x, y]}
///   {"tap": [x, y]}                                       touch begins, ends one frame later
///   {"gyroEnabled": true}  {"gyroAttitude": [x, y, z, w]}  {"text": "typed"}
///   {"call": "Main_menu.PlayGame", "on": "Canvas/Play"}   an operation by name; without "on"
///                                                         the first object with that component
/// Positions are pixels from the bottom-left corner of the screen; mouse buttons are 0 (left),
/// 1 (right) and 2 (middle); fingers are ids of 0 or more.
class InputScript {
public:
    /// The last frame a run can reach (one below the largest long, so that counting past it is safe).
    static constexpr long MaxFrame = std::numeric_limits<long>::max() - 1;

    static InputScript load(const std::filesystem::path& file);
    static InputScript parse(const engine::Json& data, const std::string& fileName);

    /// Queues the frame's events into the engine's input and runs its operation calls. Returns
    /// a message (file, event, call and why; also logged) for each call that failed.
    std::vector<std::string> apply(engine::Engine& engine, long frame) const;
    /// The last frame that has an entry (0 for an empty script).
    long lastFrame() const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        long frame;
        size_t index; ///< of the entry in the file
        bool isCall = false;
        engine::InputEvent event{engine::InputEvent::Kind::KeyDown};
        std::string operation;
        std::string target;
    };
    std::vector<Entry> entries_;
    std::string fileName_;
};

} // namespace showcase
