// Object is the base of everything a scene owns (game objects and their components);
// Ref<T> is the weak handle that reads as empty once its target is destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class Object {
  public:
    Object() : aliveHandle(std::make_shared<Object*>(this)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy() was called on this object (or an ancestor); it is removed at frame end.
    bool IsDestroying() const { return destroying; }

  private:
    template <class T>
    friend class Ref;
    friend class GameObject;
    friend class Component;
    friend void Destroy(Object*);
    friend struct EngineInternals;

    std::shared_ptr<Object*> aliveHandle;
    bool destroying = false;
};

// Marks an object or component for destruction at the end of the current frame.
// Destroying a game object destroys its children and components with it.
void Destroy(Object* target);

// A handle that cannot dangle: it reads as empty (nullptr) after its target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle(target ? target->aliveHandle : nullptr), ptr(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : handle(other.handle), ptr(other.Get()) {}

    // The target, or nullptr once it is destroyed.
    T* Get() const { return handle.expired() ? nullptr : ptr; }
    // The target, which must be alive (an empty Ref asserts: check it first).
    T* operator->() const { return Alive(); }
    T& operator*() const { return *Alive(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle points at `other` (and it is alive).
    bool Is(const T* other) const { return Get() == other && other != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    void Reset() { *this = Ref(); }

  private:
    T* Alive() const {
        T* target = Get();
        ENGINE_ASSERT(target != nullptr, "Ref: dereferenced while empty (never set, or destroyed)");
        return target;
    }
    template <class U>
    friend class Ref;
    std::weak_ptr<Object*> handle;
    T* ptr = nullptr;
};

}  // namespace engine
