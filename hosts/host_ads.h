// The ad calls the scene hosts make that the game's screens do not (game/screen_ads.h has the
// others), each doing nothing when its instance is not there.
#pragma once

namespace hosts {

// AdsMainManagerController.hide_Banner, called twice in a row as the hosts do.
void hideMediatedBannersTwice();
// The mediation controller's is_nativebanercheck: a native ad occupies the screen.
bool nativeAdOnScreen();
// The Audience Network interstitial adapter's ID family (0 default, 2 panel).
void selectAudienceInterstitialFamily(int family);
// AdsManagerMainMenu.hidebanner: the AdMob smart banner goes.
void hideSmartBanner();

}  // namespace hosts
