#include "sdk/config_tables.h"

#include "sdk/ad_ids.h"
#include "sdk/a_game_utils.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"

namespace sdk {

namespace {
constexpr std::string_view kIronSourceAbsentLine = "!!!!!!!!  Here We Go !!!!!!!";

// Rows NativeURL to adDelay come only from the online game document.
constinit const std::array<AttributeRow, 94> kTableA{{
    {.attribute = "IronSource", .rule = Rule::Default, .text = &AdIDs::IronSourceId, .other = "", .absentLine = kIronSourceAbsentLine},
    {.attribute = "AppLovin", .rule = Rule::Default, .text = &AdIDs::AppLovinId, .other = ""},
    {.attribute = "AdmobBanner", .rule = Rule::Required, .text = &AdIDs::AdmobBannerID},
    {.attribute = "AdmobBigBanner", .rule = Rule::Default, .text = &AdIDs::AdmobBigBannerID, .other = ""},
    {.attribute = "AdmobNormalBanner", .rule = Rule::Default, .text = &AdIDs::AdmobNormalBannerID, .other = ""},
    {.attribute = "AdmobInter", .rule = Rule::Required, .text = &AdIDs::AdmobInterID},
    {.attribute = "LeadboltAppTrackerID", .rule = Rule::Unscrambled, .text = &AdIDs::LeadboltAppTrackerID},
    {.attribute = "HeyZapPublisherKey", .rule = Rule::Required, .text = &AdIDs::HeyZapPublisherKey},
    {.attribute = "FlurryID", .rule = Rule::Required, .text = &AdIDs::FlurryID},
    {.attribute = "GoogleAnalyticsID", .rule = Rule::Required, .text = &AdIDs::GoogleAnalyticsID},
    {.attribute = "UnityAdID", .rule = Rule::Required, .text = &AdIDs::UnityAdID},
    {.attribute = "StartApp", .rule = Rule::Required, .text = &AdIDs::StartAppID},
    {.attribute = "FBAnalyticID", .rule = Rule::Required, .text = &AdIDs::FBAnalyticID},
    {.attribute = "FBNativeID", .rule = Rule::Required, .text = &AdIDs::FBNativeID},
    {.attribute = "FBInterestialID", .rule = Rule::Required, .text = &AdIDs::FBInterID},
    {.attribute = "FBBannerID", .rule = Rule::Required, .text = &AdIDs::FBBannerID},
    {.attribute = "ADmobnative", .rule = Rule::Required, .text = &AdIDs::AdmobNative},
    {.attribute = "AdmobVideo", .rule = Rule::Keep, .text = &AdIDs::AdmobVideoID},
    {.attribute = "CBAppID", .rule = Rule::Default, .text = &AdIDs::ChartAppID, .other = ""},
    {.attribute = "CBSignatureID", .rule = Rule::Default, .text = &AdIDs::ChartSignID, .other = ""},
    {.attribute = "FBVideoID", .rule = Rule::Keep, .text = &AdIDs::FBVideoID},
    {.attribute = "FBVideoID_AllID", .rule = Rule::Keep, .text = &AdIDs::FBVideoID_All},
    {.attribute = "FBVideoID_CustomID", .rule = Rule::Keep, .text = &AdIDs::FBVideoID_Custom},
    {.attribute = "FBNativeLoadingID", .rule = Rule::Keep, .text = &AdIDs::FBNativeLoadingID},
    {.attribute = "FBNativeExitID", .rule = Rule::Keep, .text = &AdIDs::FBNativeExitID},
    {.attribute = "FBNativeFailID", .rule = Rule::Keep, .text = &AdIDs::FBNativeFailID},
    {.attribute = "FBNativePauseID", .rule = Rule::Keep, .text = &AdIDs::FBNativePauseID},
    {.attribute = "FBNativeSuccessID", .rule = Rule::Keep, .text = &AdIDs::FBNativeSucessID},
    {.attribute = "FBNativeFullScreenID", .rule = Rule::Keep, .text = &AdIDs::FBNativeFullScreenID},
    {.attribute = "FBNative_AllID", .rule = Rule::Else, .text = &AdIDs::FBNativeID_All, .other = "FBNativeID"},
    {.attribute = "FBNative_Loading_AllID", .rule = Rule::Else, .text = &AdIDs::FBNativeLoadingID_All, .other = "FBNativeLoadingID"},
    {.attribute = "FBNative_Exit_AllID", .rule = Rule::Else, .text = &AdIDs::FBNativeExitID_All, .other = "FBNativeExitID"},
    {.attribute = "FBNative_Fail_AllID", .rule = Rule::Else, .text = &AdIDs::FBNativeFailID_All, .other = "FBNativeFailID"},
    {.attribute = "FBNative_Pause_AllID", .rule = Rule::Else, .text = &AdIDs::FBNativePauseID_All, .other = "FBNativePauseID"},
    {.attribute = "FBNative_Success_AllID", .rule = Rule::Else, .text = &AdIDs::FBNativeSucessID_All, .other = "FBNativeSuccessID"},
    {.attribute = "FBNative_CustomID", .rule = Rule::Else, .text = &AdIDs::FBNativeID_Custom, .other = "FBNativeID"},
    {.attribute = "FBNative_Loading_CustomID", .rule = Rule::Else, .text = &AdIDs::FBNativeLoadingID_Custom, .other = "FBNativeLoadingID"},
    {.attribute = "FBNative_Exit_CustomID", .rule = Rule::Else, .text = &AdIDs::FBNativeExitID_Custom, .other = "FBNativeExitID"},
    {.attribute = "FBNative_Fail_CustomID", .rule = Rule::Else, .text = &AdIDs::FBNativeFailID_Custom, .other = "FBNativeFailID"},
    {.attribute = "FBNative_Pause_CustomID", .rule = Rule::Else, .text = &AdIDs::FBNativePauseID_Custom, .other = "FBNativePauseID"},
    {.attribute = "FBNative_Success_CustomID", .rule = Rule::Else, .text = &AdIDs::FBNativeSucessID_Custom, .other = "FBNativeSuccessID"},
    {.attribute = "FBInterestial_CustomID", .rule = Rule::Else, .text = &AdIDs::FBInter_CustomID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_AllID", .rule = Rule::Else, .text = &AdIDs::FBInter_AllID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_ExitID", .rule = Rule::Else, .text = &AdIDs::FBInterExitID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_Exit_AllID", .rule = Rule::Else, .text = &AdIDs::FBInterExit_AllID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_Exit_CustomID", .rule = Rule::Else, .text = &AdIDs::FBInterExit_CustomID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_PanelID", .rule = Rule::Else, .text = &AdIDs::FBInterPanelID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_Panel_AllID", .rule = Rule::Else, .text = &AdIDs::FBInterPanel_AllID, .other = "FBInterestialID"},
    {.attribute = "FBInterestial_Panel_CustomID", .rule = Rule::Else, .text = &AdIDs::FBInterPanel_CustomID, .other = "FBInterestialID"},
    {.attribute = "AdmobInter_Custom", .rule = Rule::Else, .text = &AdIDs::AdmobInter_CustomID, .other = "AdmobInter"},
    {.attribute = "AdmobInter_High", .rule = Rule::Else, .text = &AdIDs::AdmobInter_HighID, .other = "AdmobInter"},
    {.attribute = "FBLoadingFill", .rule = Rule::Flag, .flag = &MarquonAds::FBloadingFill, .absentFlag = false},
    {.attribute = "FBPanelFill", .rule = Rule::Flag, .flag = &MarquonAds::FBpanelFill, .absentFlag = false},
    {.attribute = "FBSplashFill", .rule = Rule::Flag, .flag = &MarquonAds::FBSplashFill, .absentFlag = false},
    {.attribute = "AD_RoundRobin", .rule = Rule::Flag, .flag = &MarquonAds::Ad_RoundRobin, .absentFlag = false},
    {.attribute = "AD_BigBanner", .rule = Rule::Flag, .flag = &MarquonAds::AdmobBigBanner, .absentFlag = false},
    {.attribute = "AD_BigBannerSplash", .rule = Rule::Flag, .flag = &MarquonAds::AdmobBigBannerSplash, .absentFlag = true},
    {.attribute = "AD_BigBannerLoading", .rule = Rule::Flag, .flag = &MarquonAds::AdmobBigBannerLoading, .absentFlag = true},
    {.attribute = "AD_BigBannerPanel", .rule = Rule::Flag, .flag = &MarquonAds::AdmobBigBannerPanel, .absentFlag = true},
    {.attribute = "AD_BannerRoundRobin", .rule = Rule::Flag, .flag = &MarquonAds::BannerAd_RoundRobin, .absentFlag = false},
    {.attribute = "AD_DailyReward", .rule = Rule::Flag, .flag = &MarquonAds::AD_DailyRewardFlag, .absentFlag = false},
    {.attribute = "AD_FullScreenHome", .rule = Rule::Flag, .flag = &MarquonAds::AD_FullScreenHomeFlag, .absentFlag = false},
    {.attribute = "AD_WelComeReward", .rule = Rule::Flag, .flag = &MarquonAds::AD_WellcomeRewardFlag, .absentFlag = false},
    {.attribute = "DisableStartApp", .rule = Rule::Flag, .flag = &MarquonAds::AD_DisableStartApp, .absentFlag = false},
    {.attribute = "NativeURL", .rule = Rule::Default, .text = &AdIDs::NativeURL, .other = build::kPackageIdentifier, .onlyGlobal = true},
    {.attribute = "NativeTitle", .rule = Rule::Default, .text = &AdIDs::NativeTitle, .other = "New Game Available", .onlyGlobal = true},
    {.attribute = "NativeGameName", .rule = Rule::Default, .text = &AdIDs::NativeGameName, .other = build::kProductName, .onlyGlobal = true},
    {.attribute = "NativeBodyText", .rule = Rule::Default, .text = &AdIDs::NativeBodyText, .other = "Do you want to download a new version ?", .onlyGlobal = true},
    {.attribute = "AD_NativePopup", .rule = Rule::Flag, .flag = &MarquonAds::AD_NativePopupFlag, .absentFlag = false, .onlyGlobal = true},
    {.attribute = "adDelay", .rule = Rule::Default, .text = &AdIDs::AdDelayValue, .other = "1", .onlyGlobal = true},
    {.attribute = "AD_VideoRoundRobin", .rule = Rule::Flag, .flag = &MarquonAds::VideoAd_RoundRobin, .absentFlag = false},
    {.attribute = "RatePanelMainD", .rule = Rule::Flag, .flag = &MarquonAds::RatePanelMainD, .absentFlag = false},
    {.attribute = "FBLevelFill", .rule = Rule::Flag, .flag = &MarquonAds::FBLevelFill, .absentFlag = false},
    {.attribute = "FBPauseFill", .rule = Rule::Flag, .flag = &MarquonAds::FBPauseFill, .absentFlag = false},
    {.attribute = "FBSucessFill", .rule = Rule::Flag, .flag = &MarquonAds::FBSucessFill, .absentFlag = false},
    {.attribute = "FBFailFill", .rule = Rule::Flag, .flag = &MarquonAds::FBFailFill, .absentFlag = false},
    {.attribute = "FBExitFill", .rule = Rule::Flag, .flag = &MarquonAds::FBExitFill, .absentFlag = false},
    {.attribute = "FBClickFill", .rule = Rule::Flag, .flag = &MarquonAds::FBClickFill, .absentFlag = false},
    {.attribute = "FBClickFillAdjust", .rule = Rule::Default, .text = &MarquonAds::FBClickFillAdjust, .other = "-1"},
    {.attribute = "FBBannerClickAdjust", .rule = Rule::Default, .text = &MarquonAds::FBBannerClickFillAdjust, .other = "50"},
    {.attribute = "SelectionAdOrder", .rule = Rule::Order, .other = kDefaultOrders[0], .mpId = 0},
    {.attribute = "GpAdOrder", .rule = Rule::Order, .other = kDefaultOrders[1], .mpId = 1},
    {.attribute = "ExitAdOrder", .rule = Rule::Order, .other = kDefaultOrders[2], .mpId = 2},
    {.attribute = "BannerAdOrder", .rule = Rule::Order, .other = kDefaultOrders[3], .mpId = 3},
    {.attribute = "RewardVideoAdOrder", .rule = Rule::Order, .other = kDefaultOrders[4], .mpId = 4},
    {.attribute = "NativeAdOrder", .rule = Rule::Order, .other = kDefaultOrders[5], .mpId = 5},
    {.attribute = "FBClickLoadingFill", .rule = Rule::Flag, .flag = &MarquonAds::FBClickLoadingFill, .absentFlag = false},
    {.attribute = "FBClickPanelFill", .rule = Rule::Flag, .flag = &MarquonAds::FBClickPanelFill, .absentFlag = false},
    {.attribute = "FBDelayFill", .rule = Rule::Flag, .flag = &MarquonAds::FBDelayFill, .absentFlag = true},
    {.attribute = "FBDelayLoadingFill", .rule = Rule::Flag, .flag = &MarquonAds::FBDelayLoadingFill, .absentFlag = true},
    {.attribute = "FBDelayPanelFill", .rule = Rule::Flag, .flag = &MarquonAds::FBDelayPanelFill, .absentFlag = true},
    {.attribute = "FB_BtnInterActableFill", .rule = Rule::Flag, .flag = &MarquonAds::FBBtnInteractableFill, .absentFlag = true},
    {.attribute = "OverrideFlag", .rule = Rule::Override, .flag = &MarquonAds::OverrideFlag},
    {.attribute = "ADMobFill", .rule = Rule::RequiredFlag, .flag = &MarquonAds::AdmobFill},
}};

constinit const std::array<AttributeRow, 4> kTableD{{
    {.attribute = "DN", .rule = Rule::Required, .text = &AGameUtils::MORE_APPS_DN},
    {.attribute = "FlurryID", .rule = Rule::Required, .text = &AGameUtils::FLURRY_ID},
    {.attribute = "UR", .rule = Rule::Required, .text = &MarquonAds::UR},
    {.attribute = "AUR", .rule = Rule::Required, .text = &MarquonAds::AUR},
}};
}  // namespace

std::span<const AttributeRow> tableA() { return kTableA; }
std::span<const AttributeRow> tableD() { return kTableD; }

}  // namespace sdk
