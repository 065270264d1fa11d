/*
 * Checks how settings text becomes a PlatformSettings value and how a bad document is refused. The
 * string tests call parse directly; the last test writes files to the fixture's data folder and
 * goes through load and apply, which changes the state that platform::Device reports. A refusal is
 * one message that starts with the file name and gives the reason, with the key's path where a key
 * is at fault. The tests compare that text, so rewording a message breaks them.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/platform_fixture.h"

namespace {

using platform::SettingsFile;

TEST(SettingsFile, AnEmptyDocumentGivesTheDefaults) {
    auto settings = SettingsFile::parse("{}");
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings->device.platform, engine::PlatformKind::Android);
    EXPECT_EQ(settings->device.network, platform::Reachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(settings->device.launchBrowser);
    EXPECT_EQ(settings->dialogs.answers, std::vector<platform::DialogAnswer>{platform::DialogAnswer::First});
    EXPECT_EQ(settings->dailyRewards.days.size(), 7u);
}

// Several values differ from the defaults checked above (desktop for Android, carrier for the
// local network, launchBrowser true for false), so a key that was accepted but never stored would
// show.
TEST(SettingsFile, ReadsEverySection) {
    auto settings = SettingsFile::parse(R"({
        "device": {"platform": "desktop", "packageIdentifier": "com.example.app", "productName": "P",
                   "developerName": "D", "installedPackages": ["com.example.a"], "network": "carrier",
                   "currentActivity": "", "launchBrowser": true},
        "analytics": {"facebookAppId": "42", "facebookInitSeconds": 0.5},
        "dialogs": {"answers": ["second", "close", "none"], "answerSeconds": 1},
        "dailyRewards": {"days": [{"unit": "gems", "amount": 5}], "claimIntervalSeconds": 60,
                         "streakResetSeconds": 120, "autoClaim": false, "claimSeconds": 0},
        "movie": {"durationSeconds": 4, "touchAfterSeconds": 1.5}
    })");
    ASSERT_TRUE(settings) << settings.error();
    const platform::PlatformSettings& s = *settings;
    EXPECT_EQ(s.device.platform, engine::PlatformKind::Desktop);
    EXPECT_EQ(s.device.packageIdentifier, "com.example.app");
    EXPECT_EQ(s.device.productName, "P");
    EXPECT_EQ(s.device.developerName, "D");
    EXPECT_EQ(s.device.installedPackages, std::vector<std::string>{"com.example.a"});
    EXPECT_EQ(s.device.network, platform::Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(s.device.currentActivity, "");
    EXPECT_TRUE(s.device.launchBrowser);
    EXPECT_EQ(s.analytics.facebookAppId, "42");
    EXPECT_DOUBLE_EQ(s.analytics.facebookInitSeconds, 0.5);
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(s.dialogs.answers,
              (std::vector<platform::DialogAnswer>{platform::DialogAnswer::Second, platform::DialogAnswer::Close,
                                                   platform::DialogAnswer::None}));
    EXPECT_DOUBLE_EQ(s.dialogs.answerSeconds, 1.0);
    // The one day given replaces the seven default days instead of being added to them.
    ASSERT_EQ(s.dailyRewards.days.size(), 1u);
    EXPECT_EQ(s.dailyRewards.days[0].unit, "gems");
    EXPECT_EQ(s.dailyRewards.days[0].amount, 5);
    EXPECT_DOUBLE_EQ(s.dailyRewards.claimIntervalSeconds, 60);
    EXPECT_DOUBLE_EQ(s.dailyRewards.streakResetSeconds, 120);
    EXPECT_FALSE(s.dailyRewards.autoClaim);
    EXPECT_DOUBLE_EQ(s.dailyRewards.claimSeconds, 0);
    EXPECT_DOUBLE_EQ(s.movie.durationSeconds, 4);
    EXPECT_DOUBLE_EQ(s.movie.touchAfterSeconds, 1.5);
}

TEST(SettingsFile, RefusesWrongKeysAndValuesNamingTheKey) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The networks section is unknown here because parse gets no readers. A streakResetSeconds of
    // 50 against a claimIntervalSeconds of 100 is reported at streakResetSeconds. Overflow comes
    // before the key checks, so 1e400 inside networks gives the number error. A whole number must
    // be written as one: 1e6 is refused for its form, while 100001 passes that check and fails the
    // range.
    const Case cases[] = {
        {R"({"device": {"netwrok": "wifi"}})", "settings.json: device.netwrok: unknown key"},
        {R"({"dialog": {}})", "settings.json: dialog: unknown key"},
        {R"({"networks": {}})", "settings.json: networks: unknown key"},
        {R"({"device": {"network": "lte"}})", "settings.json: device.network: expected one of none, carrier, wifi"},
        {R"({"device": {"platform": "ios"}})", "settings.json: device.platform: expected one of android, desktop"},
        {R"({"device": {"installedPackages": "com.example.a"}})",
         "settings.json: device.installedPackages: expected an array of strings"},
        {R"({"device": {"launchBrowser": "yes"}})", "settings.json: device.launchBrowser: expected true or false"},
        {R"({"analytics": {"facebookInitSeconds": "1"}})",
         "settings.json: analytics.facebookInitSeconds: expected a number"},
        {R"({"dialogs": {"answers": ["first", "maybe"]}})",
         "settings.json: dialogs.answers[1]: expected one of first, second, close, none"},
        {R"({"dailyRewards": {"days": []}})", "settings.json: dailyRewards.days: expected at least one day"},
        {R"({"dailyRewards": {"days": [{"unit": "coins", "amount": 1.5}]}})",
         "settings.json: dailyRewards.days[0].amount: expected a whole number"},
        {R"({"dailyRewards": {"days": [{"unit": "coins", "count": 1}]}})",
         "settings.json: dailyRewards.days[0].count: unknown key"},
        {R"({"dailyRewards": {"claimIntervalSeconds": 100, "streakResetSeconds": 50}})",
         "settings.json: dailyRewards.streakResetSeconds: expected at least claimIntervalSeconds"},
        {R"({"movie": {"durationSeconds": -1}})",
         "settings.json: movie.durationSeconds: expected a number from 0 to 3600"},
        // Numbers past a double's range end the parse, wherever they stand.
        {R"({"device": {"screenHeight": 1e309}})",
         "settings.json: a number out of range: [json.exception.out_of_range.406] number overflow parsing '1e309'"},
        {R"({"networks": {"admob": {"fill": 1e400}}})",
         "settings.json: a number out of range: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {R"({"movie": {"durationSeconds": -1e999}})",
         "settings.json: a number out of range: [json.exception.out_of_range.406] number overflow parsing '-1e999'"},
        {R"({"device": {"screenHeight": 1e6}})", "settings.json: device.screenHeight: expected a whole number"},
        {R"({"device": {"screenHeight": 100001}})",
         "settings.json: device.screenHeight: expected a whole number from 1 to 100000"},
    };
    for (const Case& c : cases) {
        auto settings = SettingsFile::parse(c.text);
        // An accepted document ends the whole test here, because error() is read next; the cases
        // after it are not run.
        ASSERT_FALSE(settings) << c.text;
        EXPECT_EQ(settings.error(), c.error) << c.text;
    }
}

TEST(SettingsFile, HandsOtherSectionsToTheirReaders) {
    // Starts at -1 so that an unread field shows. The reader below holds it by reference, so it
    // must outlive both parse calls.
    int fill = -1;
    // A section is a key and a callback that asks for its fields by name. The documents below have
    // no viewer section, and that is accepted.
    std::vector<platform::SettingsSection> sections = {
        {"networks", [&](platform::JsonFields& f) { f.field("fill", fill); }},
        {"viewer", [&](platform::JsonFields&) {}},
    };
    auto settings = SettingsFile::parse(R"({"networks": {"fill": 3}, "device": {}})", "settings.json", sections);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(fill, 3);

    // The callback never asks for latency, so that key is refused, and the path starts with the
    // section's own name.
    auto refused = SettingsFile::parse(R"({"networks": {"fill": 3, "latency": 1}})", "settings.json", sections);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "settings.json: networks.latency: unknown key");
}

class SettingsFileLoadTest : public platform_tests::PlatformTest {};

TEST_F(SettingsFileLoadTest, LoadsAFileAndNamesItInErrors) {
    auto path = dataFolder() / "demo.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(path) << R"({"device": {"network": "none"}})";
    auto settings = SettingsFile::load(path);
    ASSERT_TRUE(settings) << settings.error();
    SettingsFile::apply(*settings);
    EXPECT_EQ(platform::Device::reachability(), platform::Reachability::NotReachable);

    // Opening the file again truncates it, so this document replaces the first. A boolean gets the
    // same message as an unknown word.
    std::ofstream(path) << R"({"device": {"network": true}})";
    auto refused = SettingsFile::load(path);
    ASSERT_FALSE(refused);
    // The message carries the file's name without its folder.
    EXPECT_EQ(refused.error(), "demo.json: device.network: expected one of none, carrier, wifi");

    auto missing = SettingsFile::load(dataFolder() / "absent.json");
    ASSERT_FALSE(missing);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest open.
    EXPECT_EQ(missing.error().rfind("absent.json: cannot read", 0), 0u);
}

}  // namespace
