#include "platform/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/application.h"
#include "engine/web_request.h"
#include "platform/email_compose.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::Device;
using platform::DeviceSettings;

class DeviceTest : public platform_tests::PlatformTest {};

TEST_F(DeviceTest, PackageLookUpAnswersForInstalledPackagesOnly) {
    struct Case {
        const char* name;
        engine::PlatformKind platform;
        const char* activity;
        const char* package;
        bool installed;
    };
    // The first row succeeds, and the failing rows each change one thing about it: the package
    // name, the current activity or the platform.
    const Case cases[] = {
        {"installed", engine::PlatformKind::Android, "a.Main", "com.example.other", true},
        {"own package", engine::PlatformKind::Android, "a.Main", "com.marquon.stuntcar", true},
        {"unknown", engine::PlatformKind::Android, "a.Main", "com.example.unknown", false},
        {"prefix of an installed one", engine::PlatformKind::Android, "a.Main", "com.example", false},
        {"empty name", engine::PlatformKind::Android, "a.Main", "", false},
        {"no current activity", engine::PlatformKind::Android, "", "com.example.other", false},
        {"desktop", engine::PlatformKind::Desktop, "a.Main", "com.example.other", false},
    };
    for (const Case& c : cases) {
        DeviceSettings settings;
        settings.platform = c.platform;
        settings.currentActivity = c.activity;
        // The game's own package is not in this list, yet its case expects it to be found. The
        // name com.example begins both entries and still must not match, so the comparison has to
        // cover the whole name.
        settings.installedPackages = {"com.example.other", "com.example.third"};
        Device::configure(settings);
        engine::Status status = Device::packageInfo(c.package);
        EXPECT_EQ(status.ok(), c.installed) << c.name;
        // The error text has to agree with the status: empty on success, filled in on failure.
        EXPECT_EQ(status.error().empty(), c.installed) << c.name;
    }
}

TEST_F(DeviceTest, ConfigureSetsThePlatformKindAndReachability) {
    DeviceSettings settings;
    settings.platform = engine::PlatformKind::Desktop;
    settings.network = platform::Reachability::ViaCarrierDataNetwork;
    Device::configure(settings);
    EXPECT_EQ(engine::Application::platform(), engine::PlatformKind::Desktop);
    EXPECT_EQ(Device::reachability(), platform::Reachability::ViaCarrierDataNetwork);

    // Carrier data counts as a network, just as the local network does further down.
    EXPECT_TRUE(engine::WebRequest::networkAvailable());

    // Reachability can change during a launch without a new configure(), and web requests have to
    // follow it.
    Device::setReachability(platform::Reachability::NotReachable);
    EXPECT_EQ(Device::reachability(), platform::Reachability::NotReachable);
    EXPECT_FALSE(engine::WebRequest::networkAvailable());
    // With no network a web request fails at once.
    engine::WebRequest request = engine::WebRequest::get("https://example.com/config.xml");
    // No frame is stepped, so the request has to be finished with its error by the time get()
    // returns.
    EXPECT_TRUE(request.isDone());
    EXPECT_FALSE(request.error().empty());

    Device::setReachability(platform::Reachability::ViaLocalAreaNetwork);
    EXPECT_TRUE(engine::WebRequest::networkAvailable());
}

TEST_F(DeviceTest, LinksAreRecordedAndTracedButNotLaunched) {
    Device::openUrl("market://details?id=com.example.game");
    Device::openUrl("market://details?id=");
    Device::openUrl("https://store.example/store/apps/details?id=x y");

    // The links are kept letter for letter, including the empty id and the unencoded space.
    EXPECT_EQ(Device::linksOpened(),
              (std::vector<std::string>{"market://details?id=com.example.game",
                                        "market://details?id=", "https://store.example/store/apps/details?id=x y"}));
    EXPECT_EQ(traced("link"),
              (std::vector<std::string>{"link\tmarket://details?id=com.example.game", "link\tmarket://details?id=",
                                        "link\thttps://store.example/store/apps/details?id=x y"}));
}

// A stand-in opener on PATH writes its argument count and first argument as one line.
class BrowserLaunchTest : public DeviceTest {
protected:
    // The base class comes first because the opener is placed in the data folder that its launch
    // provides.
    void SetUp() override {
        DeviceTest::SetUp();
        bin_ = dataFolder() / "bin";
        std::filesystem::create_directories(bin_);
        {
            std::ofstream script(bin_ / "xdg-open");
            // The argument count comes first, so a link split at its space would show as 2 instead
            // of 1. Lines are appended because each link starts the script anew.
            script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << (dataFolder() / "opened").string() << "'\n";
        }
        // A newly written file has no execute permission, and without it the script could not be
        // run as a program.
        std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        // PATH is replaced, not extended, so the system's own xdg-open cannot be found by name.
        // The script still runs, since it names its shell by full path and printf is built into
        // the usual shells.
        setenv("PATH", bin_.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so tests that run later in it would
        // inherit the changed PATH.
        setenv("PATH", savedPath_.c_str(), 1);
        DeviceTest::TearDown();
    }

    // Lines the opener wrote, sorted, once `count` of them are there (or after a few seconds).
    std::vector<std::string> opened(std::size_t count) const {
        std::vector<std::string> lines;
        // The opener is a separate process and may write after openUrl() has returned, so the file
        // is polled: 500 tries 10 milliseconds apart, about 5 seconds. After that the lines found
        // so far are returned, and the caller's comparison fails if some are missing.
        for (int attempt = 0; attempt < 500; ++attempt) {
            // Each try reads the file from the start, so lines from the previous try would
            // otherwise be counted twice.
            lines.clear();
            std::ifstream in(dataFolder() / "opened");
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The openers run independently and can finish in either order, so the lines are sorted to
        // make the comparison stable.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    std::filesystem::path bin_;
    std::string savedPath_;
};

TEST_F(BrowserLaunchTest, OnlyWebAndStoreLinksAreLaunchedEachAsOneArgument) {
    DeviceSettings settings;
    settings.launchBrowser = true;
    Device::configure(settings);
    Device::openUrl("file:///etc/passwd");
    Device::openUrl("javascript:alert(1)");
    // A link that starts with a dash would be read by the opener as an option.
    Device::openUrl("-h");
    Device::openUrl("https://example.com/a b;touch injected");
    Device::openUrl("market://details?id=com.example.game");

    EXPECT_EQ(opened(2), (std::vector<std::string>{"1|https://example.com/a b;touch injected",
                                                   "1|market://details?id=com.example.game"}));
    // Recording does not depend on launching: all five links are listed, although two were passed
    // on.
    EXPECT_EQ(Device::linksOpened().size(), 5u);
    // Had the link gone through a shell, the part after the semicolon would have run as a command
    // of its own and aimed to create this file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "injected"));
}

TEST_F(BrowserLaunchTest, NothingIsLaunchedUnlessTheSettingSaysSo) {
    Device::openUrl("https://example.com/");
    // There is nothing to poll for when no launch is expected, so the test waits a fixed time in
    // which a mistaken launch could write its line.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "opened"));
}

TEST_F(DeviceTest, EmailComposeFindsOnlyTheBuildsActivityClassOnAndroid) {
    // No configure() comes first, so this relies on a new launch counting as Android.
    EXPECT_NE(platform::EmailCompose::instance(platform::EmailCompose::activityClassName()), nullptr);
    EXPECT_EQ(platform::EmailCompose::instance("com.example.NoSuchActivity"), nullptr);

    DeviceSettings desktop;
    desktop.platform = engine::PlatformKind::Desktop;
    Device::configure(desktop);
    // The class name is the one that worked above; the platform is the only change.
    EXPECT_EQ(platform::EmailCompose::instance(platform::EmailCompose::activityClassName()), nullptr);
}

TEST_F(DeviceTest, SendEmailRecordsTheMailAndOpensAnEncodedMailtoLink) {
    auto* mail = platform::EmailCompose::instance(platform::EmailCompose::activityClassName());
    ASSERT_NE(mail, nullptr);
    // The recipient carries & and =, the characters that separate the parts of a link's query.
    mail->sendEmail("Stunt Car", "com.marquon.stuntcar", "1.0", "help@example.com&cc=x@evil.example");

    ASSERT_EQ(platform::EmailCompose::composed().size(), 1u);
    const platform::ComposedEmail& sent = platform::EmailCompose::composed()[0];
    EXPECT_EQ(sent.productName, "Stunt Car");
    EXPECT_EQ(sent.packageName, "com.marquon.stuntcar");
    EXPECT_EQ(sent.version, "1.0");
    // The record keeps the recipient as it was given. The encoding is applied to the link, where &
    // becomes %26 and = becomes %3D while @ stays readable. The subject joins product name and
    // version with a space.
    EXPECT_EQ(sent.recipient, "help@example.com&cc=x@evil.example");
    // The recipient cannot add parameters to the link.
    EXPECT_EQ(sent.link,
              "mailto:help@example.com%26cc%3Dx@evil.example?subject=Stunt%20Car%201.0"
              "&body=Package%3A%20com.marquon.stuntcar");
    // The mail leaves through the same list as other links, so a test can find it there as well.
    EXPECT_EQ(Device::linksOpened(), std::vector<std::string>{sent.link});
}

}  // namespace
