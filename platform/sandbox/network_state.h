// NetworkState: the static state of one sandbox SDK, made on its first use in a launch and
// dropped by every process-state reset, so each launch meets an SDK that was never called.
//
// The SDKs with a static interface keep everything in one struct in their source file (AdMob
// keeps its one rewarded-video object); what holds pending loads or signals cannot be assigned
// afresh, so it is made anew instead.
//
//     struct ChartboostState { bool started = false; sandbox::PendingLoad load; ... };
//     ChartboostState& st() { return sandbox::NetworkState<ChartboostState>::get(); }
#pragma once

#include <memory>

#include "engine/process_state.h"

namespace platform::sandbox {

template <typename State>
class NetworkState {
public:
    static State& get() {
        (void)registered_;  // naming it instantiates the reset's registration, made at start-up
        std::unique_ptr<State>& s = slot();
        // Not make_unique: an SDK object whose constructor is private befriends this class.
        if (!s) s.reset(new State());
        return *s;
    }

private:
    // A function-local static, so a use from another file's static initialiser finds it made.
    static std::unique_ptr<State>& slot() {
        static std::unique_ptr<State> s;
        return s;
    }
    static inline const bool registered_ = engine::ProcessState::add([] { slot().reset(); });
};

}  // namespace platform::sandbox
