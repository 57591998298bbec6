// Component: behaviour attached to a GameObject. The engine calls its lifecycle methods:
// Awake once when its object is first active, OnEnable / OnDisable as it is switched on
// and off, Start once before its first Update, Update and LateUpdate every frame while it
// is active and enabled, OnDestroy when it is removed.
#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    // Whether the component itself is switched on.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Whether it is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs `routine` at once up to its first wait; it then belongs to this component.
    // Starting on an inactive object logs a line and does nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}
    // The app gained (true) or lost (false) the input focus.
    virtual void OnApplicationFocus(bool focused) {}

  private:
    friend class GameObject;
    friend struct EngineInternals;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNotified = false;  // OnEnable was called and OnDisable not since
    int routineCount = 0;          // running routines owned by this component
    int registryIndex = -1;        // place in the engine's update list
};

}  // namespace engine
