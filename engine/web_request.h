// Web requests: fetch an http, https or file address into text, bytes, a decoded picture and an
// error text, without stalling a frame.
//
// get() starts the fetch at once; the transfer runs on a worker thread (Background) and its result
// is handed to the main thread in a later frame, when isDone() turns true. A routine waits for it
// with co_await:
//
//     auto request = engine::WebRequest::get(url);
//     co_await request;
//     if (!request.error().empty()) { Log::write("WWW Error: " + request.error()); co_return; }
//     use(request.text());
//
// Addresses:
//   - "http://..." and "https://...": libcurl. TLS peers and host names are always verified;
//     redirects are followed to http and https only. An HTTP status of 400 or more is an error
//     ("404 Not Found"), with the body still readable.
//   - "file:///absolute/path" (any number of slashes after "file:", no percent-decoding) and plain
//     paths: an absolute path is read as it is, a relative one is a name in the asset folder.
//     Either must lie inside the asset folder or the persistent data folder; other files are
//     refused, because addresses come from downloaded configuration.
//   - anything else (an empty address, other schemes) fails with an error text.
// File requests always work. The device stand-in switches the network off with
// setNetworkAvailable(false): every http and https request then fails at once (done on return
// from get(), error "Cannot connect to destination host: no network").
//
// Destroying the handle cancels the transfer (the worker notices within a second and stops);
// a cancelled request's result is never delivered. Handles move, they do not copy.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/picture.h"
#include "engine/result.h"
#include "engine/texture.h"

namespace engine {

struct WebRequestSettings {
    double connectTimeout = 15.0;  // seconds to resolve the host and connect, > 0
    double timeout = 60.0;         // seconds for the whole transfer, redirects included, > 0
    // A transfer that brings fewer than lowSpeedLimit * lowSpeedTime bytes in a window of
    // lowSpeedTime seconds (waiting for the first byte included) is stalled and ends with an error.
    // Checked about once a second, so a stall ends within lowSpeedTime + 1 s of the window's end.
    long lowSpeedLimit = 1;                // bytes per second, >= 1
    double lowSpeedTime = 20.0;            // seconds, >= 0.5
    std::size_t maxBodyBytes = 32u << 20;  // a longer body (or file) ends with an error
    long maxRedirects = 8;                 // redirects followed, >= 0
    // Decode the body as a picture on the worker, for picture(). Pictures are decoded there only:
    // a decode can take longer than a frame.
    bool decodePicture = false;
    PictureLimits pictureLimits;  // for the decode on the worker
};

// The outcome of one fetch.
struct WebResponse {
    std::string error;  // "" on success
    Bytes body;         // the body, also for an HTTP error status
    int status = 0;     // HTTP status of the last response; 0 for files and failed transfers
};

class WebRequest {
public:
    // Starts a fetch of `url`. Must be called on the main thread.
    static WebRequest get(std::string_view url, const WebRequestSettings& settings = {});

    // Fetches synchronously on the calling thread: for workers and tools, never for a frame.
    // `cancelled`, when given, is polled during the transfer; setting it ends the fetch.
    static WebResponse fetchNow(std::string_view url, const WebRequestSettings& settings = {},
                                const std::atomic<bool>* cancelled = nullptr);

    // Connections to `host:port` go to `host:toPort` instead; the address, and the host and port
    // the server is told, stay as they are. The demo server of each run listens on a port of its
    // own while the documents it serves name a fixed one. toPort 0 removes the route; a
    // process-state reset removes every route.
    static void routePort(std::string_view host, int port, int toPort);

    // An http or https address that begins with `from` is fetched from `to` followed by the rest
    // of the address ("http://127.0.0.1:8642/" to "https://test.example/ads/": ".../config/a.xml"
    // comes from "https://test.example/ads/config/a.xml"); url() stays as asked. The prefixes are
    // compared exactly. An empty `to` removes the route; a process-state reset removes every route.
    static void routeAddress(std::string_view from, std::string_view to);

    // The device's network reachability as the platform layer sets it; true after a reset.
    static void setNetworkAvailable(bool available);
    static bool networkAvailable();

    // An empty handle: done, with the error "no request".
    WebRequest() = default;
    WebRequest(WebRequest&& other) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept;
    ~WebRequest();

    bool isDone() const;
    const std::string& url() const;
    // "" while running and on success.
    const std::string& error() const;
    // The body as text (bytes as they came, no decoding); empty while running.
    std::string text() const;
    const Bytes& bytes() const;
    int statusCode() const;
    // The body decoded as a PNG or JPEG picture by the worker. Fails while running, for a request
    // made without decodePicture, for a failed request and for bytes that are no picture.
    Result<std::shared_ptr<Texture>> picture() const;

private:
    struct State;
    explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void cancel();
    std::shared_ptr<State> state_;
};

}  // namespace engine
