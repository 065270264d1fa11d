// FrameClock: the time values of the current frame, written by the runtime and read through
// engine::Time. Internal to the engine.
#pragma once

#include <cstdint>

namespace engine {

struct FrameClock {
    double timeScale = 1.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedDeltaTime = 0.02;
    std::int64_t frameCount = 0;

    static FrameClock& get();
};

}  // namespace engine
