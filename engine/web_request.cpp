/*
 * Works out what an address refers to, fetches it and hands the outcome to the caller. plan()
 * turns the address into a web transfer, a file read or a refusal, and carryOut() performs that
 * plan. get() plans at once and leaves the rest to a Background job that shares a State with the
 * handle, while fetchNow() does both steps on the calling thread. The network switch and the two
 * route tables are process-wide, can be used from several threads and return to their defaults on
 * a process-state reset.
 */
#include "engine/web_request.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/background.h"
#include "engine/files.h"
#include "engine/process_state.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoNetwork = "Cannot connect to destination host: no network";
// libcurl may speak these and nothing else, on the first request and on every redirect.
constexpr const char* kWebProtocols = "http,https";
// Shortest stall window, seconds: libcurl reports progress of an idle transfer about once a second.
constexpr double kMinimumStallWindow = 0.5;

// Atomic because fetchNow() may plan on a worker while the main thread changes it. It is read only
// during planning, so switching it off does not end a transfer already under way.
std::atomic<bool> networkUp{true};

// Port routes as libcurl's connect-to entries, "host:port:host:toPort"; workers read them.
struct PortRoutes {
    std::mutex mutex;
    std::vector<std::string> entries;
};
// A function-local static is built on first use, so the table is ready even for a caller that runs
// during static initialization.
PortRoutes& portRoutes() {
    static PortRoutes routes;
    return routes;
}

// Address routes, "from" prefix to "to" prefix; get() and fetchNow() read them when they plan.
struct AddressRoutes {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> entries;
};
AddressRoutes& addressRoutes() {
    static AddressRoutes routes;
    return routes;
}

// Initializing this constant is what registers the reset; its value is not used. The inner block
// releases the port lock before the address lock is taken, so the two are never held together.
[[maybe_unused]] const bool resetRegistered = ProcessState::add([] {
    networkUp = true;
    {
        std::lock_guard lock(portRoutes().mutex);
        portRoutes().entries.clear();
    }
    std::lock_guard lock(addressRoutes().mutex);
    addressRoutes().entries.clear();
});

// The address a web request is made to: `url` with its routed prefix replaced.
std::string routedAddress(std::string_view url) {
    std::lock_guard lock(addressRoutes().mutex);
    for (const auto& [from, to] : addressRoutes().entries)
        if (url.starts_with(from)) return to + std::string(url.substr(from.size()));
    return std::string(url);
}

// The routes for one transfer; empty (nullptr) when there are none.
std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> connectToList() {
    curl_slist* list = nullptr;
    std::lock_guard lock(portRoutes().mutex);
    // curl_slist_append copies the string, so the lock is needed only while the list is built. On
    // failure it returns null and leaves the old list intact; keeping `list` then drops that one
    // entry instead of leaking the rest.
    for (const std::string& entry : portRoutes().entries)
        if (curl_slist* longer = curl_slist_append(list, entry.c_str())) list = longer;
    return {list, &curl_slist_free_all};
}

// What get() decided on the main thread, for the worker to carry out.
struct Plan {
    // Refused is the default, so a Plan that nobody filled in fetches nothing.
    enum class Kind { Web, File, Refused } kind = Kind::Refused;
    std::string url;    // Web
    fs::path file;      // File
    std::string error;  // Refused
};

// The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7F is
// where char is signed.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Compares whole path components without touching the disk. For the folder "/data", "/data/a"
// gives "a" and is inside, while "/database/a" gives "../database/a" and is not, although the text
// begins the same. The folder itself gives "." and is refused. `path` must be normalized already,
// since only its first component is tested for "..".
bool inside(const fs::path& path, const fs::path& folder) {
    auto relative = path.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

Plan refuse(std::string error) { return {Plan::Kind::Refused, {}, {}, std::move(error)}; }

Plan planFile(std::string_view path) {
    fs::path file(path);
    if (file.is_relative()) {
        auto resolved = Files::resolve(Folder::Assets, path);
        if (!resolved) return refuse(resolved.error());
        return {Plan::Kind::File, {}, *resolved, {}};
    }
    // Folds ".." away before the folder test. Unfolded, "/assets/a/../../etc/x" would be
    // "a/../../etc/x" relative to "/assets" and pass on its first component; folded, it is
    // "/etc/x" and is refused.
    file = file.lexically_normal();
    if (!inside(file, Files::folder(Folder::Assets)) && !inside(file, Files::folder(Folder::Data)))
        return refuse("file outside the asset and data folders refused: " + file.string());
    return {Plan::Kind::File, {}, file, {}};
}

Plan plan(std::string_view url) {
    if (url.empty()) return refuse("empty URL");
    // libcurl and open() take C strings that end at the first NUL, so they would act on a shorter
    // address than the one checked here.
    if (url.find('\0') != std::string_view::npos) return refuse("URL with a NUL character");
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
        // Only web addresses depend on the switch, so file requests still work with the network
        // off.
        if (!networkUp) return refuse(kNoNetwork);
        return {Plan::Kind::Web, routedAddress(url), {}, {}};
    }
    if (startsWithNoCase(url, "file:")) {
        auto path = url.substr(5);
        auto slashes = path.find_first_not_of('/');
        if (slashes == 0 || slashes == std::string_view::npos)
            return refuse("file URL without a path: " + std::string(url));
        // "file:///a", "file:////a" (a path that was absolute already) and "file:/a" all name /a.
        return planFile(std::string("/").append(path.substr(slashes)));
    }
    // Must come after the accepted schemes. It looks for "://" anywhere, so a plain path
    // containing it is refused too; whatever is left is treated as a file name.
    if (url.find("://") != std::string_view::npos) return refuse("unsupported URL scheme: " + std::string(url));
    return planFile(url);
}

std::string overLimit(std::size_t limit) {
    return "response body over the limit of " + std::to_string(limit) + " bytes";
}

WebResponse readFile(const fs::path& file, std::size_t limit) {
    WebResponse response;
    // Non-blocking: a FIFO in the file's place must not hold the worker; it is refused below.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        response.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return response;
    }
    // Asks about the open descriptor rather than the path, so the type and size belong to the very
    // file that is read below, even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        response.error = "not a file: " + file.string();
    } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
        response.error = overLimit(limit);
    } else {
        std::uint8_t buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the call before any data arrived, so nothing is lost by trying
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                response.error = "cannot read " + file.string() + ": " + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            if (response.body.size() + static_cast<std::size_t>(n) > limit) {  // grew while read
                response.error = overLimit(limit);
                break;
            }
            response.body.insert(response.body.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    // A file that failed halfway leaves no partial body, whereas an HTTP error status keeps its
    // body.
    if (!response.error.empty()) response.body.clear();
    return response;
}

// --- libcurl -----------------------------------------------------------------------------------

using SteadyClock = std::chrono::steady_clock;

// The state the three libcurl callbacks share through their user pointer. It lives on the stack of
// fetchWeb() during the transfer. The flags record why a callback stopped it, because libcurl's
// result code alone does not tell.
struct Transfer {
    Bytes body;
    std::size_t limit = 0;
    bool overLimit = false;
    // Null when the caller gave no flag; the transfer then cannot be cancelled.
    const std::atomic<bool>* cancelled = nullptr;
    std::string statusLine;  // of the last response, redirects included
    // Stall check: a window of lowSpeedTime seconds must bring lowSpeedLimit * lowSpeedTime bytes.
    double windowSeconds = 0.0;
    // With the default settings, 1 byte per second over 20 seconds, a window needs 20 bytes.
    double windowMinimum = 0.0;  // bytes
    // The first window opens before the transfer starts, so time spent resolving, connecting and
    // waiting for the first byte counts towards a stall.
    SteadyClock::time_point windowStart = SteadyClock::now();
    curl_off_t windowStartBytes = 0;
    bool stalled = false;
};

// Counts the bytes that really arrive, which covers a body whose length was not announced. A body
// of exactly `limit` bytes is accepted.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t length = size * count;
    if (transfer->body.size() + length > transfer->limit) {
        transfer->overLimit = true;
        return 0;  // anything but `length` ends the transfer
    }
    auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    transfer->body.insert(transfer->body.end(), bytes, bytes + length);
    return length;
}

// libcurl passes one header line per call, without a terminating NUL, for every response in a
// chain of redirects. Each new status line overwrites the previous one, which leaves the final
// response's line for statusError().
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (startsWithNoCase(line, "HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        transfer->statusLine = std::string(line);
    }
    return size * count;
}

// Called often during a transfer and about once a second while it waits. libcurl's own low-speed
// check averages over several seconds, so a few early bytes would hide a stall for that long;
// windows of our own end a stalled transfer close to its limit.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->cancelled && transfer->cancelled->load()) return 1;
    auto now = SteadyClock::now();
    if (std::chrono::duration<double>(now - transfer->windowStart).count() >= transfer->windowSeconds) {
        // With 1000 bytes per second over 2 seconds the minimum is 2000: going from 5000 to 6500
        // received bytes brings 1500 and is a stall, while reaching 7000 opens the next window.
        if (static_cast<double>(received - transfer->windowStartBytes) < transfer->windowMinimum) {
            transfer->stalled = true;
            return 1;
        }
        // The next window starts now, not at the old window's nominal end, so a late call does not
        // shorten it.
        transfer->windowStart = now;
        transfer->windowStartBytes = received;
    }
    return 0;
}

// "404 Not Found" from "HTTP/1.1 404 Not Found"; "HTTP error 404" when the line has no reason.
std::string statusError(const std::string& statusLine, long status) {
    auto space = statusLine.find(' ');
    if (space != std::string::npos) {
        std::string rest = statusLine.substr(space + 1);
        if (rest.find(' ') != std::string::npos) return rest;
    }
    return "HTTP error " + std::to_string(status);
}

// Transfers run on several threads, and libcurl's global setup has to finish once before any of
// them creates a handle; call_once makes latecomers wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebResponse fetchWeb(const std::string& url, const WebRequestSettings& settings, const std::atomic<bool>* cancelled) {
    initCurlOnce();
    WebResponse response;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer;
    transfer.limit = settings.maxBodyBytes;
    transfer.cancelled = cancelled;
    // Settings below their documented minimum are raised here. The error text below reports these
    // raised values, the ones really applied.
    transfer.windowSeconds = std::max(kMinimumStallWindow, settings.lowSpeedTime);
    transfer.windowMinimum = static_cast<double>(std::max(1L, settings.lowSpeedLimit)) * transfer.windowSeconds;
    // Starts empty so that the error branch can tell whether libcurl wrote a detailed message.
    char message[CURL_ERROR_SIZE] = {};
    auto* h = curl.get();
    // Rounds up to at least 1 ms: 0.0004 s becomes 1, not 0, because libcurl reads 0 as no limit
    // for the whole transfer and as its own default for connecting.
    auto milliseconds = [](double seconds) { return static_cast<long>(std::max(1.0, std::ceil(seconds * 1000.0))); };

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    // A negative count becomes 0, since libcurl takes -1 to mean unlimited redirects.
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, std::max(0L, settings.maxRedirects));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(settings.connectTimeout));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, milliseconds(settings.timeout));
    // Ends the transfer early when the server announces a longer body; onBody() enforces the same
    // limit on the received bytes.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on worker threads
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Progress reports are off by default in libcurl. Without this line onProgress() would not
    // run, and neither cancelling nor the stall check would work.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    // libcurl does not copy this list, so it has to stay alive until the transfer is over.
    const auto connectTo = connectToList();
    if (connectTo) curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo.get());

    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Our own flags are tested before the result code. A stall and a cancellation both end as
    // CURLE_ABORTED_BY_CALLBACK, and an oversized body stopped by onBody() ends as a write error,
    // so testing the code first would give the wrong reason.
    if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = overLimit(settings.maxBodyBytes);
    } else if (transfer.stalled) {
        char text[128];
        std::snprintf(text, sizeof text, "transfer stalled: fewer than %ld bytes per second for %g s",
                      std::max(1L, settings.lowSpeedLimit), transfer.windowSeconds);
        response.error = text;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
    } else if (code != CURLE_OK) {
        response.error = message[0] ? message : curl_easy_strerror(code);
    } else {
        response.status = static_cast<int>(status);
        response.body = std::move(transfer.body);
        // The body is already moved into the response, so an error page stays readable. The status
        // is set only in this branch and remains 0 for a failed transfer.
        if (status >= 400) response.error = statusError(transfer.statusLine, status);
    }
    return response;
}

WebResponse carryOut(const Plan& plan, const WebRequestSettings& settings, const std::atomic<bool>* cancelled) {
    switch (plan.kind) {
        case Plan::Kind::Web: return fetchWeb(plan.url, settings, cancelled);
        case Plan::Kind::File: return readFile(plan.file, settings.maxBodyBytes);
        case Plan::Kind::Refused: break;
    }
    // A refusal takes the same form as a failed fetch, so callers have only one kind of error to
    // handle.
    WebResponse refused;
    refused.error = plan.error;
    return refused;
}

using PictureResult = Result<std::shared_ptr<Texture>>;

// Passes a fetch error on unchanged, so the page that comes with a 404 is never decoded as a
// picture.
PictureResult decodeBody(const WebResponse& response, const PictureLimits& limits) {
    if (!response.error.empty()) return fail(response.error);
    return decodePicture(response.body, limits);
}

}  // namespace

// Fields marked "worker" belong to the worker until the main-thread hand-off; the rest belong to
// the main thread.
struct WebRequest::State {
    std::string url;
    WebRequestSettings settings;
    // Set on the main thread and polled by the worker, hence atomic.
    std::atomic<bool> cancelled{false};
    WebResponse arriving;                  // worker
    std::optional<PictureResult> decoded;  // worker
    // Set by get() for a refusal, otherwise by the hand-off; until then the accessors must not
    // show the response.
    bool done = false;
    WebResponse response;
    std::optional<PictureResult> picture;
};

// Planning happens here, on the calling thread, so later changes to the routes or the network
// switch do not redirect this request to another address or refuse it. Both lambdas hold the State
// through a shared_ptr, which keeps it alive, and with it the cancel flag, after the handle is
// destroyed.
WebRequest WebRequest::get(std::string_view url, const WebRequestSettings& settings) {
    auto state = std::make_shared<State>();
    state->url = std::string(url);
    state->settings = settings;
    auto what = plan(url);
    if (what.kind == Plan::Kind::Refused) {
        state->response.error = what.error;
        state->done = true;
        return WebRequest(state);
    }
    auto work = [state, what = std::move(what)] {
        // Cancelled while still queued, so no transfer is started.
        if (state->cancelled) return;
        state->arriving = carryOut(what, state->settings, &state->cancelled);
        if (state->settings.decodePicture && !state->cancelled)
            state->decoded = decodeBody(state->arriving, state->settings.pictureLimits);
    };
    auto deliver = [state] {
        // Covers a cancellation that comes after the worker has finished but before this hand-off
        // runs.
        if (state->cancelled) return;
        state->response = std::move(state->arriving);
        state->picture = std::move(state->decoded);
        state->done = true;
    };
    Background::submit(std::move(work), std::move(deliver));
    return WebRequest(state);
}

// Runs the same plan and fetch as get() but blocks until the end. It does not decode a picture,
// even when settings.decodePicture is set.
WebResponse WebRequest::fetchNow(std::string_view url, const WebRequestSettings& settings,
                                 const std::atomic<bool>* cancelled) {
    return carryOut(plan(url), settings, cancelled);
}

void WebRequest::routePort(std::string_view host, int port, int toPort) {
    // The trailing colon keeps ports apart: "host:80:" does not match an entry for "host:8080:".
    // Routing port 8642 to 5000 stores "host:8642:host:5000".
    const std::string from = std::string(host) + ":" + std::to_string(port) + ":";
    std::lock_guard lock(portRoutes().mutex);
    auto& entries = portRoutes().entries;
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(from); });
    if (toPort != 0) entries.push_back(from + std::string(host) + ":" + std::to_string(toPort));
}

void WebRequest::routeAddress(std::string_view from, std::string_view to) {
    std::lock_guard lock(addressRoutes().mutex);
    auto& entries = addressRoutes().entries;
    // Setting a route again replaces it and moves it to the end, which matters when prefixes
    // overlap, because routedAddress() takes the first match.
    std::erase_if(entries, [&](const auto& entry) { return entry.first == from; });
    if (!to.empty()) entries.emplace_back(from, to);
}

void WebRequest::setNetworkAvailable(bool available) { networkUp = available; }
bool WebRequest::networkAvailable() { return networkUp; }

// The request held so far is cancelled first; otherwise its worker would carry on for a result
// nobody can read. The self-check keeps an assignment to itself from cancelling a live request.
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

// A moved-from handle has no state, so destroying it does not cancel the request that was moved
// out of it.
WebRequest::~WebRequest() { cancel(); }

void WebRequest::cancel() {
    if (state_ && !state_->done) state_->cancelled = true;
}

// An empty handle counts as done, so waiting on one ends at once and error() then gives the
// reason.
bool WebRequest::isDone() const { return !state_ || state_->done; }

// The address as it was asked for, before any route. The reference belongs to the shared state, or
// to a static for an empty handle.
const std::string& WebRequest::url() const {
    static const std::string none;
    return state_ ? state_->url : none;
}

// An empty text also means "still running", so check isDone() before taking it for success.
const std::string& WebRequest::error() const {
    static const std::string noRequest = "no request";
    static const std::string none;
    if (!state_) return noRequest;
    return state_->done ? state_->response.error : none;
}

std::string WebRequest::text() const { return asText(bytes()); }

const Bytes& WebRequest::bytes() const {
    static const Bytes none;
    return state_ && state_->done ? state_->response.body : none;
}

int WebRequest::statusCode() const { return state_ && state_->done ? state_->response.status : 0; }

Result<std::shared_ptr<Texture>> WebRequest::picture() const {
    if (!state_) return fail("no request");
    if (!state_->done) return fail("request not finished");
    if (!state_->response.error.empty()) return fail(state_->response.error);
    // Reached only without decodePicture: with it, the worker stores a decode result, even a
    // failed one, before any delivery that sets `done`.
    if (!state_->picture) return fail("picture not requested: the request was made without decodePicture");
    return *state_->picture;
}

}  // namespace engine
