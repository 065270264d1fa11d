// Process state: the registry of resets for static state.
//
// The system keeps shared state in static fields (single live instances, flags, counters), and
// every launch of the program starts them afresh. Each module that owns static state registers
// one reset function, usually from the source file that defines the state:
//
//     static const bool registered = engine::ProcessState::add([] { MyStatics = {}; });
//
// The runtime calls resetAll() at every launch and the test harness before every test, so each
// test starts as a new launch.
#pragma once

#include <functional>

namespace engine {

class ProcessState {
public:
    // Registers a reset; returns true so it can initialise a static flag.
    static bool add(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void resetAll();
};

}  // namespace engine
