// Cost of one frame with many routines waiting, and with many components updating.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
struct Waiter : Component {
    int resumed = 0;
    Routine Loop(double every) {
        for (;;) {
            co_await WaitForSeconds{every};
            ++resumed;
        }
    }
};
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
}  // namespace

// N routines each waiting 10 s: the frame only checks their deadlines.
static void BM_WaitingRoutines(benchmark::State& state) {
    Engine::Reset();
    auto* g = GameObject::Create("Owner");
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = g->AddComponent<Waiter>();
        w->StartRoutine(w->Loop(10.0));
    }
    for (auto _ : state) Engine::Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Arg(10000);

// N routines each resuming every frame.
static void BM_ResumingRoutines(benchmark::State& state) {
    Engine::Reset();
    auto* g = GameObject::Create("Owner");
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = g->AddComponent<Waiter>();
        w->StartRoutine(w->Loop(0.0));
    }
    for (auto _ : state) Engine::Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_ResumingRoutines)->Arg(10000);

// N components with an Update on N objects.
static void BM_ComponentUpdates(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("T")->AddComponent<Ticker>();
    for (auto _ : state) Engine::Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_ComponentUpdates)->Arg(10000);
