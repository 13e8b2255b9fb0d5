// An HTTP server on the loopback interface for the update commands' tests:
// each test adds the routes it needs, the server listens on a free port on
// its own thread and stops when the test ends. Proxy variables of the
// machine running the tests are set aside so requests go straight to it.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/scoped_environment.hpp"

namespace papyra::testing {

class LocalServer {
public:
    LocalServer() {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            environment_.unset(name);
        }
    }
    ~LocalServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& routes() { return server_; }

    // Call once every route is in place.
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    ScopedEnvironment environment_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A chain of `count` redirects /hop/count → … → /hop/0, which answers "arrived".
inline void add_redirect_chain(httplib::Server& server) {
    server.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        const int left = std::stoi(request.matches[1]);
        if (left == 0) return response.set_content("arrived", "text/plain");
        response.set_redirect("/hop/" + std::to_string(left - 1), 302);
    });
}

}  // namespace papyra::testing
