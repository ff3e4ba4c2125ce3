/*
 * Loads a plain red page from the local server into a web view with four different margins,
 * renders frames until the view's texture has the expected size and colour, then compares screen
 * pixels on both sides of the page's edges.
 */
#include "engine/platform/WebView.h"
#include "engine/platform/WebViewSystem.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/gl/GlFixture.h"
#include "tests/scenes/web/LocalHttpServer.h"

#include <chrono>

using namespace testing_support;

namespace {

struct WebViewPicture : GlFixture {
    LocalHttpServer server;

    void SetUp() override {
        GlFixture::SetUp();
        eng.addSystem(std::make_unique<engine::WebViewSystem>(eng));
        server.add("/red.html", {.body = "<html><body style='margin:0;background:#ff0000'></body></html>"});
    }
};

// The page covers the screen minus its margins, over the camera's picture.
TEST_F(WebViewPicture, PageIsDrawnInsideTheMargins) {
    addCamera({0, 0, -10}, {0, 0, 1, 1});
    auto* view = eng.createObject("WebViewObject")->addComponent<engine::WebView>();
    std::string errors;
    const auto none = [](const std::string&) {};
    view->init(
        none, false, "", [&](const std::string& e) { errors += e; }, nullptr, none, true, none, none);
    // The order is left, top, right, bottom: on a 160x120 screen this leaves a page of 120x60
    // pixels.
    view->setMargins(10, 20, 30, 40);
    view->setVisibility(true);
    view->loadURL(server.url("/red.html"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto redPage = [&] {
        auto t = view->texture();
        return t && t->width() == Width - 10 - 30 && t->height() == Height - 20 - 40 &&
               t->getPixel(t->width() / 2, t->height() / 2) == engine::Color32{255, 0, 0, 255};
    };
    // Loading goes on across frames, and the texture may still be null or of another size, so
    // frames run until it fits or 30 seconds pass.
    while (!redPage() && std::chrono::steady_clock::now() < deadline)
        frame();
    ASSERT_TRUE(redPage()) << errors;
    // One more frame, so that the screen is drawn with the texture just checked.
    frame();
    const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // Rows read from the bottom: the page spans x 10..129 and, from the top, y 20..79.
    const auto top = [&](int x, int y) { return at(x, Height - 1 - y); };
    for (auto [x, y] : {std::pair{10, 20}, {129, 20}, {10, 79}, {129, 79}, {70, 50}})
        EXPECT_LE(distance(top(x, y), red), 6) << x << "," << y;
    // Four of these points lie one pixel outside an edge, so a page shifted or enlarged by one
    // pixel fails.
    for (auto [x, y] : {std::pair{9, 50}, {130, 50}, {70, 19}, {70, 80}, {2, 2}, {150, 110}})
        EXPECT_LE(distance(top(x, y), blue), 6) << x << "," << y;
}

} // namespace
