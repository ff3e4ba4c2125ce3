#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Texture;
class V4l2Capture;

/// A texture that shows a live camera: V4L2 capture from a /dev/video* device, decoded into
/// the texture as frames arrive. Where no camera exists it shows a moving test pattern, and
/// says so once in the log. Frames are taken in by the WebCamTextureSystem while it plays.
class WebCamTexture {
public:
    /// Size of the test pattern (pixels).
    static constexpr int PatternWidth = 640;
    static constexpr int PatternHeight = 360;

    /// The camera `device` ("" = the first one found) at its default resolution.
    explicit WebCamTexture(Engine& engine, std::string device = "");
    ~WebCamTexture();
    WebCamTexture(const WebCamTexture&) = delete;
    WebCamTexture& operator=(const WebCamTexture&) = delete;

    /// The camera devices of this machine ("/dev/video0", ...), in number order.
    static std::vector<std::string> devices();

    /// Opens the camera (or starts the pattern) and keeps the texture up to date.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    /// True when the picture is the generated pattern, not a camera.
    bool showsTestPattern() const { return !capture_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Frames taken into the texture so far.
    long framesShown() const { return frames_; }

    /// Takes the newest camera frame, or draws the pattern at time `seconds`.
    void update(double seconds);

    /// Every texture that is playing, of every engine.
    static const std::vector<WebCamTexture*>& playing();
    Engine& engine() const { return *engine_; }

private:
    void drawPattern(double seconds);

    Engine* engine_;
    std::string device_;
    std::unique_ptr<V4l2Capture> capture_;
    std::shared_ptr<Texture> texture_;
    bool playing_ = false;
    long frames_ = 0;
};

} // namespace engine
