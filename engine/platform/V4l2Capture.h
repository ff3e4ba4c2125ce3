#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Streaming capture from a V4L2 camera through memory-mapped buffers, at the device's
/// current (default) resolution, as YUYV or MJPEG, whichever the device offers first.
class V4l2Capture {
public:
    /// Throws EngineError naming the device and the failing step.
    explicit V4l2Capture(const std::string& device);
    ~V4l2Capture();
    V4l2Capture(const V4l2Capture&) = delete;
    V4l2Capture& operator=(const V4l2Capture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Decodes the newest finished frame into `rgba` (width * height * 4 bytes, rows from the
    /// top) without waiting; false when no new frame has come.
    bool readFrame(std::vector<std::uint8_t>& rgba);

private:
    struct Buffer {
        void* start;
        size_t length;
    };
    int fd_ = -1;
    int width_ = 0, height_ = 0;
    /// Bytes a row of a YUYV frame.
    int stride_ = 0;
    std::uint32_t format_ = 0;
    std::vector<Buffer> buffers_;
};

} // namespace engine
