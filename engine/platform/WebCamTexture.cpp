/*
 * Fills a texture from a camera, or with a drawn moving pattern when none opens. play() tries the
 * candidate devices and, on success, makes a texture of the camera's size; each update() then
 * writes new pixels, applies them and counts the frame. Playing objects sit in a shared list as
 * raw pointers, so the destructor calls stop() to take its own out.
 */
#include "engine/platform/WebCamTexture.h"

#include "engine/core/Engine.h"
#include "engine/platform/V4l2Capture.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {
std::vector<WebCamTexture*>& playingList() {
    static std::vector<WebCamTexture*> v;
    return v;
}

std::shared_ptr<Texture> makeTexture(int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    t->name = "camera";
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    return t;
}

/// The bars of the test pattern, left to right.
constexpr std::uint8_t Bars[7][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                     {235, 16, 235},  {235, 16, 16},  {16, 16, 235}};
} // namespace

WebCamTexture::WebCamTexture(Engine& engine, std::string device)
    : engine_(&engine), device_(std::move(device)) {
    // Gives the object a texture of the pattern's size before any camera is opened.
    texture_ = makeTexture(PatternWidth, PatternHeight);
}

WebCamTexture::~WebCamTexture() {
    stop();
}

std::vector<std::string> WebCamTexture::devices() {
    // The number is kept beside the path so that sorting is numeric: video2 comes before video10.
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        // Accepts "video" followed by digits only: "video0" passes, "video" and "video-x" do not.
        if (name.rfind("video", 0) != 0 || name.size() == 5 ||
            name.find_first_not_of("0123456789", 5) != std::string::npos)
            continue;
        found.emplace_back(std::stoi(name.substr(5)), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

void WebCamTexture::play() {
    if (playing_) return;
    playing_ = true;
    // Listed before a camera is tried, because showing the pattern counts as playing too.
    playingList().push_back(this);
    // A machine may list several video nodes (metadata nodes among them): take the first that
    // captures, or the named one.
    const std::vector<std::string> candidates = device_.empty() ? devices() : std::vector{device_};
    std::string why;
    for (const auto& d : candidates) {
        try {
            capture_ = std::make_unique<V4l2Capture>(d);
            // This replaces the texture object, so a pointer copied before play() still refers to
            // the earlier one.
            texture_ = makeTexture(capture_->width(), capture_->height());
            engine_->log().info("Camera " + d + ": " + std::to_string(capture_->width()) + "x" +
                                std::to_string(capture_->height()));
            return;
        } catch (const std::exception& e) {
            // The reasons are gathered and logged only if every candidate fails.
            why += std::string(why.empty() ? "" : "; ") + e.what();
        }
    }
    engine_->log().info(candidates.empty()
                            ? "No camera device found: showing a moving test pattern"
                            : "No camera could be opened (" + why + "): showing a moving test pattern");
}

void WebCamTexture::stop() {
    if (!playing_) return;
    playing_ = false;
    std::erase(playingList(), this);
    capture_.reset();
}

const std::vector<WebCamTexture*>& WebCamTexture::playing() {
    return playingList();
}

void WebCamTexture::update(double seconds) {
    if (!playing_) return;
    if (capture_) {
        // Without a new frame the texture and the frame count stay as they are.
        if (!capture_->readFrame(texture_->face())) return;
    } else {
        drawPattern(seconds);
    }
    texture_->apply();
    ++frames_;
}

void WebCamTexture::drawPattern(double seconds) {
    // Colour bars scrolling sideways, and a white square circling: every frame differs.
    const int w = texture_->width(), h = texture_->height();
    // Scrolls 120 pixels a second: after 2 seconds a texture 640 wide is shifted by 240.
    const int shift = static_cast<int>(seconds * 120.0) % w;
    const int boxSize = h / 5;
    // The factor stays between 0.15 and 0.85, which keeps the square inside the picture.
    const int boxX = static_cast<int>((0.5 + 0.35 * std::cos(seconds * 1.7)) * (w - boxSize));
    const int boxY = static_cast<int>((0.5 + 0.35 * std::sin(seconds * 1.7)) * (h - boxSize));
    std::uint8_t* p = texture_->face().data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            const bool box = x >= boxX && x < boxX + boxSize && y >= boxY && y < boxY + boxSize;
            // The remainder is taken first, so the index stays within 0 to 6: in a width of 640,
            // position 320 gives bar 3 and position 639 gives bar 6.
            const std::uint8_t* bar = Bars[((x + shift) % w) * 7 / w];
            const bool lowerBand = y > h * 3 / 4;
            // A ramp from black to nearly white across the width, shown in roughly the last
            // quarter of the rows.
            const std::uint8_t grey = static_cast<std::uint8_t>(((x + shift) % w) * 255 / w);
            p[0] = box ? 255 : lowerBand ? grey : bar[0];
            p[1] = box ? 255 : lowerBand ? grey : bar[1];
            p[2] = box ? 255 : lowerBand ? grey : bar[2];
            p[3] = 255;
        }
}

} // namespace engine
