// TovSingleton<T>: the base of a component that must exist once for the whole run. The first
// one created publishes itself as T::One(), keeps its object alive across scene loads and
// calls Init(). Any later one (a second copy in the same scene, or the copy in a scene loaded
// later) destroys its whole object at once, before the components after it on that object
// wake, and never calls Init(). One() reads null once the published component is destroyed,
// and the next one created then takes its place.
//
// A derived class does its start-up work in Init(), not in Awake().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

template <class T>
class TovSingleton : public engine::Component {
  public:
    // The single live instance, or nullptr when none exists.
    static T* One() { return one.Get(); }

  protected:
    // Start-up work of the one instance that stays; runs once, when it is created.
    virtual void Init() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        T* current = one.Get();
        // An instance already marked for destruction no longer counts as the live one.
        if (current && current != self && !current->IsDestroying()) {
            engine::Log(engine::Str("\"", gameObject().Path(),
                                    "\": another instance is already live; removing this one"));
            engine::Destroy(&gameObject());
            return;
        }
        one = self;
        KeepAcrossScenes();
        Init();
    }

  private:
    // Only root objects can outlive their scene, so a nested one is moved to the root first.
    void KeepAcrossScenes() {
        engine::GameObject& object = gameObject();
        if (object.transform().Parent()) {
            engine::LogWarning(
                engine::Str("\"", object.Path(), "\" must outlive scene loads: moved to the root"));
            object.transform().SetParent(nullptr, true);
        }
        engine::SceneManager::DontDestroyOnLoad(&object);
    }

    static inline engine::Ref<T> one;
};

}  // namespace game
