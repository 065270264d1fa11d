// AdsUtils: the banner position settings of a scene, which the banner adapters read.
//
// A scene object that asks for ads carries one; when it starts it copies its two settings into
// the static BannerPos and BigBannerPos. Until an AdsUtils has started both are empty, and the
// adapters create no banner view for a position they do not know.
#pragma once

#include <string>

#include "engine/behaviour.h"

class AdsUtils : public engine::Behaviour {
public:
    // The live object; set when it starts, null once it is gone.
    static AdsUtils* instance;
    // Position of the smart, normal and Audience Network banners: "bottom" or "top".
    static std::string BannerPos;
    // Position of the AdMob big banner: "left" or "right".
    static std::string BigBannerPos;

    std::string BannerPosvalue = "bottom";   // setting of the scene object
    std::string BigBannerPosvalue = "left";  // setting of the scene object

    void start() override;
    void onDestroy() override;
};
