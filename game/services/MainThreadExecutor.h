// MainThreadExecutor: hands work from any thread to the main frame loop. Actions queued with
// ExecuteInUpdate run on the main thread, in the order queued, in the Update of the next frame
// in which an executor component is active (the queue is shared by every executor and
// survives scene loads; an action queued while a batch runs waits for the following frame).
// The queue is the only state guarded by a lock, and the lock is never held while an action
// runs, so an action may queue more.
//
// An action that fails (throws) is logged once as an error and dropped; the actions after it
// in the same batch still run in that frame, since any of them may carry an SDK result the
// player is owed (a reward). A failed action is never queued again, so a broken callback
// cannot replay forever. Engine::Reset empties the queue.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

class MainThreadExecutor : public engine::Component {
  public:
    // Queues `action` to run on the main thread next frame. Safe from any thread.
    static void ExecuteInUpdate(engine::Function<void()> action);
    // Queues a call of a plain function. Safe from any thread.
    static void InvokeInUpdate(void (*method)());
    // Queues a call of `method` on `target`; when the call comes due and the target has been
    // destroyed (or marked for destruction) meanwhile, it is skipped with a log line. The handle is
    // taken now, so call this where `target` is known to be alive (a component that outlives its
    // SDK's callbacks).
    template <class C>
    static void InvokeInUpdate(C* target, void (C::*method)()) {
        engine::Ref<C> handle(target);
        ExecuteInUpdate([handle, method] {
            C* live = handle.Get();
            if (live && !live->IsDestroying())
                (live->*method)();
            else
                engine::Log("MainThreadExecutor: the target of a queued call is gone; skipped");
        });
    }

    // Actions waiting for the next frame (a snapshot; other threads may add more meanwhile).
    static size_t QueuedCount();

  protected:
    void Update() override;

  private:
    // Runs every action queued before this call, in order, outside the lock.
    static void RunQueued();
    static void Clear();

    static const bool resetHookInstalled;

    static inline std::mutex queueLock;
    static inline std::vector<engine::Function<void()>> _eventsQueue;
    // True while the queue holds nothing; read without the lock so an idle frame costs one
    // load. An append missed by one frame's read is seen on the next.
    static inline std::atomic<bool> _eventsQueueEmpty{true};
};

}  // namespace game
