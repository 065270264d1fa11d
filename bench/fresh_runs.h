// timeFreshRuns: the timing loop of the benchmarks that drive a freshly built world for a number of
// steps per iteration. Building and destroying the world are not timed; the counter reports the
// time of one step.
//
//     bench::timeFreshRuns(state, 250, "step", [] { return std::make_unique<World>(); },
//                          [](World& world) { world.step(); });
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

template <typename Make, typename Step>
void timeFreshRuns(benchmark::State& state, int steps, const char* counter, Make make, Step step) {
    for (auto _ : state) {
        state.PauseTiming();
        auto subject = make();
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) step(*subject);
        state.PauseTiming();
        subject.reset();
        state.ResumeTiming();
    }
    state.counters[counter] = benchmark::Counter(double(state.iterations()) * steps,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench
