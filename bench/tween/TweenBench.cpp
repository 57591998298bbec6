// Cost of one tween step with many tweens running: plain value tweens, transform tweens
// bound to objects, and sequences of nested tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

// N float tweens, endless yoyo so none ends while measured.
static void BM_ValueTweens(benchmark::State& state) {
    Engine::Reset();
    std::vector<float> values(state.range(0));
    for (auto& v : values)
        Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) Tweens::Step(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_ValueTweens)->Arg(1000)->Arg(10000);

// N local-position tweens on N objects (the target is checked every step).
static void BM_TransformTweens(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        auto* g = GameObject::Create("Tile");
        Tweens::LocalMove(g->transform(), {1, 2, 0}, 1.0f)
            .SetEase(Ease::InBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Tweens::Step(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_TransformTweens)->Arg(1000)->Arg(10000);

// N/4 sequences of four nested tweens each (a tile's fly-in), looping.
static void BM_Sequences(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < state.range(0) / 4; ++i) {
        auto* g = GameObject::Create("Tile");
        Transform& t = g->transform();
        Sequence s = Tweens::CreateSequence();
        s.Insert(0, Tweens::Scale(t, 1.1f, 0.1f))
            .Insert(0, Tweens::Rotate(t, 12.0f, 0.1f))
            .Insert(0.1, Tweens::Scale(t, 1.0f, 0.2f).SetEase(Ease::InQuad))
            .Insert(0, Tweens::LocalMove(t, {0, 0, 0}, 0.3f))
            .InsertCallback(0.1, [] {})
            .SetLoops(-1, LoopType::Restart);
    }
    for (auto _ : state) Tweens::Step(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_Sequences)->Arg(10000);

// Creating and finishing tweens: N short tweens made, run to their end and reclaimed.
static void BM_CreateAndFinish(benchmark::State& state) {
    Engine::Reset();
    float v = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.01f);
        Tweens::Step(0.02, 0.02);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_CreateAndFinish)->Arg(10000);
