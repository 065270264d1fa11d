// The configuration tool, run as a program: the built qrtcfg on real files, including the
// encrypted local configuration that the build prepared in the asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/a_game_utils.h"
#include "sdk/build_settings.h"
#include "sdk/string_cipher.h"
#include "tests/sdk/sdk_test_support.h"
#include "tests/support/program_test.h"

namespace {

namespace fs = std::filesystem;
using sdk_tests::ConfigDoc;
using Outcome = testing_support::ProgramOutcome;

// Each test runs the built tool as a child process and judges it by what a caller sees: exit
// status, standard output and standard error. The fixture writes input documents into the test's
// folder, run() starts the tool on them, and the test then reads the JSON report that parse prints
// or searches the text for a finding. ConfigDoc supplies the baseline documents, and a test
// usually changes only the attributes it is about. The order of the document arguments matters,
// because the first is read as the local configuration and later ones build on the state it left.
class QrtcfgTest : public testing_support::ProgramTest {
protected:
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is returned and a child process can open the file. Binary mode keeps the bytes as
    // given, which the line and column checks and the round trips rely on. A second call with the
    // same name overwrites the first file.
    std::string file(const std::string& name, const std::string& content) const {
        const fs::path path = folder() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Creates nothing, so it serves both for outputs the tool is to write and for files that must
    // be missing.
    std::string path(const std::string& name) const { return (folder() / name).string(); }
    static std::string read(const std::string& path) { return testing_support::readFile(path); }

    // Runs qrtcfg with the arguments and optional standard input.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "") const {
        // The qualified name is needed: this class's run() hides the inherited one, and an
        // unqualified call with three arguments would not compile.
        return ProgramTest::run(QRTCFG_PATH, args, input);
    }
};

TEST_F(QrtcfgTest, ParsesTheEncryptedLocalConfigurationOfTheAssetFolder) {
    const std::string asset =
        std::string(STUNT_ASSET_FOLDER) + "/" + std::string(sdk::build::kGameId) + "UserDetails.xml";
    ASSERT_TRUE(fs::exists(asset)) << asset;
    // Base64 has no '<' in its alphabet, while XML cannot do without one, so a single character
    // tells the two forms apart.
    ASSERT_EQ(read(asset).find('<'), std::string::npos) << "the asset is stored encrypted";

    // No --pass is given, so this also shows that the build encrypted the asset with the pass
    // phrase the tool falls back on.
    Outcome o = run({"parse", asset});
    ASSERT_EQ(o.status, 0) << o.err;
    // The report is const, so looking up a key it lacks inserts nothing and breaks a precondition
    // of the JSON library. The keys read below must therefore be in the report even when their
    // values are empty.
    const nlohmann::json report = nlohmann::json::parse(o.out);
    // An accepted local document moves xmltype on from "Local" to "AGlobal"; a rejected one leaves
    // it at "Local".
    EXPECT_EQ(report["xmltype"], "AGlobal");
    EXPECT_EQ(report["isadIDS_loadcounter"], 0);
    EXPECT_NE(report["MarquonAds"]["UR"], "");
    EXPECT_NE(report["MarquonAds"]["AUR"], "");
    EXPECT_EQ(report["AdIDs"]["NativeTitle"], "") << "read from the online game document only";
    EXPECT_EQ(report["AdIDs"]["AdDelayValue"], "1");
    EXPECT_EQ(report["log"].back(), "localadscomplete");
    EXPECT_EQ(report["analytics"],
              nlohmann::json::parse(R"([{"service": "flurry", "name": "InGame XML Available", "value": 0.0}])"));
    EXPECT_EQ(report["ni"].size(), 6u + 6u + 5u + 3u + 6u + 2u);

    // The build's asset is clean for the checker too.
    Outcome lint = run({"lint", asset});
    EXPECT_EQ(lint.status, 0) << lint.out;
}

// The demo's documents name only what the demo server serves; an address on it that names a
// missing file is a warning.
TEST_F(QrtcfgTest, LintChecksTheDemoServersAddressesAgainstItsFolder) {
    const std::string assets = STUNT_ASSET_FOLDER;
    const std::string served = assets + "/server";
    const std::string local = assets + "/" + std::string(sdk::build::kGameId) + "UserDetails.xml";
    Outcome demo =
        run({"lint", "--served", served, local, served + "/config/account.xml", served + "/config/game.xml"});
    EXPECT_EQ(demo.out.find("on the demo server, which does not serve it"), std::string::npos) << demo.out;
    // Status 1 is let through because the demo documents may earn other warnings; only errors,
    // status 2, fail here.
    EXPECT_NE(demo.status, 2) << demo.out;

    // Address B would resolve to config/game.xml, which does exist in the served folder, yet a
    // finding is expected with the ".." still in the path. The tool must therefore judge the path
    // as written and not normalise it first.
    const std::string account =
        file("account.xml", ConfigDoc::account()
                                .set("FullInsterUR_A", "http://127.0.0.1:8642/promo/com.marquon.racer.jpg")
                                .set("FullInsterUR_B", "http://127.0.0.1:8642/promo/../config/game.xml")
                                .xml());
    Outcome missing = run({"lint", "--served", served, local, account});
    EXPECT_EQ(missing.status, 1) << missing.out;
    for (const char* expected :
         {"FullInsterUR_A names promo/com.marquon.racer.jpg on the demo server, which does not serve it",
          "FullInsterUR_B names promo/../config/game.xml on the demo server"})
        EXPECT_NE(missing.out.find(expected), std::string::npos) << expected << "\n" << missing.out;
    // Without the folder nothing is known of what it serves.
    EXPECT_EQ(run({"lint", local, account}).out.find("demo server"), std::string::npos);
}

TEST_F(QrtcfgTest, ParseRunsTheDocumentChainAsTheBootDoes) {
    const std::string pass = "OtherPassPhrase1";
    // The trailing newline is not part of the cipher text and must not stop it from decrypting.
    // The account document below stays plain XML, so one run mixes both forms.
    const std::string local = file("local.enc", StringCipher::Encrypt(ConfigDoc::local().xml(), pass) + "\n");
    const std::string account = file("account.xml", ConfigDoc::account().xml());
    const std::string online = file("online.enc", StringCipher::Encrypt(ConfigDoc::local()
                                                                            .merge(ConfigDoc::account())
                                                                            .set("SelectionAdOrder", "admob, fb")
                                                                            .set("NativeTitle", "Stunt Car 2")
                                                                            .xml(),
                                                                        pass));
    Outcome o = run({"parse", "--pass", pass, "--installed", "com.marquon.game3", local, account, online});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const nlohmann::json report = nlohmann::json::parse(o.out);
    EXPECT_EQ(report["xmltype"], "Global");
    EXPECT_EQ(report["isadIDS_loadcounter"], 2);
    EXPECT_EQ(report["AdIDs"]["NativeTitle"], "Stunt Car 2");
    EXPECT_EQ(report["AdIDs"]["AppName"], "");
    EXPECT_EQ(report["MarquonAds"]["isBackFilledEnabled"], true);
    EXPECT_EQ(report["MarquonAds"]["AdmobBigBannerSplash"], true);
    // Ten promoted packages less the one passed to --installed leave nine.
    EXPECT_EQ(report["MarquonAds"]["arlist"].size(), 9u);
    // Ten empty strings: the slots are there, but on the default platform none is filled.
    EXPECT_EQ(report["MarquonAds"]["arrpackages"], nlohmann::json(std::vector<std::string>(10)));
    EXPECT_FALSE(report["MarquonAds"].contains("ni"));
    EXPECT_EQ(report["AGameUtils"]["MORE_APPS_DN"], "Marquon Games");
    EXPECT_EQ(report["AGameUtils"]["FLURRY_ID"], "FLURRYLOCAL12345");
    EXPECT_EQ(report["ni"][0],
              nlohmann::json::parse(R"({"mp_id": 0, "network_adname": "admob", "netowrk_adorder": 0})"));
    // The list is split at the comma and not trimmed, so "admob, fb" gives "admob" and " fb" with
    // its leading space.
    EXPECT_EQ(report["ni"][1]["network_adname"], " fb");
    std::vector<std::string> events;
    // Gathering the names into one list checks their number and their order in a single
    // comparison.
    for (const auto& e : report["analytics"]) events.push_back(e["name"]);
    EXPECT_EQ(events,
              (std::vector<std::string>{"InGame XML Available", "Account XML Available", "OnlineGame XML Available"}));

    // Off Android the packages go to arrpackages.
    Outcome desktop = run({"parse", "--pass=" + pass, "--platform", "desktop", local, account});
    ASSERT_EQ(desktop.status, 0) << desktop.err;
    const nlohmann::json d = nlohmann::json::parse(desktop.out);
    EXPECT_EQ(d["MarquonAds"]["arlist"].size(), 0u);
    EXPECT_EQ(d["MarquonAds"]["arrpackages"][3], "https://promo.example.com/icons/com.marquon.game3.png");
}

TEST_F(QrtcfgTest, ParseReportsARejectedDocumentAndWhatItKept) {
    const std::string local = file("local.xml", ConfigDoc::local().erase("FBBannerID").xml());
    Outcome o = run({"parse", local});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(local), std::string::npos);
    EXPECT_NE(o.err.find("FBBannerID"), std::string::npos);
    // A report is printed in spite of status 1. The parser does not roll back: StartAppID was
    // already stored when the missing FBBannerID stopped it, while AdmobNative was not reached and
    // stays empty.
    const nlohmann::json report = nlohmann::json::parse(o.out);
    EXPECT_EQ(report["xmltype"], "Local");
    EXPECT_EQ(report["AdIDs"]["StartAppID"], "201234567");
    EXPECT_EQ(report["AdIDs"]["AdmobNative"], "");
}

TEST_F(QrtcfgTest, EncryptAndDecryptFilesAndStreams) {
    const std::string plain = ConfigDoc::local().xml();
    const std::string in = file("plain.xml", plain);
    ASSERT_EQ(run({"encrypt", in, path("sealed.txt")}).status, 0);
    const std::string sealed = read(path("sealed.txt"));
    // Decrypting with the library instead of the tool keeps a mistake shared by the tool's two
    // commands from cancelling itself out.
    EXPECT_EQ(StringCipher::Decrypt(sealed, AGameUtils::Cipher_Passwords), plain) << "default: the build's pass phrase";

    // Without file arguments the tool reads standard input and writes standard output. The added
    // newline is what a shell pipe would often leave, and it must not show up in the result.
    Outcome back = run({"decrypt"}, sealed + "\n");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, plain);

    // "-" names the standard streams explicitly, and the non-ASCII letters show that bytes pass
    // through unchanged.
    Outcome piped = run({"encrypt", "--pass", "OtherPassPhrase1", "-", "-"}, "grüße");
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(StringCipher::Decrypt(piped.out, "OtherPassPhrase1"), "grüße");

    // Empty text round-trips to an empty file, which is not a failure.
    ASSERT_EQ(run({"encrypt", file("empty.txt", ""), path("empty.enc")}).status, 0);
    Outcome empty = run({"decrypt", path("empty.enc"), path("empty.out")});
    EXPECT_EQ(empty.status, 0);
    EXPECT_TRUE(fs::exists(path("empty.out")));
}

TEST_F(QrtcfgTest, TextsThatDoNotDecryptAreErrorsNotEmptyFiles) {
    const std::string sealed = file("sealed.txt", StringCipher::Encrypt("<QrtAds/>", "OtherPassPhrase1"));
    const std::vector<std::vector<std::string>> failing{
        {"decrypt", sealed, path("out.xml")},                          // wrong pass phrase
        {"decrypt", file("plain.txt", "<QrtAds/>"), path("out.xml")},  // not Base64
        {"decrypt", file("short.txt", "c2hvcnQ="), path("out.xml")},   // too short
    };
    // The cases share one output path, so a file wrongly left by one of them would fail those
    // after it as well.
    for (const auto& args : failing) {
        SCOPED_TRACE(args[1]);
        Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(args[1]), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(path("out.xml")));
    }
    // An undecryptable first document ends parse with status 2 and no report, unlike a later one,
    // which is passed on and gives status 1 with a report.
    Outcome parse = run({"parse", sealed});
    EXPECT_EQ(parse.status, 2);
    EXPECT_EQ(parse.out, "");
    EXPECT_NE(parse.err.find(sealed), std::string::npos);
}

// A server that sends garbage: the boot hands it to the SDK, which decrypts it to "" and keeps
// what the earlier documents set.
TEST_F(QrtcfgTest, ParseHandsADownloadThatDoesNotDecryptToTheSdkAsTheBootDoes) {
    const std::string local = file("local.xml", ConfigDoc::local().xml());
    const std::string garbage = file("garbage.txt", "not the document");
    Outcome o = run({"parse", local, garbage});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(garbage + ": does not decrypt"), std::string::npos) << o.err;
    const nlohmann::json report = nlohmann::json::parse(o.out);
    EXPECT_EQ(report["xmltype"], "AGlobal");
    EXPECT_EQ(report["isadIDS_loadcounter"], 2);
    EXPECT_EQ(report["AdIDs"]["StartAppID"], "201234567");
    const std::vector<std::string> log = report["log"];
    // The size is unsigned, so with fewer than two entries the index below would wrap round; the
    // assertion stops the test first.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "localadscomplete");
    EXPECT_EQ(log.back(), "QRT SDK::Configuration is not XML: line 1, column 1: no root element");
}

TEST_F(QrtcfgTest, LintGradesDocuments) {
    // The local documents in this test all set OverrideFlag the same way, so differences in the
    // grade come from the other attributes.
    const std::string clean = file("clean.xml", ConfigDoc::local().set("OverrideFlag", "false").xml());
    Outcome ok = run({"lint", clean});
    EXPECT_EQ(ok.status, 0) << ok.out;

    // Positions count from 0: in "fb,unity" the second name is at position 1. The misspelt
    // AdmobBaner sits beside the correct attribute, so it is reported as unknown and nothing is
    // missing.
    const std::string doubtful = file("doubtful.xml", ConfigDoc::local()
                                                          .set("OverrideFlag", "false")
                                                          .set("SelectionAdOrder", "admob, fb")
                                                          .set("GpAdOrder", "fb,unity")
                                                          .set("AD_BigBanner", "yes")
                                                          .set("FBLoadingFill", "1")
                                                          .set("AdmobBanner", "1234")
                                                          .set("AdmobBaner", "typo")
                                                          .xml());
    Outcome warned = run({"lint", doubtful});
    EXPECT_EQ(warned.status, 1) << warned.out;
    for (const char* expected :
         {"\" fb\" at position 1", "\"unity\" at position 1", "AD_BigBanner=\"yes\" reads as false",
          "FBLoadingFill=\"1\" reads as false", "AdmobBanner=\"1234\" does not look like",
          "attribute AdmobBaner is read by no document kind"}) {
        EXPECT_NE(warned.out.find(expected), std::string::npos) << expected << "\n" << warned.out;
    }
    // The element opens on the third line of what ConfigDoc writes, so a change to that layout
    // changes this position.
    EXPECT_NE(warned.out.find(doubtful + ":3:1: warning:"), std::string::npos)
        << "findings carry the line and column of the element";

    std::string runaway = "admob";
    // One "admob" and 99999 times ",fb" make exactly the 100000 entries named in the message.
    for (int i = 0; i < 99999; ++i) runaway += ",fb";
    const std::string longList =
        file("long.xml", ConfigDoc::local().set("OverrideFlag", "false").set("BannerAdOrder", runaway).xml());
    Outcome capped = run({"lint", longList});
    EXPECT_EQ(capped.status, 1) << capped.out;
    EXPECT_NE(capped.out.find("BannerAdOrder: 100000 entries; the parser keeps the first 64 and drops the rest"),
              std::string::npos)
        << capped.out;

    const std::string account =
        file("account.xml",
             ConfigDoc::account().set("GICONUR_A", "https://promo.example.com/gif/noname").erase("PackageJ").xml());
    // The missing attribute is an error and the nameless address is not; the worst finding sets
    // the status, here 2.
    Outcome failed = run({"lint", clean, account});
    EXPECT_EQ(failed.status, 2) << failed.out;
    EXPECT_NE(failed.out.find("error: required attribute PackageJ is missing"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("GICONUR_A=\"https://promo.example.com/gif/noname\" names no product"),
              std::string::npos);
    EXPECT_NE(failed.out.find("read as AGlobal"), std::string::npos);
}

// The bare "&" of a URL pasted into a document: the parser refuses the document, and lint points
// at the character.
TEST_F(QrtcfgTest, NotWellFormedDocumentsAreRefusedAndLintSaysWhere) {
    std::string text = ConfigDoc::local().set("UR", "https://cfg.example.com/game.xml?v=2&lang=en").xml();
    // ConfigDoc escapes the "&", so the five characters of "&amp;" are cut back to one to break
    // the document. If the escape were not found, replace() would throw.
    text.replace(text.find("&amp;"), 5, "&");
    const std::string broken = file("broken.xml", text);

    Outcome lint = run({"lint", broken});
    EXPECT_EQ(lint.status, 2) << lint.out;
    // Lines and columns count from 1. The column is the distance from the newline before the
    // character: a newline at offset 100 and the "&" at 105 give column 5.
    const std::size_t line = 1 + std::count(text.begin(), text.begin() + long(text.find('&')), '\n');
    const std::size_t column = text.find('&') - text.rfind('\n', text.find('&'));
    EXPECT_NE(lint.out.find(broken + ":" + std::to_string(line) + ":" + std::to_string(column) +
                            ": error: not XML: '&' must start a reference such as &amp;"),
              std::string::npos)
        << lint.out;

    Outcome parse = run({"parse", broken});
    // parse gives status 1 and still prints a report, where lint grades the same file 2.
    EXPECT_EQ(parse.status, 1);
    const nlohmann::json report = nlohmann::json::parse(parse.out);
    EXPECT_EQ(report["xmltype"], "Local");
    EXPECT_EQ(report["AdIDs"]["AdmobBannerID"], "") << "refused before any field changes";
    EXPECT_EQ(report["MarquonAds"]["UR"], "");
}

TEST_F(QrtcfgTest, UsageAndBadInputGoToStandardErrorWithoutTraces) {
    for (const char* command : {"encrypt", "decrypt", "parse", "lint"}) {
        Outcome help = run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        // rfind() with position 0 can match only at the very start, so this is a test for a
        // prefix.
        EXPECT_EQ(help.out.rfind(std::string("usage: qrtcfg ") + command, 0), 0u) << help.out;
    }
    EXPECT_EQ(run({"--help"}).status, 0);

    Outcome none = run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("usage:"), std::string::npos);
    // In order: an unknown command, no document, an unsupported platform, an unknown option, an
    // option without its value, and more files than the input and output that encrypt takes.
    const std::vector<std::vector<std::string>> bad{{"frobnicate"},
                                                    {"parse"},
                                                    {"parse", "--platform", "ios", "x.xml"},
                                                    {"encrypt", "--verbose"},
                                                    {"encrypt", "--pass"},
                                                    {"encrypt", "a", "b", "c"}};
    for (const auto& args : bad) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args[0];
        EXPECT_EQ(o.err.rfind("qrtcfg: ", 0), 0u) << o.err;
        // Standard output must stay empty on a usage error, so that a caller piping it onward
        // never takes a message for data.
        EXPECT_EQ(o.out, "");
    }
    const std::string missing = path("missing.xml");
    Outcome notThere = run({"parse", missing});
    EXPECT_EQ(notThere.status, 2);
    EXPECT_NE(notThere.err.find(missing), std::string::npos);
    Outcome lintMissing = run({"lint", missing});
    EXPECT_EQ(lintMissing.status, 2);
    EXPECT_NE(lintMissing.err.find(missing), std::string::npos);
}

}  // namespace
