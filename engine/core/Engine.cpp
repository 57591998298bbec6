#include "engine/core/Engine.h"

#include <algorithm>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

namespace {
struct System {
    std::string name;
    engine::Function<void()> step;
};
std::map<FramePhase, std::vector<System>>& Systems() {
    static std::map<FramePhase, std::vector<System>> systems;
    return systems;
}
std::vector<System>& ResetHooks() {
    static std::vector<System> hooks;
    return hooks;
}
void RunSystems(FramePhase phase) {
    auto& list = Systems()[phase];
    for (size_t i = 0; i < list.size(); ++i) list[i].step();
}

template <class Fn>
void ForEachLiveComponent(Fn&& fn) {
    auto& list = EngineInternals::S().components;
    // Components added during this walk wait for the next frame.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && !c->IsDestroying() && c->IsActiveAndEnabled()) fn(c);
    }
}
}  // namespace

EngineInternals::State& EngineInternals::S() {
    static State state;
    return state;
}

// ---- lifecycle ------------------------------------------------------------------------

void EngineInternals::Register(Component* c) {
    auto& s = S();
    c->registryIndex = static_cast<int>(s.components.size());
    s.components.push_back(c);
    ++s.liveComponents;
}

void EngineInternals::Unregister(Component* c) {
    auto& s = S();
    if (c->registryIndex >= 0 && c->registryIndex < static_cast<int>(s.components.size()) &&
        s.components[c->registryIndex] == c) {
        s.components[c->registryIndex] = nullptr;
        --s.liveComponents;
    }
    c->registryIndex = -1;
}

void EngineInternals::Activate(Component* c) {
    if (c->IsDestroying() || !c->owner->ActiveInHierarchy()) return;
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    if (c->enabled && !c->enabledNotified && !c->IsDestroying() && c->owner->ActiveInHierarchy()) {
        c->enabledNotified = true;
        c->OnEnable();
        if (!c->started) S().pendingStart.emplace_back(c);
    }
}

void EngineInternals::Deactivate(Component* c) {
    if (!c->enabledNotified) return;
    c->enabledNotified = false;
    c->OnDisable();
}

void EngineInternals::ActivateTree(GameObject* g) {
    for (size_t i = 0; i < g->components.size(); ++i) Activate(g->components[i].get());
    for (size_t i = 0; i < g->children.size(); ++i) {
        GameObject* child = g->children[i].get();
        if (child->activeSelf && g->ActiveInHierarchy()) ActivateTree(child);
    }
}

void EngineInternals::DeactivateTree(GameObject* g) {
    for (size_t i = 0; i < g->components.size(); ++i) {
        Component* c = g->components[i].get();
        Deactivate(c);
        // Routines end with their object's deactivation.
        if (c->routineCount > 0) StopRoutinesOf(c);
    }
    for (size_t i = 0; i < g->children.size(); ++i) {
        GameObject* child = g->children[i].get();
        if (child->activeSelf) DeactivateTree(child);
    }
}

void EngineInternals::MarkDestroying(GameObject* g) {
    g->destroying = true;
    for (auto& c : g->components) c->destroying = true;
    for (auto& child : g->children) MarkDestroying(child.get());
}

void Destroy(Object* target) {
    if (!target || target->destroying) return;
    if (auto* g = dynamic_cast<GameObject*>(target))
        EngineInternals::MarkDestroying(g);
    else
        target->destroying = true;
    EngineInternals::S().pendingDestroy.emplace_back(target);
}

void EngineInternals::DestroyNow(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        if (g->ActiveInHierarchy()) DeactivateTree(g);
        // OnDestroy for every component that was awoken, children after parents.
        std::vector<Ref<Component>> awoken;
        engine::Function<void(GameObject*)> collect = [&](GameObject* at) {
            for (auto& c : at->components)
                if (c->awoken) awoken.emplace_back(c.get());
            for (auto& child : at->children) collect(child.get());
        };
        collect(g);
        for (auto& ref : awoken) {
            if (Component* c = ref.Get()) {
                if (c->routineCount > 0) StopRoutinesOf(c);
                c->OnDestroy();
            }
        }
        auto& list = g->SiblingList();
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == g; });
        if (it != list.end()) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
        }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        Deactivate(c);
        if (c->routineCount > 0) StopRoutinesOf(c);
        if (c->awoken) c->OnDestroy();
        auto& list = c->owner->components;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
        }
    }
}

void EngineInternals::SweepDestroyed() {
    auto& s = S();
    // OnDestroy may destroy more; keep sweeping until nothing is left.
    while (!s.pendingDestroy.empty()) {
        auto batch = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (auto& ref : batch)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

void EngineInternals::DestroyScene(Scene& scene) {
    auto roots = scene.GetRootGameObjects();
    for (GameObject* g : roots) MarkDestroying(g);
    std::vector<Ref<Object>> refs(roots.begin(), roots.end());
    for (auto& ref : refs)
        if (Object* o = ref.Get()) DestroyNow(o);
    SweepDestroyed();
}

void EngineInternals::EndBuildScope() {
    auto& s = S();
    if (--s.buildDepth > 0) return;
    // Awakening may build more templates; those are awoken in their own scope.
    auto wake = std::move(s.pendingWake);
    s.pendingWake.clear();
    for (auto& ref : wake)
        if (Component* c = ref.Get()) Activate(c);
}

void EngineInternals::RunStarts() {
    auto& s = S();
    auto starting = std::move(s.pendingStart);
    s.pendingStart.clear();
    for (auto& ref : starting) {
        Component* c = ref.Get();
        if (!c || c->started || c->IsDestroying()) continue;
        if (!c->IsActiveAndEnabled()) continue;  // queued again by its next OnEnable
        c->started = true;
        c->Start();
    }
}

void EngineInternals::RunUpdates(bool late) {
    ForEachLiveComponent([late](Component* c) {
        if (!c->started) return;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    });
}

void EngineInternals::ForEachActive(const engine::Function<void(Component*)>& fn) {
    ForEachLiveComponent([&](Component* c) { fn(c); });
}

void EngineInternals::SetSceneOfTree(GameObject* g, Scene* scene) {
    g->scene = scene;
    for (auto& child : g->children) SetSceneOfTree(child.get(), scene);
}

void EngineInternals::CompactRegistry() {
    auto& s = S();
    // Keep the update list compact once many components are gone.
    if (s.components.size() <= 64 || s.liveComponents * 2 >= s.components.size()) return;
    std::vector<Component*> compact;
    compact.reserve(s.liveComponents);
    for (Component* c : s.components)
        if (c) {
            c->registryIndex = static_cast<int>(compact.size());
            compact.push_back(c);
        }
    s.components = std::move(compact);
}

// ---- the frame ------------------------------------------------------------------------

bool Engine::InFrame() {
    return EngineInternals::S().inFrame;
}

void Engine::SetSystem(FramePhase phase, std::string name, engine::Function<void()> step) {
    auto& list = Systems()[phase];
    for (auto& s : list)
        if (s.name == name) {
            s.step = std::move(step);
            return;
        }
    list.push_back({std::move(name), std::move(step)});
}

void Engine::AddResetHook(std::string name, engine::Function<void()> hook) {
    auto& hooks = ResetHooks();
    for (auto& h : hooks)
        if (h.name == name) {
            h.step = std::move(hook);
            return;
        }
    hooks.push_back({std::move(name), std::move(hook)});
}

void Engine::Frame(double realSeconds) {
    auto& s = EngineInternals::S();
    s.inFrame = true;
    Time::BeginFrame(realSeconds);

    RunSystems(FramePhase::Input);

    EngineInternals::RunStarts();

    RunSystems(FramePhase::Physics);
    EngineInternals::RunUpdates(false);
    EngineInternals::StepRoutines();
    RunSystems(FramePhase::Tweens);
    EngineInternals::RunUpdates(true);

    EngineInternals::SweepDestroyed();
    EngineInternals::CompactRegistry();
    EngineInternals::RunSceneLoads();
    s.inFrame = false;

    RunSystems(FramePhase::Render);
}

void Engine::Reset() {
    auto& s = EngineInternals::S();
    if (s.activeScene) EngineInternals::DestroyScene(*s.activeScene);
    if (s.persistentScene) EngineInternals::DestroyScene(*s.persistentScene);
    EngineInternals::SweepDestroyed();
    EngineInternals::ResetRoutines();
    for (auto& hook : ResetHooks()) hook.step();
    s.activeScene.reset();
    s.persistentScene.reset();
    s.sceneRegistry.clear();
    s.pendingLoad = -2;
    s.asyncLoad.reset();
    s.pendingStart.clear();
    s.pendingWake.clear();
    s.buildDepth = 0;
    s.components.clear();
    s.liveComponents = 0;
    s.inFrame = false;
    Prefabs::Clear();
    Time::Reset();
    Application::ResetState();
    Clipboard::ResetState();
}

}  // namespace engine
