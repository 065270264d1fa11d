// AdIDs: the static table of ad-unit identifiers and native-popup texts.
//
// The configuration parser (MarquonAds::getIDs) fills it from the attributes named beside each
// field; the ad adapters and popups read it at every call. Values live for the process only.
// All fields start empty except AdDelayValue.
#pragma once

#include <string>

class AdIDs {
public:
    // AdMob (from AdmobBanner, AdmobNormalBanner, AdmobBigBanner, AdmobInter, AdmobInter_Custom,
    // AdmobInter_High, AdmobVideo, ADmobnative).
    static std::string AdmobBannerID;
    static std::string AdmobNormalBannerID;
    static std::string AdmobBigBannerID;
    static std::string AdmobInterID;
    static std::string AdmobInter_CustomID;
    static std::string AdmobInter_HighID;
    static std::string AdmobVideoID;
    static std::string AdmobNative;

    // Keys no ad Part uses, kept as configured. LeadboltAppTrackerID is unscrambled with
    // MarquonAds::decryptID.
    static std::string LeadboltAppTrackerID;
    static std::string HeyZapPublisherKey;
    static std::string FlurryID;
    static std::string GoogleAnalyticsID;
    // Set by MarquonAds::setConfig, not by the parser.
    static std::string AppName;
    static std::string AppBundleID;

    static std::string UnityAdID;
    static std::string StartAppID;    // from StartApp; stored under "StartAppID" after every parse
    static std::string FBAnalyticID;  // Facebook application identifier

    // Audience Network rewarded video (FBVideoID, FBVideoID_CustomID, FBVideoID_AllID).
    static std::string FBVideoID;
    static std::string FBVideoID_Custom;
    static std::string FBVideoID_All;
    static std::string FBBannerID;

    // Audience Network native placements: plain, per screen, and their custom and all variants.
    static std::string FBNativeID;
    static std::string FBNativeLoadingID;
    static std::string FBNativeExitID;
    static std::string FBNativePauseID;
    static std::string FBNativeSucessID;  // from FBNativeSuccessID
    static std::string FBNativeFailID;
    static std::string FBNativeFullScreenID;
    static std::string FBNativeID_Custom;
    static std::string FBNativeLoadingID_Custom;
    static std::string FBNativeExitID_Custom;
    static std::string FBNativePauseID_Custom;
    static std::string FBNativeSucessID_Custom;
    static std::string FBNativeFailID_Custom;
    static std::string FBNativeID_All;
    static std::string FBNativeLoadingID_All;
    static std::string FBNativeExitID_All;
    static std::string FBNativePauseID_All;
    static std::string FBNativeSucessID_All;
    static std::string FBNativeFailID_All;

    // Audience Network interstitials (FBInterestial...).
    static std::string FBInterID;
    static std::string FBInter_CustomID;
    static std::string FBInter_AllID;
    static std::string FBInterPanelID;
    static std::string FBInterPanel_CustomID;
    static std::string FBInterPanel_AllID;
    static std::string FBInterExitID;
    static std::string FBInterExit_CustomID;
    static std::string FBInterExit_AllID;

    static std::string ChartAppID;   // from CBAppID
    static std::string ChartSignID;  // from CBSignatureID
    static std::string IronSourceId;
    static std::string AppLovinId;

    // Native update popup; read from the online game document only.
    static std::string NativeTitle;
    static std::string NativeBodyText;
    static std::string NativeGameName;
    static std::string NativeURL;

    // Real seconds before a delayed ad call, as text (from adDelay); "1" until configured.
    static std::string AdDelayValue;
};
