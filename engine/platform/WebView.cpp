/*
 * Keeps a web page alive for a component and passes its reports on. The page calls the Events
 * listener, which queues texts but writes a frame straight into the view's texture. Once a frame,
 * update fits the page to the screen, hands the queued texts to their handlers and then releases
 * the page to draw again. The page exists only between a successful init and shutDown; outside
 * that span the forwarding calls do nothing and the queries give false, 0 or an empty string.
 */
#include "engine/platform/WebView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppFolders.h"
#include "engine/platform/PixelConvert.h"
#include "engine/platform/WpePage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = ComponentType<WebView>("WebView");

// Built on first use, so it is ready whichever static initialiser asks first. The pointers do not
// own: the constructor adds a view and the destructor takes it out.
std::vector<WebView*>& views() {
    static std::vector<WebView*> v;
    return v;
}
} // namespace

/// What the page reported since the last frame, with the handlers that take it. The page calls
/// in while the engine pumps; the handlers run later, in WebView::update, so that they always
/// run at one known point of the frame.
struct WebView::Events : WpePageListener {
    // The order matters: each value is also an index into `handlers`, so a new kind needs a larger
    // array.
    enum Kind { Message, Error, HttpError, Loaded, Started, Hooked };
    Handler handlers[6];
    std::vector<std::pair<Kind, std::string>> queue;
    // Points at the owning view's texture_ member, so a texture replaced in pageFrame is at once
    // the one the view returns.
    std::shared_ptr<Texture>* texture = nullptr;

    void pageMessage(const std::string& t) override { queue.emplace_back(Message, t); }
    void pageError(const std::string& t) override { queue.emplace_back(Error, t); }
    void pageHttpError(const std::string& t) override { queue.emplace_back(HttpError, t); }
    void pageStarted(const std::string& t) override { queue.emplace_back(Started, t); }
    void pageLoaded(const std::string& t) override { queue.emplace_back(Loaded, t); }
    void pageHooked(const std::string& t) override { queue.emplace_back(Hooked, t); }

    void pageFrame(const std::uint8_t* bgra, int width, int height, int stride) override {
        auto& tex = *texture;
        // A texture keeps its size for life here: when a page goes from 1280x720 to 1000x720, the
        // next frame gets a new one, and whoever still shares the old one keeps the old picture.
        if (!tex || tex->width() != width || tex->height() != height) {
            tex = std::make_shared<Texture>(width, height);
            tex->name = "web page";
            tex->wrap = Texture::Wrap::Clamp;
            tex->mipmaps = false;
        }
        bgraToRgba(bgra, width, height, stride, tex->face().data());
        tex->apply();
    }
};

WebView::WebView() : events_(std::make_unique<Events>()) {
    events_->texture = &texture_;
    views().push_back(this);
}

WebView::~WebView() {
    shutDown();
    std::erase(views(), this);
}

const std::vector<WebView*>& WebView::all() {
    return views();
}

void WebView::init(Handler message, bool transparent, const std::string& userAgent, Handler error,
                   Handler httpError, Handler loaded, bool /*enableWKWebView*/, Handler started,
                   Handler hooked) {
    // The flag is set before the page is built, so a failed start is not tried again.
    if (initialised_) return;
    initialised_ = true;
    Events& e = *events_;
    e.handlers[Events::Message] = std::move(message);
    e.handlers[Events::Error] = std::move(error);
    e.handlers[Events::HttpError] = std::move(httpError);
    e.handlers[Events::Loaded] = std::move(loaded);
    e.handlers[Events::Started] = std::move(started);
    e.handlers[Events::Hooked] = std::move(hooked);
    // A view without an owner has no screen to ask and assumes 1280x720; margins set before init
    // already count.
    const Rect r = screenRect(hasOwner() ? screenSize(engine()) : Vector2{1280, 720});
    try {
        page_ = std::make_unique<WpePage>(
            e, static_cast<int>(r.width), static_cast<int>(r.height), userAgent, transparent,
            hasOwner() ? engine().folders().data : Folders::processDefaults().data);
    } catch (const std::exception& ex) {
        if (hasOwner()) engine().log().error(ex.what());
        // Queued instead of called, so the error handler runs in the next update and not inside
        // init.
        e.queue.emplace_back(Events::Error, ex.what());
    }
}

// Only stores the values; the page takes its new size in the next update.
void WebView::setMargins(int left, int top, int right, int bottom, bool relative) {
    margins_[0] = left, margins_[1] = top, margins_[2] = right, margins_[3] = bottom;
    relative_ = relative;
}

void WebView::setVisibility(bool visible) {
    visible_ = visible;
    if (page_) page_->setVisible(visible);
}

void WebView::loadURL(const std::string& url) {
    if (page_) page_->load(url);
}

void WebView::evaluateJS(const std::string& script) {
    if (page_) page_->evaluate(script);
}

bool WebView::canGoBack() const {
    return page_ && page_->canGoBack();
}
bool WebView::canGoForward() const {
    return page_ && page_->canGoForward();
}

void WebView::goBack() {
    if (page_) page_->goBack();
}
void WebView::goForward() {
    if (page_) page_->goForward();
}
void WebView::reload() {
    if (page_) page_->reload();
}

int WebView::progress() const {
    return page_ ? page_->progress() : 0;
}

std::string WebView::getCookies(const std::string& url) {
    return page_ ? page_->cookies(url) : std::string();
}

void WebView::setHookedUrls(std::vector<std::string> prefixes) {
    if (page_) page_->setHookedPrefixes(std::move(prefixes));
}

// Pixel margins 40, 100, 40, 60 on a 1080x1920 screen give x 40, y 100, width 1000, height 1760.
// Margins that use up the screen leave 1 pixel, so the page size never reaches zero.
Rect WebView::screenRect(Vector2 screen) const {
    float l = static_cast<float>(margins_[0]), t = static_cast<float>(margins_[1]);
    float r = static_cast<float>(margins_[2]), b = static_cast<float>(margins_[3]);
    if (relative_) l *= screen.x, r *= screen.x, t *= screen.y, b *= screen.y;
    return {l, t, std::max(1.0f, screen.x - l - r), std::max(1.0f, screen.y - t - b)};
}

void WebView::update(Vector2 screen) {
    if (page_) {
        const Rect r = screenRect(screen);
        page_->resize(static_cast<int>(r.width), static_cast<int>(r.height));
    }
    // Handlers may add to the queue (a script run from the loaded handler): take it first.
    auto due = std::move(events_->queue);
    // A moved-from vector has no guaranteed content; clearing makes it surely empty for what the
    // handlers add, which waits for the next update.
    events_->queue.clear();
    for (auto& [kind, text] : due) {
        const Handler& h = events_->handlers[kind];
        if (!h) continue;
        // Caught for each handler, so one that throws does not cost the others their reports.
        try {
            h(text);
        } catch (const std::exception& ex) {
            engine().log().error("Error in a web view handler on '" + sceneObject().name + "': " + ex.what());
        }
    }
    if (page_) page_->frameDone();
}

void WebView::onDetach() {
    shutDown();
}

// The page goes first because it reports into events_ and, through it, texture_; the queue is
// cleared last, dropping undelivered reports. initialised_ stays set, so a later init starts
// nothing.
void WebView::shutDown() {
    page_.reset();
    texture_.reset();
    events_->queue.clear();
}

} // namespace engine
