/*
 * Turns a JSON event list into entries stamped with frame numbers and replays them against an
 * engine. parse checks and converts the whole list first, so a bad entry stops the script before
 * any of it is replayed; load does the same after reading the file. The caller then passes each
 * frame number to apply, which picks the entries with that stamp, queues input events and runs
 * operation calls on the spot. lastFrame lets a caller size a run to the script.
 */
#include "app/InputScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"
#include "engine/serial/JsonContent.h"

#include <climits>

namespace showcase {

using engine::InputEvent;
using engine::Json;
using Kind = engine::InputEvent::Kind;

namespace {

// The phrase in what opens the error text: with "a key" and the number 5, the message starts "a
// key must be a string, got" and ends with a preview of the value.
std::string textOf(const Json& j, const char* what) {
    if (!j.is_string())
        throw std::invalid_argument(std::string(what) + " must be a string, got " + engine::jsonPreview(j));
    return j.get<std::string>();
}

engine::KeyCode keyOf(const Json& j) {
    const std::string name = textOf(j, "a key");
    engine::KeyCode k = engine::keyFromName(name);
    // None counts as not found, so no entry can carry it as its key.
    if (k == engine::KeyCode::None) throw std::invalid_argument("unknown key '" + name + "'");
    return k;
}

// The button field carries the mouse button for mouse buttons and the finger id for touches, while
// moves and axes pass 0. For MouseAxes the position holds the axis values instead of a place on
// the screen.
InputEvent pointer(Kind kind, int id, engine::Vector2 at) {
    InputEvent e{kind};
    e.button = id;
    e.position = at;
    return e;
}

} // namespace

InputScript InputScript::load(const std::filesystem::path& file) {
    return parse(engine::readJsonFile(file), file.string());
}

// Entries keep the file's order and are not sorted by frame. A "key" at frame 5 followed by a
// "keyDown" at frame 5 gives entries for frames 5, 6 and 5, so code reading entries_ must not
// expect rising frames.
InputScript InputScript::parse(const Json& data, const std::string& fileName) {
    if (!data.is_object() || !data.contains("events") || !data["events"].is_array())
        throw engine::EngineError(fileName + ": an input script is {\"events\": [...]}");
    InputScript script;
    script.fileName_ = fileName;
    const Json& events = data["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        try {
            if (!e.is_object() || !e.contains("frame"))
                throw std::invalid_argument("needs a \"frame\" of 1 or more");
            // An event may land one frame after its own, so the last frame leaves room for that.
            const long frame =
                static_cast<long>(engine::jsonInteger(e["frame"], "\"frame\"", 1, MaxFrame - 1));
            // Checked whatever the action is, so a finger of -1 is refused even on a key entry.
            const int finger =
                e.contains("finger")
                    ? static_cast<int>(engine::jsonInteger(e["finger"], "\"finger\"", 0, INT_MAX))
                    : 0;
            // Used by mouseDown and mouseUp alone; the other pointer actions carry their position
            // as their own value. Without "at" a button event happens at (0, 0).
            const engine::Vector2 at = e.contains("at") ? e["at"].get<engine::Vector2>() : engine::Vector2{};
            // The frame is a parameter because a key or tap puts its second half one frame later;
            // both halves share the index i of the entry they came from.
            auto add = [&](InputEvent ev, long f) {
                script.entries_.push_back(Entry{f, i, false, ev, {}, {}});
            };
            auto button = [](const Json& j) {
                return static_cast<int>(engine::jsonInteger(j, "a mouse button", 0, 2));
            };
            // The first action found in this order wins and the rest are ignored: an entry with
            // both "key" and "wheel" presses the key and never turns the wheel.
            if (e.contains("keyDown")) {
                add(InputEvent{Kind::KeyDown, keyOf(e["keyDown"])}, frame);
            } else if (e.contains("keyUp")) {
                add(InputEvent{Kind::KeyUp, keyOf(e["keyUp"])}, frame);
            } else if (e.contains("key")) {
                add(InputEvent{Kind::KeyDown, keyOf(e["key"])}, frame);
                // A key at frame 5 goes down in 5 and up in 6, so the engine steps once with it
                // held.
                add(InputEvent{Kind::KeyUp, keyOf(e["key"])}, frame + 1);
            } else if (e.contains("mouseDown")) {
                add(pointer(Kind::MouseDown, button(e["mouseDown"]), at), frame);
            } else if (e.contains("mouseUp")) {
                add(pointer(Kind::MouseUp, button(e["mouseUp"]), at), frame);
            } else if (e.contains("mouseMove")) {
                add(pointer(Kind::MouseMove, 0, e["mouseMove"].get<engine::Vector2>()), frame);
            } else if (e.contains("mouseAxes")) {
                add(pointer(Kind::MouseAxes, 0, e["mouseAxes"].get<engine::Vector2>()), frame);
            } else if (e.contains("wheel")) {
                InputEvent ev{Kind::MouseWheel};
                ev.amount = engine::jsonFloat(e["wheel"], "\"wheel\"");
                add(ev, frame);
            } else if (e.contains("touchBegin")) {
                add(pointer(Kind::TouchBegin, finger, e["touchBegin"].get<engine::Vector2>()), frame);
            } else if (e.contains("touchMove")) {
                add(pointer(Kind::TouchMove, finger, e["touchMove"].get<engine::Vector2>()), frame);
            } else if (e.contains("touchEnd")) {
                add(pointer(Kind::TouchEnd, finger, e["touchEnd"].get<engine::Vector2>()), frame);
            } else if (e.contains("tap")) {
                const auto p = e["tap"].get<engine::Vector2>();
                add(pointer(Kind::TouchBegin, finger, p), frame);
                add(pointer(Kind::TouchEnd, finger, p), frame + 1);
            } else if (e.contains("gyroEnabled")) {
                InputEvent ev{Kind::GyroEnabled};
                if (!e["gyroEnabled"].is_boolean())
                    throw std::invalid_argument("\"gyroEnabled\" must be true or false, got " +
                                                engine::jsonPreview(e["gyroEnabled"]));
                // The switch travels in the event's number field, as 1 for on and 0 for off.
                ev.amount = e["gyroEnabled"].get<bool>() ? 1.0f : 0.0f;
                add(ev, frame);
            } else if (e.contains("gyroAttitude")) {
                const auto v = e["gyroAttitude"].get<engine::Vector4>();
                InputEvent ev{Kind::GyroAttitude};
                ev.attitude = engine::Quaternion{v.x, v.y, v.z, v.w};
                add(ev, frame);
            } else if (e.contains("text")) {
                InputEvent ev{Kind::Text};
                ev.text = textOf(e["text"], "\"text\"");
                add(ev, frame);
            } else if (e.contains("call")) {
                const std::string op = textOf(e["call"], "\"call\"");
                // Only the dot is checked here. Whether the component and its operation exist
                // shows when apply makes the call.
                if (op.find('.') == std::string::npos)
                    throw std::invalid_argument("\"call\" is written Type.Operation");
                // The KeyDown event merely fills the field: apply tests isCall first and does not
                // queue it. An empty target, left when "on" is absent, tells apply to search by
                // component.
                script.entries_.push_back(
                    Entry{frame, i, true, InputEvent{Kind::KeyDown}, op,
                          e.contains("on") ? textOf(e["on"], "\"on\"") : std::string()});
            } else {
                throw std::invalid_argument(
                    "has no action (keyDown, keyUp, key, mouseDown, mouseUp, mouseMove, "
                    "mouseAxes, wheel, touchBegin, touchMove, touchEnd, tap, gyroEnabled, "
                    "gyroAttitude, text or call)");
            }
        } catch (const std::exception& ex) {
            // The index counts from 0, so a fault in the second entry is reported as "event 1".
            throw engine::EngineError(fileName + ": event " + std::to_string(i) + ": " + ex.what());
        }
    }
    return script;
}

// Scans the whole list on each call, which is what allows entries in any frame order; those of one
// frame are handled in file order. No position is remembered, so applying the same frame twice
// replays it. A failed call is recorded and the remaining entries still run, leaving the caller to
// decide whether to stop.
std::vector<std::string> InputScript::apply(engine::Engine& engine, long frame) const {
    std::vector<std::string> failures;
    for (const Entry& e : entries_) {
        if (e.frame != frame) continue;
        if (!e.isCall) {
            engine.input().queue(e.event);
            continue;
        }
        try {
            engine::SceneObject* target = nullptr;
            if (!e.target.empty()) {
                target = engine.scene().find(e.target);
                if (!target) throw engine::EngineError("no active object '" + e.target + "'");
            } else {
                // The part before the first dot names the component: "Main_menu.PlayGame" looks
                // for "Main_menu". The first living object in the scene's list that has one
                // receives the call, so with several such objects the list's order decides.
                const std::string type = e.operation.substr(0, e.operation.find('.'));
                for (const auto& o : engine.scene().objects())
                    if (o->alive() && o->getComponent(type)) {
                        target = o.get();
                        break;
                    }
                if (!target) throw engine::EngineError("no object has a " + type + " component");
            }
            engine::ComponentRegistry::callOperation(*target, e.operation);
        } catch (const std::exception& ex) {
            failures.push_back(fileName_ + ": event " + std::to_string(e.index) + ": scripted call " +
                               e.operation + " in frame " + std::to_string(frame) + " failed: " + ex.what());
            engine.log().error(failures.back());
        }
    }
    return failures;
}

// Second halves count as well: a key at frame 300 gives 301, because its release is an entry of
// its own.
long InputScript::lastFrame() const {
    long last = 0;
    for (const Entry& e : entries_)
        last = std::max(last, e.frame);
    return last;
}

} // namespace showcase
