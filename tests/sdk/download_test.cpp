// Configuring the SDK and downloading configuration documents: halting without a network, the
// address chosen by the document kind, the result classes, and which documents are accepted.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/object.h"
#include "platform/device.h"
#include "sdk/a_game_utils.h"
#include "sdk/boot_screen.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"
#include "sdk/network_handler.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_qrt_sdk.h"
#include "tests/sdk/sdk_test_support.h"
#include "tests/support/loopback_server.h"

namespace {

using sdk_tests::ConfigDoc;

// Plays both parts the SDK talks to: the delegate that NetworkHandler reports to and the boot
// screen whose panel is hidden. Both outcomes go into one list in order of arrival, so a test can
// check class, text and count together.
class Receiver : public QRTNetworkHandlerDelegate, public sdk::BootScreen {
public:
    std::vector<std::string> results;
    int panelHidden = 0;

    void NetworkCallFailure(std::string errorMsg) override { results.push_back("failure: " + errorMsg); }
    void NetworkCallSuccess(std::string data) override { results.push_back("success: " + data); }
    void hidePanelHomeAd() override { ++panelHidden; }
};

class DownloadTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The lambda reads `body` when a request arrives, so a test changes the answer by
        // assigning `body`, with no new route. The handler runs on a server thread, so assign
        // before the fetch starts, not during it.
        server.routes().Get("/doc", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "text/plain");
        });
        server.start();
        receiver = engine::createObject("receiver")->addComponent<Receiver>();
        sdk::BootScreen::live.publish(receiver);
    }
    std::string url() const { return server.url("/doc"); }
    void configure(bool debugMode) {
        // Each call passes a new handler bound to the same receiver, so the results of repeated
        // fetches in one test reach the same list.
        MarquonAds::setConfig(debugMode, "com.marquon.stuntcar", "Stunt Car Extreme", "1",
                              std::make_shared<NetworkHandler>(receiver), MarquonAds::ScreenOrientation_Landscape);
    }
    void fetch(XML kind, bool debugMode = false) {
        sdk::DocumentKind::xmltype = kind;
        // Cleared before configuring: a result left from the previous fetch would satisfy the wait
        // at once. If nothing arrives in 5 seconds the list stays empty and no failure is raised
        // here, so the caller has to check it.
        receiver->results.clear();
        configure(debugMode);
        stepUntil([this] { return !receiver->results.empty(); }, 5.0);
    }
    bool anyLogStartsWith(std::string_view prefix) const {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "URL is: " matches a line whatever address follows it.
        for (const auto& line : logLines())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Must stay declared before `server`. Members are destroyed in reverse order, so the server's
    // thread is joined while the text it reads still exists.
    std::string body = "document";
    testing_support::LoopbackServer server;
    Receiver* receiver = nullptr;
};

TEST_F(DownloadTest, WithoutANetworkTheSdkHaltsAndFetchesNothing) {
    platform::Device::setReachability(platform::Reachability::NotReachable);
    MarquonAds::AUR = url();
    sdk::DocumentKind::xmltype = XML::AGlobal;
    configure(false);
    stepReal(1.0);
    EXPECT_TRUE(MarquonAds::HaltEverything);
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 1);
    EXPECT_TRUE(receiver->results.empty());
    EXPECT_EQ(receiver->panelHidden, 1);
    // The whole log is compared, so one extra line, such as one about a request, fails the test
    // too.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"QRT SDK::Version 3.4 Updated on 30/9/2015",
                                                    "QRT SDK::Internet not Available. Dont Expect any ads."}));
    // A halted SDK ignores results.
    MarquonAds::init(std::string("late text"));
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 1);
}

TEST_F(DownloadTest, TheKindChoosesTheAddressAndTheAnswerIsClassified) {
    struct Case {
        const char* name;
        XML kind;
        std::string UR, AUR, body;
        std::string expected;
    };
    // The first three rows fill only the address that belongs to their kind, so reading the other
    // one would give an empty address and not the expected result. The last row turns this round:
    // AUR is valid but the kind is Global, which shows that an empty UR does not fall back to it.
    const Case cases[] = {
        {"account document", XML::AGlobal, "", url(), "hello", "success: hello"},
        {"online game document", XML::Global, url(), "", "hello", "success: hello"},
        {"site-info page", XML::AGlobal, "", url(), "<p class='site-info'>", "failure: No Ad File Found"},
        {"empty address", XML::Global, "", url(), "hello", "failure: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarquonAds::UR = c.UR;
        MarquonAds::AUR = c.AUR;
        body = c.body;
        fetch(c.kind);
        // Fatal, because the lines below read element 0. It also catches an answer reported twice.
        ASSERT_EQ(receiver->results.size(), 1u);
        // A bare "failure: " in the table means that any error text will do; the other rows must
        // match in full.
        if (c.expected == "failure: ") {
            EXPECT_EQ(receiver->results[0].rfind("failure: ", 0), 0u) << receiver->results[0];
        } else {
            EXPECT_EQ(receiver->results[0], c.expected);
        }
    }
}

TEST_F(DownloadTest, DebugModeDecidesWhetherTheRequestLinesAreWritten) {
    MarquonAds::AUR = url();
    // The run without debug has to come first: the log is not cleared between the two, so lines of
    // a debug run would still be there when their absence is checked.
    fetch(XML::AGlobal, false);
    EXPECT_FALSE(anyLogStartsWith("URL is: "));
    EXPECT_FALSE(anyLogStartsWith("WWW Ok!: "));
    EXPECT_TRUE(logged("QRT SDK::Version 3.4 Updated on 30/9/2015"));
    fetch(XML::AGlobal, true);
    EXPECT_TRUE(logged("URL is: " + url()));
    EXPECT_TRUE(logged("WWW Ok!: document"));
}

TEST_F(DownloadTest, ANetworkLostBeforeTheRequestReportsNothing) {
    // The handler is driven directly, without configure(), so the log line expected below does not
    // depend on the SDK's own check for a network. An empty result list means that neither success
    // nor failure was reported.
    auto handler = std::make_shared<NetworkHandler>(receiver);
    handler->url = url();
    platform::Device::setReachability(platform::Reachability::NotReachable);
    handler->set_Package("com.marquon.stuntcar");
    stepReal(1.0);
    EXPECT_TRUE(logged("Internet Not Available..."));
    EXPECT_TRUE(receiver->results.empty());
}

TEST_F(DownloadTest, TheAccountDocumentIsAcceptedOnceAndEveryOnlineGameDocumentIsParsed) {
    UtilsQrtSdk::isDebugOn = true;
    ASSERT_TRUE(MarquonAds::temp_parsingxml(ConfigDoc::local().xml()));
    ASSERT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
    const std::string account = StringCipher::Encrypt(ConfigDoc::account().xml(), AGameUtils::Cipher_Passwords);

    // While nothing was counted as received the account document leaves the kind as it is, so a
    // second one arrives while the kind is still AGlobal, and is refused.
    MarquonAds::setDataObj(StringCipher::Decrypt(account, AGameUtils::Cipher_Passwords));
    ASSERT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
    // Drops the lines of the first acceptance, so the two checks below see only what init() writes
    // for the second document.
    engine::Log::clearCaptured();
    MarquonAds::init(account);
    EXPECT_TRUE(logged("Data Already Set..."));
    EXPECT_FALSE(logged("Successfully Read::::"));

    // Set by hand once, before the loop, so the second pass runs with whatever kind the first one
    // left. Clearing the log in each pass keeps the first document's lines from satisfying the
    // second's checks.
    sdk::DocumentKind::xmltype = XML::Global;
    const std::string game =
        StringCipher::Encrypt(ConfigDoc::local().merge(ConfigDoc::account()).xml(), AGameUtils::Cipher_Passwords);
    for (int i = 0; i < 2; ++i) {
        engine::Log::clearCaptured();
        MarquonAds::init(game);
        EXPECT_TRUE(logged("Successfully Read::::"));
        EXPECT_TRUE(logged("Globalxml type complete"));
    }
}

}  // namespace
