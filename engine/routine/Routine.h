// Routines: timed sequences of steps written as C++20 coroutines and owned by a component.
//
//     Routine Blink() {
//         co_await WaitForSeconds{0.5f};          // game time (stops while timeScale is 0)
//         co_await WaitForSecondsRealtime{0.1f};  // real time
//         co_await NextFrame{};
//         co_await WaitUntil{[&] { return ready; }};
//         co_await Other();                       // runs another routine to its end
//     }
//     component.StartRoutine(Blink());
//
// StartRoutine runs the routine at once up to its first wait. Waiting routines are resumed
// in the frame's routine step, in the order they were started. A routine ends when its
// owner's object is deactivated or destroyed, or when stopped.
//
// Timed waits do not drift: a wait begun right after another one ended counts from the
// moment the earlier one was due, not from the frame that noticed it. Every wait still
// lasts at least until the next frame, so a loop of waits never spins within one frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/core/Function.h"
#include "engine/routine/internal/Coroutine.h"

namespace engine {

// Waits this many seconds of game time (scaled by Time's timeScale).
struct WaitForSeconds {
    double seconds;
};
// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
};
// Waits until the next frame.
struct NextFrame {};
// Waits until the predicate is true; it is checked once per frame.
//
// g++ 12 destroys the temporary of a `co_await WaitUntil{...}` twice. So a wait holds its
// predicate in place and stays trivially destructible, and a predicate must be trivially
// copyable and small (capturing by reference, or plain values and pointers): one that owns
// memory (a captured std::string, a Ref, a std::function) would be freed twice and is refused
// when it is compiled. Keep such state in the routine's own locals and capture them by
// reference; they live as long as the routine.
struct WaitUntil {
    static constexpr size_t CAPACITY = 4 * sizeof(void*);

    template <class Predicate>
    WaitUntil(
        Predicate predicate) {  // NOLINT(google-explicit-constructor): co_await WaitUntil{...}
        static_assert(std::is_invocable_r_v<bool, Predicate&>, "a wait's predicate answers bool");
        static_assert(
            std::is_trivially_copyable_v<Predicate> && std::is_trivially_destructible_v<Predicate>,
            "a wait's predicate must not own memory: capture by reference");
        static_assert(
            sizeof(Predicate) <= CAPACITY && alignof(Predicate) <= alignof(std::max_align_t),
            "a wait's predicate captures at most four references");
        std::memcpy(storage, &predicate, sizeof(Predicate));
        check = [](void* held) { return static_cast<bool>((*static_cast<Predicate*>(held))()); };
    }

    // Whether the predicate holds now.
    bool operator()() { return check(storage); }

  private:
    alignas(std::max_align_t) unsigned char storage[CAPACITY] = {};
    bool (*check)(void*) = nullptr;
};
static_assert(std::is_trivially_destructible_v<WaitUntil>);

namespace internal {
struct RoutineTask;
enum class WaitKind : uint8_t { None, GameTime, RealTime, Frame, Until, Child };
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;   // deadline on the wait's clock
    int64_t frame = 0;  // the frame in which the wait began
    engine::Function<bool()> predicate;
};
}  // namespace internal

class Routine {
  public:
    struct promise_type {
        internal::WaitState wait;
        coro::coroutine_handle<promise_type> parent;  // the routine awaiting this one
        coro::coroutine_handle<promise_type> child;   // the routine this one awaits
        internal::RoutineTask* task = nullptr;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        coro::suspend_always await_transform(WaitForSeconds w);
        coro::suspend_always await_transform(WaitForSecondsRealtime w);
        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitUntil w);
        coro::suspend_always await_transform(Routine&& child);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Hands the coroutine over to whoever runs it.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

  private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Names a started routine so it can be stopped; empty when the routine ended at once.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
