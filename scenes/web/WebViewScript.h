#pragma once

#include "engine/core/Behaviour.h"
#include "engine/platform/WebView.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace showcase {

/// Shows a web page in an embedded web view under a row of GUI controls (back, forward,
/// reload, progress, remove/recreate, cookies). A local page is first copied with its picture
/// and script from the packaged-assets folder to the data folder. After each load the page is
/// asked for its user agent through the Plume bridge, and what it sends shows in `status`.
class WebViewScript : public engine::Behaviour {
public:
    /// An address beginning with "http", or a local page's file name ending in ".html"
    /// (relative to the packaged-assets folder).
    std::string Url;
    /// Shows messages from the page and errors; the default animation of its object plays on
    /// each change.
    engine::Handle<engine::Text> status;

    void onFirstFrame() override;
    void onGuiPass() override;
    /// Creates "WebViewObject" with its web view and opens Url (after the local copy).
    engine::Routine Start();

    /// The web view made by the last Start (it answers false and 0 once removed).
    engine::WebViewRef& webView() { return webViewObject; }

private:
    void showStatus(const std::string& text);
    /// Reads a file of the packaged-assets folder: directly, or by a web request when the
    /// folder is a URL. Left empty when it cannot be read (the reason is logged).
    engine::Routine fetchPackaged(std::string source, std::optional<std::vector<std::uint8_t>>& bytes);

    engine::WebViewRef webViewObject;
};

} // namespace showcase
