// The frame loop's cost per behaviour: N behaviours with an empty update hook, stepped one frame
// at a time, against a plain loop making the same virtual calls on the same behaviours in the
// same run. A third case has behaviours that override no frame hook at all.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratios.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace {

class EmptyUpdate : public engine::Behaviour {
public:
    void update() override { benchmark::ClobberMemory(); }
};

class Idle : public engine::Behaviour {};

template <typename Kind>
void startScene(engine::Runtime& runtime, int count) {
    engine::SceneManager::addToBuild(0, "Bench", [count](engine::Scene&) {
        for (int i = 0; i < count; ++i) engine::createObject("b")->addComponent<Kind>();
    });
    runtime.start(0);
    runtime.step();  // runs the starts
}

template <typename Kind>
void frameLoop(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::Runtime runtime;
    startScene<Kind>(runtime, count);
    for (auto _ : state) runtime.step();
    state.SetItemsProcessed(state.iterations() * count);
}

void plainVirtualLoop(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::Runtime runtime;
    startScene<EmptyUpdate>(runtime, count);
    std::vector<engine::Behaviour*> behaviours;
    for (auto* b : engine::findComponents<EmptyUpdate>()) behaviours.push_back(b);
    for (auto _ : state)
        for (engine::Behaviour* b : behaviours) b->update();
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(plainVirtualLoop)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(frameLoop<EmptyUpdate>)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(frameLoop<Idle>)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000);
const bool kCompared = bench::compare("frameLoop<EmptyUpdate>", "plainVirtualLoop");

}  // namespace
