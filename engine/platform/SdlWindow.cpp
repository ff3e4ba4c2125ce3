/*
 * Opens an SDL window with an OpenGL ES 3.0 context and translates SDL's events into the engine's
 * input events. The constructor initialises SDL, sets the context attributes, then creates the
 * window and its context, undoing the earlier steps before it throws. pumpEvents() empties SDL's
 * queue on each call, mapping keys and buttons through the two helpers and positions into drawable
 * pixels, and queues the results in the given input.
 */
#include "engine/platform/SdlWindow.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

// Defined here so that the header needs no SDL types.
struct SdlWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {
// Letters, digits and function keys are mapped by their distance from the first of the range, so
// SDLK_c becomes A + 2. This needs the KeyCode values of each range to be consecutive and in the
// same order. Keys without a match give None, which pumpEvents() drops.
KeyCode keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

/// SDL's buttons are 1 left, 2 middle, 3 right; the engine's 0 left, 1 right, 2 middle.
int buttonOf(Uint8 b) {
    // Other buttons give -1, which pumpEvents() drops.
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}
} // namespace

bool SdlWindow::displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

SdlWindow::SdlWindow(const std::string& title, int width, int height) : state_(std::make_unique<State>()) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw EngineError(std::string("cannot open a window: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    state_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state_->window) {
        // Copied before the cleanup, whose SDL calls could change the error text.
        std::string why = SDL_GetError();
        SDL_Quit();
        throw EngineError("cannot open a window: " + why);
    }
    state_->context = SDL_GL_CreateContext(state_->window);
    if (!state_->context) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(state_->window);
        SDL_Quit();
        throw EngineError("cannot create an OpenGL ES 3.0 context for the window: " + why);
    }
    // Buffer swaps wait for the display's refresh. The result is not checked, so a driver that
    // refuses this still gets a working window.
    SDL_GL_SetSwapInterval(1);
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and SDL itself last.
    SDL_GL_DeleteContext(state_->context);
    SDL_DestroyWindow(state_->window);
    SDL_Quit();
}

void SdlWindow::makeCurrent() {
    SDL_GL_MakeCurrent(state_->window, state_->context);
}
void SdlWindow::swapBuffers() {
    SDL_GL_SwapWindow(state_->window);
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    // On a high-DPI display this can be larger than the window size that SDL_GetWindowSize
    // reports.
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return h;
}

bool SdlWindow::pumpEvents(Input& input) {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(state_->window, &winW, &winH);
    // Window coordinates run from the top-left in window points; Input wants drawable pixels
    // from the bottom-left.
    const float sx = winW > 0 ? static_cast<float>(width()) / static_cast<float>(winW) : 1.0f;
    // A window 600 points high with 1200 drawable pixels gives 2, so y = 100 becomes 1200 - 200 =
    // 1000. A size of zero falls back to 1 instead of dividing by it.
    const float sy = winH > 0 ? static_cast<float>(height()) / static_cast<float>(winH) : 1.0f;
    auto toPixels = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * sx, static_cast<float>(height()) - static_cast<float>(y) * sy};
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev{InputEvent::Kind::KeyDown};
        switch (e.type) {
        case SDL_QUIT:
            // Polling goes on after the close request, so events queued behind it still reach the
            // input.
            open = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Drops the system's key repeat, so a held key gives one KeyDown.
            if (e.key.repeat) break;
            ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            ev.key = keyOf(e.key.keysym.sym);
            if (ev.key != KeyCode::None) input.queue(ev);
            break;
        case SDL_TEXTINPUT:
            ev.kind = InputEvent::Kind::Text;
            // Text comes apart from the key events, as UTF-8 with the keyboard layout already
            // applied.
            ev.text = e.text.text;
            input.queue(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as mouse events. They are dropped because the same
            // finger arrives as a finger event below and would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            ev.button = buttonOf(e.button.button);
            ev.position = toPixels(e.button.x, e.button.y);
            if (ev.button >= 0) input.queue(ev);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            ev.kind = InputEvent::Kind::MouseMove;
            ev.position = toPixels(e.motion.x, e.motion.y);
            input.queue(ev);
            break;
        case SDL_MOUSEWHEEL:
            ev.kind = InputEvent::Kind::MouseWheel;
            ev.amount = static_cast<float>(e.wheel.y);
            input.queue(ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchBegin
                      : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnd
                                               : InputEvent::Kind::TouchMove;
            // Keeps the low byte of SDL's 64-bit finger id, so the number lies in 0 to 255: id 259
            // becomes 3.
            ev.button = static_cast<int>(e.tfinger.fingerId & 0xFF);
            // Finger positions are fractions of the window, so they scale straight to drawable
            // pixels without toPixels. At a height of 1000, y = 0.25 from the top becomes 750 from
            // the bottom.
            ev.position = {e.tfinger.x * static_cast<float>(width()),
                           (1.0f - e.tfinger.y) * static_cast<float>(height())};
            input.queue(ev);
            break;
        default:
            break;
        }
    }
    return open;
}

} // namespace engine
