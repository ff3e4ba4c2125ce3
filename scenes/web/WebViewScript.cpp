#include "scenes/web/WebViewScript.h"

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppFolders.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Gui.h"
#include "scenes/web/WebViewScriptType.h"

namespace showcase {

namespace {
const auto reg = registerWebViewScriptType<WebViewScript>("WebViewScript");

/// The files of a local page, in the order they are copied: the page comes last, so that its
/// picture and script are in place when it opens.
constexpr const char* CopiedExtensions[] = {".jpg", ".js", ".html"};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
} // namespace

void WebViewScript::onFirstFrame() {
    startRoutine("Start");
}

engine::Routine WebViewScript::Start() {
    engine::Engine& eng = engine();
    engine::SceneObject* holder = eng.createObject("WebViewObject");
    engine::WebView* view = holder->addComponent<engine::WebView>();
    webViewObject = view;
    // The handlers may outlive this behaviour by a frame: they check that it is still there.
    const engine::Handle<WebViewScript> self(this);
    view->init(
        [self](const std::string& text) {
            if (!self) return;
            self->engine().log().info("CallFromJS[" + text + "]");
            self->showStatus(text);
        },
        false, "",
        [self](const std::string& text) {
            if (!self) return;
            self->engine().log().info("CallOnError[" + text + "]");
            self->showStatus(text);
        },
        nullptr,
        [self](const std::string& text) {
            if (!self) return;
            self->engine().log().info("CallOnLoaded[" + text + "]");
            self->webViewObject.evaluateJS("Plume.call('ua=' + navigator.userAgent)");
        },
        true,
        [self](const std::string& text) {
            if (self) self->engine().log().info("CallOnStarted[" + text + "]");
        },
        [self](const std::string& text) {
            if (self) self->engine().log().info("CallOnHooked[" + text + "]");
        });
    const int screenHeight = static_cast<int>(engine::screenSize(eng).y);
    webViewObject.setMargins(5, 100, 5, screenHeight / 4, false);
    webViewObject.setVisibility(true);

    if (Url.starts_with("http")) {
        webViewObject.loadURL(replaceAll(Url, " ", "%20"));
        co_return;
    }
    for (const std::string ext : CopiedExtensions) {
        const std::string name = replaceAll(Url, ".html", ext);
        const std::string source = engine::joinPath(eng.folders().packagedFolder(), name);
        const std::string destination = engine::joinPath(eng.folders().data.string(), name);
        std::optional<std::vector<std::uint8_t>> bytes;
        co_await fetchPackaged(source, bytes);
        // A file that could not be read is not written: an older copy stays as it was.
        if (bytes) {
            try {
                engine::writeWholeFile(destination, *bytes);
            } catch (const std::exception& e) {
                eng.log().error(e.what());
            }
        }
        if (ext == ".html") {
            webViewObject.loadURL("file://" + replaceAll(destination, " ", "%20"));
            co_return;
        }
    }
}

// The source is taken by value, so the routine owns it across the wait; bytes is a reference and
// must outlive the routine.
engine::Routine WebViewScript::fetchPackaged(std::string source,
                                             std::optional<std::vector<std::uint8_t>>& bytes) {
    // A scheme separator marks a packaged-assets folder that is a URL and needs a web request;
    // other paths are read directly as files.
    if (source.find("://") != std::string::npos) {
        auto request = engine::WebRequest::get(source);
        co_await *request;
        if (request->succeeded())
            bytes = request->bytes();
        else
            engine().log().error("Cannot fetch " + source + ": " + request->error());
        co_return;
    }
    try {
        bytes = engine::readWholeFile(source);
    } catch (const std::exception& e) {
        engine().log().error(e.what());
    }
}

void WebViewScript::showStatus(const std::string& text) {
    status->text = text;
    // The animation is optional: without one the text just changes.
    if (auto* animation = status->sceneObject().getComponent<engine::Animation>()) animation->play();
}

void WebViewScript::onGuiPass() {
    engine::Gui& gui = engine::Gui::of(engine());
    // The enabled flag applies to the controls that follow, so it is set for each history button
    // and put back to true afterwards; otherwise an empty history would disable the later buttons
    // too.
    gui.enabled = webViewObject.canGoBack();
    if (gui.button({10, 10, 80, 80}, "<")) webViewObject.goBack();
    gui.enabled = true;
    gui.enabled = webViewObject.canGoForward();
    if (gui.button({100, 10, 80, 80}, ">")) webViewObject.goForward();
    gui.enabled = true;
    if (gui.button({200, 10, 80, 80}, "r")) webViewObject.reload();
    // The field shows the progress; what is typed into it is not kept.
    gui.textField({300, 10, 200, 80}, std::to_string(webViewObject.progress()));
    if (gui.button({600, 10, 80, 80}, "*")) {
        // The lookup by name makes this button a toggle: an existing view object is removed, and
        // with none present Start builds a fresh one that opens Url again.
        if (engine::SceneObject* holder = engine().find("WebViewObject"))
            engine().destroy(holder);
        else
            startRoutine("Start");
    }
    gui.enabled = true;
    // The cookies asked for are those of Url, even when the user has moved on to another page.
    if (gui.button({700, 10, 80, 80}, "c")) engine().log().info(webViewObject.getCookies(Url));
    gui.enabled = true;
}

} // namespace showcase
