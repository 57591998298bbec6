// Private to the engine: the shared state behind objects, lifecycle and the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

struct EngineInternals {
    struct State {
        std::vector<Component*> components;  // creation order; null where destroyed
        size_t liveComponents = 0;
        std::vector<Ref<Component>> pendingStart;
        std::vector<Ref<Component>> pendingWake;  // added while a BuildScope is open
        int buildDepth = 0;
        std::vector<Ref<Object>> pendingDestroy;
        bool inFrame = false;

        std::vector<SceneDesc> sceneRegistry;
        std::unique_ptr<Scene> activeScene;
        std::unique_ptr<Scene> persistentScene;
        int pendingLoad = -2;  // build index requested for the frame's end; -2 = none
        std::shared_ptr<AsyncOperation> asyncLoad;
    };
    static State& S();

    static void Register(Component* c);
    static void Unregister(Component* c);
    // Awake if needed, then OnEnable if enabled and the object is active.
    static void Activate(Component* c);
    // OnDisable if OnEnable was the last notice.
    static void Deactivate(Component* c);
    static void ActivateTree(GameObject* g);
    static void DeactivateTree(GameObject* g);
    static void MarkDestroying(GameObject* g);
    // Removes a marked object now: OnDisable and OnDestroy for its tree, then frees it.
    static void DestroyNow(Object* target);
    static void SweepDestroyed();
    static void DestroyScene(Scene& scene);
    static void RunSceneLoads();
    static void BuildScene(int buildIndex);
    static void EndBuildScope();
    static void RunStarts();
    static void CompactRegistry();
    static void RunUpdates(bool late);
    static void SetSceneOfTree(GameObject* g, Scene* scene);
    static int& RoutineCount(Component* c) { return c->routineCount; }
    // Calls fn for every live, active and enabled component, in creation order.
    static void ForEachActive(const engine::Function<void(Component*)>& fn);
    static void SendPause(Component* c, bool paused) { c->OnApplicationPause(paused); }
    static void SendFocus(Component* c, bool focused) { c->OnApplicationFocus(focused); }

    // Routine scheduler (engine/routine).
    static void StepRoutines();
    static void StopRoutinesOf(Component* owner);
    static void ResetRoutines();
    static size_t RunningRoutines();
};

}  // namespace engine
