#include "app/qrtcfg/report.h"

#include "engine/log.h"
#include "platform/analytics.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"

namespace qrtcfg {

nlohmann::ordered_json adIdsJson() {
    return nlohmann::ordered_json{
        {"AdmobBannerID", AdIDs::AdmobBannerID},
        {"AdmobNormalBannerID", AdIDs::AdmobNormalBannerID},
        {"AdmobBigBannerID", AdIDs::AdmobBigBannerID},
        {"AdmobInterID", AdIDs::AdmobInterID},
        {"AdmobInter_CustomID", AdIDs::AdmobInter_CustomID},
        {"AdmobInter_HighID", AdIDs::AdmobInter_HighID},
        {"AdmobVideoID", AdIDs::AdmobVideoID},
        {"AdmobNative", AdIDs::AdmobNative},
        {"LeadboltAppTrackerID", AdIDs::LeadboltAppTrackerID},
        {"HeyZapPublisherKey", AdIDs::HeyZapPublisherKey},
        {"FlurryID", AdIDs::FlurryID},
        {"GoogleAnalyticsID", AdIDs::GoogleAnalyticsID},
        {"AppName", AdIDs::AppName},
        {"AppBundleID", AdIDs::AppBundleID},
        {"UnityAdID", AdIDs::UnityAdID},
        {"StartAppID", AdIDs::StartAppID},
        {"FBAnalyticID", AdIDs::FBAnalyticID},
        {"FBVideoID", AdIDs::FBVideoID},
        {"FBVideoID_Custom", AdIDs::FBVideoID_Custom},
        {"FBVideoID_All", AdIDs::FBVideoID_All},
        {"FBBannerID", AdIDs::FBBannerID},
        {"FBNativeID", AdIDs::FBNativeID},
        {"FBNativeLoadingID", AdIDs::FBNativeLoadingID},
        {"FBNativeExitID", AdIDs::FBNativeExitID},
        {"FBNativePauseID", AdIDs::FBNativePauseID},
        {"FBNativeSucessID", AdIDs::FBNativeSucessID},
        {"FBNativeFailID", AdIDs::FBNativeFailID},
        {"FBNativeFullScreenID", AdIDs::FBNativeFullScreenID},
        {"FBNativeID_Custom", AdIDs::FBNativeID_Custom},
        {"FBNativeLoadingID_Custom", AdIDs::FBNativeLoadingID_Custom},
        {"FBNativeExitID_Custom", AdIDs::FBNativeExitID_Custom},
        {"FBNativePauseID_Custom", AdIDs::FBNativePauseID_Custom},
        {"FBNativeSucessID_Custom", AdIDs::FBNativeSucessID_Custom},
        {"FBNativeFailID_Custom", AdIDs::FBNativeFailID_Custom},
        {"FBNativeID_All", AdIDs::FBNativeID_All},
        {"FBNativeLoadingID_All", AdIDs::FBNativeLoadingID_All},
        {"FBNativeExitID_All", AdIDs::FBNativeExitID_All},
        {"FBNativePauseID_All", AdIDs::FBNativePauseID_All},
        {"FBNativeSucessID_All", AdIDs::FBNativeSucessID_All},
        {"FBNativeFailID_All", AdIDs::FBNativeFailID_All},
        {"FBInterID", AdIDs::FBInterID},
        {"FBInter_CustomID", AdIDs::FBInter_CustomID},
        {"FBInter_AllID", AdIDs::FBInter_AllID},
        {"FBInterPanelID", AdIDs::FBInterPanelID},
        {"FBInterPanel_CustomID", AdIDs::FBInterPanel_CustomID},
        {"FBInterPanel_AllID", AdIDs::FBInterPanel_AllID},
        {"FBInterExitID", AdIDs::FBInterExitID},
        {"FBInterExit_CustomID", AdIDs::FBInterExit_CustomID},
        {"FBInterExit_AllID", AdIDs::FBInterExit_AllID},
        {"ChartAppID", AdIDs::ChartAppID},
        {"ChartSignID", AdIDs::ChartSignID},
        {"IronSourceId", AdIDs::IronSourceId},
        {"AppLovinId", AdIDs::AppLovinId},
        {"NativeTitle", AdIDs::NativeTitle},
        {"NativeBodyText", AdIDs::NativeBodyText},
        {"NativeGameName", AdIDs::NativeGameName},
        {"NativeURL", AdIDs::NativeURL},
        {"AdDelayValue", AdIDs::AdDelayValue},
    };
}

nlohmann::ordered_json marquonAdsJson() {
    return nlohmann::ordered_json{
        {"FBloadingFill", MarquonAds::FBloadingFill},
        {"FBpanelFill", MarquonAds::FBpanelFill},
        {"FBSplashFill", MarquonAds::FBSplashFill},
        {"FBLevelFill", MarquonAds::FBLevelFill},
        {"FBPauseFill", MarquonAds::FBPauseFill},
        {"FBSucessFill", MarquonAds::FBSucessFill},
        {"FBFailFill", MarquonAds::FBFailFill},
        {"FBExitFill", MarquonAds::FBExitFill},
        {"FBClickFill", MarquonAds::FBClickFill},
        {"FBClickFillAdjust", MarquonAds::FBClickFillAdjust},
        {"FBBannerClickFillAdjust", MarquonAds::FBBannerClickFillAdjust},
        {"FBClickLoadingFill", MarquonAds::FBClickLoadingFill},
        {"FBClickPanelFill", MarquonAds::FBClickPanelFill},
        {"FBDelayFill", MarquonAds::FBDelayFill},
        {"FBDelayLoadingFill", MarquonAds::FBDelayLoadingFill},
        {"FBDelayPanelFill", MarquonAds::FBDelayPanelFill},
        {"FBBtnInteractableFill", MarquonAds::FBBtnInteractableFill},
        {"AdmobBigBanner", MarquonAds::AdmobBigBanner},
        {"AdmobBigBannerSplash", MarquonAds::AdmobBigBannerSplash},
        {"AdmobBigBannerLoading", MarquonAds::AdmobBigBannerLoading},
        {"AdmobBigBannerPanel", MarquonAds::AdmobBigBannerPanel},
        {"Ad_RoundRobin", MarquonAds::Ad_RoundRobin},
        {"BannerAd_RoundRobin", MarquonAds::BannerAd_RoundRobin},
        {"VideoAd_RoundRobin", MarquonAds::VideoAd_RoundRobin},
        {"AdmobFill", MarquonAds::AdmobFill},
        {"AD_DailyRewardFlag", MarquonAds::AD_DailyRewardFlag},
        {"RatePanelMainD", MarquonAds::RatePanelMainD},
        {"AD_WellcomeRewardFlag", MarquonAds::AD_WellcomeRewardFlag},
        {"AD_FullScreenHomeFlag", MarquonAds::AD_FullScreenHomeFlag},
        {"AD_NativePopupFlag", MarquonAds::AD_NativePopupFlag},
        {"AD_DisableStartApp", MarquonAds::AD_DisableStartApp},
        {"OverrideFlag", MarquonAds::OverrideFlag},
        {"isBackFilledEnabled", MarquonAds::isBackFilledEnabled},
        {"PackageA", MarquonAds::PackageA},
        {"PackageB", MarquonAds::PackageB},
        {"PackageC", MarquonAds::PackageC},
        {"PackageD", MarquonAds::PackageD},
        {"PackageE", MarquonAds::PackageE},
        {"PackageF", MarquonAds::PackageF},
        {"PackageG", MarquonAds::PackageG},
        {"PackageH", MarquonAds::PackageH},
        {"PackageI", MarquonAds::PackageI},
        {"PackageJ", MarquonAds::PackageJ},
        {"CrossPromoPackages", MarquonAds::CrossPromoPackages ? nlohmann::ordered_json(*MarquonAds::CrossPromoPackages)
                                                              : nlohmann::ordered_json(nullptr)},
        {"arlist", MarquonAds::arlist},
        {"arrpackages", MarquonAds::arrpackages},
        {"arlistgif", MarquonAds::arlistgif},
        {"arlistfullinster", MarquonAds::arlistfullinster},
        {"GUR", MarquonAds::GUR},
        {"UR", MarquonAds::UR},
        {"AUR", MarquonAds::AUR},
    };
}

nlohmann::ordered_json parseReport() {
    nlohmann::ordered_json ni = nlohmann::ordered_json::array();
    for (const ADNetwork& entry : MarquonAds::ni.idnetowrk.adnetwork) {
        ni.push_back({{"mp_id", entry.mp_id},
                      {"network_adname", entry.network_adname},
                      {"netowrk_adorder", entry.netowrk_adorder}});
    }
    nlohmann::ordered_json analytics = nlohmann::ordered_json::array();
    for (const platform::AnalyticsEvent& event : platform::Analytics::events()) {
        analytics.push_back({{"service", event.service}, {"name", event.name}, {"value", event.value}});
    }
    return nlohmann::ordered_json{
        {"xmltype", sdk::xmlName(sdk::DocumentKind::xmltype)},
        {"isadIDS_loadcounter", MarquonAds::isadIDS_loadcounter},
        {"AdIDs", adIdsJson()},
        {"MarquonAds", marquonAdsJson()},
        {"AGameUtils", {{"MORE_APPS_DN", AGameUtils::MORE_APPS_DN}, {"FLURRY_ID", AGameUtils::FLURRY_ID}}},
        {"ni", std::move(ni)},
        {"log", engine::Log::captured()},
        {"analytics", std::move(analytics)},
    };
}

}  // namespace qrtcfg
