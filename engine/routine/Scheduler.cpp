// Runs the routines that components start: resumes each when its wait is over, ends it
// with its owner, and frees coroutine frames only when none of them is executing.
#include <algorithm>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/internal/EngineInternals.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace internal {
struct RoutineTask {
    uint64_t id = 0;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle current;  // the innermost running routine of the chain
    bool stopped = false;
    // The moment the last timed wait was due, and the frame it ended in: a wait begun in
    // that frame counts from this moment, so chains of waits do not drift.
    WaitKind lastKind = WaitKind::None;
    double lastDeadline = 0;
    int64_t lastFrame = -1;
};
}  // namespace internal

using internal::RoutineTask;
using internal::WaitKind;

namespace {
struct SchedulerState {
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    uint64_t nextId = 1;
    int executing = 0;  // depth of coroutine resumption in progress
    bool needsReap = false;
};
SchedulerState& Sched() {
    static SchedulerState s;
    return s;
}

void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle up = h.promise().parent;
        h.destroy();
        h = up;
    }
}

void Stop(RoutineTask& task) {
    if (task.stopped) return;
    task.stopped = true;
    if (Component* c = task.ownerRef.Get()) --EngineInternals::RoutineCount(c);
    Sched().needsReap = true;
}

void Reap() {
    auto& s = Sched();
    if (s.executing > 0 || !s.needsReap) return;
    s.needsReap = false;
    auto& tasks = s.tasks;
    auto end = std::remove_if(tasks.begin(), tasks.end(), [](auto& t) {
        if (!t->stopped) return false;
        DestroyChain(t->current);
        t->current = {};
        return true;
    });
    tasks.erase(end, tasks.end());
}

double BaseTime(RoutineTask& task, WaitKind kind, double now) {
    bool chained = task.lastFrame == Time::FrameCount() && task.lastKind == kind;
    return chained ? task.lastDeadline : now;
}

// Resumes the task's innermost routine and follows the chain: a finished child hands
// control back to its parent, a newly awaited child runs at once.
void Drive(RoutineTask& task) {
    auto& s = Sched();
    ++s.executing;
    while (!task.stopped) {
        Routine::Handle h = task.current;
        h.resume();
        if (task.stopped) break;
        if (h.done()) {
            Routine::Handle parent = h.promise().parent;
            h.destroy();
            if (!parent) {
                task.current = {};
                Stop(task);
                break;
            }
            parent.promise().child = {};
            parent.promise().wait.kind = WaitKind::None;
            task.current = parent;
            continue;
        }
        if (task.current != h) continue;  // h awaited a child: start it now
        break;
    }
    --s.executing;
    Reap();
}

bool Ready(RoutineTask& task) {
    auto& w = task.current.promise().wait;
    int64_t frame = Time::FrameCount();
    if (frame <= w.frame) return false;  // every wait lasts at least until the next frame
    switch (w.kind) {
        case WaitKind::GameTime:
            if (Time::GameTime() + 1e-9 < w.until) return false;
            break;
        case WaitKind::RealTime:
            if (Time::RealtimeSinceStartup() + 1e-9 < w.until) return false;
            break;
        case WaitKind::Until:
            if (!w.predicate || !w.predicate()) return false;
            break;
        case WaitKind::Frame:
        case WaitKind::None:
            break;
        case WaitKind::Child:
            return false;
    }
    task.lastKind = w.kind;
    task.lastDeadline = w.until;
    task.lastFrame = frame;
    return true;
}
}  // namespace

// ---- the awaitables -------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    LogError("A routine threw an exception; routines must not throw");
    std::abort();
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    double base = BaseTime(*task, WaitKind::GameTime, Time::GameTime());
    wait = {WaitKind::GameTime, base + w.seconds, Time::FrameCount(), {}};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    double base = BaseTime(*task, WaitKind::RealTime, Time::RealtimeSinceStartup());
    wait = {WaitKind::RealTime, base + w.seconds, Time::FrameCount(), {}};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {WaitKind::Frame, 0, Time::FrameCount(), {}};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {WaitKind::Until, 0, Time::FrameCount(), w};
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(Routine&& childRoutine) {
    Handle self = Handle::from_promise(*this);
    Handle c = childRoutine.Release();
    wait = {WaitKind::Child, 0, Time::FrameCount(), {}};
    if (c) {
        c.promise().parent = self;
        c.promise().task = task;
        child = c;
        task->current = c;
    } else {
        wait.kind = WaitKind::Frame;  // an empty routine: just yield
    }
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// ---- the component's side -------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || !owner->ActiveInHierarchy() || IsDestroying()) {
        LogWarning(Str("Routine not started: \"", owner ? owner->Path() : std::string("?"),
                       "\" is inactive or being destroyed"));
        return {};
    }
    auto& s = Sched();
    auto task = std::make_unique<RoutineTask>();
    task->id = s.nextId++;
    task->owner = this;
    task->ownerRef = Ref<Component>(this);
    task->current = routine.Release();
    task->current.promise().task = task.get();
    ++EngineInternals::RoutineCount(this);
    RoutineTask& t = *task;
    s.tasks.push_back(std::move(task));
    uint64_t id = t.id;
    Drive(t);
    return RoutineHandle{id};
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& t : Sched().tasks)
        if (t->id == handle.id && t->owner == this) Stop(*t);
    Reap();
}

void Component::StopAllRoutines() {
    if (routineCount > 0) EngineInternals::StopRoutinesOf(this);
}

void EngineInternals::StopRoutinesOf(Component* owner) {
    for (auto& t : Sched().tasks)
        if (t->owner == owner && !t->stopped) Stop(*t);
    EngineInternals::RoutineCount(owner) = 0;
    Reap();
}

void EngineInternals::StepRoutines() {
    auto& s = Sched();
    size_t count = s.tasks.size();
    // Finished tasks are reaped after the walk: removing one during it would slide the next
    // task into its slot and make that one miss this frame.
    ++s.executing;
    for (size_t i = 0; i < count && i < s.tasks.size(); ++i) {
        RoutineTask* task = s.tasks[i].get();
        if (task->stopped) continue;
        Component* owner = task->ownerRef.Get();
        if (!owner || owner->IsDestroying() || !owner->gameObject().ActiveInHierarchy()) {
            Stop(*task);
            continue;
        }
        if (Ready(*task)) Drive(*task);
    }
    --s.executing;
    Reap();
}

void EngineInternals::ResetRoutines() {
    auto& s = Sched();
    for (auto& t : s.tasks) Stop(*t);
    s.executing = 0;
    Reap();
}

size_t EngineInternals::RunningRoutines() {
    size_t n = 0;
    for (auto& t : Sched().tasks)
        if (!t->stopped) ++n;
    return n;
}

}  // namespace engine
