#include "game/services/MainThreadExecutor.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Function.h"

namespace game {

// Actions of one run must not leak into the next after Engine::Reset (tests, shutdown).
const bool MainThreadExecutor::resetHookInstalled =
    (engine::Engine::AddResetHook("main-thread executor", &MainThreadExecutor::Clear), true);

void MainThreadExecutor::ExecuteInUpdate(engine::Function<void()> action) {
    std::lock_guard<std::mutex> guard(queueLock);
    _eventsQueue.push_back(std::move(action));
    _eventsQueueEmpty.store(false, std::memory_order_release);
}

void MainThreadExecutor::InvokeInUpdate(void (*method)()) {
    ExecuteInUpdate([method] { method(); });
}

size_t MainThreadExecutor::QueuedCount() {
    std::lock_guard<std::mutex> guard(queueLock);
    return _eventsQueue.size();
}

void MainThreadExecutor::Update() {
    RunQueued();
}

void MainThreadExecutor::RunQueued() {
    if (_eventsQueueEmpty.load(std::memory_order_acquire)) return;
    std::vector<engine::Function<void()>> batch;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        batch.swap(_eventsQueue);
        _eventsQueueEmpty.store(true, std::memory_order_release);
    }
    // A failing action must not take its neighbours with it: they may be SDK callbacks that
    // carry a reward. Each failure is logged once, and the batch goes on.
    for (engine::Function<void()>& action : batch) {
        if (!action) continue;
        try {
            action();
        } catch (const std::exception& e) {
            engine::LogError(engine::Str("MainThreadExecutor: a queued action failed (", e.what(),
                                         "); the rest of its batch still runs"));
        } catch (...) {
            engine::LogError(
                "MainThreadExecutor: a queued action failed; the rest of its batch still runs");
        }
    }
}

void MainThreadExecutor::Clear() {
    std::lock_guard<std::mutex> guard(queueLock);
    _eventsQueue.clear();
    _eventsQueueEmpty.store(true, std::memory_order_release);
}

}  // namespace game
