// House ad sources: the two house screens of the interstitial fall-back, as mediation sees them.
//
// The fall-back rotates over the StartApp interstitial (an adapter, mediation/adapter_contract.h),
// the GIF house-ad screen and the full-screen house ad. The last two are filled by higher
// folders: the GIF cache registers the answer "a decoded GIF is in memory", the house-image store
// the answer "the first house picture is cached". Mediation then opens their screens on top of
// the current scene. Nothing published means the source is unavailable.
//
//     mediation::HouseAdSources::gif.publish(&gifCache);   // implements mediation::GifHouseAds
#pragma once

#include "engine/live_instance.h"

namespace mediation {

// Build indices of the two house screens in the application's scene list.
inline constexpr int kGifHouseAdScene = 2;
inline constexpr int kFullScreenHouseAdScene = 3;

class GifHouseAds {
public:
    virtual ~GifHouseAds() = default;
    // The GIF cache holds at least one decoded GIF.
    virtual bool hasDecodedGif() const = 0;
};

class FullScreenHouseAd {
public:
    virtual ~FullScreenHouseAd() = default;
    // The first house picture of the list is cached (FuLLInster_ImageSaver's is_firstAvailable).
    virtual bool isFirstAvailable() const = 0;
};

class HouseAdSources {
public:
    static inline engine::LiveInstance<GifHouseAds> gif;
    static inline engine::LiveInstance<FullScreenHouseAd> fullScreen;
};

}  // namespace mediation
