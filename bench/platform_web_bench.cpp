// The web view's costs: a page's time from loadURL to its first frame on the real web engine
// (process start included for the first view of the run), and the per-frame CPU work of
// turning page frames (BGRA) and camera frames (YUYV) into texture pixels.

#include "engine/core/Engine.h"
#include "engine/platform/AppFolders.h"
#include "engine/platform/PixelConvert.h"
#include "engine/platform/WebView.h"
#include "engine/platform/WebViewSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void pageToFirstFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "bench-web-data";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "page.html")
        << "<html><body style='background:#204080'><h1>bench</h1></body></html>";
    for (auto _ : state) {
        engine::Engine eng;
        eng.folders().data = folder;
        eng.log().keepEntries = false;
        eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
        eng.addSystem(std::make_unique<engine::WebViewSystem>(eng));
        auto* view = eng.createObject("WebViewObject")->addComponent<engine::WebView>();
        const auto none = [](const std::string&) {};
        view->init(none, false, "", none, nullptr, none, true, none, none);
        view->setVisibility(true);
        view->loadURL("file://" + (folder / "page.html").string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The page's own colour in its frame, not the blank frame before it paints.
        while (std::chrono::steady_clock::now() < deadline) {
            eng.step(1.0f / 60.0f);
            const auto& t = view->texture();
            if (t && t->getPixel(t->width() - 1, t->height() - 1) == engine::Color32{0x20, 0x40, 0x80, 255})
                break;
        }
    }
    state.SetLabel("1280x720 screen, no margins");
}
BENCHMARK(pageToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void pageFrameToTexture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> bgra(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0x7f),
        rgba(bgra.size());
    for (auto _ : state) {
        engine::bgraToRgba(bgra.data(), w, h, w * 4, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bgra.size()));
}
BENCHMARK(pageFrameToTexture)->Args({1270, 440})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void cameraFrameToTexture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> yuyv(static_cast<size_t>(w) * static_cast<size_t>(h) * 2, 0x80),
        rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (auto _ : state) {
        engine::yuyvToRgba(yuyv.data(), w, h, w * 2, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(cameraFrameToTexture)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

} // namespace
