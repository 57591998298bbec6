// Cost of the trigger step on tile-like boards: floors of 10 x 10 cells, each floor half a
// cell off the one below, five floors to a board, boards side by side. Every area then
// overlaps a bounded number of others, so the step should grow about linearly with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {
constexpr float CELL = 1.2f;
constexpr int SIDE = 10;
constexpr int FLOORS = 5;

struct CountingListener : Component, TriggerListener {
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(BoxCollider2D&) override { ++enters; }
    void OnTriggerExit2D(BoxCollider2D&) override { ++exits; }
};

std::vector<BoxCollider2D*> BuildBoards(int areas) {
    std::vector<BoxCollider2D*> out;
    for (int i = 0; static_cast<int>(out.size()) < areas; ++i) {
        int board = i / (SIDE * SIDE * FLOORS);
        int floor = (i / (SIDE * SIDE)) % FLOORS;
        int cell = i % (SIDE * SIDE);
        float shift = floor % 2 ? CELL / 2 : 0;
        auto* g = GameObject::Create("Tile");
        g->transform().SetLocalPosition({board * (SIDE + 2) * CELL + (cell % SIDE) * CELL + shift,
                                         (cell / SIDE) * CELL + shift,
                                         800.0f - static_cast<float>(i)});
        out.push_back(g->AddComponent<BoxCollider2D>(Vec2{CELL, CELL}));
        g->AddComponent<CountingListener>();
    }
    return out;
}
}  // namespace

// Steady board: nothing moves, the step rebuilds and compares the pairs.
static void BM_TriggerStepSteady(benchmark::State& state) {
    Engine::Reset();
    BuildBoards(static_cast<int>(state.range(0)));
    Physics2D::Step();
    for (auto _ : state) Physics2D::Step();
    state.counters["pairs"] = static_cast<double>(Physics2D::OverlapCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_TriggerStepSteady)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Play-like churn: each step one area in a hundred is switched off or back on, so the
// step also ends and starts overlaps and delivers notices.
static void BM_TriggerStepChurn(benchmark::State& state) {
    Engine::Reset();
    auto areas = BuildBoards(static_cast<int>(state.range(0)));
    Physics2D::Step();
    size_t next = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < areas.size() / 100; ++k) {
            BoxCollider2D* c = areas[next];
            c->SetEnabled(!c->Enabled());
            next = (next + 37) % areas.size();
        }
        Physics2D::Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_TriggerStepChurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
