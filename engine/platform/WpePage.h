#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a page tells its owner. Every call comes on the main thread while WpePage::pump runs.
class WpePageListener {
public:
    virtual ~WpePageListener() = default;
    /// Text a page passed to Plume.call (objects arrive as JSON).
    virtual void pageMessage(const std::string& text) = 0;
    virtual void pageError(const std::string& text) = 0;
    /// The main document came with an HTTP error status ("404 Not Found <url>").
    virtual void pageHttpError(const std::string& text) = 0;
    virtual void pageStarted(const std::string& url) = 0;
    virtual void pageLoaded(const std::string& url) = 0;
    virtual void pageHooked(const std::string& url) = 0;
    /// A finished frame: rows from the top, bytes B, G, R, A, `stride` bytes a row.
    virtual void pageFrame(const std::uint8_t* bgra, int width, int height, int stride) = 0;
};

/// One page of the WPE WebKit engine rendered offscreen into shared-memory frames: no display
/// is needed. All pages share one ephemeral web context (cookies live in memory only), with
/// the web process sandbox switched on where the system can run it. Navigation is limited to
/// http(s), about:blank and files inside the data folder given at construction.
class WpePage {
public:
    /// Milliseconds a synchronous query (cookies) waits for the engine's answer.
    static constexpr int QueryTimeoutMs = 3000;
    /// Milliseconds keys wait after a pointer button event.
    static constexpr int PointerSettleMs = 200;

    /// Throws EngineError saying why when the web engine cannot start.
    WpePage(WpePageListener& listener, int width, int height, const std::string& userAgent, bool transparent,
            const std::filesystem::path& dataFolder);
    ~WpePage();
    WpePage(const WpePage&) = delete;
    WpePage& operator=(const WpePage&) = delete;

    void resize(int width, int height);
    void setVisible(bool visible);
    void load(const std::string& url);
    /// Runs a script in the current page; a thrown error reaches the listener's pageError.
    void evaluate(const std::string& script);
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    /// Load progress of the current page, 0 to 100.
    int progress() const;
    /// "name=value; name=value" of the cookies the context holds for `url` (a relative one is
    /// taken against the current page); waits at most QueryTimeoutMs.
    std::string cookies(const std::string& url);
    /// URL prefixes whose navigations are not loaded but reported to pageHooked.
    void setHookedPrefixes(std::vector<std::string> prefixes);

    /// Pointer position in page pixels (top-left origin).
    void pointerMotion(int x, int y);
    /// Button 1 left, 2 right, 3 middle.
    void pointerButton(int x, int y, int button, bool pressed);
    /// Wheel notches: positive dy scrolls up.
    void scroll(int x, int y, float dx, float dy);
    /// An XKB keysym with its evdev code (0 when unknown) and wpe_input_keyboard_modifier bits.
    /// Keys that come less than PointerSettleMs after a button press or release wait until
    /// then: the engine handles keys ahead of pending pointer events, and a key typed right
    /// after a click would otherwise reach the element that had the focus before it.
    void key(std::uint32_t keysym, std::uint32_t evdevCode, bool pressed, std::uint32_t modifiers);

    /// True while the page has work under way that the app waits for: a load, a script run,
    /// the first frame after a load, or keys held back after a click.
    bool busy() const;
    /// Once a frame, after the page's frame was taken: lets the engine draw the next one (pages
    /// are thereby paced by the app's frame rate) and sends keys whose wait is over.
    void frameDone();
    /// Runs the engine's pending work without waiting; returns how many events were handled.
    static int pump();
    /// Runs the engine's work as it comes for up to `milliseconds`, then returns.
    static void pumpFor(double milliseconds);
    /// The engine's version ("2.38.6").
    static std::string engineVersion();

    struct State;

private:
    std::unique_ptr<State> state_;
};

/// Whether a page may open `url`: http and https always, about:blank, and file URLs only for
/// files inside `dataFolder`.
bool isAllowedWebUrl(const std::string& url, const std::filesystem::path& dataFolder);

} // namespace engine
