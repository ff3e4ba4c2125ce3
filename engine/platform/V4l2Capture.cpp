/*
 * Captures camera frames through driver buffers mapped into the process. The constructor opens the
 * device, checks what it can do, settles on a pixel format, then maps and queues the buffers
 * before it starts the stream. readFrame() takes the filled buffers out, converts the newest to
 * RGBA and queues it again. A buffer taken out has to go back, or the driver has one fewer to
 * fill.
 */
#include "engine/platform/V4l2Capture.h"

#include "engine/core/Object.h"
#include "engine/platform/PixelConvert.h"

#include <linux/videodev2.h>
#include <stb/stb_image.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
/// Buffers the driver fills in turn.
constexpr unsigned BufferCount = 4;

// Repeats a call that a signal interrupted; other failures are returned with errno set for the
// caller.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do
        r = ::ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

} // namespace

V4l2Capture::V4l2Capture(const std::string& device) {
    const auto fail = [&](const std::string& step) {
        // Read first, since close() may overwrite errno.
        const std::string why = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        throw EngineError("camera " + device + ": " + step + ": " + why);
    };
    // Non-blocking mode makes dequeuing return at once when no frame is ready; the loop in
    // readFrame() relies on it to end.
    fd_ = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) fail("cannot open");
    v4l2_capability cap{};
    if (xioctl(fd_, VIDIOC_QUERYCAP, &cap) < 0) fail("not a V4L2 device");
    // device_caps describes this node alone, while capabilities covers the whole device, so the
    // former is used when the driver supplies it.
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
        // No call failed here, so errno is set by hand to give fail() a reason.
        errno = ENODEV;
        fail("no streaming video capture");
    }
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_G_FMT, &fmt) < 0) fail("cannot read the format");
    // Keep the device's own size; ask for a pixel format we decode.
    for (std::uint32_t wanted : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
        fmt.fmt.pix.pixelformat = wanted;
        // A driver may report success yet put another format in its place, so the answer is
        // compared too.
        if (xioctl(fd_, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == wanted) break;
    }
    format_ = fmt.fmt.pix.pixelformat;
    if (format_ != V4L2_PIX_FMT_YUYV && format_ != V4L2_PIX_FMT_MJPEG) {
        errno = ENOTSUP;
        fail("offers neither YUYV nor MJPEG");
    }
    width_ = static_cast<int>(fmt.fmt.pix.width);
    height_ = static_cast<int>(fmt.fmt.pix.height);
    // YUYV takes two bytes a pixel: a width of 640 gives 1280 when the driver names no row length.
    stride_ = fmt.fmt.pix.bytesperline ? static_cast<int>(fmt.fmt.pix.bytesperline) : width_ * 2;

    v4l2_requestbuffers req{};
    req.count = BufferCount;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another number than asked for; the loop below uses the granted one.
    if (xioctl(fd_, VIDIOC_REQBUFS, &req) < 0 || req.count == 0) fail("no capture buffers");
    for (unsigned i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(fd_, VIDIOC_QUERYBUF, &buf) < 0) fail("cannot query a buffer");
        void* start = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
        if (start == MAP_FAILED) fail("cannot map a buffer");
        // Added in index order, so that readFrame() can look a buffer up by the index the driver
        // returns.
        buffers_.push_back({start, buf.length});
        if (xioctl(fd_, VIDIOC_QBUF, &buf) < 0) fail("cannot queue a buffer");
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_STREAMON, &type) < 0) fail("cannot start streaming");
}

V4l2Capture::~V4l2Capture() {
    if (fd_ < 0) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    xioctl(fd_, VIDIOC_STREAMOFF, &type);
    for (const Buffer& b : buffers_)
        ::munmap(b.start, b.length);
    ::close(fd_);
}

bool V4l2Capture::readFrame(std::vector<std::uint8_t>& rgba) {
    // Drain to the newest finished buffer; older ones go straight back to the driver.
    v4l2_buffer newest{};
    bool have = false;
    for (;;) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_DQBUF, &buf) < 0) break;
        // With three frames waiting, the first two are requeued unread and the third is kept.
        if (have) xioctl(fd_, VIDIOC_QBUF, &newest);
        newest = buf;
        have = true;
    }
    if (!have) return false;
    const auto* data = static_cast<const std::uint8_t*>(buffers_[newest.index].start);
    bool ok = true;
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (format_ == V4L2_PIX_FMT_YUYV) {
        yuyvToRgba(data, width_, height_, stride_, rgba.data());
    } else {
        int w = 0, h = 0, n = 0;
        std::uint8_t* decoded =
            stbi_load_from_memory(data, static_cast<int>(newest.bytesused), &w, &h, &n, 4);
        // A frame that fails to decode or has another size is refused, but its buffer still goes
        // back below.
        ok = decoded && w == width_ && h == height_;
        if (ok) std::memcpy(rgba.data(), decoded, rgba.size());
        stbi_image_free(decoded);
    }
    // Only now, after the pixels are read: once queued, the driver may write into the buffer
    // again.
    xioctl(fd_, VIDIOC_QBUF, &newest);
    return ok;
}

} // namespace engine
