/*
 * Connects the web views to the frame in a fixed order: input to the pages, pending web engine
 * work, handlers, drawing. Input goes first so that a page can react to it in the same frame, and
 * the pump comes before the views' update so that reports and pictures that have just arrived are
 * used at once. The web engine and the list of views are shared by the whole process, so each loop
 * here picks out the views of its own engine. The focused view is held as a plain pointer and is
 * checked against that list before use.
 */
#include "engine/platform/WebViewSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/platform/WebView.h"
#include "engine/platform/WpePage.h"
#include "engine/render/RenderSystem.h"

#include <wpe/wpe.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
// 250 comes after the renderer's 200, so the pages are painted over a finished scene.
const bool registered = SystemRegistry::instance().add("web views", 250, [](Engine& e) {
    return std::unique_ptr<EngineSystem>(std::make_unique<WebViewSystem>(e));
});

/// XKB keysym and evdev code of the keys that do not type text (text comes as typed text).
struct KeyMap {
    KeyCode key;
    std::uint32_t keysym;
    std::uint32_t evdev;
};
constexpr KeyMap EditingKeys[] = {
    {KeyCode::Return, 0xff0d, 28},   {KeyCode::Backspace, 0xff08, 14},   {KeyCode::Tab, 0xff09, 15},
    {KeyCode::Escape, 0xff1b, 1},    {KeyCode::Delete, 0xffff, 111},     {KeyCode::LeftArrow, 0xff51, 105},
    {KeyCode::UpArrow, 0xff52, 103}, {KeyCode::RightArrow, 0xff53, 106}, {KeyCode::DownArrow, 0xff54, 108},
};

/// The code points of UTF-8 text (bad bytes are skipped).
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. Anything else, such as a stray continuation byte, gives 0 and is passed
        // over, as is a sequence cut off by the end of the text.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For the bytes C3 A9, n is 2 and the
        // mask 0x1f, which leaves 3; the loop then makes (3 << 6) | 0x29 = 0xE9, the letter é.
        std::uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Reads the keys as they are held now; the left and right key of a pair give the same bit.
std::uint32_t modifiers(const Input& in) {
    std::uint32_t m = 0;
    if (in.getKey(KeyCode::LeftShift) || in.getKey(KeyCode::RightShift))
        m |= wpe_input_keyboard_modifier_shift;
    if (in.getKey(KeyCode::LeftControl) || in.getKey(KeyCode::RightControl))
        m |= wpe_input_keyboard_modifier_control;
    if (in.getKey(KeyCode::LeftAlt) || in.getKey(KeyCode::RightAlt)) m |= wpe_input_keyboard_modifier_alt;
    return m;
}
} // namespace

void WebViewSystem::render() {
    const Vector2 screen = screenSize(*engine_);
    routeInput(screen);
    WpePage::pump();
    const auto now = std::chrono::steady_clock::now();
    const double spentMs = std::chrono::duration<double, std::milli>(now - lastRender_).count();
    lastRender_ = now;
    const double frameMs = engine_->time().deltaTime() * 1000.0;
    // With a frame time of 20 ms and 5 ms spent since the last render, a busy page gets the
    // remaining 15 ms. On the first frame lastRender_ is still the clock's epoch, so the time
    // spent is normally huge and nothing is waited for.
    if (spentMs < frameMs && std::any_of(WebView::all().begin(), WebView::all().end(), [&](WebView* v) {
            return v->hasOwner() && &v->engine() == engine_ && v->page() && v->page()->busy();
        })) {
        WpePage::pumpFor(frameMs - spentMs);
        // Taken again, so that the wait is not counted as time spent by the next frame.
        lastRender_ = std::chrono::steady_clock::now();
    }
    auto* renderSystem = engine_->system<RenderSystem>();
    RenderBackend* backend = renderSystem ? renderSystem->backend() : nullptr;
    // Handlers may create or destroy views: work on a copy of the list.
    const std::vector<WebView*> views = WebView::all();
    // A view can exist without an owner, so hasOwner() is asked before engine().
    for (WebView* v : views) {
        if (!v->hasOwner() || &v->engine() != engine_ || !v->alive()) continue;
        v->update(screen);
        if (backend && v->getVisibility() && v->texture() && v->sceneObject().activeInHierarchy())
            painter_.image(v->screenRect(screen), v->texture());
    }
    painter_.flush(backend);
}

void WebViewSystem::routeInput(Vector2 screen) {
    Input& in = engine_->input();
    // Pointer in pixels from the top-left; the first touch acts as the left button.
    Vector2 pointer = in.mousePosition();
    bool down = in.getMouseButtonDown(0), up = in.getMouseButtonUp(0);
    int button = 1;
    if (in.touchCount() > 0) {
        const Touch& t = in.getTouch(0);
        pointer = t.position;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    } else if (in.getMouseButtonDown(1) || in.getMouseButtonUp(1)) {
        button = 3;
        down = in.getMouseButtonDown(1), up = in.getMouseButtonUp(1);
    }
    // Input counts y from the bottom edge: on a screen 720 high, 700 becomes 20 from the top,
    // which is what screenRect uses.
    pointer.y = screen.y - pointer.y;

    WebView* over = nullptr;
    // The last match wins. Pages are handed to the painter in the same list order, so where two
    // overlap the later one takes the pointer.
    for (WebView* v : WebView::all())
        if (v->hasOwner() && &v->engine() == engine_ && v->alive() && v->page() && v->getVisibility() &&
            v->screenRect(screen).contains(pointer))
            over = v;
    // Only addresses are compared here, because the focused view may already be destroyed. It may
    // be dereferenced once it has been found in the list.
    if (focus_ && std::find(WebView::all().begin(), WebView::all().end(), focus_) == WebView::all().end())
        focus_ = nullptr, pressed_ = false;
    if (focus_ && (!focus_->alive() || !focus_->page())) focus_ = nullptr, pressed_ = false;

    // A press keeps going to its page until it is released, wherever the pointer goes.
    WebView* target = pressed_ ? focus_ : over;
    if (target) {
        const Rect r = target->screenRect(screen);
        // Relative to the page's corner. During a press dragged off the page these can be negative
        // or larger than the page.
        const int x = static_cast<int>(pointer.x - r.x), y = static_cast<int>(pointer.y - r.y);
        WpePage& page = *target->page();
        if (!(pointer == lastPointer_)) page.pointerMotion(x, y);
        if (down && !pressed_) {
            page.pointerButton(x, y, button, true);
            focus_ = target, pressed_ = true;
        }
        if (up && pressed_) page.pointerButton(x, y, button, false), pressed_ = false;
        const float wheel = in.getAxis("Mouse ScrollWheel") / Input::WheelStep;
        if (wheel != 0.0f) page.scroll(x, y, 0.0f, wheel);
    } else if (down) {
        focus_ = nullptr;
    }
    lastPointer_ = pointer;

    if (!focus_) return;
    WpePage& page = *focus_->page();
    const std::uint32_t mods = modifiers(in);
    for (const KeyMap& k : EditingKeys) {
        if (in.getKeyDown(k.key)) page.key(k.keysym, k.evdev, true, mods);
        if (in.getKeyUp(k.key)) page.key(k.keysym, k.evdev, false, mods);
    }
    for (std::uint32_t cp : codePoints(in.inputString())) {
        // Typed text has no physical key to report, so each character is sent as a press and a
        // release at once, with 0 as its evdev code.
        const std::uint32_t keysym = wpe_unicode_to_key_code(cp);
        page.key(keysym, 0, true, mods);
        page.key(keysym, 0, false, mods);
    }
}

// Forgets the focus before the scene's views go away, and with it a press still held.
void WebViewSystem::sceneUnloading(Scene&) {
    focus_ = nullptr;
    pressed_ = false;
}

} // namespace engine
