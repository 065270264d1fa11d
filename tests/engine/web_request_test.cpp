/*
 * Exercises WebRequest against a loopback server and against local files, first by blocking calls
 * to fetchNow and then through routines that await WebRequest::get while the frame loop runs. A
 * test that needs HTTP builds its own server, which answers from its own threads and tells the
 * test through an atomic flag when a client has hung up. The network flag and the configured file
 * folders belong to the whole process, so the first fixture resets that state before and after its
 * tests. The stall limit, the total timeout and the elapsed-time bounds are set well apart, so the
 * time taken helps to show which limit ended a transfer.
 */
#include "engine/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/background.h"
#include "engine/behaviour.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/process_state.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::WebRequest;
using engine::WebRequestSettings;

// That is 65536 bytes. The oversized routes are built from it (131072 bytes with a length, 262144
// without), and the file test writes one byte more than it, so changing the value keeps these
// cases over the limit.
constexpr std::size_t kLimit = 64 * 1024;  // body limit the tests run with

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A loopback server with one route per way a transfer can go.
class TestServer {
public:
    // The server object is passed in so that the same routes can also be served over TLS. The
    // scheme only shapes the addresses that url() returns, so it has to match the kind of server
    // given.
    explicit TestServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                        std::string scheme = "http")
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        server_->Get("/good", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        server_->Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 * kLimit, 'h'), "application/octet-stream");
        });
        // No length announced: the limit must hold while the body streams in.
        server_->Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // The offset counts the body bytes sent so far, so a
                                                 // client that kept reading would get 262144 / 4096 =
                                                 // 64 chunks. When the client hangs up early, the
                                                 // failed write is returned and ends the response.
                                                 if (offset >= 4 * kLimit) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(4096, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // A few bytes, then nothing, until the client gives up.
        server_->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                sink.write("partial", 7);
                while (!stopping_ && sink.is_writable()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The loop above ends either because the test is shutting the server down or
                // because the connection is no longer writable. Only the second counts as the
                // client leaving, so a shutdown never sets the flag.
                clientGone_ = !stopping_;
                return false;
            });
        });
        // One byte every 100 ms: slow, but above a limit of 1 byte per second.
        server_->Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                // Fifteen bytes at 100 ms each make the whole transfer last about 1.5 s, which the
                // timeout test relies on. Checking stopping_ here lets the destructor finish
                // without waiting for the remaining bytes.
                if (offset >= 15 || stopping_) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write("t", 1);
            });
        });
        server_->Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
            // The size of 3 by 2 is what the picture test expects back, and its width is what
            // exceeds the limit of 2 set there.
            auto png = engine::encodePng(engine::Texture::blank(3, 2));
            res.set_content(engine::asText(*png), "image/png");
        });
        // The location is relative, so the client resolves it against the address it asked for.
        // The routed-port test needs this: the second request goes to the named port again and not
        // to the one the server listens on.
        server_->Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good"); });
        server_->Get("/redirect-file",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        server_->Get("/redirect-loop",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/redirect-loop"); });
        // Binding to a free port comes before the thread starts, so port_ is already known when
        // url() is first called and is not written while the server runs.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The thread starts last, when the routes are registered and the members it reads are
        // initialised. The wait that follows keeps the constructor from returning before the
        // server runs, so a test can connect at once and the destructor has a running server to
        // stop.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters. Setting stopping_ first lets the stall and trickle handlers leave their
    // loops; otherwise a handler whose client is still connected could keep the listening thread
    // busy and the join would wait for it.
    ~TestServer() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }
    bool clientGone() const { return clientGone_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    // Both flags cross threads: the test thread sets this one and the handlers poll it, while
    // clientGone_ is set by a handler and polled by the test.
    std::atomic<bool> stopping_{false};
    std::atomic<bool> clientGone_{false};
};

class WebRequestTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("no_proxy", "*", 1);  // loopback only, whatever the environment says
        fs::create_directories(root / "assets");
        std::ofstream(root / "assets" / "GameIdLoadText.txt") << "word one\nword two\n";
        // This file exists but lies beside the two configured folders. An address that leads to it
        // must therefore fail because it is refused, not because nothing is there.
        std::ofstream(root / "outside.txt") << "not yours";
        engine::ProcessState::resetAll();
        engine::Files::configure({.assetFolder = root / "assets", .dataFolder = root / "data"});
        // Written after Files::configure, since this method itself creates only the assets folder.
        // If the data folder did not exist by now, the stream would fail silently and the case
        // that reads the cached bytes would break.
        std::ofstream(root / "data" / "cached.png") << "cached bytes";
        settings.connectTimeout = 2.0;
        settings.timeout = 20.0;
        settings.lowSpeedTime = 1.0;
        settings.maxBodyBytes = kLimit;
    }
    // The reset also turns the network flag back on, as the offline test checks, so a test that
    // switches the network off does not affect the next one.
    void TearDown() override { engine::ProcessState::resetAll(); }

    testing_support::ScratchFolder scratch{"web"};
    // This refers into scratch, so scratch has to stay declared before it.
    const fs::path& root = scratch.path();
    WebRequestSettings settings;
};

// One row of the tables for HTTP and for file addresses. The file test expects status 0 for its
// rows whatever they hold, because no HTTP reply is involved.
struct Case {
    std::string path;
    std::string error;  // a part of the expected error text; "" for success
    std::string body;
    int status;
};

// A reply with an error status still delivers its status and body, as the 404 row shows, whereas a
// transfer cut off at the size limit leaves an empty body and status 0. The trickle succeeds
// because its 1.5 s fit in the 20 s timeout and about 10 bytes per second stay above the low-speed
// limit.
TEST_F(WebRequestTest, HttpOutcomes) {
    TestServer server;
    const std::vector<Case> cases = {
        {"/good", "", "hello world", 200},     {"/missing", "404 Not Found", "nothing here", 404},
        {"/redirect", "", "hello world", 200}, {"/trickle", "", std::string(15, 't'), 200},
        {"/huge", "over the limit", "", 0},    {"/huge-chunked", "over the limit", "", 0},
        {"/redirect-file", "", "", 0},  // refused, whatever curl calls it
        {"/redirect-loop", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto response = WebRequest::fetchNow(server.url(c.path), settings);
        // Success needs both an absent error text and status 200. The refused redirect and the
        // redirect loop have no error text but status 0, so they take the other branch, where the
        // first check demands some error and the search for a part of it matches anything.
        if (c.error.empty() && c.status == 200) {
            EXPECT_EQ(response.error, "");
        } else {
            EXPECT_NE(response.error, "");
            EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        }
        EXPECT_EQ(engine::asText(response.body), c.body);
        EXPECT_EQ(response.status, c.status);
    }
}

TEST_F(WebRequestTest, StalledAndSlowTransfersEndWithinTheirLimits) {
    TestServer server;

    auto start = Clock::now();
    auto stalled = WebRequest::fetchNow(server.url("/stall"), settings);  // stall limit 1 s, timeout 20 s
    // The 5 s bound lies between the 1 s stall limit and the 20 s timeout, so passing it shows
    // that the stall limit ended the transfer. The seven bytes that did arrive are not handed out
    // as a body.
    EXPECT_NE(stalled.error.find("stalled"), std::string::npos) << stalled.error;
    EXPECT_TRUE(stalled.body.empty());
    EXPECT_LT(secondsSince(start), 5.0);

    // The trickle is too fast for the stall limit, so it takes the total timeout to end it, after
    // roughly a third of the body.
    settings.timeout = 0.5;  // the trickle needs 1.5 s
    start = Clock::now();
    auto tooSlow = WebRequest::fetchNow(server.url("/trickle"), settings);
    EXPECT_NE(tooSlow.error, "");
    EXPECT_LT(secondsSince(start), 5.0);
}

TEST_F(WebRequestTest, ACancelledTransferStopsAndLetsGoOfTheServer) {
    TestServer server;
    // With the stall limit at 60 s and the timeout at 20 s, only the flag can end this transfer
    // within the 5 s checked below.
    settings.lowSpeedTime = 60.0;
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancelled = true;
    });
    auto start = Clock::now();
    auto response = WebRequest::fetchNow(server.url("/stall"), settings, &cancelled);
    // Joined before the first check, because the thread writes to a local variable and destroying
    // a joinable std::thread would terminate the process.
    canceller.join();
    EXPECT_EQ(response.error, "cancelled");
    EXPECT_LT(secondsSince(start), 5.0);
    // The server notices the closed connection only when its handler next polls, which it does
    // every 20 ms, so the flag can lag behind the client. The loop allows about 2 s for it.
    for (int i = 0; i < 200 && !server.clientGone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(server.clientGone());
}

// A loopback port that was free a moment ago and has no listener now.
int freePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still zero, which asks the system to pick a free one. getsockname
    // then reads the choice back in network byte order, hence the conversion on return. The socket
    // never listens, so connecting to the port after the close is refused.
    EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    return ntohs(address.sin_port);
}

TEST_F(WebRequestTest, ConnectionRefusedIsAnError) {
    auto response = WebRequest::fetchNow("http://127.0.0.1:" + std::to_string(freePort()) + "/good", settings);
    EXPECT_NE(response.error, "");
    EXPECT_EQ(response.status, 0);
}

TEST_F(WebRequestTest, ARoutedPortReachesAnotherServerUnderTheSameAddress) {
    TestServer server;
    const int named = freePort();
    const std::string address = "http://127.0.0.1:" + std::to_string(named);
    const int listening = std::stoi(server.url("").substr(std::string("http://127.0.0.1:").size()));
    WebRequest::routePort("127.0.0.1", named, listening);
    for (const char* path : {"/good", "/redirect"}) {  // a redirect to the named address is routed too
        auto response = WebRequest::fetchNow(address + path, settings);
        EXPECT_EQ(response.error, "") << path;
        EXPECT_EQ(engine::asText(response.body), "hello world") << path;
    }
    // A target port of 0 takes the route away. The next fetch then reaches the named port itself,
    // where nobody listens, and has to fail.
    WebRequest::routePort("127.0.0.1", named, 0);
    EXPECT_NE(WebRequest::fetchNow(address + "/good", settings).error, "");
}

// A routed address prefix goes to another server; once the route is gone, the address goes where
// it names (nobody listens there).
TEST_F(WebRequestTest, ARoutedAddressPrefixIsFetchedFromItsTarget) {
    TestServer server;
    // Both the named prefix and its target end in a slash, so replacing one by the other turns the
    // named address plus "good" into the server's "/good".
    const std::string named = "http://127.0.0.1:" + std::to_string(freePort()) + "/";
    WebRequest::routeAddress(named, server.url("/"));
    auto routed = WebRequest::fetchNow(named + "good", settings);
    EXPECT_EQ(routed.error, "");
    EXPECT_EQ(engine::asText(routed.body), "hello world");
    WebRequest::routeAddress(named, "");
    EXPECT_NE(WebRequest::fetchNow(named + "good", settings).error, "");
}

// A certificate for 127.0.0.1 that no authority signed.
struct SelfSigned {
    SelfSigned() {
        // The certificate holds its own reference to the key once X509_set_pubkey has run, so the
        // destructor releases both objects.
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // This pointer belongs to the certificate: the entry added through it changes the subject
        // in place, and it must not be freed separately. Using the same name as issuer is what
        // makes the certificate self-signed.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        // The signature covers the fields set above, so signing has to stay the last step.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

TEST_F(WebRequestTest, TlsPeersAreVerified) {
    // Declared before the server so that the certificate and key are destroyed after it.
    SelfSigned identity;
    ASSERT_TRUE(identity.key && identity.cert);
    TestServer server(std::make_unique<httplib::SSLServer>(identity.cert, identity.key), "https");
    auto response = WebRequest::fetchNow(server.url("/good"), settings);
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
}

TEST_F(WebRequestTest, WithoutNetworkWebRequestsFailAndFilesStillWork) {
    TestServer server;
    WebRequest::setNetworkAvailable(false);
    EXPECT_FALSE(WebRequest::networkAvailable());
    // The closed port and the unknown host would fail anyway, but with another text, so the exact
    // message shows that the network flag was consulted first. The upper-case scheme checks that
    // it is recognised whatever its case.
    for (const std::string& url :
         {server.url("/good"), std::string("https://127.0.0.1:1/x"), std::string("HTTP://h/")}) {
        auto response = WebRequest::fetchNow(url, settings);
        EXPECT_EQ(response.error, "Cannot connect to destination host: no network") << url;
    }
    auto request = WebRequest::get(server.url("/good"), settings);
    EXPECT_TRUE(request.isDone());  // at once, no transfer
    EXPECT_EQ(request.error(), "Cannot connect to destination host: no network");

    EXPECT_EQ(WebRequest::fetchNow("GameIdLoadText.txt", settings).error, "");

    engine::ProcessState::resetAll();
    EXPECT_TRUE(WebRequest::networkAvailable());
}

TEST_F(WebRequestTest, FileAddresses) {
    const std::string assets = (root / "assets").string();
    const std::string data = (root / "data").string();
    // Plain names are looked up in the asset folder, while absolute paths and file addresses must
    // end up inside the asset or data folder, even after "..". The NUL row passes its length
    // explicitly: 18 characters of name, the NUL and 4 of ".png" make 23. Without the length the
    // string would stop at 18 and name a valid file.
    const std::vector<Case> cases = {
        {"GameIdLoadText.txt", "", "word one\nword two\n", 0},
        {assets + "/GameIdLoadText.txt", "", "word one\nword two\n", 0},
        {"file://" + assets + "/GameIdLoadText.txt", "", "word one\nword two\n", 0},
        {"file:///" + assets + "/GameIdLoadText.txt", "", "word one\nword two\n", 0},  // "file:///" + absolute
        {"FILE://" + data + "/cached.png", "", "cached bytes", 0},
        {"missing.txt", "missing.txt", "", 0},
        {"../outside.txt", "refused", "", 0},
        {(root / "outside.txt").string(), "refused", "", 0},
        {"file://" + assets + "/../outside.txt", "refused", "", 0},
        {"file:///etc/hostname", "refused", "", 0},
        {"file://", "without a path", "", 0},
        {"", "empty URL", "", 0},
        {std::string("GameIdLoadText.txt\0.png", 23), "NUL", "", 0},
        {"ftp://127.0.0.1/x", "unsupported", "", 0},
        {"market://details?id=com.example", "unsupported", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto response = WebRequest::fetchNow(c.path, settings);
        if (c.error.empty()) {
            EXPECT_EQ(response.error, "");
        } else {
            EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        }
        EXPECT_EQ(engine::asText(response.body), c.body);
        EXPECT_EQ(response.status, 0);
    }

    // One byte over the limit is the smallest size that must fail. The temporary stream closes at
    // the end of the statement, so the file is complete before it is fetched.
    std::ofstream(root / "data" / "big.bin") << std::string(kLimit + 1, 'b');
    EXPECT_NE(WebRequest::fetchNow(data + "/big.bin", settings).error.find("over the limit"), std::string::npos);
    // A FIFO in a file's place is refused at once instead of waiting for a writer.
    ASSERT_EQ(mkfifo((root / "data" / "pipe.png").c_str(), 0644), 0);
    EXPECT_NE(WebRequest::fetchNow(data + "/pipe.png", settings).error.find("not a file"), std::string::npos);
}

// A default-constructed handle can be queried like a finished request, so callers need no separate
// test for one that was never started.
TEST_F(WebRequestTest, AnEmptyHandleIsDoneWithAnError) {
    WebRequest request;
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.error(), "no request");
    EXPECT_TRUE(request.bytes().empty());
    EXPECT_FALSE(request.picture());
}

// --- Through the frame loop --------------------------------------------------------------------

// Fetches in a routine, as the system's code does, and notes in which frames things happened.
class Fetcher : public engine::Behaviour {
public:
    std::vector<std::string> events;
    std::string text;
    std::string error;
    int status = -1;
    // There are two layers: the optional stays empty until the routine has finished, and the
    // result inside then holds either a picture or the reason there is none.
    std::optional<engine::Result<std::shared_ptr<engine::Texture>>> picture;

    // The address and settings are taken by value because the coroutine outlives the call.
    // References to the temporaries that the tests pass would dangle once the routine resumes
    // after co_await.
    engine::Routine fetch(std::string url, WebRequestSettings settings) {
        auto request = WebRequest::get(url, settings);
        events.push_back("started in frame " + std::to_string(engine::Time::frameCount()));
        co_await request;
        events.push_back("done in frame " + std::to_string(engine::Time::frameCount()));
        text = request.text();
        error = request.error();
        status = request.statusCode();
        // Assigned last, so a test that waits for picture to be set can rely on the other fields
        // as well.
        picture = request.picture();
    }
};

class WebRequestAsyncTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        setenv("no_proxy", "*", 1);
        HeadlessTest::SetUp();
        std::ofstream(assetFolder() / "GameIdLoadText.txt") << "word one\nword two\n";
        engine::SceneManager::addToBuild(0, "Main", [](engine::Scene&) {});
        runtime().start(0);
        settings.connectTimeout = 2.0;
        settings.timeout = 20.0;
        settings.lowSpeedTime = 1.0;
        settings.maxBodyBytes = kLimit;
    }
    Fetcher* fetcher(const std::string& name) { return engine::createObject(name)->addComponent<Fetcher>(); }

    WebRequestSettings settings;
};

TEST_F(WebRequestAsyncTest, RoutinesAwaitRequestsWhoseResultsLandInALaterFrame) {
    TestServer server;
    auto* good = fetcher("good");
    auto* missing = fetcher("missing");
    auto* file = fetcher("file");
    good->startRoutine(good->fetch(server.url("/good"), settings));
    missing->startRoutine(missing->fetch(server.url("/missing"), settings));
    file->startRoutine(file->fetch("GameIdLoadText.txt", settings));
    const auto started = "started in frame " + std::to_string(engine::Time::frameCount());
    // The routine runs up to its first co_await inside startRoutine, so the first event is already
    // there and carries the current frame number.
    for (auto* f : {good, missing, file}) EXPECT_EQ(f->events, std::vector<std::string>{started});

    ASSERT_TRUE(stepUntil(
        [&] { return good->events.size() == 2 && missing->events.size() == 2 && file->events.size() == 2; }, 10.0));
    // "started in frame " has 17 characters, so substr(17) leaves just the frame number. A result
    // must not arrive in the frame that asked for it, and that holds for the local file too.
    for (auto* f : {good, missing, file}) EXPECT_NE(f->events[1], "done in frame " + started.substr(17));
    EXPECT_EQ(good->error, "");
    EXPECT_EQ(good->text, "hello world");
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(missing->error, "404 Not Found");
    EXPECT_EQ(missing->text, "nothing here");
    EXPECT_EQ(file->error, "");
    EXPECT_EQ(file->text, "word one\nword two\n");
}

// A decode can take longer than a frame, so pictures are decoded on the worker or not at all.
TEST_F(WebRequestAsyncTest, PicturesAreDecodedOnTheWorkerOnly) {
    TestServer server;
    std::ofstream(dataFolder() / "cached.png", std::ios::binary)
        << engine::asText(*engine::encodePng(engine::Texture::blank(5, 4)));
    auto onWorker = settings;
    onWorker.decodePicture = true;
    auto tooSmall = onWorker;
    // The served icon is 3 pixels wide, so a maximum of 2 makes its decoding fail while the
    // transfer succeeds.
    tooSmall.pictureLimits.maxWidth = 2;

    auto* unasked = fetcher("unasked");
    auto* eager = fetcher("eager");
    auto* cached = fetcher("cached");
    auto* limited = fetcher("limited");
    auto* text = fetcher("text");
    unasked->startRoutine(unasked->fetch(server.url("/icon.png"), settings));
    eager->startRoutine(eager->fetch(server.url("/icon.png"), onWorker));
    cached->startRoutine(cached->fetch("file://" + dataFolder().string() + "/cached.png", onWorker));
    limited->startRoutine(limited->fetch(server.url("/icon.png"), tooSmall));
    text->startRoutine(text->fetch(server.url("/good"), onWorker));
    ASSERT_TRUE(stepUntil(
        [&] { return unasked->picture && eager->picture && cached->picture && limited->picture && text->picture; },
        10.0));

    ASSERT_TRUE(*eager->picture) << eager->picture->error();
    // The dereferences unwrap the optional, then the result, then the shared pointer. The icon is
    // 3 by 2 and the cached file 5 by 4, so the sizes also show that each request got its own
    // picture.
    EXPECT_EQ((**eager->picture)->width, 3);
    EXPECT_EQ((**eager->picture)->height, 2);
    ASSERT_TRUE(*cached->picture) << cached->picture->error();
    EXPECT_EQ((**cached->picture)->width, 5);
    EXPECT_FALSE(*limited->picture);
    EXPECT_NE(limited->picture->error().find("too large"), std::string::npos) << limited->picture->error();
    EXPECT_FALSE(*text->picture);
    EXPECT_EQ(text->error, "");  // the transfer itself was fine
    // The body of a request made without decodePicture is there, but the main thread never decodes it.
    EXPECT_EQ(unasked->error, "");
    ASSERT_FALSE(*unasked->picture);
    EXPECT_NE(unasked->picture->error().find("not requested"), std::string::npos) << unasked->picture->error();
}

TEST_F(WebRequestAsyncTest, DestroyingTheOwnerCancelsTheTransfer) {
    engine::RuntimeSettings quick;
    quick.backgroundWaitCap = 0.1;  // frames do not wait long for the transfer the test abandons
    // The scene is registered and the runtime started again here, because the fixture did both for
    // the runtime that this call replaces.
    restartRuntime(quick);
    engine::SceneManager::addToBuild(0, "Main", [](engine::Scene&) {});
    runtime().start(0);
    TestServer server;
    settings.lowSpeedTime = 60.0;
    auto* owner = fetcher("owner");
    owner->startRoutine(owner->fetch(server.url("/stall"), settings));
    // The transfer is handed to the background as soon as the routine starts, without a frame in
    // between. The check also makes sure there is something to cancel.
    ASSERT_EQ(engine::Background::inFlight(), 1);

    // After the next frame the object and its component are gone, so owner must not be used below
    // this point.
    engine::destroy(&owner->object());
    stepFrames(1);  // the object goes at the end of the frame, and its routine with it
    // Both loops share this 5 s budget. The first steps frames while the background work winds
    // down; the second only sleeps, since the server sees the closed connection without any help
    // from the frame loop.
    auto start = Clock::now();
    while (engine::Background::inFlight() > 0 && secondsSince(start) < 5.0) stepFrames(1);
    EXPECT_EQ(engine::Background::inFlight(), 0);
    while (!server.clientGone() && secondsSince(start) < 5.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(server.clientGone());
}

TEST_F(WebRequestAsyncTest, WithoutNetworkTheRequestIsDoneAtOnce) {
    WebRequest::setNetworkAvailable(false);
    auto* offline = fetcher("offline");
    offline->startRoutine(offline->fetch("http://127.0.0.1:1/never", settings));
    // Nothing may be queued for a request that is already finished. One frame is enough for the
    // routine to have passed its co_await and recorded both events.
    EXPECT_EQ(engine::Background::inFlight(), 0);
    stepFrames(1);
    ASSERT_EQ(offline->events.size(), 2u);
    EXPECT_EQ(offline->error, "Cannot connect to destination host: no network");
}

}  // namespace
