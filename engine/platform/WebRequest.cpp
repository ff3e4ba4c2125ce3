/*
 * Runs one GET through a libcurl easy handle inside a multi handle, without blocking the caller.
 * The constructor sets both up and takes the first step. From then on the transfer moves only when
 * isDone() calls advance(), which also records the outcome in done_, status_ and error_. A caller
 * therefore has to keep asking isDone(), or the request stands still.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

namespace engine {

namespace {
// Called by libcurl for each piece of the body as it arrives, so it appends. Returning less than
// size * count would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<std::uint8_t>*>(user);
    body->insert(body->end(), reinterpret_cast<std::uint8_t*>(data),
                 reinterpret_cast<std::uint8_t*>(data) + size * count);
    return size * count;
}
/// libcurl's process-wide set-up, done once before the first request.
void initialiseCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}
} // namespace

std::unique_ptr<WebRequest> WebRequest::get(const std::string& url) {
    return std::unique_ptr<WebRequest>(new WebRequest(url));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {
    // A URL cannot carry a raw space; a file name with one is asked for as %20.
    std::string escaped;
    for (char c : url_)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    initialiseCurl();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // The members stay null here, and done_ keeps isDone() from calling advance() without a multi
    // handle.
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        done_ = true;
        error_ = "cannot start a web request for '" + url_ + "'";
        return;
    }
    easy_ = easy;
    multi_ = multi;
    // libcurl copies the string, so the local `escaped` may end with the constructor.
    curl_easy_setopt(easy, CURLOPT_URL, escaped.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a file URL can be asked for directly, but a redirect cannot
    // lead to one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body_);
    curl_multi_add_handle(multi, easy);
    advance();
}

WebRequest::~WebRequest() {
    if (multi_) {
        // The easy handle has to leave the multi handle before either is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy_));
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

bool WebRequest::isDone() const {
    if (!done_) advance();
    return done_;
}

void WebRequest::advance() const {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
        done_ = true;
        error_ = "the web request for '" + url_ + "' failed";
        return;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        done_ = true;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status_);
        // A transfer error takes precedence over the status. A 404 is a completed transfer, so it
        // gets here with CURLE_OK and becomes "HTTP status 404", with the server's error page left
        // in body_. Status 0 means no HTTP took place, as with file URLs.
        if (msg->data.result != CURLE_OK)
            error_ = url_ + ": " + curl_easy_strerror(msg->data.result);
        else if (status_ != 0 && (status_ < 200 || status_ >= 300))
            error_ = url_ + ": HTTP status " + std::to_string(status_);
    }
}

} // namespace engine
