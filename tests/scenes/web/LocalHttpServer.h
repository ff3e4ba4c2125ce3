/*
 * A background thread accepts connections one at a time and answers each from a table of pages,
 * while the test thread fills that table and reads back the recorded paths. The two threads share
 * the table and the record under one mutex. The constructor has the socket listening before it
 * returns, so a URL can be used at once, and pages can be added while the server runs.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// A small HTTP/1.1 server on 127.0.0.1 and a free port, for tests: serves the pages it is
/// given, records the paths asked for, and stops when it goes out of scope.
class LocalHttpServer {
public:
    struct Page {
        std::string contentType = "text/html; charset=utf-8";
        std::string body = "";
        /// Extra header lines ("Set-Cookie: a=b").
        std::vector<std::string> headers = {};
    };

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname then reads back which one it was.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        // The order matters: the thread must have ended before its socket is closed. An idle loop
        // sees the flag within about 50 ms; a client being answered can delay the join.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// An address on 127.0.0.1 where nothing listens (a port that was free a moment ago).
    static std::string closedPortUrl(const std::string& path) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
    }
    void add(const std::string& path, Page page) {
        std::lock_guard lock(mutex_);
        // The key is compared with the path as sent, so it needs the %-escapes and no query.
        // Adding a path again replaces its page.
        pages_[path] = std::move(page);
    }
    /// Paths asked for so far, in order (as sent, with their %-escapes).
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The timeout returns control to the loop so that it can check stop_ even when nobody
            // connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        std::string request;
        char buf[4096];
        // The headers may arrive in several pieces, so reading goes on to the blank line. A client
        // that closes or stays silent for 2 seconds gets no answer and is not recorded.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so path is "/a?x=1" and route is
        // "/a".
        const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string route = path.substr(0, path.find('?'));
        std::string response;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the lookup, so paths answered with 404 are listed too.
            requests_.push_back(path);
            auto it = pages_.find(route);
            if (it == pages_.end()) {
                response = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                           "Connection: close\r\n\r\nnot found";
            } else {
                response = "HTTP/1.1 200 OK\r\nContent-Type: " + it->second.contentType +
                           "\r\nContent-Length: " + std::to_string(it->second.body.size()) +
                           "\r\nCache-Control: no-store\r\nConnection: close\r\n";
                for (const auto& h : it->second.headers)
                    response += h + "\r\n";
                response += "\r\n" + it->second.body;
            }
        }
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the test process.
        for (size_t sent = 0; sent < response.size();) {
            const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::vector<std::string> requests_;
};

} // namespace testing_support
