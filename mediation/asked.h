// The trace line "ask OPERATION" (or "ask OPERATION ARGUMENT") of kind "mediation": written when
// one of the ad layer's entry operations is asked for something (a screen's AdCalling.showAd, the
// helper's interstitial operation once its delay has passed, a banner requested or hidden, a
// rewarded video), so a trace shows each ad moment of the game by the operation it reached, beside
// the "call <network>.<operation>" lines of what mediation then asked of the networks.
#pragma once

#include <string_view>

namespace mediation {

void announceAsked(std::string_view operation, std::string_view argument = {});

}  // namespace mediation
