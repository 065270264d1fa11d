/*
 * Answers requests on the server's thread from a map of bodies while the test's thread changes
 * that map and reads the counts, with one mutex guarding both maps.
 */
#include "tests/support/counting_server.h"

namespace testing_support {

CountingServer::CountingServer() {
    server_.routes().Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // Counted before the body is looked up, so requests answered with 404 count too.
        ++requests_[request.path];
        const auto found = bodies_.find(request.path);
        if (found == bodies_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second, "application/octet-stream");
    });
    // The handler must be in place before the server starts.
    server_.start();
}

void CountingServer::serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
}

void CountingServer::withdraw(const std::string& path) {
    std::lock_guard lock(mutex_);
    bodies_.erase(path);
}

int CountingServer::requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Asking about an unknown path adds a zero entry, which leaves the total unchanged.
    return requests_[path];
}

int CountingServer::totalRequests() {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : requests_) total += count;
    return total;
}

}  // namespace testing_support
