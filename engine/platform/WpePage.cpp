/*
 * Hosts a WebKit page without a window. The view backend exports each frame as a shared-memory
 * buffer, which goes to the listener, and input and size changes are sent back through the same
 * backend. WebKit's signals and asynchronous answers arrive only while GLib's default main context
 * is iterated, which pump, pumpFor and the wait in cookies do. After taking a frame the caller has
 * to call frameDone, or the page draws no further one. All pages share one web context, and late
 * callbacks reach a page through pointers that its destructor sets to null.
 */
#include "engine/platform/WpePage.h"

#include "engine/core/Object.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <wayland-server.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

namespace engine {

namespace fs = std::filesystem;

namespace {

/// Defines Plume.call on every page before its own scripts run.
constexpr const char* BridgeScript = "window.Plume = Object.freeze({call: function (text) {"
                                     " window.webkit.messageHandlers.Plume.postMessage(typeof text === "
                                     "'string' ? text : JSON.stringify(text));"
                                     "}});";

/// The process-wide engine set-up: the fdo backend in shared-memory mode and one web context.
struct WebEngineContext {
    // Null when the set-up failed; `error` then says why.
    WebKitWebContext* context = nullptr;
    std::string error;
};

const WebEngineContext& webEngine(const fs::path& dataFolder) {
    // Runs once per process. A failure is remembered too, so later pages fail with the same text
    // and nothing is tried again. The folder opened in the sandbox is the one passed by the first
    // call.
    static const WebEngineContext engine = [&] {
        WebEngineContext e;
        if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) {
            e.error = "the WPE backend library libWPEBackend-fdo-1.0.so.1 cannot be loaded";
            return e;
        }
        if (!wpe_fdo_initialize_shm()) {
            e.error = "the WPE backend cannot start in shared-memory mode";
            return e;
        }
        // Ephemeral: cookies and other site data stay in memory and end with the process. As the
        // context is shared, pages see each other's cookies.
        e.context = webkit_web_context_new_ephemeral();
        // Bubblewrap confines the web process where user namespaces allow it; the data folder
        // is the only part of the file system the pages need, read-only.
        webkit_web_context_set_sandbox_enabled(e.context, TRUE);
        std::error_code ec;
        // The folder is created before it is added to the sandbox, since on a first run it may not
        // exist. The error code keeps a failure from throwing out of the initialiser.
        fs::create_directories(dataFolder, ec);
        webkit_web_context_add_path_to_sandbox(e.context, dataFolder.c_str(), TRUE);
        webkit_web_context_set_cache_model(e.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        return e;
    }();
    return engine;
}

// Time stamps for input events. The cast keeps the low 32 bits, so the value wraps about every
// 49.7 days.
std::uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 0x7f would be in a signed char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Turns "a%20b" into "a b". A percent sign without two hex digits after it, as in "100%", is
// copied as it stands.
std::string percentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Compares resolved paths, so ".." parts and symbolic links are followed before the question is
// answered. The file need not exist, as weakly_canonical resolves the part that does. An error
// counts as not inside.
bool isInside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path d = fs::weakly_canonical(folder, ec);
    if (ec || d.empty()) return false;
    // A folder written with a trailing slash has an empty last part, which would upset the
    // relative path below.
    if (!d.has_filename()) d = d.parent_path();
    const fs::path rel = f.lexically_relative(d);
    // For the folder /a/data, the file /a/data/x.html gives "x.html" and is inside.
    // /a/data2/x.html gives "../data2/x.html" and is not, which a plain prefix comparison would
    // get wrong. The folder itself gives "." and is refused as well.
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

} // namespace

// Decides which addresses a page may navigate to: http and https, exactly about:blank, and local
// files below the data folder. Schemes and the local host name are compared without regard to
// case.
bool isAllowedWebUrl(const std::string& url, const fs::path& dataFolder) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") return true;
    if (url == "about:blank") return true;
    if (scheme != "file" || url.compare(colon, 3, "://") != 0) return false;
    std::string rest = url.substr(colon + 3);
    // The query and fragment are cut off before decoding, so that an encoded %3F or %23 stays part
    // of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    const std::string host = lower(rest.substr(0, slash));
    // A file URL may name a host between the slashes; only an empty one or localhost means this
    // machine.
    if (!host.empty() && host != "localhost") return false;
    return isInside(percentDecode(rest.substr(slash)), dataFolder);
}

/// What the view backend calls back with. It lives as long as the backend, which the view may
/// keep a little after the page is gone; `state` is null from then on.
struct BackendLink {
    WpePage::State* state;
    wpe_view_backend_exportable_fdo* exportable = nullptr;
};

struct WpePage::State {
    // A reference: the listener has to outlive the page.
    WpePageListener& listener;
    fs::path dataFolder;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    wpe_view_backend_exportable_fdo* exportable = nullptr;
    wpe_view_backend* backend = nullptr;
    BackendLink* link = nullptr;
    GCancellable* cancellable = nullptr;
    /// Read by late async answers: null once the page is gone.
    std::shared_ptr<State*> self;
    std::vector<std::string> hooked;
    // A frame has been taken and the backend still has to be told so; exportShm sets it and
    // frameDone clears it.
    bool frameOwed = false;
    // Scripts handed over by evaluate whose answer has not come back yet.
    int scriptsRunning = 0;
    bool loadFailed = false;
    /// No frame has come since the last load finished.
    bool awaitingFrame = false;
    int width, height;
    // The buttons held at present, sent with motion events too, so that the page can tell a drag
    // from a plain move.
    std::uint32_t buttons = 0;
    std::vector<wpe_input_keyboard_event> heldKeys;
    std::chrono::steady_clock::time_point keysWaitUntil{};

    void sendDueKeys() {
        if (heldKeys.empty() || std::chrono::steady_clock::now() < keysWaitUntil) return;
        for (auto& k : heldKeys)
            wpe_view_backend_dispatch_keyboard_event(backend, &k);
        heldKeys.clear();
    }

    State(WpePageListener& l, int w, int h) : listener(l), width(w), height(h) {}

    static State* of(gpointer data) { return static_cast<State*>(data); }

    // Receives a finished frame from the backend. The buffer belongs to the backend and has to be
    // released on each path, even when the page is already gone; the link supplies the exportable
    // for that case.
    static void exportShm(void* data, wpe_fdo_shm_exported_buffer* buffer) {
        auto* link = static_cast<BackendLink*>(data);
        State* s = link->state;
        if (!s) {
            wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, buffer);
            return;
        }
        wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
        // The begin and end calls guard the read: the memory is shared with the web process, which
        // could shrink it meanwhile. The listener must be done with the pixels when pageFrame
        // returns.
        wl_shm_buffer_begin_access(shm);
        s->listener.pageFrame(static_cast<const std::uint8_t*>(wl_shm_buffer_get_data(shm)),
                              wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm),
                              wl_shm_buffer_get_stride(shm));
        wl_shm_buffer_end_access(shm);
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(s->exportable, buffer);
        s->frameOwed = true;
        s->awaitingFrame = false;
    }

    static void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        // A string is passed on as it is, without the quotes JSON would add; other values become
        // JSON. The text is a GLib allocation and is freed below.
        gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
        of(data)->listener.pageMessage(text ? text : "");
        g_free(text);
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        State* s = of(data);
        const char* uri = webkit_web_view_get_uri(view);
        const std::string url = uri ? uri : "";
        if (event == WEBKIT_LOAD_STARTED) {
            s->loadFailed = false;
            s->listener.pageStarted(url);
        }
        // The response is known from this point on. A 404 is reported here, but the server's error
        // page still loads, so pageLoaded follows it. Without an HTTP response, as for a file, the
        // status is 0 and nothing is reported.
        if (event == WEBKIT_LOAD_COMMITTED) {
            WebKitWebResource* main = webkit_web_view_get_main_resource(view);
            WebKitURIResponse* response = main ? webkit_web_resource_get_response(main) : nullptr;
            const guint status = response ? webkit_uri_response_get_status_code(response) : 0;
            if (status >= 400)
                s->listener.pageHttpError(std::to_string(status) + " " + soup_status_get_phrase(status) +
                                          " " + url);
        }
        // A failed load also finishes, showing the page from before: that is no new page.
        if (event == WEBKIT_LOAD_FINISHED && !s->loadFailed) {
            // Keeps busy() true until the finished page has also delivered a picture.
            s->awaitingFrame = true;
            s->listener.pageLoaded(url);
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
        // A load replaced by another one, or stopped by the navigation policy, is no error.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
            return TRUE;
        // Tells the finished event that follows not to report this as a loaded page.
        of(data)->loadFailed = true;
        of(data)->listener.pageError(std::string(error->message) + " (" + (uri ? uri : "") + ")");
        return TRUE;
    }

    static void onTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
        of(data)->listener.pageError(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                         ? "The web page used too much memory and was stopped"
                                         : "The web page's process ended unexpectedly");
    }

    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        // Only navigations and new windows are judged here; FALSE leaves other decisions to
        // WebKit's default.
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        State* s = of(data);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string url = uri ? uri : "";
        // Hooked prefixes come before the address check, so an app can hook a scheme that would
        // otherwise be blocked. rfind with position 0 matches only at the start of the URL.
        for (const auto& prefix : s->hooked)
            if (url.rfind(prefix, 0) == 0) {
                webkit_policy_decision_ignore(decision);
                s->listener.pageHooked(url);
                return TRUE;
            }
        if (!isAllowedWebUrl(url, s->dataFolder)) {
            webkit_policy_decision_ignore(decision);
            s->listener.pageError("Blocked " + url +
                                  ": only http(s) pages and the app's data folder open here");
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // One view, no pop-ups: a link aimed at a new window opens in this one.
            webkit_policy_decision_ignore(decision);
            // This load asks for a policy decision of its own, as a plain navigation.
            webkit_web_view_load_uri(view, url.c_str());
            return TRUE;
        }
        return FALSE;
    }

    // Ends a script started by evaluate. The page may be gone by now, so the state is reached
    // through the shared cell, which then holds null; the listener is not called in that case.
    static void onScriptDone(GObject* view, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<std::shared_ptr<State*>*>(data);
        GError* error = nullptr;
        WebKitJavascriptResult* js =
            webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (js) webkit_javascript_result_unref(js);
        if (**self) --(**self)->scriptsRunning;
        if (error) {
            if (**self && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                (**self)->listener.pageError(std::string("Script error: ") + error->message);
            g_error_free(error);
        }
        // Frees the shared_ptr that evaluate allocated for this one call. The cell itself lives on
        // while others still share it.
        delete self;
    }
};

WpePage::WpePage(WpePageListener& listener, int width, int height, const std::string& userAgent,
                 bool transparent, const fs::path& dataFolder)
    : state_(std::make_unique<State>(listener, std::max(1, width), std::max(1, height))) {
    const WebEngineContext& engine = webEngine(dataFolder);
    // Thrown before anything of WebKit has been created for this page. WebView::init catches it
    // and passes the text to the error handler.
    if (!engine.context) throw EngineError("The web engine cannot start: " + engine.error);
    State& s = *state_;
    s.dataFolder = dataFolder;
    // A separate small allocation that holds the address of the state. Callbacks share the cell
    // and not the state, so the state can go while they are still pending.
    s.self = std::make_shared<State*>(&s);
    s.cancellable = g_cancellable_new();

    // Static, so that it outlives each exportable created with it. Only the shared-memory slot is
    // filled, which matches the set-up in webEngine.
    static const wpe_view_backend_exportable_fdo_client client = {nullptr, nullptr, State::exportShm, nullptr,
                                                                  nullptr};
    s.link = new BackendLink{&s};
    s.exportable = wpe_view_backend_exportable_fdo_create(&client, s.link, static_cast<uint32_t>(s.width),
                                                          static_cast<uint32_t>(s.height));
    if (!s.exportable) {
        delete s.link;
        throw EngineError("The web engine cannot start: no view backend");
    }
    s.link->exportable = s.exportable;
    s.backend = wpe_view_backend_exportable_fdo_get_view_backend(s.exportable);
    // The view owns the backend from here and frees the exportable and the link with it.
    WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(
        s.backend,
        [](gpointer data) {
            // Called when the view lets go of its backend. This is the place where the link is
            // freed once the view exists, so the page's destructor only clears its state pointer.
            auto* link = static_cast<BackendLink*>(data);
            wpe_view_backend_exportable_fdo_destroy(link->exportable);
            delete link;
        },
        s.link);

    s.content = webkit_user_content_manager_new();
    // Injected into all frames at document start, so a page's own scripts already find Plume.call
    // when they run.
    WebKitUserScript* bridge =
        webkit_user_script_new(BridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(s.content, bridge);
    webkit_user_script_unref(bridge);
    // The name has to be the same here, in the signal's detail and in BridgeScript's
    // messageHandlers, or messages do not arrive.
    webkit_user_content_manager_register_script_message_handler(s.content, "Plume");
    g_signal_connect(s.content, "script-message-received::Plume", G_CALLBACK(State::onMessage), &s);

    // Keeps scripts from opening windows unasked, and a page loaded from a file URL from reading
    // other files through scripts.
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
        "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
        "enable-write-console-messages-to-stdout", FALSE, nullptr);
    if (!userAgent.empty()) webkit_settings_set_user_agent(settings, userAgent.c_str());

    s.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context",
                                          engine.context, "user-content-manager", s.content, "settings",
                                          settings, nullptr));
    // The view holds its own reference to the settings.
    g_object_unref(settings);
    if (transparent) {
        // Alpha 0: where the page paints no background, the frame's pixels stay transparent and
        // the scene can show through.
        WebKitColor clear = {0, 0, 0, 0};
        webkit_web_view_set_background_color(s.view, &clear);
    }
    g_signal_connect(s.view, "load-changed", G_CALLBACK(State::onLoadChanged), &s);
    g_signal_connect(s.view, "load-failed", G_CALLBACK(State::onLoadFailed), &s);
    g_signal_connect(s.view, "web-process-terminated", G_CALLBACK(State::onTerminated), &s);
    g_signal_connect(s.view, "decide-policy", G_CALLBACK(State::onDecidePolicy), &s);
    // Without these states WebKit takes the page for hidden and holds back its drawing, although
    // there is no real window here.
    wpe_view_backend_add_activity_state(s.backend, wpe_view_activity_state_visible |
                                                       wpe_view_activity_state_focused |
                                                       wpe_view_activity_state_in_window);
}

WpePage::~WpePage() {
    State& s = *state_;
    *s.self = nullptr;
    // Has to happen before the view is released, since releasing it can free the link.
    s.link->state = nullptr;
    // Pending scripts and cookie queries now end as cancelled. Their callbacks still run and free
    // what they were given.
    g_cancellable_cancel(s.cancellable);
    g_object_unref(s.cancellable);
    // The signals carry a bare pointer to the state, so they are disconnected before the objects
    // are released, which may live on a little longer.
    g_signal_handlers_disconnect_by_data(s.content, &s);
    if (s.view) {
        g_signal_handlers_disconnect_by_data(s.view, &s);
        webkit_web_view_try_close(s.view);
        g_object_unref(s.view);
    }
    g_object_unref(s.content);
    // Lets the cancelled calls and the closing view finish. The main context is shared, so other
    // pages can report to their listeners during this call.
    pump();
}

void WpePage::resize(int width, int height) {
    State& s = *state_;
    width = std::max(1, width), height = std::max(1, height);
    // WebView::update calls this on each frame; only a real change is sent on, as it makes the
    // page lay itself out anew.
    if (width == s.width && height == s.height) return;
    s.width = width, s.height = height;
    wpe_view_backend_dispatch_set_size(s.backend, static_cast<uint32_t>(width),
                                       static_cast<uint32_t>(height));
}

void WpePage::setVisible(bool visible) {
    if (visible)
        wpe_view_backend_add_activity_state(state_->backend, wpe_view_activity_state_visible);
    else
        wpe_view_backend_remove_activity_state(state_->backend, wpe_view_activity_state_visible);
}

void WpePage::load(const std::string& url) {
    webkit_web_view_load_uri(state_->view, url.c_str());
}

void WpePage::evaluate(const std::string& script) {
    // Counted until onScriptDone runs, which keeps busy() true. The script's result is not kept;
    // only an error reaches the listener.
    ++state_->scriptsRunning;
    webkit_web_view_run_javascript(state_->view, script.c_str(), state_->cancellable, State::onScriptDone,
                                   new std::shared_ptr<State*>(state_->self));
}

bool WpePage::canGoBack() const {
    return webkit_web_view_can_go_back(state_->view);
}
bool WpePage::canGoForward() const {
    return webkit_web_view_can_go_forward(state_->view);
}
void WpePage::goBack() {
    webkit_web_view_go_back(state_->view);
}
void WpePage::goForward() {
    webkit_web_view_go_forward(state_->view);
}
void WpePage::reload() {
    webkit_web_view_reload(state_->view);
}

int WpePage::progress() const {
    // Rounded, because a plain cast would turn 0.29, which gives 28.999... after the
    // multiplication, into 28.
    return static_cast<int>(std::lround(webkit_web_view_get_estimated_load_progress(state_->view) * 100.0));
}

// Makes an asynchronous query look synchronous: it iterates the main context until the answer is
// there or QueryTimeoutMs has passed, and blocks the caller for that long. Listeners can be called
// meanwhile. After a timeout the result is empty.
std::string WpePage::cookies(const std::string& url) {
    struct Answer {
        bool done = false;
        std::string text;
    };
    // Shared with the callback, because an answer that comes after the timeout still writes to it
    // when this function has long returned.
    auto answer = std::make_shared<Answer>();
    // A relative reference ("page.html") means the page of that name beside the current one.
    std::string absolute = url;
    // If there is no current page, or the reference cannot be resolved, the text is used
    // unchanged.
    if (url.find("://") == std::string::npos)
        if (const char* base = webkit_web_view_get_uri(state_->view))
            if (gchar* resolved = g_uri_resolve_relative(base, url.c_str(), G_URI_FLAGS_NONE, nullptr)) {
                absolute = resolved;
                g_free(resolved);
            }
    WebKitCookieManager* manager =
        webkit_web_context_get_cookie_manager(webkit_web_view_get_context(state_->view));
    webkit_cookie_manager_get_cookies(
        manager, absolute.c_str(), state_->cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* a = static_cast<std::shared_ptr<Answer>*>(data);
            GList* list =
                webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            // Cookies a=1 and b=2 become "a=1; b=2". A failed query gives a null list, which skips
            // the loop and leaves the text empty but done.
            for (GList* l = list; l; l = l->next) {
                auto* c = static_cast<SoupCookie*>(l->data);
                if (!(*a)->text.empty()) (*a)->text += "; ";
                (*a)->text += std::string(soup_cookie_get_name(c)) + "=" + soup_cookie_get_value(c);
            }
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            (*a)->done = true;
            delete a;
        },
        new std::shared_ptr<Answer>(answer));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(QueryTimeoutMs);
    // Sleeps a millisecond only when nothing was waiting to be handled, so that the wait does not
    // use a whole processor core.
    while (!answer->done && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, FALSE) || (g_usleep(1000), true);
    return answer->text;
}

void WpePage::setHookedPrefixes(std::vector<std::string> prefixes) {
    state_->hooked = std::move(prefixes);
}

void WpePage::pointerMotion(int x, int y) {
    wpe_input_pointer_event e = {wpe_input_pointer_event_type_motion, nowMs(), x, y, 0, 0, state_->buttons};
    wpe_view_backend_dispatch_pointer_event(state_->backend, &e);
}

void WpePage::pointerButton(int x, int y, int button, bool pressed) {
    const std::uint32_t bit = button == 1   ? wpe_input_pointer_modifier_button1
                              : button == 2 ? wpe_input_pointer_modifier_button3
                                            : wpe_input_pointer_modifier_button2;
    // Updated before the event is built: a press already contains its own button and a release no
    // longer does.
    state_->buttons = pressed ? state_->buttons | bit : state_->buttons & ~bit;
    // WPE numbers the buttons 1 left, 2 middle, 3 right.
    const std::uint32_t wpeButton = button == 1 ? 1 : button == 2 ? 3 : 2;
    wpe_input_pointer_event e = {
        wpe_input_pointer_event_type_button, nowMs(), x, y, wpeButton, pressed ? 1u : 0u, state_->buttons};
    wpe_view_backend_dispatch_pointer_event(state_->backend, &e);
}

void WpePage::scroll(int x, int y, float dx, float dy) {
    // One notch moves like a desktop wheel's notch (WebKit's smooth deltas are pixels, up positive).
    constexpr double NotchPixels = 40.0;
    wpe_input_axis_2d_event e = {};
    e.base.type = static_cast<wpe_input_axis_event_type>(wpe_input_axis_event_type_mask_2d |
                                                         wpe_input_axis_event_type_motion_smooth);
    e.base.time = nowMs();
    e.base.x = x, e.base.y = y;
    e.x_axis = dx * NotchPixels;
    // A wheel movement of 2 notches becomes 80 pixels.
    e.y_axis = dy * NotchPixels;
    wpe_view_backend_dispatch_axis_event(state_->backend, &e.base);
}

void WpePage::key(std::uint32_t keysym, std::uint32_t evdevCode, bool pressed, std::uint32_t modifiers) {
    // XKB key codes are evdev codes plus 8, so Return's 28 is sent as 36; 0 stays 0 for keys
    // without a physical code. Each key passes through the queue, even if it can leave at once, so
    // that it cannot overtake an earlier one.
    state_->heldKeys.push_back({nowMs(), keysym, evdevCode ? evdevCode + 8 : 0, pressed, modifiers});
    state_->sendDueKeys();
}

// True while the page still has something to deliver: a load, a script's answer, the first picture
// after a load, or queued keys. WebViewSystem uses it to decide whether to wait for the web
// engine.
bool WpePage::busy() const {
    return webkit_web_view_is_loading(state_->view) || state_->scriptsRunning > 0 || state_->awaitingFrame ||
           !state_->heldKeys.empty();
}

void WpePage::frameDone() {
    state_->sendDueKeys();
    // Acknowledges one received frame at most once. The page holds its next frame until then,
    // which ties its drawing to the caller's frames.
    if (!state_->frameOwed) return;
    state_->frameOwed = false;
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(state_->exportable);
}

// Handles what is ready without waiting and stops at the first idle moment. Returns the number of
// rounds that had work.
int WpePage::pump() {
    int handled = 0;
    // Bounded, so that a page that keeps the engine busy cannot hold up the frame.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i)
        ++handled;
    return handled;
}

void WpePage::pumpFor(double milliseconds) {
    // The deadline keeps fractions of a millisecond. With zero or a negative time the loop ends at
    // once.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
}

std::string WpePage::engineVersion() {
    // Asks the library loaded at run time, which can be newer than the headers used for building.
    return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) +
           "." + std::to_string(webkit_get_micro_version());
}

} // namespace engine
