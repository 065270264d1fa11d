// LoopbackServer: an HTTP server on 127.0.0.1 for tests, on a port of its own, running on its own
// thread from start() until it is destroyed.
//
//     testing_support::LoopbackServer server;
//     server.routes().Get("/doc", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi",
//     "text/plain"); }); server.start(); fetch(server.url("/doc"));
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    // Where handlers are added, before start().
    httplib::Server& routes() { return server_; }
    // Binds a free port and returns once the server answers requests.
    void start();
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testing_support
