#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;
class WpePage;

/// An embedded web page laid over the scene: rendered by the web engine into a texture that the
/// WebViewSystem draws inside the view's margins, above the scene and below the GUI. Pointer,
/// wheel, touch and keys over the page go to the page. Every page gets the bridge object
/// `Plume`: a page's Plume.call(text) reaches the message handler. Handlers run on the main
/// thread during the frame (in the rendering step), each with one text.
class WebView : public Component {
public:
    using Handler = std::function<void(const std::string&)>;

    WebView();
    ~WebView() override;

    /// Starts the page. `userAgent` "" keeps the engine's own; `enableWKWebView` picks the
    /// WebKit engine where a platform offers a choice (here it is the only one). When the web
    /// engine cannot start, the error is logged and reaches `error`; every later call then does
    /// nothing. A second call does nothing.
    void init(Handler message, bool transparent, const std::string& userAgent, Handler error,
              Handler httpError, Handler loaded, bool enableWKWebView, Handler started, Handler hooked);
    /// The screen area left free around the page: pixels, or fractions of the screen's width
    /// (left, right) and height (top, bottom) when `relative`.
    void setMargins(int left, int top, int right, int bottom, bool relative = false);
    void setVisibility(bool visible);
    bool getVisibility() const { return visible_; }
    void loadURL(const std::string& url);
    void evaluateJS(const std::string& script);
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    /// Load progress of the current page, 0 to 100.
    int progress() const;
    /// "name=value; name=value" for the cookies the view holds for `url`.
    std::string getCookies(const std::string& url);
    /// URL prefixes whose navigations are not loaded but reported to the hooked handler.
    void setHookedUrls(std::vector<std::string> prefixes);

    /// True once init has started a page.
    bool running() const { return page_ != nullptr; }
    /// The page's last frame (null before the first one).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// The page's area of a screen of the given size, pixels from the top-left corner.
    Rect screenRect(Vector2 screen) const;

    /// The WebViewSystem's work of a frame: follows the screen size, runs the handlers of what
    /// the page reported, and lets the page draw its next frame.
    void update(Vector2 screen);
    WpePage* page() const { return page_.get(); }

    /// Every web view that exists, of every engine.
    static const std::vector<WebView*>& all();

    void onDetach() override;

private:
    struct Events;
    void shutDown();

    std::unique_ptr<Events> events_;
    std::unique_ptr<WpePage> page_;
    std::shared_ptr<Texture> texture_;
    bool initialised_ = false;
    bool visible_ = false;
    int margins_[4] = {0, 0, 0, 0};
    bool relative_ = false;
};

/// A reference to a web view that stays usable after the view's object is destroyed: then the
/// queries answer false and 0, getCookies answers "", and the actions do nothing.
class WebViewRef {
public:
    WebViewRef() = default;
    WebViewRef(WebView* view) : view_(view) {}

    WebView* get() const { return view_.get(); }
    explicit operator bool() const { return view_.get() != nullptr; }

    void setMargins(int left, int top, int right, int bottom, bool relative = false) {
        if (auto* v = get()) v->setMargins(left, top, right, bottom, relative);
    }
    void setVisibility(bool visible) {
        if (auto* v = get()) v->setVisibility(visible);
    }
    void loadURL(const std::string& url) {
        if (auto* v = get()) v->loadURL(url);
    }
    void evaluateJS(const std::string& script) {
        if (auto* v = get()) v->evaluateJS(script);
    }
    bool canGoBack() const { return get() && get()->canGoBack(); }
    bool canGoForward() const { return get() && get()->canGoForward(); }
    void goBack() {
        if (auto* v = get()) v->goBack();
    }
    void goForward() {
        if (auto* v = get()) v->goForward();
    }
    void reload() {
        if (auto* v = get()) v->reload();
    }
    int progress() const { return get() ? get()->progress() : 0; }
    std::string getCookies(const std::string& url) { return get() ? get()->getCookies(url) : std::string(); }

private:
    Handle<WebView> view_;
};

} // namespace engine
