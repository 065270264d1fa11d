// LiveInstance<T>: the one published instance of T that lower code reaches through a static.
//
// A seam (a short interface a lower folder declares and a higher one implements) keeps its live
// implementation in one of these. The implementation publishes itself when it is created and
// withdraws when it goes; withdrawing an object that is no longer the published one (a second
// copy that took over) leaves the published one alone. Every launch starts with none published.
//
//     class BootScreen { public: static inline engine::LiveInstance<BootScreen> live; ... };
//     BootScreen::live.publish(this);                    // awake
//     BootScreen::live.withdraw(this);                   // onDestroy
//     if (BootScreen* screen = BootScreen::live.get()) screen->hidePanelHomeAd();
#pragma once

#include "engine/process_state.h"

namespace engine {

template <typename T>
class LiveInstance {
public:
    LiveInstance() {
        ProcessState::add([this] { target_ = nullptr; });
    }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

    // `target` becomes the live instance (null: none).
    void publish(T* target) { target_ = target; }
    // None is live any more, if `target` was the live one.
    void withdraw(const T* target) {
        if (target_ == target) target_ = nullptr;
    }
    // The live instance; null when none is published.
    T* get() const { return target_; }

private:
    T* target_ = nullptr;
};

}  // namespace engine
