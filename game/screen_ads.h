// The ad calls the game's screens make besides AdCalling::showAd, through the live instances of
// the ad layer; each does nothing when its instance is not there (a scene without the ad manager
// or without an AdCallingHelper, as in tests of the screens alone).
#pragma once

namespace game {

// AdCallingHelper.HideBigBanner on the scene's live helper.
void hideBigBanner();
// AdsMainManagerController.Load_Banner_Ad: the mediated banner.
void loadMediatedBanner();
// AdsManagerMainMenu.request_smart_banner: the AdMob smart banner of gameplay.
void requestSmartBanner();

}  // namespace game
