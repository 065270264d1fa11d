// Shared pieces of the SDK tests: the fixture (the harness's fresh launch per test, and the device
// it pretends to be), and configuration documents built attribute by attribute.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "platform/device.h"
#include "tests/support/headless_test.h"

namespace sdk_tests {

class SdkTest : public testing_support::HeadlessTest {
protected:
    // Starts from default settings and replaces the whole device configuration, so anything set
    // earlier and not passed here returns to its default. Without a second argument no packages
    // are installed.
    static void useDevice(engine::PlatformKind kind, std::vector<std::string> installed = {}) {
        platform::DeviceSettings settings;
        settings.platform = kind;
        settings.installedPackages = std::move(installed);
        platform::Device::configure(settings);
    }
};

// The attributes of one IDs element, in order; xml() wraps it in a document.
class ConfigDoc {
public:
    // Every attribute a local configuration must have, with realistic values.
    static ConfigDoc local() {
        // Built anew and returned by value on each call, so a test can change or erase attributes
        // without affecting other documents. Backfill is off here, and only packages A to E are
        // present.
        ConfigDoc d;
        d.set("AdmobBanner", "ca-app-pub-4412345678901234/1000000001")
            .set("AdmobInter", "ca-app-pub-4412345678901234/1000000002")
            .set("LeadboltAppTrackerID", "lbt2x9Q7")
            .set("HeyZapPublisherKey", "hz-5d41402abc4b2a76")
            .set("FlurryID", "FLURRYLOCAL12345")
            .set("GoogleAnalyticsID", "UA-11223344-1")
            .set("UnityAdID", "3456789")
            .set("StartApp", "201234567")
            .set("FBAnalyticID", "912345678901234")
            .set("FBNativeID", "912345678901234_100")
            .set("FBNativeLoadingID", "912345678901234_101")
            .set("FBNativeExitID", "912345678901234_102")
            .set("FBNativeFailID", "912345678901234_103")
            .set("FBNativePauseID", "912345678901234_104")
            .set("FBNativeSuccessID", "912345678901234_105")
            .set("FBInterestialID", "912345678901234_200")
            .set("FBBannerID", "912345678901234_300")
            .set("ADmobnative", "ca-app-pub-4412345678901234/1000000003")
            .set("ADMobFill", "true")
            .set("BackFillEnabled", "false")
            .set("PackageA", "https://promo.example.com/icons/com.marquon.racer.png")
            .set("PackageB", "https://promo.example.com/icons/com.marquon.bikes.png")
            .set("PackageC", "https://promo.example.com/icons/com.marquon.trucks.png")
            .set("PackageD", "https://promo.example.com/icons/com.marquon.boats.png")
            .set("PackageE", "https://promo.example.com/icons/com.marquon.planes.png")
            .set("DN", "Marquon Games")
            .set("UR", "http://127.0.0.1:8642/game.xml")
            .set("AUR", "http://127.0.0.1:8642/account.xml");
        return d;
    }

    // An account document with backfill on: the ten packages and the house-ad candidates.
    static ConfigDoc account() {
        ConfigDoc d;
        // Shares BackFillEnabled and PackageA to PackageE with local(), with different values, so
        // merging this document over a local one visibly replaces them.
        d.set("BackFillEnabled", "true");
        // Supplies the name suffixes by index: 0 gives PackageA with game0, 9 gives PackageJ with
        // game9. It has ten letters, so no loop over it may go past index 9.
        const char* letters = "ABCDEFGHIJ";
        for (int i = 0; i < 10; ++i) {
            d.set(std::string("Package") + letters[i],
                  "https://promo.example.com/icons/com.marquon.game" + std::to_string(i) + ".png");
        }
        // The first of ten GIF addresses has no letter suffix and takes number 0. The loop below
        // therefore runs nine times and adds one to the number: GICONUR_A gets gifgame1 and
        // GICONUR_I gets gifgame9.
        d.set("GICONUR", "https://promo.example.com/gif/com.marquon.gifgame0.gif");
        for (int i = 0; i < 9; ++i) {
            d.set(std::string("GICONUR_") + letters[i],
                  "https://promo.example.com/gif/com.marquon.gifgame" + std::to_string(i + 1) + ".gif");
        }
        for (int i = 0; i < 10; ++i) {
            d.set(std::string("FullInsterUR_") + letters[i],
                  "https://promo.example.com/full/com.marquon.fullgame" + std::to_string(i) + ".jpg");
        }
        return d;
    }

    // Keeps names unique, as XML forbids repeating an attribute within an element. A known name
    // gets the new value and keeps its position, while a new name goes to the end. Returning the
    // document itself allows calls to be chained.
    ConfigDoc& set(std::string_view name, std::string_view value) {
        for (auto& [n, v] : attributes_) {
            if (n == name) {
                v = value;
                return *this;
            }
        }
        attributes_.emplace_back(name, value);
        return *this;
    }
    // Removes the attribute with exactly this name, for documents that lack a required one. An
    // absent name changes nothing.
    ConfigDoc& erase(std::string_view name) {
        std::erase_if(attributes_, [name](const auto& a) { return a.first == name; });
        return *this;
    }
    // Adds every attribute of another document (replacing those of the same name).
    ConfigDoc& merge(const ConfigDoc& other) {
        // Going through set() lets the other document win without creating duplicates. For local()
        // merged with account(), PackageA changes in place from the racer icon to game0, and
        // PackageF is appended.
        for (const auto& [n, v] : other.attributes_) set(n, v);
        return *this;
    }

    // The IDs element alone.
    std::string element() const {
        // Only the values are escaped; names are written as given and must already be valid in
        // XML. With no attributes the result is an empty IDs element.
        std::string out = "<IDs";
        for (const auto& [name, value] : attributes_) out += "\n  " + name + "=\"" + escaped(value) + "\"";
        return out + " />";
    }
    std::string xml() const {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QrtAds>\n" + element() + "\n</QrtAds>\n";
    }

private:
    // Works in one pass over the input, so the ampersand of an inserted entity is not escaped
    // again: A&B becomes A&amp;B. Apostrophes stay as they are, because element() puts values in
    // double quotes.
    static std::string escaped(std::string_view text) {
        std::string out;
        for (char c : text) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '"': out += "&quot;"; break;
                default: out += c;
            }
        }
        return out;
    }
    // A vector and not a map, so attributes are written in the order they were first set. Only
    // set() adds entries, which is what keeps the names unique.
    std::vector<std::pair<std::string, std::string>> attributes_;
};

}  // namespace sdk_tests
