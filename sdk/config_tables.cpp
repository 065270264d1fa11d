#include "sdk/config_tables.h"

#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"

namespace sdk {

namespace {
constexpr std::string_view kIronSourceAbsentLine = "!!!!!!!!  Here We Go !!!!!!!";

// One constructor per reading rule, so that each row of the tables reads as its rule.
constexpr AttributeRow required(std::string_view a, std::string& target) {
    return {.attribute = a, .rule = Rule::Required, .text = &target};
}
constexpr AttributeRow unscrambled(std::string_view a, std::string& target) {
    return {.attribute = a, .rule = Rule::Unscrambled, .text = &target};
}
constexpr AttributeRow byDefault(std::string_view a, std::string& target, std::string_view value,
                                 std::string_view absentLine = {}) {
    return {.attribute = a, .rule = Rule::Default, .text = &target, .other = value, .absentLine = absentLine};
}
constexpr AttributeRow keep(std::string_view a, std::string& target) {
    return {.attribute = a, .rule = Rule::Keep, .text = &target};
}
constexpr AttributeRow orElse(std::string_view a, std::string& target, std::string_view fallback) {
    return {.attribute = a, .rule = Rule::Else, .text = &target, .other = fallback};
}
constexpr AttributeRow flag(std::string_view a, bool& target, bool absent) {
    return {.attribute = a, .rule = Rule::Flag, .flag = &target, .absentFlag = absent};
}
constexpr AttributeRow requiredFlag(std::string_view a, bool& target) {
    return {.attribute = a, .rule = Rule::RequiredFlag, .flag = &target};
}
constexpr AttributeRow overrideFlag(std::string_view a, bool& target) {
    return {.attribute = a, .rule = Rule::Override, .flag = &target};
}
constexpr AttributeRow order(std::string_view a, int mpId) {
    return {.attribute = a, .rule = Rule::Order, .other = kDefaultOrders[static_cast<std::size_t>(mpId)], .mpId = mpId};
}
constexpr AttributeRow onlyGlobal(AttributeRow row) {
    row.onlyGlobal = true;
    return row;
}

// clang-format off
// Table A in processing order; rows NativeURL to adDelay come only from the online game document.
constinit const std::array<AttributeRow, 94> kTableA{
    byDefault("IronSource", AdIDs::IronSourceId, "", kIronSourceAbsentLine),
    byDefault("AppLovin", AdIDs::AppLovinId, ""),
    required("AdmobBanner", AdIDs::AdmobBannerID),
    byDefault("AdmobBigBanner", AdIDs::AdmobBigBannerID, ""),
    byDefault("AdmobNormalBanner", AdIDs::AdmobNormalBannerID, ""),
    required("AdmobInter", AdIDs::AdmobInterID),
    unscrambled("LeadboltAppTrackerID", AdIDs::LeadboltAppTrackerID),
    required("HeyZapPublisherKey", AdIDs::HeyZapPublisherKey),
    required("FlurryID", AdIDs::FlurryID),
    required("GoogleAnalyticsID", AdIDs::GoogleAnalyticsID),
    required("UnityAdID", AdIDs::UnityAdID),
    required("StartApp", AdIDs::StartAppID),
    required("FBAnalyticID", AdIDs::FBAnalyticID),
    required("FBNativeID", AdIDs::FBNativeID),
    required("FBInterestialID", AdIDs::FBInterID),
    required("FBBannerID", AdIDs::FBBannerID),
    required("ADmobnative", AdIDs::AdmobNative),
    keep("AdmobVideo", AdIDs::AdmobVideoID),
    byDefault("CBAppID", AdIDs::ChartAppID, ""),
    byDefault("CBSignatureID", AdIDs::ChartSignID, ""),
    keep("FBVideoID", AdIDs::FBVideoID),
    keep("FBVideoID_AllID", AdIDs::FBVideoID_All),
    keep("FBVideoID_CustomID", AdIDs::FBVideoID_Custom),
    keep("FBNativeLoadingID", AdIDs::FBNativeLoadingID),
    keep("FBNativeExitID", AdIDs::FBNativeExitID),
    keep("FBNativeFailID", AdIDs::FBNativeFailID),
    keep("FBNativePauseID", AdIDs::FBNativePauseID),
    keep("FBNativeSuccessID", AdIDs::FBNativeSucessID),
    keep("FBNativeFullScreenID", AdIDs::FBNativeFullScreenID),
    orElse("FBNative_AllID", AdIDs::FBNativeID_All, "FBNativeID"),
    orElse("FBNative_Loading_AllID", AdIDs::FBNativeLoadingID_All, "FBNativeLoadingID"),
    orElse("FBNative_Exit_AllID", AdIDs::FBNativeExitID_All, "FBNativeExitID"),
    orElse("FBNative_Fail_AllID", AdIDs::FBNativeFailID_All, "FBNativeFailID"),
    orElse("FBNative_Pause_AllID", AdIDs::FBNativePauseID_All, "FBNativePauseID"),
    orElse("FBNative_Success_AllID", AdIDs::FBNativeSucessID_All, "FBNativeSuccessID"),
    orElse("FBNative_CustomID", AdIDs::FBNativeID_Custom, "FBNativeID"),
    orElse("FBNative_Loading_CustomID", AdIDs::FBNativeLoadingID_Custom, "FBNativeLoadingID"),
    orElse("FBNative_Exit_CustomID", AdIDs::FBNativeExitID_Custom, "FBNativeExitID"),
    orElse("FBNative_Fail_CustomID", AdIDs::FBNativeFailID_Custom, "FBNativeFailID"),
    orElse("FBNative_Pause_CustomID", AdIDs::FBNativePauseID_Custom, "FBNativePauseID"),
    orElse("FBNative_Success_CustomID", AdIDs::FBNativeSucessID_Custom, "FBNativeSuccessID"),
    orElse("FBInterestial_CustomID", AdIDs::FBInter_CustomID, "FBInterestialID"),
    orElse("FBInterestial_AllID", AdIDs::FBInter_AllID, "FBInterestialID"),
    orElse("FBInterestial_ExitID", AdIDs::FBInterExitID, "FBInterestialID"),
    orElse("FBInterestial_Exit_AllID", AdIDs::FBInterExit_AllID, "FBInterestialID"),
    orElse("FBInterestial_Exit_CustomID", AdIDs::FBInterExit_CustomID, "FBInterestialID"),
    orElse("FBInterestial_PanelID", AdIDs::FBInterPanelID, "FBInterestialID"),
    orElse("FBInterestial_Panel_AllID", AdIDs::FBInterPanel_AllID, "FBInterestialID"),
    orElse("FBInterestial_Panel_CustomID", AdIDs::FBInterPanel_CustomID, "FBInterestialID"),
    orElse("AdmobInter_Custom", AdIDs::AdmobInter_CustomID, "AdmobInter"),
    orElse("AdmobInter_High", AdIDs::AdmobInter_HighID, "AdmobInter"),
    flag("FBLoadingFill", MarquonAds::FBloadingFill, false),
    flag("FBPanelFill", MarquonAds::FBpanelFill, false),
    flag("FBSplashFill", MarquonAds::FBSplashFill, false),
    flag("AD_RoundRobin", MarquonAds::Ad_RoundRobin, false),
    flag("AD_BigBanner", MarquonAds::AdmobBigBanner, false),
    flag("AD_BigBannerSplash", MarquonAds::AdmobBigBannerSplash, true),
    flag("AD_BigBannerLoading", MarquonAds::AdmobBigBannerLoading, true),
    flag("AD_BigBannerPanel", MarquonAds::AdmobBigBannerPanel, true),
    flag("AD_BannerRoundRobin", MarquonAds::BannerAd_RoundRobin, false),
    flag("AD_DailyReward", MarquonAds::AD_DailyRewardFlag, false),
    flag("AD_FullScreenHome", MarquonAds::AD_FullScreenHomeFlag, false),
    flag("AD_WelComeReward", MarquonAds::AD_WellcomeRewardFlag, false),
    flag("DisableStartApp", MarquonAds::AD_DisableStartApp, false),
    onlyGlobal(byDefault("NativeURL", AdIDs::NativeURL, build::kPackageIdentifier)),
    onlyGlobal(byDefault("NativeTitle", AdIDs::NativeTitle, "New Game Available")),
    onlyGlobal(byDefault("NativeGameName", AdIDs::NativeGameName, build::kProductName)),
    onlyGlobal(byDefault("NativeBodyText", AdIDs::NativeBodyText, "Do you want to download a new version ?")),
    onlyGlobal(flag("AD_NativePopup", MarquonAds::AD_NativePopupFlag, false)),
    onlyGlobal(byDefault("adDelay", AdIDs::AdDelayValue, "1")),
    flag("AD_VideoRoundRobin", MarquonAds::VideoAd_RoundRobin, false),
    flag("RatePanelMainD", MarquonAds::RatePanelMainD, false),
    flag("FBLevelFill", MarquonAds::FBLevelFill, false),
    flag("FBPauseFill", MarquonAds::FBPauseFill, false),
    flag("FBSucessFill", MarquonAds::FBSucessFill, false),
    flag("FBFailFill", MarquonAds::FBFailFill, false),
    flag("FBExitFill", MarquonAds::FBExitFill, false),
    flag("FBClickFill", MarquonAds::FBClickFill, false),
    byDefault("FBClickFillAdjust", MarquonAds::FBClickFillAdjust, "-1"),
    byDefault("FBBannerClickAdjust", MarquonAds::FBBannerClickFillAdjust, "50"),
    order("SelectionAdOrder", 0),
    order("GpAdOrder", 1),
    order("ExitAdOrder", 2),
    order("BannerAdOrder", 3),
    order("RewardVideoAdOrder", 4),
    order("NativeAdOrder", 5),
    flag("FBClickLoadingFill", MarquonAds::FBClickLoadingFill, false),
    flag("FBClickPanelFill", MarquonAds::FBClickPanelFill, false),
    flag("FBDelayFill", MarquonAds::FBDelayFill, true),
    flag("FBDelayLoadingFill", MarquonAds::FBDelayLoadingFill, true),
    flag("FBDelayPanelFill", MarquonAds::FBDelayPanelFill, true),
    flag("FB_BtnInterActableFill", MarquonAds::FBBtnInteractableFill, true),
    overrideFlag("OverrideFlag", MarquonAds::OverrideFlag),
    requiredFlag("ADMobFill", MarquonAds::AdmobFill),
};

// Table D.
constinit const std::array<AttributeRow, 4> kTableD{
    required("DN", AGameUtils::MORE_APPS_DN),
    required("FlurryID", AGameUtils::FLURRY_ID),
    required("UR", MarquonAds::UR),
    required("AUR", MarquonAds::AUR),
};
// clang-format on
}  // namespace

std::span<const AttributeRow> tableA() { return kTableA; }
std::span<const AttributeRow> tableD() { return kTableD; }

}  // namespace sdk
