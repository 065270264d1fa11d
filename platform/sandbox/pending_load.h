// PendingLoad: the one load in flight of a sandbox SDK object.
//
// start() asks the sandbox how the load ends and reports that on the main thread once the
// latency (real seconds) has passed, never inside the call, and only while the owner's liveness
// token lives and the load has not been cancelled. A load started while one is in flight is
// refused, as the SDKs refuse a second load of the same ad. When the owner has gone by then,
// `dropped` runs instead (it must not touch the owner): the stand-ins record the lost callback.
//
//     load_.start(Network::AdMob, adUnit_, liveness_.watch(), [this](const LoadOutcome& o) { ... });
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sandbox/sandbox.h"

namespace platform::sandbox {

class PendingLoad {
public:
    // The scheduled report refers to this object: it stays where it was made.
    PendingLoad() = default;
    PendingLoad(const PendingLoad&) = delete;
    PendingLoad& operator=(const PendingLoad&) = delete;

    // False when a load is in flight already (nothing is started then).
    bool start(Network network, const std::string& adUnit, std::weak_ptr<void> alive,
               std::function<void(const LoadOutcome&)> done, std::function<void(const LoadOutcome&)> dropped = {});
    bool inFlight() const { return inFlight_; }
    // Forgets the load in flight: its result is never reported.
    void cancel();

    // A `dropped` that records the lost callback of object: loadedName on a fill
    // ("InterstitialAd.onAdLoaded"), else failedName with the error.
    static std::function<void(const LoadOutcome&)> recordDrop(Network network, std::string loadedName,
                                                              std::string failedName, int object);

private:
    int generation_ = 0;  // of the load in flight; cancel() moves it on
    bool inFlight_ = false;
};

}  // namespace platform::sandbox
