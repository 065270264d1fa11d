// CountingServer: a loopback server of fixed bodies by path that counts every request it gets.
//
// Paths without a body answer 404. Bodies may be changed while the server runs.
//
//     testing_support::CountingServer server;
//     server.serve("/promo/a.png", pngBytes);
//     fetch(server.url("/promo/a.png"));
//     EXPECT_EQ(server.requests("/promo/a.png"), 1);
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/loopback_server.h"

namespace testing_support {

class CountingServer {
public:
    CountingServer();

    void serve(const std::string& path, std::string body);
    // Stops serving `path` (it answers 404 again).
    void withdraw(const std::string& path);
    int requests(const std::string& path);
    // Requests of every path together.
    int totalRequests();
    std::string url(const std::string& path) const { return server_.url(path); }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> requests_;
    LoopbackServer server_;  // last: it stops before the maps go
};

}  // namespace testing_support
