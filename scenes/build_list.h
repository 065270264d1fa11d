// The game's build list: every scene with its build index and name.
//
//   0 "Consent"       consent screen (opens the boot scene; at once when consent was given)
//   1 "Boot"          boot scene: loading screen, configuration chain, start-up sequence
//   2 "GifAd"         GIF house-ad screen, loaded on top of the current scene
//   3 "FullScreenAd"  house full-screen interstitial, loaded on top of the current scene
//   4 "GUI"           main menu, the first scene after the boot
//   5 "GamePlay"      garage and driving
#pragma once

namespace scenes {

void addBuildList();

}  // namespace scenes
