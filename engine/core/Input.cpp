/*
 * Turns the events queued between frames into the key, mouse, touch, gyroscope and text state that
 * the getters read during a frame. snapshot() first clears what lasts for one frame, such as
 * presses, motion and typed text, then replays the queue in arrival order and empties it. Held
 * keys, held buttons, the mouse position and the gyroscope carry over from one frame to the next.
 * The name table serves the lookups between KeyCode and text.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// Indexed by the numeric value of KeyCode, so the names must stand in the same order as the enum.
const char* const KeyNames[] = {"None",       "A",           "B",
                                "C",          "D",           "E",
                                "F",          "G",           "H",
                                "I",          "J",           "K",
                                "L",          "M",           "N",
                                "O",          "P",           "Q",
                                "R",          "S",           "T",
                                "U",          "V",           "W",
                                "X",          "Y",           "Z",
                                "Alpha0",     "Alpha1",      "Alpha2",
                                "Alpha3",     "Alpha4",      "Alpha5",
                                "Alpha6",     "Alpha7",      "Alpha8",
                                "Alpha9",     "Space",       "Return",
                                "Escape",     "Tab",         "Backspace",
                                "Delete",     "UpArrow",     "DownArrow",
                                "LeftArrow",  "RightArrow",  "LeftShift",
                                "RightShift", "LeftControl", "RightControl",
                                "LeftAlt",    "RightAlt",    "F1",
                                "F2",         "F3",          "F4",
                                "F5",         "F6",          "F7",
                                "F8",         "F9",          "F10",
                                "F11",        "F12"};
// Stops the build when a key is added without its name, but it compares only the counts and cannot
// notice two names swapped.
static_assert(std::size(KeyNames) == static_cast<size_t>(KeyCode::Count));

std::string lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char outside ASCII may be negative.
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

const char* keyName(KeyCode key) {
    return KeyNames[static_cast<size_t>(key)];
}

KeyCode keyFromName(const std::string& name) {
    const std::string n = lower(name);
    // Starts at 1 because entry 0 is None, which is what an unknown name returns anyway.
    for (size_t i = 1; i < std::size(KeyNames); ++i)
        if (lower(KeyNames[i]) == n) return static_cast<KeyCode>(i);
    // A lone digit also names a key of the number row: "7" gives Alpha0 + 7, which is Alpha7.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    return KeyCode::None;
}

bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

float Input::getAxis(const std::string& name) const {
    // Once a MouseAxes event arrives, its values replace the pixel motion on both axes for that
    // frame and are not scaled. Otherwise 20 pixels read as 20 * 0.1 = 2.
    if (name == "Mouse X") return hasAxesOverride_ ? axesOverride_.x : mouseDelta_.x * MouseSensitivity;
    if (name == "Mouse Y") return hasAxesOverride_ ? axesOverride_.y : mouseDelta_.y * MouseSensitivity;
    if (name == "Mouse ScrollWheel") return wheel_ * WheelStep;
    return 0.0f;
}

void Input::snapshot() {
    pressed_.fill(false);
    released_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    mouseDelta_ = {};
    hasAxesOverride_ = false;
    axesOverride_ = {};
    wheel_ = 0;
    text_.clear();

    // Touches that ended last frame are gone; the rest stand still unless an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // The pointer leads into touches_, so it is good only until the next push_back; each event
    // looks its touch up afresh.
    auto findTouch = [&](int id) -> Touch* {
        for (auto& t : touches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    for (const InputEvent& e : pending_) {
        switch (e.kind) {
        case InputEvent::Kind::KeyDown:
            // A repeated KeyDown for a held key is not a new press. A key that goes down and up
            // within one queue sets both pressed_ and released_ and ends up not held, so a quick
            // tap is still seen.
            if (!held_[idx(e.key)]) pressed_[idx(e.key)] = true;
            held_[idx(e.key)] = true;
            break;
        case InputEvent::Kind::KeyUp:
            if (held_[idx(e.key)]) released_[idx(e.key)] = true;
            held_[idx(e.key)] = false;
            break;
        case InputEvent::Kind::MouseDown:
            // Leaves before the position is taken, because a button outside 0..2 would index past
            // the arrays.
            if (!validButton(e.button)) break;
            // A click places the pointer without adding to mouseDelta_; only MouseMove counts as
            // motion.
            mousePosition_ = e.position;
            if (!mouseHeld_[e.button]) mouseDown_[e.button] = true;
            mouseHeld_[e.button] = true;
            break;
        case InputEvent::Kind::MouseUp:
            if (!validButton(e.button)) break;
            mousePosition_ = e.position;
            if (mouseHeld_[e.button]) mouseUp_[e.button] = true;
            mouseHeld_[e.button] = false;
            break;
        case InputEvent::Kind::MouseMove:
            // Must come before mousePosition_ is overwritten. Moves add up: x going from 100 to
            // 110 and then to 105 gives 10 - 5 = 5.
            mouseDelta_ += e.position - mousePosition_;
            mousePosition_ = e.position;
            break;
        case InputEvent::Kind::MouseAxes:
            hasAxesOverride_ = true;
            axesOverride_ += e.position;
            break;
        case InputEvent::Kind::MouseWheel:
            wheel_ += e.amount;
            break;
        case InputEvent::Kind::TouchBegin: {
            // For touches, button holds the finger id. A begin for an id already in the list
            // restarts that entry, so an id is never listed twice.
            Touch* t = findTouch(e.button);
            if (!t) {
                touches_.push_back(Touch{e.button, e.position, {}, TouchPhase::Began});
            } else {
                *t = Touch{e.button, e.position, {}, TouchPhase::Began};
            }
            break;
        }
        case InputEvent::Kind::TouchMove:
            if (Touch* t = findTouch(e.button)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A touch that began in this frame stays Began even if it also moved; the movement
                // still shows in deltaPosition.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Kind::TouchEnd:
        case InputEvent::Kind::TouchCancel:
            // The touch stays listed so that its last phase and movement can be read this frame;
            // the next snapshot drops it. An unknown finger is ignored.
            if (Touch* t = findTouch(e.button)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.kind == InputEvent::Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case InputEvent::Kind::GyroAttitude:
            gyro.attitude = e.attitude;
            break;
        case InputEvent::Kind::GyroEnabled:
            gyro.enabled = e.amount != 0.0f;
            break;
        case InputEvent::Kind::Text:
            text_ += e.text;
            break;
        }
    }
    pending_.clear();
}

} // namespace engine
