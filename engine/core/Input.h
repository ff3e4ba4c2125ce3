#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// The key's name as scripts and input files write it ("W", "LeftShift", "Space", "F3").
const char* keyName(KeyCode key);
/// The key of a name, case-insensitive; KeyCode::None when unknown.
KeyCode keyFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Pixels from the bottom-left corner of the screen.
    Vector2 position;
    /// Movement since the last frame, pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// One raw event from the platform or an input script; taken into the state once per frame.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,
        MouseAxes,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        GyroAttitude,
        GyroEnabled,
        Text
    };
    InputEvent(Kind kind_ = Kind::KeyDown, KeyCode key_ = KeyCode::None) : kind(kind_), key(key_) {}

    Kind kind;
    KeyCode key = KeyCode::None;
    int button = 0;   ///< mouse button (0 left, 1 right, 2 middle) or finger id
    Vector2 position; ///< pixels from the bottom-left corner; for MouseAxes the axis values
    float amount = 0; ///< wheel notches, or 1/0 for GyroEnabled
    Quaternion attitude;
    std::string text;
};

/// Keys, mouse, touches and gyroscope of one engine. Events queue up between frames and are
/// applied at the frame's input snapshot, so every behaviour sees the same state in a frame.
class Input {
public:
    /// Scale from mouse pixels to the "Mouse X"/"Mouse Y" axes.
    static constexpr float MouseSensitivity = 0.1f;
    /// Axis value of one wheel notch on "Mouse ScrollWheel".
    static constexpr float WheelStep = 0.1f;

    void queue(InputEvent event) { pending_.push_back(std::move(event)); }
    /// Applies the queued events: the start of a frame's input.
    void snapshot();

    bool getKey(KeyCode key) const { return held_[idx(key)]; }
    bool getKeyDown(KeyCode key) const { return pressed_[idx(key)]; }
    bool getKeyUp(KeyCode key) const { return released_[idx(key)]; }
    bool anyKey() const;
    bool getMouseButton(int b) const { return validButton(b) && mouseHeld_[b]; }
    bool getMouseButtonDown(int b) const { return validButton(b) && mouseDown_[b]; }
    bool getMouseButtonUp(int b) const { return validButton(b) && mouseUp_[b]; }
    /// "Mouse X", "Mouse Y" (motion this frame) and "Mouse ScrollWheel"; 0 for unknown names.
    float getAxis(const std::string& name) const;
    /// Pixels from the bottom-left corner.
    Vector2 mousePosition() const { return mousePosition_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    /// Text typed this frame.
    const std::string& inputString() const { return text_; }

    struct Gyroscope {
        bool enabled = false;
        /// The device's attitude; identity while the device lies flat.
        Quaternion attitude;
    };
    Gyroscope gyro;

private:
    static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
    static bool validButton(int b) { return b >= 0 && b < 3; }
    static constexpr size_t KeyCount = static_cast<size_t>(KeyCode::Count);

    std::vector<InputEvent> pending_;
    std::array<bool, KeyCount> held_{}, pressed_{}, released_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_, mouseDelta_, axesOverride_;
    bool hasAxesOverride_ = false;
    float wheel_ = 0;
    std::vector<Touch> touches_;
    std::string text_;
};

} // namespace engine
