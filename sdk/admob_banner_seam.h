// AdmobBannerSeam: the AdMob adapter as the SDK reaches it (adapters/ is a higher layer).
//
// The SDK test panel (AdsStart) asks the AdMob adapter to hide its banner when it starts. The
// adapter implements this and registers itself in `live` while its instance is published.
#pragma once

namespace sdk {

class AdmobBannerSeam {
public:
    // Hides the AdMob smart banner.
    virtual void hidebanner() = 0;

    // The live AdMob adapter; null when there is none.
    static AdmobBannerSeam* live;

protected:
    ~AdmobBannerSeam() = default;
};

}  // namespace sdk
