// DemoServer: the loopback HTTP server of the demo build.
//
// It serves the files of one folder (the asset folder's "server" folder: the encrypted account and
// online game documents, house-ad pictures and GIFs; or a folder of documents being tried out,
// laid out the same way) on 127.0.0.1, so a machine without internet runs the whole configuration
// chain for real. The local configuration's addresses and the connectivity probe point at it.
// Only GET of files below the folder is answered ("/" answers the probe; a link to a file outside
// the folder is not followed); anything else is 404. A document of config/ that is plain XML is
// served encrypted with the build's pass phrase, as a real server holds it. It counts what it
// answers and what it has no file for, so a run can tell what it fetched.
//
// The documents name one fixed port; each run's server listens on a free port of its own, and the
// game's web requests to the documents' port are routed there while it runs, so runs side by side
// never reach each other's server.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"

namespace demo {

// Where the local configuration's addresses point: the documents below config/, the house-ad
// pictures below promo/.
inline constexpr const char* kAccountDocument = "config/account.xml";
inline constexpr const char* kGameDocument = "config/game.xml";

struct DemoServerSettings {
    std::string host = "127.0.0.1";  // loopback only
    int documentsPort = 8642;        // the port the demo documents' addresses name
    int port = 0;                    // the port listened on; 0: a free one
    // Answer only the configuration documents (config/...) and the probe, as a server whose
    // pictures are gone: a run then shows house ads only from its cache.
    bool documentsOnly = false;
};

// The address the documents name the server by ("http://127.0.0.1:8642/").
std::string documentsAddress(const DemoServerSettings& settings = {});

class DemoServer {
public:
    DemoServer();
    ~DemoServer();  // stops the server
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Starts serving `folder` on its own thread and routes the documents' port to it; fails when
    // the port cannot be bound.
    engine::Status start(const std::filesystem::path& folder, const DemoServerSettings& settings = {});
    // Stops serving and removes the route.
    void stop();
    // The port listened on while running, else 0.
    int port() const;

    // The paths answered with a file so far and how often, in path order ("config/game.xml 1").
    std::vector<std::string> answered() const;
    // The file paths asked for that the folder does not have, and how often, in path order.
    std::vector<std::string> missing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace demo
