#include "engine/platform/WpePage.h"
#include "engine/render/Texture.h"
#include "scenes/web/WebViewScript2.h"
#include "tests/scenes/web/WebFixture.h"
#include "tests/support/ShowcaseRun.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

const std::string Page = "<!DOCTYPE html><html><head><title>t</title></head>"
                         "<body style='margin:0'><a id='next' href='/second.html' "
                         "style='display:block;width:100%;height:2000px'>next</a></body></html>";

using WebScene = WebFixture;

template <class Script> struct Both : WebFixture {};
using ScriptTypes = ::testing::Types<showcase::WebViewScript, showcase::WebViewScript2>;
TYPED_TEST_SUITE(Both, ScriptTypes);

// Both script classes load an http Url with its spaces as %20, copy nothing, and show the
// user agent the page sends back through the bridge after the load.
TYPED_TEST(Both, HttpUrlLoadsWithSpacesEscapedAndStatusShowsTheUserAgent) {
    this->server.add("/a%20page.html", {.body = Page});
    auto& script = this->template addScript<TypeParam>(this->server.url("/a page.html"));
    ASSERT_TRUE(this->stepUntil([&] { return this->status->text.starts_with("ua="); }));
    EXPECT_THAT(this->status->text, HasSubstr("AppleWebKit"));
    EXPECT_TRUE(this->statusAnimation->isPlaying());
    EXPECT_EQ(this->eng.log().count("CallOnStarted[" + this->server.url("/a%20page.html") + "]"), 1);
    EXPECT_EQ(this->eng.log().count("CallOnLoaded[" + this->server.url("/a%20page.html") + "]"), 1);
    EXPECT_EQ(this->eng.log().count("CallFromJS[" + this->status->text + "]"), 1);
    EXPECT_EQ(this->server.requests().front(), "/a%20page.html");
    EXPECT_TRUE(std::filesystem::is_empty(this->data));
    EXPECT_EQ(script.webView().progress(), 100);
}

// A local page's picture, script and page are copied in that order from a packaged folder
// reached as a URL, and the copy in the data folder is opened with its spaces as %20.
TEST_F(WebScene, LocalPageFromAUrlFolderIsCopiedInOrderThenOpened) {
    server.add("/pkg/demo%20page.jpg", {.contentType = "image/jpeg", .body = "JPEG"});
    server.add("/pkg/demo%20page.js", {.contentType = "text/javascript", .body = "var x = 1;"});
    server.add("/pkg/demo%20page.html", {.body = Page});
    eng.folders().packaged = server.url("/pkg");
    addScript("demo page.html");
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded["));
    EXPECT_THAT(server.requests(),
                ElementsAre("/pkg/demo%20page.jpg", "/pkg/demo%20page.js", "/pkg/demo%20page.html"));
    EXPECT_EQ(readFile(data / "demo page.jpg"), "JPEG");
    EXPECT_EQ(readFile(data / "demo page.js"), "var x = 1;");
    EXPECT_EQ(readFile(data / "demo page.html"), Page);
    std::string escapedData;
    for (char c : data.string())
        escapedData += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(eng.log().count("CallOnLoaded[file://" + escapedData + "/demo%20page.html]"), 1);
}

// A file the packaged URL folder does not have is logged and not written over an older copy;
// the page still opens.
TEST_F(WebScene, AFileMissingFromAUrlFolderKeepsTheOlderCopy) {
    server.add("/pkg/page.js", {.contentType = "text/javascript", .body = "var x = 1;"});
    server.add("/pkg/page.html", {.body = Page});
    eng.folders().packaged = server.url("/pkg");
    std::ofstream(data / "page.jpg") << "older picture";
    addScript("page.html");
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded["));
    EXPECT_EQ(readFile(data / "page.jpg"), "older picture");
    EXPECT_EQ(eng.log().countContaining("Cannot fetch " + server.url("/pkg/page.jpg")), 1);
    EXPECT_EQ(eng.log().countContaining("HTTP status 404"), 1);
}

// The prefix test is case-sensitive: "Http..." names a local page. Its files come from the
// packaged folder on disk, and a page without its own picture still opens.
TEST_F(WebScene, CapitalisedPrefixIsALocalPageAndAMissingPictureIsLoggedNotFatal) {
    writePackaged("Http page.js", "document.title = 'from js';");
    writePackaged("Http page.html", Page);
    addScript("Http page.html");
    ASSERT_TRUE(stepUntil([&] { return status->text.starts_with("ua="); }));
    EXPECT_EQ(readFile(data / "Http page.html"), Page);
    EXPECT_TRUE(std::filesystem::exists(data / "Http page.js"));
    EXPECT_FALSE(std::filesystem::exists(data / "Http page.jpg"));
    EXPECT_EQ(eng.log().countContaining("Http page.jpg"), 1);
    EXPECT_EQ(eng.log().countLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(server.requests().empty());
}

// A Url without ".html" names one file in all three passes: it is fetched three times, then opened.
TEST_F(WebScene, NameWithoutHtmlIsCopiedThreeTimesThenOpened) {
    server.add("/pkg/notes.txt", {.contentType = "text/plain", .body = "plain notes"});
    eng.folders().packaged = server.url("/pkg/");
    addScript("notes.txt");
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded["));
    EXPECT_THAT(server.requests(), ElementsAre("/pkg/notes.txt", "/pkg/notes.txt", "/pkg/notes.txt"));
    EXPECT_EQ(readFile(data / "notes.txt"), "plain notes");
    EXPECT_EQ(eng.log().countContaining("CallOnLoaded[file://"), 1);
    EXPECT_EQ(eng.log().countContaining("notes.txt]"), 2); // started and loaded
}

// "<" is disabled on the first page; a click on a link in the page (mouse input through the
// view) navigates, "<" is then enabled and goes back, and ">" comes forward again.
TEST_F(WebScene, BackIsEnabledAfterFollowingALinkAndNavigatesBack) {
    server.add("/first.html", {.body = Page});
    server.add("/second.html", {.body = "<html><body>second</body></html>"});
    auto& script = addScript(server.url("/first.html"));
    ASSERT_TRUE(stepUntil([&] { return status->text.starts_with("ua="); }));
    EXPECT_FALSE(script.webView().canGoBack());
    EXPECT_FALSE(script.webView().canGoForward());
    click(10, 10 + 40); // "<" is disabled: nothing happens
    click(640, 300);    // on the link that fills the page
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded[" + server.url("/second.html") + "]"));
    EXPECT_TRUE(script.webView().canGoBack());
    click(50, 50);
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded[" + server.url("/first.html") + "]", 2));
    ASSERT_TRUE(stepUntil([&] { return script.webView().canGoForward(); }));
    click(140, 50);
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded[" + server.url("/second.html") + "]", 2));
}

// "*" removes the view (queries then answer false and 0, the field shows 0) and a second "*"
// makes a new one that loads the page again.
TEST_F(WebScene, StarTwiceRemovesAndRecreatesTheView) {
    server.add("/first.html", {.body = Page});
    auto& script = addScript(server.url("/first.html"));
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded["));
    ASSERT_NE(eng.find("WebViewObject"), nullptr);
    click(640, 50);
    eng.frames(1);
    EXPECT_EQ(eng.find("WebViewObject"), nullptr);
    EXPECT_FALSE(script.webView());
    EXPECT_FALSE(script.webView().canGoBack());
    EXPECT_FALSE(script.webView().canGoForward());
    EXPECT_EQ(script.webView().progress(), 0);
    script.webView().reload(); // does nothing
    click(740, 50);            // cookies of a removed view: an empty line
    EXPECT_EQ(eng.log().count(""), 1);
    click(640, 50);
    ASSERT_NE(eng.find("WebViewObject"), nullptr);
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded[", 2));
    EXPECT_EQ(server.requests().size(), 2u);
}

// "c" writes the cookies the server set for Url to the log.
TEST_F(WebScene, CookieButtonLogsTheCookiesOfUrl) {
    server.add("/first.html", {.body = Page, .headers = {"Set-Cookie: session=abc123; Path=/"}});
    addScript(server.url("/first.html"));
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded["));
    click(740, 50);
    EXPECT_EQ(eng.log().count("session=abc123"), 1);
}

// Pages may only open http(s) and the data folder; a blocked address and an unreachable
// server reach the error handler and the status, and the scene goes on.
TEST_F(WebScene, BlockedAndUnreachableAddressesAreReportedAndTheSceneGoesOn) {
    server.add("/first.html", {.body = Page});
    auto& script = addScript(server.url("/first.html"));
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded["));
    script.webView().loadURL("file:///etc/hostname");
    ASSERT_TRUE(stepUntilLogged("CallOnError[Blocked file:///etc/hostname"));
    EXPECT_THAT(status->text, StartsWith("Blocked file:///etc/hostname"));
    const std::string unreachable = LocalHttpServer::closedPortUrl("/nothing.html");
    script.webView().loadURL(unreachable);
    ASSERT_TRUE(stepUntil([&] { return eng.log().countContaining("CallOnError[") >= 2; }));
    eng.frames(10);
    EXPECT_THAT(eng.messages().back(), HasSubstr(unreachable));
    EXPECT_THAT(status->text, HasSubstr("Connection refused"));
    EXPECT_NE(eng.find("WebViewObject"), nullptr);
}

// A page's own Plume.call reaches the message handler.
TEST_F(WebScene, PagesCallTheAppThroughThePlumeBridge) {
    server.add("/first.html",
               {.body = "<html><body><script>Plume.call('hello app');</script></body></html>"});
    addScript(server.url("/first.html"));
    ASSERT_TRUE(stepUntilLogged("CallFromJS[hello app]"));
}

TEST(WebUrls, OnlyHttpAndTheDataFolderAreAllowed) {
    const std::filesystem::path data = "/tmp/app data";
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://example.test/", true},
        {"HTTPS://example.test/a", true},
        {"about:blank", true},
        {"file:///tmp/app%20data/page.html", true},
        {"file://localhost/tmp/app%20data/sub/page.html?x=1", true},
        {"file:///tmp/app%20data", false},
        {"file:///tmp/app%20data/../secret.html", false},
        {"file:///tmp/app%20data2/page.html", false},
        {"file:///etc/passwd", false},
        {"file://otherhost/tmp/app%20data/page.html", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"ftp://example.test/", false},
        {"page.html", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::isAllowedWebUrl(c.url, data), c.allowed) << c.url;
}

} // namespace

namespace {

// The shipped demo page, from the assets' packaged folder: its button calls the app, its link
// leads to the second page, and it keeps a cookie.
TEST_F(WebScene, TheDemoPageTalksToTheAppAndLeadsToItsSecondPage) {
    eng.folders().packaged.clear(); // "web" in the assets folder
    auto& script = addScript("demo.html");
    ASSERT_TRUE(stepUntil([&] { return status->text.starts_with("ua="); }));
    EXPECT_TRUE(std::filesystem::exists(data / "demo.jpg"));
    EXPECT_TRUE(std::filesystem::exists(data / "demo.js"));
    // Where the page laid out its button and link, in page pixels.
    auto& view = script.webView();
    view.evaluateJS(
        "Plume.call('at ' + ['hello', 'next'].map(function (id) {"
        " var r = document.getElementById(id).getBoundingClientRect();"
        " return Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2); }).join(' '))");
    ASSERT_TRUE(stepUntil([&] { return status->text.starts_with("at "); }));
    float helloX, helloY, nextX, nextY;
    ASSERT_EQ(std::sscanf(status->text.c_str(), "at %f %f %f %f", &helloX, &helloY, &nextX, &nextY), 4);
    // The page starts 5 pixels from the left and 100 from the top of the screen.
    click(5 + helloX, 100 + helloY);
    ASSERT_TRUE(stepUntilLogged("CallFromJS[Hello from the page, visit 1]"));
    click(5 + nextX, 100 + nextY);
    ASSERT_TRUE(stepUntilLogged("demo.html?page=2]"));
    ASSERT_TRUE(stepUntilLogged("CallOnLoaded[", 2));
    EXPECT_TRUE(view.canGoBack());
    click(740, 50);
    EXPECT_EQ(eng.log().count("visits=2"), 1);
}

} // namespace

namespace {

// The app's own run of the web view scene: the demo page is copied to the data folder given,
// drawn under the GUI row, and its user agent reaches the log.
TEST(WebRun, TheAppShowsTheDemoPageAndItsUserAgent) {
    const auto dir = std::filesystem::temp_directory_path() / ("web-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto picture = dir / "web.png";
    const auto r = ShowcaseRun::run(SHOWCASE_BINARY,
                                    "--scene 2 --frames 300 --data " + (dir / "data").string() +
                                        " --screenshot " + picture.string(),
                                    R"({"events": []})");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.log.find("CallFromJS[ua=Mozilla/5.0"), std::string::npos) << r.log;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "demo.html"));
    const auto shot = engine::Texture::loadFile(picture.string());
    const engine::Color32 header{0x2b, 0x5f, 0xb8, 255}, body{0xee, 0xf3, 0xfb, 255};
    const auto near = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
    };
    EXPECT_TRUE(near(shot->getPixel(1200, 104), header)); // rows from the top
    EXPECT_TRUE(near(shot->getPixel(1200, 500), body));
    EXPECT_FALSE(near(shot->getPixel(1200, 600), body)) << "below the page: the scene";
    EXPECT_FALSE(near(shot->getPixel(2, 300), body)) << "left of the page: the scene";
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// Keys, the wheel and touches over the page reach it; hooked addresses are reported, not opened.
TEST_F(WebScene, KeysWheelAndTouchesReachThePageAndHookedUrlsAreReported) {
    server.add("/input.html",
               {.body = "<html><body style='margin:0;height:5000px'>"
                        "<input id='f' style='position:fixed;left:0;top:0;width:400px;height:40px'>"
                        "<a id='t' href='app://settings' style='position:fixed;left:0;top:200px;"
                        "width:400px;height:100px;display:block'>tap</a>"
                        "<script>var f = document.getElementById('f');"
                        "f.addEventListener('focus', function () { Plume.call('focused'); });"
                        "f.addEventListener('keydown', function (e) { if (e.key === 'Enter') "
                        "Plume.call('typed ' + f.value); });"
                        "window.addEventListener('scroll', function () { Plume.call('scrolled ' + (scrollY > "
                        "0)); }, {once: true});"
                        "</script></body></html>"});
    auto& script = addScript(server.url("/input.html"));
    ASSERT_TRUE(stepUntil([&] { return status->text.starts_with("ua="); }));
    script.webView().get()->setHookedUrls({"app:"});
    click(5 + 100, 100 + 20);
    // Keys typed at once would wait a moment for the click in any case; under a heavy load
    // the page may still be behind, so the test types once the field has the focus.
    ASSERT_TRUE(stepUntilLogged("CallFromJS[focused]"));
    engine::InputEvent text{engine::InputEvent::Kind::Text};
    text.text = "Hi é";
    eng.input().queue(text);
    eng.frames(1);
    eng.keyDown(engine::KeyCode::Return);
    eng.frames(1);
    eng.keyUp(engine::KeyCode::Return);
    ASSERT_TRUE(stepUntilLogged("CallFromJS[typed Hi é]"));

    eng.mouseMove({640, 720 - 400});
    engine::InputEvent wheel{engine::InputEvent::Kind::MouseWheel};
    wheel.amount = -3;
    eng.input().queue(wheel);
    ASSERT_TRUE(stepUntilLogged("CallFromJS[scrolled true]"));

    eng.touchBegin(0, {5 + 100, 720 - (100 + 250)});
    eng.frames(1);
    eng.touchEnd(0, {5 + 100, 720 - (100 + 250)});
    ASSERT_TRUE(stepUntilLogged("CallOnHooked[app://settings]"));
    EXPECT_EQ(eng.log().countContaining("CallOnStarted["), 1) << "the hooked address is not opened";
}

} // namespace
