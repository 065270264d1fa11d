/*
 * Passes mediation's interstitial and rewarded calls straight to ironSource's static SDK
 * functions; it keeps no state, so each readiness query is answered by the SDK itself.
 */
#include "mediation/iron_source_ads.h"

#include "platform/sandbox/ironsource.h"

namespace mediation {

using platform::ironsource::IronSource;

bool IronSourceAds::interstitialReady() const { return IronSource::isInterstitialReady(); }
void IronSourceAds::requestInterstitial() { IronSource::loadInterstitial(); }
void IronSourceAds::showInterstitial() { IronSource::showInterstitial(); }
bool IronSourceAds::rewardedReady() const { return IronSource::isRewardedVideoAvailable(); }
void IronSourceAds::showRewarded() { IronSource::showRewardedVideo(); }

}  // namespace mediation
