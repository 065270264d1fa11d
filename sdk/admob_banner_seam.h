// AdmobBannerSeam: the AdMob adapter as the SDK reaches it (adapters/ is a higher layer).
//
// The SDK test panel (AdsStart) asks the AdMob adapter to hide its banner when it starts. The
// adapter implements this and publishes itself in `live` while its instance is published.
#pragma once

#include "engine/live_instance.h"

namespace sdk {

class AdmobBannerSeam {
public:
    // Hides the AdMob smart banner.
    virtual void hidebanner() = 0;

    // The live AdMob adapter.
    static inline engine::LiveInstance<AdmobBannerSeam> live;

protected:
    ~AdmobBannerSeam() = default;
};

}  // namespace sdk
