// The ad staff's documents tried in the game before they are deployed: `stunt --documents DIR`
// serves a folder in place of the demo documents (linted before the run), `stunt --server URL`
// fetches the documents and house ads from another server. Each run is the real game, headless,
// against a real loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"
#include "tests/support/program_test.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemoServerFolder = fs::path(STUNT_ASSET_FOLDER) / "server";

// Agrees on the consent screen, closes the start-up house picture, answers the menu's first
// panels, then opens level 1, whose loading screen asks for the "gp" interstitial.
constexpr const char* kToTheFirstLevel =
    "at 0 await On_tickbutton\n"
    "at 0 await On_consentokbutton\n"
    "at 0 await on_CloseButton\n"
    "at 1 await GetReward\n"
    "at 1 await RateLater\n"
    "at 1 await OnDailyRewardButtonClicked\n"
    "at 1 await Claim\n"
    "at 1 await CloseDailyReward\n"
    "at 31 press OnPlay\n"
    "at 31.5 press LevelSelection 0\n"
    "at 37 quit\n";

class TrialDocumentsTest : public testing_support::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        fs::create_directories(documents() / "config");
        std::ofstream(folder() / "play.txt") << kToTheFirstLevel;
    }
    fs::path documents() const { return folder() / "documents"; }

    // The plain text of one of the demo server's encrypted documents.
    std::string demoDocument(const std::string& name) const {
        const auto o = ProgramTest::run(QRTCFG_PATH, {"decrypt", (kDemoServerFolder / "config" / name).string()});
        EXPECT_EQ(o.status, 0) << o.err;
        return o.out;
    }
    // Writes a document of the folder as plain XML, or encrypted as qrtcfg writes it for a server.
    void write(const std::string& name, const std::string& text, bool encrypted) const {
        const fs::path file = documents() / "config" / name;
        if (!encrypted) {
            std::ofstream(file, std::ios::binary) << text;
            return;
        }
        const auto o = ProgramTest::run(QRTCFG_PATH, {"encrypt", "-", file.string()}, text);
        ASSERT_EQ(o.status, 0) << o.err;
    }
    testing_support::ProgramOutcome play(const std::vector<std::string>& arguments) const {
        std::vector<std::string> args{"--headless",
                                      "--data",
                                      (folder() / "data").string(),
                                      "--script",
                                      (folder() / "play.txt").string(),
                                      "--trace",
                                      "log,mediation,press,scene"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return ProgramTest::run(STUNT_PATH, args);
    }
    static double secondsOf(const std::string& trace, const std::string& kindAndText) {
        const auto at = trace.find("\t" + kindAndText + "\n");
        if (at == std::string::npos) return -1.0;
        const auto lineStart = trace.rfind('\n', at);
        return std::stod(trace.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The demo asks Audience Network first for "gp", one second after the loading screen asks; a
// folder whose game document waits 3 s and asks Unity Ads first changes what the level meets.
TEST_F(TrialDocumentsTest, AFolderWithAnotherAdDelayAndOrderListChangesWhatTheSessionMeets) {
    write("account.xml", demoDocument("account.xml"), false);
    std::string game = demoDocument("game.xml");
    game = replaced(game, "adDelay=\"1\"", "adDelay=\"3\"");
    game = replaced(game, "GpAdOrder=\"fb,admob,", "GpAdOrder=\"unityad,admob,");
    write("game.xml", game, true);
    fs::copy(kDemoServerFolder / "promo", documents() / "promo", fs::copy_options::recursive);

    const auto o = play({"--documents", documents().string()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_GE(secondsOf(o.out, "log\tGlobalxml type complete"), 0.0) << o.out;
    const double asked = secondsOf(o.out, "mediation\task showAd gp");
    const double shown = secondsOf(o.out, "mediation\task Load_Instertitial_GP_Ad");
    ASSERT_GE(asked, 0.0) << o.out;
    EXPECT_NEAR(shown - asked, 3.0, 0.02);
    const auto gp = o.out.find("\tmediation\task Load_Instertitial_GP_Ad\n");
    const auto call = o.out.find("\tmediation\tcall ", gp);
    ASSERT_NE(call, std::string::npos) << o.out;
    EXPECT_EQ(o.out.substr(call, o.out.find('\n', call) - call), "\tmediation\tcall unityad.show_interestAd");
    // The plain account document was served encrypted, and both came from the folder.
    EXPECT_NE(o.err.find("account.xml: plain XML; served encrypted"), std::string::npos) << o.err;
    for (const char* line : {"demo server answered config/account.xml 1", "demo server answered config/game.xml 1"})
        EXPECT_NE(o.err.find(line), std::string::npos) << line << "\n" << o.err;
    EXPECT_EQ(o.err.find("demo server had no file"), std::string::npos) << o.err;
}

// Each broken folder: what the check before the run says on standard error, and how the boot
// meets the document in the trace (the game document is never asked for without an account one).
TEST_F(TrialDocumentsTest, ABrokenDocumentShowsTheLintFindingsAndTheBootsHandling) {
    struct Case {
        const char* name;
        const char* account;  // nullptr: no account document
        std::vector<std::string> checks;
        const char* boot;
    };
    const std::string bareAmpersand =
        "<QrtAdSdk>\n  <IDs BackFillEnabled=\"true\" PackageA=\"http://127.0.0.1:8642/promo/a.png?x&y\" "
        "/>\n</QrtAdSdk>\n";
    const Case cases[] = {
        {"missing",
         nullptr,
         {"config/account.xml: missing; the server answers its download with 404 Not Found",
          "config/game.xml: not checked: without the account document the boot never asks for it",
          "demo server had no file for config/account.xml 1"},
         "log\tL"},
        {"not XML",
         bareAmpersand.c_str(),
         {"config/account.xml:2:76: error: not XML: '&' must start a reference", "2 errors"},
         "log\tQRT SDK::Configuration is not XML: line 2, column 76: '&' must start a reference such as &amp; "
         "(write &amp; for a '&')"},
        {"undecryptable",
         "bm90IGEgY2lwaGVyIHRleHQ=",
         {"config/account.xml: not XML and "},
         "log\tQRT SDK::Configuration is not XML: line 1, column 1: no root element"},
    };
    write("game.xml", demoDocument("game.xml"), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder() / "data");
        fs::remove(documents() / "config" / "account.xml");
        if (c.account) std::ofstream(documents() / "config" / "account.xml", std::ios::binary) << c.account;
        const auto o = play({"--documents", documents().string()});
        EXPECT_EQ(o.status, 0) << o.err;  // the run goes on
        for (const std::string& check : c.checks)
            EXPECT_NE(o.err.find(check), std::string::npos) << check << "\n" << o.err;
        EXPECT_EQ(o.err.find(": note: "), std::string::npos) << "notes are left out\n" << o.err;
        EXPECT_GE(secondsOf(o.out, c.boot), 0.0) << c.boot << "\n" << o.out;
        EXPECT_LT(secondsOf(o.out, "log\tAcount type complete"), 0.0) << o.out;
        EXPECT_EQ(o.err.find("demo server answered config/game.xml"), std::string::npos) << o.err;
        // The menu still follows, and its first banner is asked for with the local configuration.
        EXPECT_GE(secondsOf(o.out, "scene\tload 4 GUI single"), 0.0) << o.out;
    }
}

// A second server holds the documents and house ads under a path of its own: with --server they
// all come from there, through the documents' address, and no demo server starts.
TEST_F(TrialDocumentsTest, TheServerOptionFetchesDocumentsAndHouseAdsFromAnotherServer) {
    testing_support::LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, int> served;
    server.routes().Get(R"(/trial/(.*))", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        {
            std::lock_guard lock(mutex);
            ++served[name];
        }
        // The root answers the connectivity probe.
        const std::string body = name.empty() ? "ok" : testing_support::readFile(kDemoServerFolder / name);
        if (body.empty() || name.find("..") != std::string::npos) {
            response.status = 404;
        } else {
            response.set_content(body, "application/octet-stream");
        }
    });
    server.start();
    const auto o = play({"--server", server.url("/trial")});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* line :
         {"log\tAcount type complete", "log\tGlobalxml type complete", "log\tNET (((((((((((((((((((((((((    = True"})
        EXPECT_GE(secondsOf(o.out, line), 0.0) << line << "\n" << o.out;
    EXPECT_EQ(o.err.find("demo server answered"), std::string::npos) << o.err;
    std::lock_guard lock(mutex);
    EXPECT_EQ(served[""], 1);
    EXPECT_EQ(served["config/account.xml"], 1);
    EXPECT_EQ(served["config/game.xml"], 1);
    for (const char* houseAd :
         {"promo/com.marquon.racer.png", "promo/com.marquon.racer.gif", "promo/full/com.marquon.racer.png"})
        EXPECT_EQ(served[houseAd], 1) << houseAd;
}

// The source of the documents comes from the command line: anything but a plain http or https
// address, a folder that is not one, or both options at once stop the run before it starts.
TEST_F(TrialDocumentsTest, BadDocumentSourcesStopTheRunBeforeItStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--server", "ftp://127.0.0.1/docs"}, "--server needs an http:// or https:// address"},
        {{"--server", "file:///etc"}, "--server needs an http:// or https:// address"},
        {{"--server", "127.0.0.1:8642"}, "--server needs an http:// or https:// address"},
        {{"--server", "http://"}, "is not a plain server address"},
        {{"--server", "http://127.0.0.1/a b"}, "is not a plain server address"},
        {{"--server", "https://test.example/docs?key=1"}, "is not a plain server address"},
        {{"--server", "http://user@test.example/"}, "is not a plain server address"},
        {{"--documents", (folder() / "nowhere").string()}, "--documents needs a folder"},
        {{"--documents", documents().string(), "--server", "http://127.0.0.1:1/"}, "give one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto o = play(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("\tscene\t"), std::string::npos) << o.out;
    }
}

}  // namespace
