// The configuration parser: reading rules, the document kinds and their advance, the order
// table, the cross-promotion candidates, and what an invalid document leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/analytics.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/config_fields.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_qrt_sdk.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using sdk_tests::ConfigDoc;

// The parser's state is static, so a test that needs a second start calls freshLaunch; without it
// the document kind and the fields carry over from one call to the next.
class ConfigParsingTest : public sdk_tests::SdkTest {
protected:
    // Hands over plain text. The parser takes the kind from DocumentKind::xmltype and not from the
    // caller, so this reads a local configuration just while the kind is still Local.
    static engine::Status parseLocal(const ConfigDoc& doc) { return MarquonAds::temp_parsingxml(doc.xml()); }
    // A downloaded document: encrypted as the server holds it, handed to init.
    static engine::Status download(const std::string& xml) {
        return MarquonAds::init(StringCipher::Encrypt(xml, AGameUtils::Cipher_Passwords));
    }
    // Local configuration, then the account document: the online game document comes next.
    void reachGlobal(const ConfigDoc& local = ConfigDoc::local(), const ConfigDoc& account = ConfigDoc::account()) {
        // Each accepted document moves the kind one step, Local to AGlobal to Global. A failed
        // ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(parseLocal(local));
        ASSERT_TRUE(download(account.xml()));
        ASSERT_EQ(sdk::DocumentKind::xmltype, XML::Global);
    }
    // The game document carries the local attributes and the account's together, so it meets the
    // requirements of both.
    static ConfigDoc onlineGame() { return ConfigDoc::local().merge(ConfigDoc::account()); }
    // The local configuration with AdmobBanner written as `raw` (unescaped), and `comment`
    // inside the root element; no XML declaration.
    static std::string withRawBanner(std::string_view raw, std::string_view comment = "") {
        // A marker goes through set() and is replaced afterwards, since set() would escape the raw
        // text. The 6 characters replaced are MARK and its two quotes.
        std::string xml = ConfigDoc::local().set("AdmobBanner", "MARK").element();
        xml.replace(xml.find("\"MARK\""), 6, "\"" + std::string(raw) + "\"");
        return "<QrtAds>" + std::string(comment) + xml + "</QrtAds>";
    }

    static std::vector<std::pair<std::string, int>> order(int mpId) {
        // Keeps the rows as they stand in the table, without sorting by order number, so
        // comparisons also check the sequence in which they were stored.
        std::vector<std::pair<std::string, int>> out;
        for (const ADNetwork& e : MarquonAds::ni.idnetowrk.adnetwork) {
            if (e.mp_id == mpId) out.emplace_back(e.network_adname, e.netowrk_adorder);
        }
        return out;
    }
    static std::vector<std::string> analyticsNames(std::string_view service) {
        std::vector<std::string> out;
        for (const auto& e : platform::Analytics::events()) {
            if (e.service == service) out.push_back(e.name);
        }
        return out;
    }
};

// How each reading rule reads the usual suspects, in the kinds where the rules differ.
TEST_F(ConfigParsingTest, ReadingRulesTable) {
    struct Case {
        const char* text;
        bool flag;           // flag rules and ADMobFill: contains t or T
        int overrideFlag;    // 1 true, 0 false, -1 keeps the earlier value
        bool backfillLocal;  // kinds other than Global
        int backfillGlobal;  // 1, 0, or -1 keeps the earlier value
    };
    // The rules look for letters, not words: "not" reads as true because of its t, while "1" and
    // "yes" have neither t nor f and leave OverrideFlag alone. In the Global kind "false" does not
    // switch backfill off, but "no" does.
    const Case cases[] = {
        {"true", true, 1, true, 1},    {"True", true, 1, true, 1},     {"t", true, 1, true, 1},
        {"not", true, 1, true, 1},     {"false", false, 0, false, -1}, {"1", false, -1, false, -1},
        {"yes", false, -1, false, -1}, {"", false, 0, false, -1},      {"no", false, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        // Both earlier values are tried, because a rule that keeps the value can be told from one
        // that sets a fixed value just by seeing the result follow the earlier one.
        for (bool earlier : {false, true}) {
            freshLaunch();
            // The earlier document sets everything to `earlier`.
            const char* earlierText = earlier ? "true" : "no false";
            // "no false" has no t and does have an f, so the rules used here read it as false.
            // BackFillEnabled is set in the account too, because that document reads it again;
            // OverrideFlag is not read there.
            reachGlobal(ConfigDoc::local().set("OverrideFlag", earlierText).set("BackFillEnabled", earlierText),
                        ConfigDoc::account().set("BackFillEnabled", earlierText));
            // Checks the starting point, so that a later "keeps the earlier value" does not pass
            // by accident.
            ASSERT_EQ(MarquonAds::OverrideFlag, earlier);
            ASSERT_EQ(MarquonAds::isBackFilledEnabled, earlier);

            ASSERT_TRUE(download(onlineGame()
                                     .set("AD_BigBanner", c.text)
                                     .set("AD_BigBannerSplash", c.text)
                                     .set("ADMobFill", c.text)
                                     .set("OverrideFlag", c.text)
                                     .set("BackFillEnabled", c.text)
                                     .xml()));
            EXPECT_EQ(MarquonAds::AdmobBigBanner, c.flag);
            EXPECT_EQ(MarquonAds::AdmobBigBannerSplash, c.flag);
            EXPECT_EQ(MarquonAds::AdmobFill, c.flag);
            // -1 in the table stands for the value set by the earlier documents; for the text "1"
            // the result is therefore false in one round and true in the other.
            EXPECT_EQ(MarquonAds::OverrideFlag, c.overrideFlag < 0 ? earlier : c.overrideFlag == 1);
            EXPECT_EQ(MarquonAds::isBackFilledEnabled, c.backfillGlobal < 0 ? earlier : c.backfillGlobal == 1);
        }
        // Outside the online game document nothing keeps an earlier backfill value.
        freshLaunch();
        // Starts from true, so a text without a t has to overwrite it to give false.
        ASSERT_TRUE(parseLocal(ConfigDoc::local().set("BackFillEnabled", "true")));
        ASSERT_TRUE(MarquonAds::isBackFilledEnabled);
        ASSERT_TRUE(download(ConfigDoc::account().set("BackFillEnabled", c.text).xml()));
        EXPECT_EQ(MarquonAds::isBackFilledEnabled, c.backfillLocal);
    }
}

// Two defaults are worth noting: the splash banner is on when its flag is absent while the plain
// big banner is off.
TEST_F(ConfigParsingTest, AbsentFlagsTakeTheirDefaultsAndOverrideFlagWarns) {
    ASSERT_TRUE(parseLocal(ConfigDoc::local()));
    EXPECT_FALSE(MarquonAds::AdmobBigBanner);
    EXPECT_TRUE(MarquonAds::AdmobBigBannerSplash);
    EXPECT_TRUE(MarquonAds::FBDelayFill);
    EXPECT_TRUE(MarquonAds::FBBtnInteractableFill);
    EXPECT_FALSE(MarquonAds::OverrideFlag);
    EXPECT_TRUE(logged("OverrideFlag attribute not found"));
    EXPECT_TRUE(logged("!!!!!!!!  Here We Go !!!!!!!"));  // IronSource absent
    // The two click values are kept as texts, not numbers, so they are compared as such.
    EXPECT_EQ(MarquonAds::FBClickFillAdjust, "-1");
    EXPECT_EQ(MarquonAds::FBBannerClickFillAdjust, "50");

    // Clears what the local configuration logged; its line about IronSource would otherwise fail
    // the check that the line does not come again.
    engine::Log::clearCaptured();
    ASSERT_TRUE(download(ConfigDoc::account().xml()));
    // An OverrideFlag that is present but has no value gives a different warning from one that is
    // absent.
    ASSERT_TRUE(download(onlineGame().set("OverrideFlag", "").set("IronSource", "85460dcd").xml()));
    EXPECT_TRUE(logged("OverrideFlag attribute have no value"));
    EXPECT_FALSE(logged("!!!!!!!!  Here We Go !!!!!!!"));
    EXPECT_EQ(AdIDs::IronSourceId, "85460dcd");
}

TEST_F(ConfigParsingTest, BackFillAndOverrideAcrossTheDocumentChain) {
    ASSERT_TRUE(parseLocal(ConfigDoc::local().set("BackFillEnabled", "true").set("OverrideFlag", "True")));
    EXPECT_TRUE(MarquonAds::isBackFilledEnabled);
    // Backfill is on at this point, so it is the document kind that keeps the lists empty, not the
    // flag.
    EXPECT_TRUE(MarquonAds::arlist.empty()) << "the local configuration never fills the lists";
    EXPECT_TRUE(MarquonAds::arlistgif.empty());
    EXPECT_TRUE(MarquonAds::OverrideFlag);

    // The account document reads no OverrideFlag; its unclear backfill text reads as false.
    ASSERT_TRUE(download(ConfigDoc::account().set("BackFillEnabled", "x").set("OverrideFlag", "false").xml()));
    EXPECT_FALSE(MarquonAds::isBackFilledEnabled);
    EXPECT_TRUE(MarquonAds::OverrideFlag);
    EXPECT_TRUE(MarquonAds::arlistgif.empty());

    // The online game document: "x" keeps the earlier value, here false, then true once set.
    ASSERT_TRUE(download(onlineGame().set("BackFillEnabled", "x").set("OverrideFlag", "maybe").xml()));
    EXPECT_FALSE(MarquonAds::isBackFilledEnabled);
    EXPECT_TRUE(MarquonAds::OverrideFlag);
    // Upper case and single letters count: "TRUE" switches backfill on, and the lone "f" is enough
    // to switch OverrideFlag off.
    ASSERT_TRUE(download(onlineGame().set("BackFillEnabled", "TRUE").set("OverrideFlag", "f").xml()));
    EXPECT_TRUE(MarquonAds::isBackFilledEnabled);
    EXPECT_FALSE(MarquonAds::OverrideFlag);
    // The gif list is filled by this document, the first after the local one with backfill on: ten
    // candidates.
    EXPECT_EQ(MarquonAds::arlistgif.size(), 10u);
    ASSERT_TRUE(download(onlineGame().set("BackFillEnabled", "x").xml()));
    EXPECT_TRUE(MarquonAds::isBackFilledEnabled);
    // In this kind a text has to say no to switch backfill off; "x" just before left it on.
    ASSERT_TRUE(download(onlineGame().set("BackFillEnabled", "No").xml()));
    EXPECT_FALSE(MarquonAds::isBackFilledEnabled);
}

TEST_F(ConfigParsingTest, ElseRuleFallsBackAndFailsWhenBothAreAbsent) {
    // Gives one of the two pause identifiers a text of its own. All then holds 999, while Custom
    // falls back to the general pause identifier ending in 104; for the loading pair neither is
    // given and both fall back to 101.
    ASSERT_TRUE(parseLocal(ConfigDoc::local().set("FBNative_Pause_AllID", "912345678901234_999")));
    EXPECT_EQ(AdIDs::FBNativeLoadingID_All, "912345678901234_101");
    EXPECT_EQ(AdIDs::FBNativeLoadingID_Custom, "912345678901234_101");
    EXPECT_EQ(AdIDs::FBNativePauseID_All, "912345678901234_999");
    EXPECT_EQ(AdIDs::FBNativePauseID_Custom, "912345678901234_104");
    EXPECT_EQ(AdIDs::AdmobInter_HighID, "ca-app-pub-4412345678901234/1000000002");

    freshLaunch();
    engine::Log::clearCaptured();
    // With the specific attributes absent as well, nothing is left to fall back to, so the whole
    // document fails.
    engine::Status parsed = parseLocal(ConfigDoc::local().erase("FBNativeLoadingID"));
    EXPECT_FALSE(parsed);
    // The error names the fallback attribute, which tells whoever edits a configuration what to
    // add.
    EXPECT_NE(parsed.error().find("FBNativeLoadingID"), std::string::npos);
    EXPECT_TRUE(logged(parsed.error()));
    EXPECT_EQ(AdIDs::FBNativeID_All, "912345678901234_100") << "rows before the failure are kept";
    EXPECT_EQ(AdIDs::FBNativeLoadingID_All, "");
    // A failed document does not advance the kind, so the next text is still read as a local
    // configuration.
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::Local);
}

TEST_F(ConfigParsingTest, MissingRequiredAttributeStopsTheDocumentKeepingWhatWasRead) {
    // FBBannerID has no fallback and no default. Reading stops there: identifiers read earlier
    // stay, later ones and the order table keep their starting state.
    engine::Status parsed = parseLocal(ConfigDoc::local().erase("FBBannerID"));
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(logged(parsed.error()));
    // Rows 1 to 15 of the identifiers were read, row 16 stopped the document.
    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-4412345678901234/1000000001");
    EXPECT_EQ(AdIDs::StartAppID, "201234567");
    EXPECT_EQ(AdIDs::FBInterID, "912345678901234_200");
    EXPECT_EQ(AdIDs::AdmobNative, "");
    EXPECT_TRUE(MarquonAds::ni.idnetowrk.adnetwork.empty());
    // Tested as an optional: no value at all, which is different from an empty list of packages.
    EXPECT_FALSE(MarquonAds::CrossPromoPackages.has_value());
    EXPECT_EQ(MarquonAds::UR, "");
    // No advance, no announcement, no hand-over to the StartApp SDK.
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::Local);
    EXPECT_FALSE(logged("localadscomplete"));
    EXPECT_TRUE(platform::Analytics::events().empty());
    // The key is not even created, in contrast to a document that is accepted without any
    // identifiers, which does write it.
    EXPECT_FALSE(engine::Prefs::hasKey("StartAppID"));

    // Table C requires all ten packages once backfill is on.
    freshLaunch();
    ASSERT_TRUE(parseLocal(ConfigDoc::local()));
    // Erasing the eighth of the ten packages shows where reading stops: G is stored, H is not, and
    // the kind stays at AGlobal.
    EXPECT_FALSE(download(ConfigDoc::account().erase("PackageH").xml()));
    EXPECT_EQ(MarquonAds::PackageG, "https://promo.example.com/icons/com.marquon.game6.png");
    EXPECT_EQ(MarquonAds::PackageH, "");
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
}

TEST_F(ConfigParsingTest, TextsThatAreNotXmlChangeNothing) {
    ASSERT_TRUE(parseLocal(ConfigDoc::local()));
    // A copy taken before the loop, so each rejected text is compared with the value from the good
    // document.
    const std::string banner = AdIDs::AdmobBannerID;
    for (std::string text :
         {std::string(), std::string("QRT garbage"), std::string("<QrtAds><IDs AdmobBanner=\"x\">"),
          std::string("<a/><b/>"),
          "<QrtAds>" + ConfigDoc::local().set("AdmobBanner", "x").element() + "<IDs a=\"1\" a=\"2\"/></QrtAds>",
          // Text outside the root element.
          ConfigDoc::local().set("AdmobBanner", "x").xml() + "trailing words",
          "leading words" + ConfigDoc::local().set("AdmobBanner", "x").xml(),
          ConfigDoc::local().set("AdmobBanner", "x").xml() + "<![CDATA[x]]>",
          // What a lenient reader would take, each with a value it would apply.
          withRawBanner("x&y"), withRawBanner("x<y"), withRawBanner("x&nbsp;"), withRawBanner("x&#0;y"),
          withRawBanner("x\x01"), "  " + ConfigDoc::local().set("AdmobBanner", "x").xml(),
          withRawBanner("x", "<!-- a -- b -->"),
          withRawBanner("&b;", "").insert(0, "<!DOCTYPE QrtAds [<!ENTITY b \"x\">]>\n")}) {
        SCOPED_TRACE(text);
        // Makes sure the error found in the log belongs to this text and not to the one before.
        engine::Log::clearCaptured();
        // Goes to the parser directly, without decryption, so the rejection is the XML reader's
        // own.
        engine::Status parsed = MarquonAds::temp_parsingxml(text);
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(logged(parsed.error()));
        EXPECT_EQ(AdIDs::AdmobBannerID, banner);
        EXPECT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
    }
    // An undecryptable download reaches the parser as "" and is rejected the same way.
    EXPECT_FALSE(MarquonAds::init(StringCipher::Encrypt(ConfigDoc::account().xml(), "AnotherPassWord1")));
    // The counter is set to 2 although the document was rejected, so it cannot be read as a sign
    // of success.
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 2);
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
}

TEST_F(ConfigParsingTest, RootWithoutIdsOnlyHandsOverTheStartAppId) {
    // Names are case-sensitive: "ids" is not the element looked for, and the root may have any
    // name. The text is well-formed XML, so the call succeeds although nothing was read.
    ASSERT_TRUE(MarquonAds::temp_parsingxml("<anything><ids AdmobBanner=\"x\"/><Other/></anything>"));
    // Without an IDs element the kind does not advance, even though the call succeeded.
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::Local);
    EXPECT_EQ(AdIDs::AdmobBannerID, "");
    // The hand-over to the StartApp SDK happens for an accepted document whether or not an
    // identifier was read.
    EXPECT_TRUE(engine::Prefs::hasKey("StartAppID"));
    EXPECT_EQ(engine::Prefs::getString("StartAppID"), "");
}

TEST_F(ConfigParsingTest, OrderStringsKeepBlanksAndEmptyPieces) {
    // The strings are cut at the commas and nothing else is done to the pieces. ",fb,,admob," has
    // four commas and so gives five entries, numbered 0 to 4, and the blank in " fb" stays part of
    // the name.
    ASSERT_TRUE(parseLocal(ConfigDoc::local().set("SelectionAdOrder", "admob, fb").set("GpAdOrder", ",fb,,admob,")));
    using Order = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(order(0), (Order{{"admob", 0}, {" fb", 1}}));
    EXPECT_EQ(order(1), (Order{{"", 0}, {"fb", 1}, {"", 2}, {"admob", 3}, {"", 4}}));
    // Placements whose attribute is not set get an order of their own by default, with differing
    // lengths.
    EXPECT_EQ(order(3), (Order{{"admob", 0}, {"fb", 1}, {"applovin", 2}, {"unity", 3}}));
    EXPECT_EQ(order(5), (Order{{"admob", 0}, {"fb", 1}}));

    // The online game document without SelectionAdOrder restores its default; the table holds
    // each placement's latest order, placements in reading order.
    ASSERT_TRUE(download(ConfigDoc::account().xml()));
    // Given but empty, ExitAdOrder yields one entry with an empty name, whereas an absent
    // attribute brings the default back.
    ASSERT_TRUE(download(onlineGame().set("ExitAdOrder", "").xml()));
    EXPECT_EQ(order(0),
              (Order{{"fb", 0}, {"admob", 1}, {"unityad", 2}, {"chartboost", 3}, {"ironsource", 4}, {"applovin", 5}}));
    EXPECT_EQ(order(2), (Order{{"", 0}}));
    std::vector<int> placements;
    for (const ADNetwork& e : MarquonAds::ni.idnetowrk.adnetwork) placements.push_back(e.mp_id);
    EXPECT_TRUE(std::is_sorted(placements.begin(), placements.end()));
    // One term for each mp id from 0 to 5, 25 rows together. Id 1 had five rows from the local
    // document and now has six, so a new order replaces the old rows and is not added to them.
    EXPECT_EQ(placements.size(), 6u + 6u + 1u + 4u + 6u + 2u);
}

// A runaway order list keeps its first entries: each walk over it stays a handful of networks.
TEST_F(ConfigParsingTest, AnOrderListKeepsItsFirstSixtyFourEntries) {
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += i % 2 ? "fb," : "admob,";
    huge += "applovin";
    ASSERT_TRUE(parseLocal(ConfigDoc::local().set("GpAdOrder", huge).set("SelectionAdOrder", std::string(63, ','))));
    const auto gp = order(1);
    ASSERT_EQ(gp.size(), 64u);
    EXPECT_EQ(gp.front(), (std::pair<std::string, int>{"admob", 0}));
    EXPECT_EQ(gp.back(), (std::pair<std::string, int>{"fb", 63}));
    EXPECT_EQ(order(0).size(), 64u) << "64 entries are kept whole";
    EXPECT_TRUE(logged("QRT SDK::order list 1 has 100001 entries; the first 64 are kept"));
    EXPECT_FALSE(logged("QRT SDK::order list 0"));
}

TEST_F(ConfigParsingTest, TwoIdsElementsAreReadAsSuccessiveKinds) {
    // The icon list is filled on Android but stays empty on Desktop, so the size check below needs
    // this device.
    useDevice(engine::PlatformKind::Android);
    // The second element has a different AdmobBanner, so the check below would notice if it were
    // read as another local configuration.
    const std::string xml =
        "<QrtAds>" + ConfigDoc::local().element() +
        ConfigDoc::account().set("AdmobBanner", "ca-app-pub-4412345678909999/1999999999").element() + "</QrtAds>";
    ASSERT_TRUE(MarquonAds::temp_parsingxml(xml));
    // The second element is read as the account kind: lists filled, identifiers untouched, and
    // no move on to Global (nothing was downloaded).
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-4412345678901234/1000000001");
    EXPECT_EQ(MarquonAds::arlist.size(), 10u);
    EXPECT_EQ(MarquonAds::PackageJ, "https://promo.example.com/icons/com.marquon.game9.png");
    // One announcement for two elements: the second is read as the next kind but does not count as
    // the account document having arrived.
    EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "localadscomplete"), 1);
    EXPECT_FALSE(logged("Acount type complete"));
}

TEST_F(ConfigParsingTest, CandidatesSkipInstalledPackagesAndUrlsWithoutAName) {
    // One installed package from the icon list and one from the gif list, so each list has
    // something to leave out.
    useDevice(engine::PlatformKind::Android, {"com.marquon.game3", "com.marquon.gifgame0"});
    ASSERT_TRUE(parseLocal(ConfigDoc::local()));
    ASSERT_TRUE(download(
        ConfigDoc::account().set("GICONUR_A", "https://promo.example.com/gif/noextension").erase("GICONUR_B").xml()));
    // Ten icons less the installed com.marquon.game3.
    EXPECT_EQ(MarquonAds::arlist.size(), 9u);
    EXPECT_EQ(std::count(MarquonAds::arlist.begin(), MarquonAds::arlist.end(),
                         "https://promo.example.com/icons/com.marquon.game3.png"),
              0);
    // Ten less three: the installed com.marquon.gifgame0, the address without a file extension and
    // the erased one.
    EXPECT_EQ(MarquonAds::arlistgif.size(), 7u);  // installed, unnamed and absent ones left out
    EXPECT_EQ(MarquonAds::arlistgif.front(), "https://promo.example.com/gif/com.marquon.gifgame3.gif");
    // No full-screen picture was installed, renamed or erased, so this list keeps its ten.
    EXPECT_EQ(MarquonAds::arlistfullinster.size(), 10u);
    EXPECT_EQ(MarquonAds::GUR, "https://promo.example.com/icons/com.marquon.game9.png");
    EXPECT_EQ(MarquonAds::arrpackages, (std::array<std::string, 10>{})) << "stays empty on Android";

    // Elsewhere the packages go to arrpackages as they are and every named candidate counts.
    freshLaunch();
    // The same gif package is named as installed, yet the list below has ten entries: installed
    // packages are not left out on this platform.
    useDevice(engine::PlatformKind::Desktop, {"com.marquon.gifgame0"});
    ASSERT_TRUE(parseLocal(ConfigDoc::local()));
    ASSERT_TRUE(download(ConfigDoc::account().xml()));
    // The icon addresses land in the fixed array of ten instead, the last of them at index 9.
    EXPECT_TRUE(MarquonAds::arlist.empty());
    EXPECT_EQ(MarquonAds::arrpackages[9], "https://promo.example.com/icons/com.marquon.game9.png");
    EXPECT_EQ(MarquonAds::arlistgif.size(), 10u);
}

TEST_F(ConfigParsingTest, DocumentChainAdvancesAndAnnounces) {
    useDevice(engine::PlatformKind::Android);
    // The SDK is started before the first document and given two frames to finish, so that it is
    // ready when the first announcement is made.
    platform::FacebookSdk::init([] {});
    stepFrames(2);
    ASSERT_TRUE(platform::FacebookSdk::isInitialized());

    ASSERT_TRUE(parseLocal(ConfigDoc::local().set("NativeTitle", "Ignored here").set("FlurryID", "FLURRYLOCAL")));
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);
    EXPECT_EQ(AdIDs::NativeTitle, "") << "the local configuration does not read the popup texts";
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
    EXPECT_EQ(AGameUtils::FLURRY_ID, "FLURRYLOCAL");
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Marquon Games");
    // Five addresses joined with * and no separator at the end.
    EXPECT_EQ(
        MarquonAds::CrossPromoPackages,
        "https://promo.example.com/icons/com.marquon.racer.png*https://promo.example.com/icons/com.marquon.bikes.png*"
        "https://promo.example.com/icons/com.marquon.trucks.png*https://promo.example.com/icons/com.marquon.boats.png*"
        "https://promo.example.com/icons/com.marquon.planes.png");
    // Each accepted document writes the StartApp identifier again; the online game document
    // replaces this one below.
    EXPECT_EQ(engine::Prefs::getString("StartAppID"), "201234567");

    // Set by hand, so that the reset by the account document can be seen.
    MarquonAds::marquonAdsSdk_initialized = true;
    ASSERT_TRUE(download(ConfigDoc::account().xml()));
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::Global);
    // The account document leaves the counter at 0 and the online game document at 2; a download
    // that brought nothing gives 1, as another test here shows.
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 0);
    EXPECT_FALSE(MarquonAds::marquonAdsSdk_initialized);

    ASSERT_TRUE(download(onlineGame().set("StartApp", "209999999").set("adDelay", "2.5").xml()));
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::Global);
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 2);
    // The document does not set the popup texts, so these are the defaults of the online game
    // kind; the address and the game name come from the build settings.
    EXPECT_EQ(AdIDs::NativeTitle, "New Game Available");
    EXPECT_EQ(AdIDs::NativeBodyText, "Do you want to download a new version ?");
    EXPECT_EQ(AdIDs::NativeURL, sdk::build::kPackageIdentifier);
    EXPECT_EQ(AdIDs::NativeGameName, sdk::build::kProductName);
    EXPECT_EQ(AdIDs::AdDelayValue, "2.5");
    EXPECT_EQ(engine::Prefs::getString("StartAppID"), "209999999");

    std::vector<std::string> announcements;
    // Keeps just the three announcements, in log order. Comparing the whole list also catches one
    // that is made twice.
    for (const std::string& line : logLines()) {
        if (line == "localadscomplete" || line == "Acount type complete" || line == "Globalxml type complete") {
            announcements.push_back(line);
        }
    }
    EXPECT_EQ(announcements,
              (std::vector<std::string>{"localadscomplete", "Acount type complete", "Globalxml type complete"}));
    const std::vector<std::string> events{"InGame XML Available", "Account XML Available", "OnlineGame XML Available"};
    EXPECT_EQ(analyticsNames("flurry"), events);
    EXPECT_EQ(analyticsNames("facebook"), events);
    // The announcements carry a value of 1 for Facebook and 0 for Flurry.
    for (const auto& e : platform::Analytics::events()) EXPECT_EQ(e.value, e.service == "facebook" ? 1.0 : 0.0);
}

TEST_F(ConfigParsingTest, AccountDocumentIsAcceptedOnceOnlineGameDocumentsAlways) {
    UtilsQrtSdk::isDebugOn = true;
    ASSERT_TRUE(parseLocal(ConfigDoc::local()));
    // A rejected account document still counts as accepted: the next one is ignored.
    EXPECT_FALSE(download(ConfigDoc::account().erase("BackFillEnabled").xml()));
    engine::Log::clearCaptured();
    // The ignored document is reported as a success, so the log line below is what tells it from
    // an accepted one.
    EXPECT_TRUE(download(ConfigDoc::account().xml()));
    EXPECT_TRUE(logged("Data Already Set..."));
    // Since the second account document is not read, the kind cannot reach Global before the next
    // launch.
    EXPECT_EQ(sdk::DocumentKind::xmltype, XML::AGlobal);

    freshLaunch();
    reachGlobal();
    ASSERT_TRUE(download(onlineGame().set("UnityAdID", "1111111").xml()));
    // A later game document overwrites the fields of the one before without a new launch.
    ASSERT_TRUE(download(onlineGame().set("UnityAdID", "2222222").xml()));
    EXPECT_EQ(AdIDs::UnityAdID, "2222222");

    // Halted: nothing is taken.
    MarquonAds::HaltEverything = true;
    // While halted, init returns success without applying anything; the result alone does not say
    // that the data was taken.
    ASSERT_TRUE(download(onlineGame().set("UnityAdID", "3333333").xml()));
    EXPECT_EQ(AdIDs::UnityAdID, "2222222");
    // No download at all is also ignored while halted: the counter keeps its 2 and turns to 1 when
    // the same call is made after the halt is lifted.
    EXPECT_TRUE(MarquonAds::init(std::nullopt));
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 2);
    MarquonAds::HaltEverything = false;
    EXPECT_TRUE(MarquonAds::init(std::nullopt));
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 1);
}

TEST_F(ConfigParsingTest, ScrambledTrackerIdIsUnscrambled) {
    UtilsQrtSdk::isDebugOn = true;
    // The result has the second and third letters exchanged, and likewise the fourth and fifth.
    ASSERT_TRUE(parseLocal(ConfigDoc::local().set("LeadboltAppTrackerID", "acbedf")));
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "abcdef");
    ASSERT_TRUE(download(ConfigDoc::account().xml()));
    // A text that cannot be unscrambled empties the field, so the good value from the local
    // configuration does not survive. The document itself is still accepted.
    ASSERT_TRUE(download(onlineGame().set("LeadboltAppTrackerID", "abcd").xml()));
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "");
    EXPECT_TRUE(logged("Unable to Decrypt ID. Please verify the Encrypted IDs."));
}

// Every field of the list starts afresh at a launch, also after a whole document chain and
// whatever else wrote to it.
TEST_F(ConfigParsingTest, ALaunchRestoresEveryConfigurationField) {
    // Backfill is on in both downloads, so the candidate lists are filled and the launch has
    // something to clear in them.
    reachGlobal(ConfigDoc::local(), ConfigDoc::account().set("BackFillEnabled", "true"));
    ASSERT_TRUE(download(onlineGame().set("BackFillEnabled", "true").set("NativeTitle", "Stunt Car 2").xml()));
    // Changes each field according to its type. Without this, a field the documents never touched
    // would pass the check below even if a launch did not reset it.
    sdk::forEachConfigField([](std::string_view, std::string_view, auto& field, const auto&) {
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>) {
            // Flipping works for defaults of either value, where setting true would leave some
            // flags unchanged.
            field = !field;
        } else if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
            field = "changed";
        } else if constexpr (std::is_same_v<Field, std::vector<std::string>>) {
            field.push_back("changed");
        } else if constexpr (std::is_same_v<Field, std::string>) {
            // Appending changes the text whatever it was, empty or not.
            field += "changed";
        } else {
            // One changed slot is enough, since the arrays are compared whole.
            field.front() += "changed";  // the package slots
        }
    });

    freshLaunch();
    // The list supplies the initial value with each field, so a field added to it is covered here
    // without a new line in the test.
    sdk::forEachConfigField([](std::string_view facade, std::string_view name, const auto& field, const auto& initial) {
        EXPECT_TRUE(field == initial) << facade << "::" << name;
    });
    // A few values written out by hand, independent of the list: if an initial value in it were
    // changed by mistake, the loop above would agree with it.
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
    EXPECT_TRUE(MarquonAds::AdmobBigBannerSplash);
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, sdk::build::kDeveloperName);
}

}  // namespace
