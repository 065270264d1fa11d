// The SDK's small services: persisted settings, the unique install identifier, product names,
// installed-app test, cross-promotion pick, store links, feedback mail and the ID unscrambling.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/key_value_store.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/email_compose.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"
#include "sdk/unique_id.h"
#include "sdk/utils_qrt_sdk.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

class SdkUtilitiesTest : public sdk_tests::SdkTest {};

TEST_F(SdkUtilitiesTest, StoredBooleansAreOneOrZeroAndOnlyOneIsTrue) {
    EXPECT_FALSE(UtilsQrtSdk::isRated());
    UtilsQrtSdk::setRating();
    EXPECT_TRUE(UtilsQrtSdk::isRated());
    EXPECT_EQ(engine::Prefs::getInt("QRTAppRatedOrNot"), 1);
    // Only the exact value 1 reads as true. 2 here and 5 below are non-zero and still give false,
    // so a plain non-zero test would change what a stored flag means.
    UtilsQrtSdk::setIntValue("QRTAppRatedOrNot", 2);
    EXPECT_FALSE(UtilsQrtSdk::isRated());

    UtilsQrtSdk::setIntValue("flag", 5);
    EXPECT_FALSE(UtilsQrtSdk::getBooleanValue("flag"));
    UtilsQrtSdk::setBooleanValue("flag", true);
    EXPECT_EQ(engine::Prefs::getInt("flag"), 1);
    UtilsQrtSdk::setBooleanValue("flag", false);
    EXPECT_EQ(engine::Prefs::getInt("flag"), 0);
    EXPECT_FALSE(UtilsQrtSdk::getBooleanValue("absent"));

    UtilsQrtSdk::setAdID("AdmobBanner", "ca-app-pub-1/2");
    EXPECT_EQ(UtilsQrtSdk::getAdID("AdmobBanner"), "ca-app-pub-1/2");
    EXPECT_EQ(UtilsQrtSdk::getStringValue("absent"), "");
    EXPECT_EQ(UtilsQrtSdk::getIntValue("absent"), 0);
}

TEST_F(SdkUtilitiesTest, LogWritesOnlyInDebugMode) {
    UtilsQrtSdk::Log("quiet");
    // The check on "quiet" holds only if this static switch is off when the test starts.
    UtilsQrtSdk::isDebugOn = true;
    UtilsQrtSdk::Log("loud");
    EXPECT_FALSE(logged("quiet"));
    EXPECT_TRUE(logged("loud"));
}

TEST_F(SdkUtilitiesTest, InternetIsConnectedWhenTheDeviceReportsANetwork) {
    using platform::Reachability;
    platform::Device::setReachability(Reachability::ViaLocalAreaNetwork);
    EXPECT_TRUE(UtilsQrtSdk::isInternetConnected());
    platform::Device::setReachability(Reachability::ViaCarrierDataNetwork);
    EXPECT_TRUE(UtilsQrtSdk::isInternetConnected());
    platform::Device::setReachability(Reachability::NotReachable);
    EXPECT_FALSE(UtilsQrtSdk::isInternetConnected());
}

TEST(UniqueIdTextTest, MatchesTheDocumentedExample) {
    using namespace std::chrono;
    const sys_days day = year{2026} / December / 17;
    const system_clock::time_point at = day + hours(14) + minutes(5) + seconds(9) + milliseconds(123);
    // The first 14 digits are milliseconds since the start of year 1. The 739,966 days before 17
    // December 2026, times 86,400, plus 50,709 seconds for 14:05:09 make 63,933,113,109 seconds,
    // and 123 follows. The time 14:05 comes next with no separator. An offset of two hours adds
    // 7,200 seconds to the digits and leaves 14:05 as it is.
    EXPECT_EQ(sdk::uniqueIdText(at, seconds(0)), "6393311310912314:05 17 December,2026");
    // Local time counts the ticks; the date and time part is UTC.
    EXPECT_EQ(sdk::uniqueIdText(at, hours(2)), "6393312030912314:05 17 December,2026");
    // substr(14) drops the digits and leaves the hour and day, both padded to two places.
    EXPECT_EQ(sdk::uniqueIdText(sys_days(year{2027} / January / 3) + hours(7), seconds(0)).substr(14),
              "07:00 03 January,2027");
}

TEST_F(SdkUtilitiesTest, UniqueIdIsStableUntilCleared) {
    const std::string first = MarquonAds::getUniqueID();
    EXPECT_GT(first.size(), 14u);
    // The first call stores its identifier, and the next one returns that text instead of making
    // another from the current time.
    EXPECT_EQ(engine::Prefs::getString("getUniqueIDs"), first);
    EXPECT_EQ(MarquonAds::getUniqueID(), first);

    engine::Prefs::setString("getUniqueIDs", "");
    // Whole milliseconds: wait past this one so the new identifier must differ.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    while (std::chrono::steady_clock::now() < until) {
    }
    const std::string second = MarquonAds::getUniqueID();
    EXPECT_NE(second, first);
    EXPECT_EQ(MarquonAds::getUniqueID(), second);
}

TEST(GetProductNameTest, TakesTheLastSegmentUpToItsLastDot) {
    // A name needs a slash and a dot after the last slash. file.png has no slash, a/b has no dot,
    // and the only dot in base.dir/ads/img comes too early. The last dot ends the name, so
    // com.example.game stays whole when .gif is cut off. dir/.png has both with nothing between,
    // which gives an empty name and not nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://promo.example.com/promo/promo_one.png", "promo_one"},
        {"https://promo.example.com/icons/com.example.game.gif", "com.example.game"},
        {"dir/a/com.x.y.png", "com.x.y"},
        {"file.png", std::nullopt},
        {"a/b", std::nullopt},
        {"base.dir/ads/img", std::nullopt},
        {"", std::nullopt},
        {"https://promo.example.com/", std::nullopt},
        {"dir/.png", ""},
    };
    for (const auto& [url, name] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(MarquonAds::GetProductName(url), name);
    }
}

TEST_F(SdkUtilitiesTest, InstalledAppsAreFoundOnAndroidOnly) {
    useDevice(engine::PlatformKind::Android, {"com.marquon.racer"});
    EXPECT_TRUE(MarquonAds::isapppresent("com.marquon.racer"));
    EXPECT_FALSE(MarquonAds::isapppresent("com.marquon.bikes"));
    EXPECT_FALSE(MarquonAds::isapppresent(""));

    platform::DeviceSettings noActivity;
    noActivity.installedPackages = {"com.marquon.racer"};
    // The package is listed as installed, so the false answer must come from the empty activity
    // and not from a missing package.
    noActivity.currentActivity = "";
    platform::Device::configure(noActivity);
    EXPECT_FALSE(MarquonAds::isapppresent("com.marquon.racer")) << "a failing bridge reads as not installed";

    useDevice(engine::PlatformKind::Desktop, {"com.marquon.racer"});
    EXPECT_FALSE(MarquonAds::isapppresent("com.marquon.racer"));
}

TEST_F(SdkUtilitiesTest, CrossPromotionPickNeverReturnsTheTenthPackage) {
    for (int i = 0; i < 10; ++i) MarquonAds::arrpackages[i] = "package" + std::to_string(i);
    std::set<std::string> seen;
    // If the nine are drawn evenly, a given one is missing after 500 draws with a chance of
    // (8/9)^500, about 3 in 10^26.
    for (int i = 0; i < 500; ++i) seen.insert(MarquonAds::getaddsurlpackage());
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_FALSE(seen.contains("package9"));
}

TEST_F(SdkUtilitiesTest, StoreLinksAndFeedbackMail) {
    platform::DeviceSettings device;
    device.packageIdentifier = "";
    platform::Device::configure(device);
    AGameUtils::rateUsLink();
    AGameUtils::moreAppsLink();
    // The first search used the built-in developer name. The second must show this one, so the
    // name has to be read at each call.
    AGameUtils::MORE_APPS_DN = "Other Dev";
    AGameUtils::moreAppsLink();
    EXPECT_EQ(platform::Device::linksOpened(),
              (std::vector<std::string>{
                  "market://details?id=", "market://search?q=pub:" + std::string(sdk::build::kDeveloperName),
                  "market://search?q=pub:Other Dev"}));

    AGameUtils::SendFeedbackMail();
    ASSERT_EQ(platform::EmailCompose::composed().size(), 1u);
    const platform::ComposedEmail& mail = platform::EmailCompose::composed()[0];
    EXPECT_EQ(mail.productName, AGameUtils::PRODUCT_NAME);
    EXPECT_EQ(mail.packageName, "");
    EXPECT_EQ(mail.version, "1.0");
    EXPECT_EQ(mail.recipient, AGameUtils::EMAIL_ID);
}

TEST_F(SdkUtilitiesTest, PackageNameIsReadFromThePlatformOnFirstUse) {
    platform::DeviceSettings device;
    device.packageIdentifier = "com.marquon.first";
    platform::Device::configure(device);
    EXPECT_EQ(AGameUtils::PACKAGE_NAME(), "com.marquon.first");
    // The second identifier must not show, because the first one read is kept for later calls.
    device.packageIdentifier = "com.marquon.second";
    platform::Device::configure(device);
    EXPECT_EQ(AGameUtils::PACKAGE_NAME(), "com.marquon.first");
}

TEST_F(SdkUtilitiesTest, AnalyticsGoToFlurryOnAndroidOnly) {
    AGameUtils::FLURRY_ID = "FLURRYKEY";
    AGameUtils::initAnalytics();
    EXPECT_EQ(platform::FlurryAnalytics::androidKey(), "FLURRYKEY");
    EXPECT_EQ(platform::FlurryAnalytics::iosKey(), "FLURRYKEY");
    useDevice(engine::PlatformKind::Android);
    AGameUtils::LogAnalyticEvent("Level Complete");
    useDevice(engine::PlatformKind::Desktop);
    AGameUtils::LogAnalyticEvent("Desktop Event");
    // Two events were logged, so a count of one shows that the desktop one was dropped.
    ASSERT_EQ(platform::Analytics::events().size(), 1u);
    EXPECT_EQ(platform::Analytics::events()[0].name, "Level Complete");
}

TEST_F(SdkUtilitiesTest, StartAppIdIsHandedOverThroughTheStore) {
    AdIDs::StartAppID = "201234567";
    MarquonAds::InitializeAllAdNetworks();
    EXPECT_EQ(engine::Prefs::getString("StartAppID"), "201234567");
}

TEST_F(SdkUtilitiesTest, RewardedEventGoesToTheRegisteredReceiver) {
    struct Receiver : IuserInIcentivizedCallback {
        int calls = 0;
        void incentivizeUsers() override { ++calls; }
    } receiver;
    UtilsQrtSdk::isDebugOn = true;
    // With no receiver registered the event only leaves a message. The later count of 1 shows it
    // is not saved up for the next receiver.
    MarquonAds::VideoAdRewardedEvent(10);
    EXPECT_TRUE(logged("CallbackObj is Null..User will not be rewarded."));
    MarquonAds::callbackObj = &receiver;
    MarquonAds::VideoAdRewardedEvent(10);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(logged("The Video was successfully shown. User shall be rewarded."));
    // callbackObj holds the address of a local object, so it must be cleared before receiver goes
    // out of scope. Keep the checks above as EXPECT, since a failing ASSERT would return before
    // this line.
    MarquonAds::callbackObj = nullptr;
}

TEST_F(SdkUtilitiesTest, DecryptIdSwapsInnerPairs) {
    UtilsQrtSdk::isDebugOn = true;
    // The first character stays and the rest is swapped in pairs: a, bc, de becomes a, cb, ed.
    // With an even length the last character has no partner and stays, like f in abcdef. abcd is
    // too short and gives "". Pairs are made of characters, not bytes: the umlaut row has five
    // characters in ten bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"abcde", "acbed"}, {"abcdef", "acbedf"}, {"acbedf", "abcdef"}, {"abcdefg", "acbedgf"}, {"abcd", ""},
        {"", ""},           {"äöüßé", "äüöéß"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(MarquonAds::decryptID(in), out);
        // Swapping twice restores the text, so each result must turn back into its input. Rows
        // that give "" have lost theirs.
        if (std::string_view(out).size() > 4) {
            EXPECT_EQ(MarquonAds::decryptID(out), in);
        }
    }
    EXPECT_TRUE(logged("Unable to Decrypt ID. Please verify the Encrypted IDs."));
}

}  // namespace
