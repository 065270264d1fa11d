// AdmobNativeFallback: what the AdMob big banner's load failure asks of the native ad placements.
//
// The native placements fall back to the big banner and the big banner back to them. When the
// big banner fails to load, the AdMob adapter marks AdMob as failed on the placements' live
// instance and then either asks for their GIF fall-back (when the Audience Network has failed
// too) or runs their ReadyToNative routine on its own object. The placements publish their live
// instance here; with none published the failure only writes its debug line.
#pragma once

#include "engine/live_instance.h"
#include "engine/routine.h"

namespace adapters {

class AdmobNativeFallback {
public:
    virtual ~AdmobNativeFallback() = default;

    virtual void setAdmobFail(bool failed) = 0;  // their admobFail
    virtual bool audienceFailed() const = 0;     // their fbFail
    virtual void showGif() = 0;
    virtual engine::Routine ReadyToNative() = 0;

    // The live placements.
    static inline engine::LiveInstance<AdmobNativeFallback> live;
};

}  // namespace adapters
