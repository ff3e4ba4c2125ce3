/*
 * Runs one frame of GUI from a single entry point, guiPasses(). It times the frame, lets the event
 * system handle its input, reduces touch or mouse to one pointer, and then calls the behaviours'
 * GUI hook once per pass through runPass(). The event system, the repaint pass and the readout
 * draw into one shared painter, in that order, and it is flushed once at the end. Frame times kept
 * from call to call feed the readout's average.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <numeric>

namespace engine {

namespace {
const bool registered = SystemRegistry::instance().add(
    "ui", 300, [](Engine& e) { return std::unique_ptr<EngineSystem>(std::make_unique<UiSystem>(e)); });
/// Frames the readout averages over.
constexpr size_t ReadoutFrames = 60;
} // namespace

// Only Repaint hands the painter over; the other passes get null, so a hook runs several times a
// frame but is given something to draw into once.
void UiSystem::runPass(GuiEventType type, Vector2 mouse, const std::string& typed, bool backspace) {
    gui_.beginPass(type, mouse, type == GuiEventType::Repaint ? &painter_ : nullptr, typed, backspace);
    engine_->scene().forEachBehaviour(HookGuiPass, true, [&](Behaviour& b) {
        // Each behaviour starts with enabled controls, whatever the one before left.
        gui_.enabled = true;
        engine_->guarded(b, "onGuiPass", [&] { b.onGuiPass(); });
    });
    gui_.endPass();
}

void UiSystem::guiPasses() {
    measureFrame();
    Input& in = engine_->input();
    if (in.getKeyDown(ReadoutKey)) readout_ = !readout_;

    events_.process();

    const float h = screenSize(*engine_).y;
    Vector2 mouse;
    bool down, held, up;
    // While there is a touch, the first one replaces the mouse. Input y is flipped to count from
    // the top: on a screen 1080 pixels high, 1000 becomes 80.
    if (in.touchCount() > 0) {
        const Touch& t = in.getTouch(0);
        mouse = {t.position.x, h - t.position.y};
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        held = !up;
    } else {
        mouse = {in.mousePosition().x, h - in.mousePosition().y};
        down = in.getMouseButtonDown(0);
        held = in.getMouseButton(0);
        up = in.getMouseButtonUp(0);
    }
    runPass(GuiEventType::Layout, mouse);
    if (down) runPass(GuiEventType::MouseDown, mouse);
    // For a touch, held is also true on the frame it begins, so !down keeps a drag from following
    // MouseDown at once. The test needs the previous frame's position, so lastMouse_ is updated
    // only after it.
    if (held && !down && !(mouse == lastMouse_)) runPass(GuiEventType::MouseDrag, mouse);
    if (up) runPass(GuiEventType::MouseUp, mouse);
    const bool backspace = in.getKeyDown(KeyCode::Backspace);
    if (!in.inputString().empty() || backspace)
        runPass(GuiEventType::KeyDown, mouse, in.inputString(), backspace);
    lastMouse_ = mouse;

    events_.draw(painter_);
    runPass(GuiEventType::Repaint, mouse);
    if (readout_) {
        // Sized like a canvas of the default reference, so that it reads the same on any screen.
        const Vector2 screen = screenSize(*engine_);
        const float f = screenScaleFactor(screen, Canvas::DefaultReference, 0.5f);
        // Both margins are 8 pixels at f = 1: 190 - 182 and 34 - 26. readoutRect() and
        // readoutFontSize() repeat these numbers, so change them together.
        const Rect r{screen.x - 190 * f, screen.y - 34 * f, 182 * f, 26 * f};
        painter_.rect(r, {0, 0, 0, 0.65f});
        painter_.text(r, readoutText(), Mathf::roundToInt(15 * f), {0.6f, 1.0f, 0.6f, 1},
                      TextAlignment::Center);
    }
    auto* render = engine_->system<RenderSystem>();
    painter_.flush(render ? render->backend() : nullptr);
}

Rect UiSystem::readoutRect(Vector2 screen) {
    const float f = screenScaleFactor(screen, Canvas::DefaultReference, 0.5f);
    return {screen.x - 190 * f, screen.y - 34 * f, 182 * f, 26 * f};
}

int UiSystem::readoutFontSize(Vector2 screen) {
    return Mathf::roundToInt(15 * screenScaleFactor(screen, Canvas::DefaultReference, 0.5f));
}

void UiSystem::measureFrame() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier time to subtract, so it only stores the clock.
    if (lastFrame_.time_since_epoch().count() != 0) {
        frameSeconds_.push_back(std::chrono::duration<double>(now - lastFrame_).count());
        if (frameSeconds_.size() > ReadoutFrames) frameSeconds_.pop_front();
    }
    lastFrame_ = now;
}

std::string UiSystem::readoutText() const {
    if (frameSeconds_.empty()) return "-- ms";
    const double mean = std::accumulate(frameSeconds_.begin(), frameSeconds_.end(), 0.0) /
                        static_cast<double>(frameSeconds_.size());
    char buf[64];
    // A mean of 0.02 s prints as 20.0 ms and 50 fps; a zero mean prints 0 fps instead of dividing
    // by it.
    std::snprintf(buf, sizeof buf, "%.1f ms  (%.0f fps)", mean * 1000.0, mean > 0 ? 1.0 / mean : 0.0);
    return buf;
}

void UiSystem::sceneUnloading(Scene&) {
    events_.reset();
}

} // namespace engine
