// The demo server on a folder of documents: it answers the files of the folder and nothing outside
// it, serves a plain configuration document encrypted as a real server holds it, and counts what
// it answered and what it had no file for.
#include "app/demo_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/a_game_utils.h"
#include "sdk/string_cipher.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoServerTest, ItServesTheFilesOfItsFolderAndNothingOutsideIt) {
    testing_support::ScratchFolder scratch("demo-server");
    const fs::path documents = scratch.path() / "documents";
    fs::create_directories(documents / "config");
    fs::create_directories(documents / "promo");
    const std::string plain = "<QrtAdSdk><IDs BackFillEnabled=\"false\" /></QrtAdSdk>\n";
    const std::string sealed = StringCipher::Encrypt(plain, AGameUtils::Cipher_Passwords);
    std::ofstream(documents / "config" / "account.xml") << plain;
    std::ofstream(documents / "config" / "game.xml") << sealed;
    std::ofstream(documents / "promo" / "a.png", std::ios::binary) << "\x89PNG picture";
    std::ofstream(scratch.path() / "outside.txt") << "secret";
    fs::create_symlink(scratch.path() / "outside.txt", documents / "promo" / "link.png");

    demo::DemoServer server;
    ASSERT_TRUE(server.start(documents));
    httplib::Client client("127.0.0.1", server.port());

    struct Case {
        const char* path;
        int status;
        std::string body;  // "": not compared
    };
    const Case cases[] = {
        {"/", 200, "ok"},  // the connectivity probe
        {"/promo/a.png", 200, "\x89PNG picture"},
        {"/config/game.xml", 200, sealed},  // encrypted already: as it is
        {"/config/missing.xml", 404, ""},
        {"/../outside.txt", 404, ""},
        {"/%2e%2e/outside.txt", 404, ""},
        {"/promo/../../outside.txt", 404, ""},
        {"/promo//a.png", 404, ""},
        {"/promo/link.png", 404, ""},  // a link out of the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const httplib::Result result = client.Get(c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        if (!c.body.empty()) {
            EXPECT_EQ(result->body, c.body);
        }
        EXPECT_EQ(result->body.find("secret"), std::string::npos);
    }
    // A plain document is encrypted as it is served, anew each time (fresh salt).
    const httplib::Result account = client.Get("/config/account.xml");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->status, 200);
    ASSERT_FALSE(account->body.empty());
    EXPECT_NE(account->body[0], '<');
    EXPECT_EQ(StringCipher::Decrypt(account->body, AGameUtils::Cipher_Passwords), plain);

    EXPECT_EQ(server.answered(),
              (std::vector<std::string>{"config/account.xml 1", "config/game.xml 1", "promo/a.png 1"}));
    EXPECT_EQ(server.missing(), (std::vector<std::string>{"config/missing.xml 1", "promo/link.png 1"}));
}

}  // namespace
