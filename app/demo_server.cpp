/*
 * Serves a folder over HTTP to the game and counts which files were delivered and which were not
 * found. start binds a port, runs httplib on its own thread and redirects the documents port when
 * the real one differs; stop undoes this in reverse. Each request passes a path check, a file
 * check and, for plain XML under config/, encryption before it is answered. The handler and the
 * reading methods share the two count maps under one mutex.
 */
#include "app/demo_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/web_request.h"
#include "sdk/a_game_utils.h"
#include "sdk/string_cipher.h"

namespace demo {

// Lives from start to stop, and a null impl_ means that the server is not running. The request
// handler holds a raw pointer to it, so it must outlast the server thread.
struct DemoServer::Impl {
    httplib::Server server;
    std::thread thread;
    // Kept so that stop can address the same host and documents port that start used.
    DemoServerSettings settings;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, int> answered;  // guarded by mutex
    std::map<std::string, int> missing;   // guarded by mutex
};

DemoServer::DemoServer() = default;
DemoServer::~DemoServer() { stop(); }

namespace {
// A request path names a file below the folder ("/config/account.xml"): no empty, "." or ".."
// segments and no backslashes, so nothing outside the folder is ever served.
bool isPlainPath(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        const std::string segment = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        // "config/account.xml" passes as two segments. A leading, doubled or trailing slash
        // produces an empty segment and is refused.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) return true;
        from = slash + 1;
    }
}

// Plain XML starts with "<" after blanks and an optional byte-order mark; a text the cipher wrote
// is Base64.
bool isPlainXml(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    // An empty or blank text is not XML, so it is sent unchanged.
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    // Blanks may come before the mark but not between it and the "<".
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.starts_with('<');
}

// Whether `file`, with its links resolved, lies inside `folder` (resolved already): a link in the
// folder to a file outside it is not served.
bool insideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(file, error);
    // canonical also fails for a file that does not exist, which therefore counts as outside.
    if (error) return false;
    // With the folder /srv/demo, /srv/demo/config/a.xml becomes config/a.xml, while
    // /srv/other/a.xml becomes ../other/a.xml and is refused by its first part.
    const auto relative = resolved.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::vector<std::string> countLines(const std::map<std::string, int>& counts) {
    std::vector<std::string> lines;
    // The map's order makes the lines sorted by path, each like "config/a.xml 2".
    for (const auto& [path, count] : counts) lines.push_back(path + " " + std::to_string(count));
    return lines;
}

// The comparison is case-sensitive, so ".PNG" is sent as text/plain, as are XML documents.
const char* contentType(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".gif") return "image/gif";
    return "text/plain";
}
}  // namespace

engine::Status DemoServer::start(const std::filesystem::path& folder, const DemoServerSettings& settings) {
    // Ends an earlier run first, so start can be called again with another folder or other
    // settings.
    stop();
    impl_ = std::make_unique<Impl>();
    Impl* impl = impl_.get();
    std::error_code error;
    // insideFolder compares against a resolved path, so links in the folder's own path are
    // resolved once here.
    std::filesystem::path root = std::filesystem::canonical(folder, error);
    if (error) root = folder;
    // The group leaves out the leading slash, so names are relative to the root. The folder and
    // settings are copied into the handler.
    impl_->server.Get(R"(/(.*))", [root, settings, impl](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        // The root answers the connectivity probe.
        if (name.empty()) {
            response.set_content("ok", "text/plain");
            return;
        }
        // Names refused here get a 404 but are not entered in missing, unlike files that fail the
        // check below.
        if (!isPlainPath(name) || (settings.documentsOnly && name.rfind("config/", 0) != 0)) {
            response.status = 404;
            return;
        }
        const auto file = root / name;
        std::error_code error;
        std::ifstream in(file, std::ios::binary);
        // Directories are turned away as well, since only regular files have a body to send.
        if (!std::filesystem::is_regular_file(file, error) || !insideFolder(file, root) || !in) {
            response.status = 404;
            std::lock_guard lock(impl->mutex);
            ++impl->missing[name];
            return;
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A text already encrypted does not start with "<" and goes out as it is, so it is not
        // encrypted twice.
        if (name.starts_with("config/") && isPlainXml(body))
            body = StringCipher::Encrypt(body, AGameUtils::Cipher_Passwords);
        response.set_content(std::move(body), contentType(file));
        std::lock_guard lock(impl->mutex);
        ++impl->answered[name];
    });
    impl_->settings = settings;
    // Port 0 lets the system choose a free one; a fixed port that cannot be bound becomes -1 and
    // is caught below.
    impl_->port = settings.port == 0 ? impl_->server.bind_to_any_port(settings.host)
                                     : (impl_->server.bind_to_port(settings.host, settings.port) ? settings.port : -1);
    if (impl_->port <= 0) {
        // After a failed start the object is back in its stopped state, and port() gives 0.
        impl_.reset();
        return engine::fail("demo server: cannot listen on " + settings.host + ":" + std::to_string(settings.port));
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // Stopping a server that has not begun listening would leave it listening for good.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // With documents port 8080 and a system-chosen port 49152, requests made for 8080 are routed
    // to 49152. Equal ports need no route.
    if (impl_->port != settings.documentsPort)
        engine::WebRequest::routePort(settings.host, settings.documentsPort, impl_->port);
    return engine::done();
}

std::string documentsAddress(const DemoServerSettings& settings) {
    // Names the documents port, not the bound one; the route set in start bridges the difference.
    return "http://" + settings.host + ":" + std::to_string(settings.documentsPort) + "/";
}

int DemoServer::port() const { return impl_ ? impl_->port : 0; }

std::vector<std::string> DemoServer::answered() const {
    if (!impl_) return {};
    // Handlers run on httplib's threads and may be adding counts while this copy is made.
    std::lock_guard lock(impl_->mutex);
    return countLines(impl_->answered);
}

std::vector<std::string> DemoServer::missing() const {
    if (!impl_) return {};
    std::lock_guard lock(impl_->mutex);
    return countLines(impl_->missing);
}

void DemoServer::stop() {
    if (!impl_) return;
    if (impl_->port != impl_->settings.documentsPort)
        engine::WebRequest::routePort(impl_->settings.host, impl_->settings.documentsPort, 0);
    // The order matters: stop makes listen_after_bind return, join waits for the thread to end,
    // and only then may the Impl that the handlers use be freed.
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_.reset();
}

}  // namespace demo
