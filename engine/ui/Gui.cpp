/*
 * Immediate-mode controls, called anew for each event and for the repaint, between beginPass and
 * endPass. A control's id comes from its place in the call order, and active_ and keyboard_
 * remember ids across passes, so that order must hold from one pass to the next. The first control
 * to claim an event sets used_, and later ones then leave it alone. Values are not stored here: a
 * control returns the new value and the caller passes it back in.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Engine.h"
#include "engine/ui/OverlayPainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
const Color Face{0.16f, 0.19f, 0.26f, 0.88f};
const Color FaceHot{0.26f, 0.32f, 0.44f, 0.92f};
const Color FacePressed{0.10f, 0.40f, 0.62f, 0.95f};
const Color Edge{0.55f, 0.70f, 0.95f, 0.9f};
const Color Disabled{0.30f, 0.30f, 0.30f, 0.6f};
const Color DisabledText{0.55f, 0.55f, 0.55f, 1.0f};
constexpr float ThumbWidth = 14.0f;
} // namespace

Gui& Gui::of(Engine& engine) {
    auto* ui = engine.system<UiSystem>();
    if (!ui) throw EngineError("the engine has no UI system");
    return ui->gui();
}

void Gui::beginPass(GuiEventType type, Vector2 mouse, OverlayPainter* painter, const std::string& typed,
                    bool backspace) {
    type_ = type;
    mouse_ = mouse;
    painter_ = painter;
    typed_ = typed;
    backspace_ = backspace;
    used_ = false;
    idCounter_ = 0;
    // Set again on each pass, so a caller that leaves it false does not affect the next one.
    enabled = true;
    // A repaint keeps the answer of the last input pass.
    if (inputPass()) overControl_ = false;
}

void Gui::endPass() {
    // A release that no control claimed still ends any press.
    if (type_ == GuiEventType::MouseUp) active_ = 0;
    // A press that no control took drops the text field's focus, while one taken by a button keeps
    // it.
    if (type_ == GuiEventType::MouseDown && !used_) keyboard_ = 0;
    painter_ = nullptr;
}

Color Gui::textColor() const {
    return enabled ? Color::white() : DisabledText;
}

// A click needs press and release on the same control. A release outside still uses up the event
// but returns false. A disabled control counts as under the pointer but does not claim the press.
bool Gui::pressAndRelease(int id, bool inside) {
    if (inputPass() && inside) overControl_ = true;
    if (!enabled || used_) return false;
    if (type_ == GuiEventType::MouseDown && inside) {
        active_ = id;
        used_ = true;
    } else if (type_ == GuiEventType::MouseUp && active_ == id) {
        active_ = 0;
        used_ = true;
        return inside;
    }
    return false;
}

bool Gui::button(const Rect& r, const std::string& text) {
    const int id = nextId();
    const bool inside = r.contains(mouse_);
    const bool clicked = pressAndRelease(id, inside);
    if (type_ == GuiEventType::Repaint && painter_) {
        Color face = !enabled ? Disabled : (active_ == id && inside) ? FacePressed : inside ? FaceHot : Face;
        painter_->rect(r, face);
        painter_->outline(r, enabled ? Edge : Disabled);
        painter_->text(r, text, FontSize, textColor(), TextAlignment::Center);
    }
    return clicked;
}

void Gui::label(const Rect& r, const std::string& text) {
    // Takes an id without using it, so a label that appears or vanishes between passes shifts the
    // ids after it.
    nextId();
    if (type_ == GuiEventType::Repaint && painter_) {
        // A soft shadow keeps labels readable over any sky.
        painter_->text({r.x + 1, r.y + 1, r.width, r.height}, text, FontSize, {0, 0, 0, 0.7f},
                       TextAlignment::Left);
        painter_->text(r, text, FontSize, textColor(), TextAlignment::Left);
    }
}

void Gui::box(const Rect& r, const std::string& title) {
    nextId();
    if (type_ == GuiEventType::Repaint && painter_) {
        painter_->rect(r, {0.05f, 0.06f, 0.09f, 0.7f});
        painter_->outline(r, {0.4f, 0.5f, 0.7f, 0.6f});
        if (!title.empty())
            painter_->text({r.x, r.y + 4, r.width, 20}, title, FontSize, textColor(), TextAlignment::Center,
                           false);
    }
}

std::string Gui::textField(const Rect& r, const std::string& text) {
    const int id = nextId();
    const bool inside = r.contains(mouse_);
    std::string out = text;
    if (inputPass() && inside) overControl_ = true;
    if (enabled && !used_) {
        if (type_ == GuiEventType::MouseDown && inside) {
            keyboard_ = id;
            used_ = true;
        } else if (type_ == GuiEventType::KeyDown && keyboard_ == id) {
            if (backspace_ && !out.empty()) {
                // Drop one whole UTF-8 character.
                size_t cut = out.size() - 1;
                // UTF-8 continuation bytes have the form 10xxxxxx. For "aé", bytes 61 C3 A9, cut
                // steps from 2 back to 1 and the erase leaves "a".
                while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
                    --cut;
                out.erase(cut);
            }
            // Backspace is handled above through backspace_, and line breaks are dropped to keep
            // the text on one line.
            for (char c : typed_)
                if (c != '\b' && c != '\n' && c != '\r') out += c;
            used_ = true;
        }
    }
    if (type_ == GuiEventType::Repaint && painter_) {
        painter_->rect(r, enabled ? Color{0.04f, 0.05f, 0.08f, 0.9f} : Disabled);
        painter_->outline(r, keyboard_ == id && enabled ? FacePressed : Edge);
        painter_->text({r.x + 4, r.y, r.width - 8, r.height}, out + (keyboard_ == id ? "|" : ""), FontSize,
                       textColor(), TextAlignment::Left);
    }
    return out;
}

float Gui::horizontalSlider(const Rect& r, float value, float left, float right) {
    const int id = nextId();
    const bool inside = r.contains(mouse_);
    if (inputPass() && inside) overControl_ = true;
    // The thumb's centre follows the pointer, so half a thumb at each end is outside the usable
    // span. With r.x 0, width 114 and limits 0 to 10, x = 57 gives t = (57 - 7) / 100 = 0.5 and
    // value 5.
    auto valueAt = [&](float x) {
        const float span = r.width - ThumbWidth;
        const float t = span > 0 ? Mathf::clamp01((x - r.x - ThumbWidth * 0.5f) / span) : 0.0f;
        return left + (right - left) * t;
    };
    if (enabled && !used_) {
        if (type_ == GuiEventType::MouseDown && inside) {
            active_ = id;
            value = valueAt(mouse_.x);
            used_ = true;
        } else if ((type_ == GuiEventType::MouseDrag || type_ == GuiEventType::MouseUp) && active_ == id) {
            // Only active_ was tested, so a drag goes on outside the rectangle, with the clamp
            // holding it at the limits.
            value = valueAt(mouse_.x);
            if (type_ == GuiEventType::MouseUp) active_ = 0;
            used_ = true;
        }
    }
    if (type_ == GuiEventType::Repaint && painter_) {
        // Clamped for drawing only: a value outside the limits is returned unchanged until the
        // user moves the slider. Equal limits put the thumb at the left.
        const float t = right != left ? Mathf::clamp01((value - left) / (right - left)) : 0.0f;
        const float trackY = r.y + r.height * 0.5f - 3;
        painter_->rect({r.x, trackY, r.width, 6}, enabled ? Face : Disabled);
        painter_->rect({r.x, trackY, ThumbWidth * 0.5f + t * (r.width - ThumbWidth), 6},
                       enabled ? FacePressed : Disabled);
        const float thumbX = r.x + t * (r.width - ThumbWidth);
        painter_->rect({thumbX, r.y + 2, ThumbWidth, r.height - 4},
                       enabled ? Color{0.85f, 0.9f, 1, 1} : DisabledText);
    }
    return value;
}

bool Gui::toggle(const Rect& r, bool value, const std::string& text) {
    const int id = nextId();
    const bool inside = r.contains(mouse_);
    // The value flips on the release, so sliding off before letting go leaves it as it was.
    if (pressAndRelease(id, inside)) value = !value;
    if (type_ == GuiEventType::Repaint && painter_) {
        const Rect boxRect{r.x, r.y + (r.height - 18) * 0.5f, 18, 18};
        painter_->rect(boxRect, enabled ? Face : Disabled);
        painter_->outline(boxRect, Edge);
        if (value) painter_->rect({boxRect.x + 4, boxRect.y + 4, 10, 10}, enabled ? Edge : DisabledText);
        painter_->text({r.x + 24, r.y, r.width - 24, r.height}, text, FontSize, textColor(),
                       TextAlignment::Left);
    }
    return value;
}

} // namespace engine
