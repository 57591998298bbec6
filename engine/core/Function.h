// Function<R(Args...)>: a copyable holder of any callable with that call, used for every
// callback, listener and builder in the engine and the game, in place of std::function.
//
// Why not std::function: each callable kept in one carries a class with seven virtual
// members and the run-time type name of the callable (for std::function::target), and the
// game keeps some three hundred different lambdas in them; in the browser build that came to
// a tenth of the program's download. This holder keeps two plain functions per callable (call
// it; copy or destroy it) and no type names.
//
// Behaves as std::function does for everything the code base uses: empty by default or from
// nullptr (and from a null function pointer), tested with `if (f)` or `f == nullptr`,
// copied, moved (the source is left empty), assigned from a callable or nullptr, and called
// with `f(args...)` on a const holder. Calling an empty one throws std::bad_function_call (an
// abort where exceptions are off). Small callables that copy as plain bytes (a lambda that
// captures a pointer or two) are kept inside the holder; others on the heap.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
  public:
    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::function

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Function> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    Function(F&& callable) {  // NOLINT(google-explicit-constructor): as std::function
        if constexpr (std::is_function_v<std::remove_reference_t<F>>) {
            // a function named directly is never null
        } else if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                             IsHolder<D>::value) {
            if (!callable) return;  // a null pointer or an empty holder gives an empty one
        }
        if constexpr (IsLocal<D>()) {
            ::new (static_cast<void*>(storage.local)) D(std::forward<F>(callable));
        } else {
            storage.heap = new D(std::forward<F>(callable));
            ops = &HeapOps<D>;
        }
        invoke = &Invoke<D>;
    }

    Function(const Function& other) { CopyFrom(other); }
    Function(Function&& other) noexcept { StealFrom(other); }
    ~Function() { Reset(); }

    Function& operator=(const Function& other) {
        if (this != &other) {
            Function copy(other);
            Reset();
            StealFrom(copy);
        }
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            StealFrom(other);
        }
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Function> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    Function& operator=(F&& callable) {
        Function made(std::forward<F>(callable));
        Reset();
        StealFrom(made);
        return *this;
    }

    explicit operator bool() const noexcept { return invoke != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (!invoke) throw std::bad_function_call();
        return invoke(Target(), std::forward<Args>(args)...);
    }

    void swap(Function& other) noexcept {
        Function held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

  private:
    // Holders that may be empty themselves: another Function, or a std::function.
    template <class D>
    struct IsHolder : std::false_type {};
    template <class S>
    struct IsHolder<Function<S>> : std::true_type {};
    template <class S>
    struct IsHolder<std::function<S>> : std::true_type {};

    // How a callable on the heap is copied and destroyed; local ones copy as bytes.
    struct Ops {
        void* (*clone)(const void* callable);
        void (*destroy)(void* callable);
    };
    union Storage {
        void* heap;
        alignas(std::max_align_t) unsigned char local[2 * sizeof(void*)];
    };

    template <class D>
    static constexpr bool IsLocal() {
        return sizeof(D) <= sizeof(Storage::local) && alignof(D) <= alignof(Storage) &&
               std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
    }
    template <class D>
    static R Invoke(void* callable, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*static_cast<D*>(callable), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<D*>(callable), std::forward<Args>(args)...);
    }
    template <class D>
    static void* Clone(const void* callable) {
        return new D(*static_cast<const D*>(callable));
    }
    template <class D>
    static void Destroy(void* callable) {
        delete static_cast<D*>(callable);
    }
    template <class D>
    static constexpr Ops HeapOps{&Clone<D>, &Destroy<D>};

    void* Target() const { return ops ? storage.heap : const_cast<unsigned char*>(storage.local); }
    void CopyFrom(const Function& other) {
        if (other.ops)
            storage.heap = other.ops->clone(other.storage.heap);
        else
            std::memcpy(&storage, &other.storage, sizeof storage);
        ops = other.ops;
        invoke = other.invoke;
    }
    void StealFrom(Function& other) noexcept {
        std::memcpy(&storage, &other.storage, sizeof storage);
        ops = other.ops;
        invoke = other.invoke;
        other.ops = nullptr;
        other.invoke = nullptr;
    }
    void Reset() noexcept {
        if (ops) ops->destroy(storage.heap);
        ops = nullptr;
        invoke = nullptr;
    }

    Storage storage{};
    const Ops* ops = nullptr;
    R (*invoke)(void*, Args&&...) = nullptr;
};

}  // namespace engine
