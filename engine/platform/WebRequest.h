#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An HTTP GET (also https and file URLs) through libcurl that runs while the frame loop goes
/// on: it advances whenever isDone() is asked, so a routine can `co_await request` it. No thread.
class WebRequest {
public:
    /// Seconds before a request that has not finished gives up.
    static constexpr long TimeoutSeconds = 30;
    static constexpr long ConnectTimeoutSeconds = 10;

    /// Starts the request at once.
    static std::unique_ptr<WebRequest> get(const std::string& url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    /// True once the request has finished, failed or timed out.
    bool isDone() const;
    /// Finished with a 2xx status (or a readable file URL).
    bool succeeded() const { return isDone() && error_.empty(); }
    /// Why it failed ("" while running or after success).
    const std::string& error() const { return error_; }
    /// HTTP status (0 for file URLs and failures before a response).
    long status() const { return status_; }
    /// The body received so far (all of it once done).
    const std::vector<std::uint8_t>& bytes() const { return body_; }

private:
    explicit WebRequest(std::string url);
    void advance() const;

    std::string url_;
    void* easy_ = nullptr;
    void* multi_ = nullptr;
    mutable bool done_ = false;
    mutable std::string error_;
    mutable long status_ = 0;
    mutable std::vector<std::uint8_t> body_;
};

} // namespace engine
