#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots) {
        if (r->Name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

namespace {
using S = EngineInternals;

bool ValidIndex(int index) {
    return index >= 0 && index < static_cast<int>(S::S().sceneRegistry.size());
}
}  // namespace

int SceneManager::Register(SceneDesc desc) {
    if (desc.name.empty() || !desc.build) {
        ENGINE_ASSERT(false, "SceneManager::Register: a scene needs a name and a build function");
        return -1;
    }
    auto& reg = S::S().sceneRegistry;
    for (size_t i = 0; i < reg.size(); ++i)
        if (reg[i].name == desc.name) {
            reg[i] = std::move(desc);
            return static_cast<int>(i);
        }
    reg.push_back(std::move(desc));
    return static_cast<int>(reg.size()) - 1;
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(S::S().sceneRegistry.size());
}

int SceneManager::BuildIndexOf(std::string_view name) {
    auto& reg = S::S().sceneRegistry;
    for (size_t i = 0; i < reg.size(); ++i)
        if (reg[i].name == name) return static_cast<int>(i);
    return -1;
}

Scene& SceneManager::GetActiveScene() {
    auto& s = S::S();
    if (!s.activeScene) {
        s.activeScene = std::make_unique<Scene>();
        s.activeScene->name = "Untitled";
    }
    return *s.activeScene;
}

Scene& SceneManager::PersistentScene() {
    auto& s = S::S();
    if (!s.persistentScene) {
        s.persistentScene = std::make_unique<Scene>();
        s.persistentScene->name = "DontDestroyOnLoad";
    }
    return *s.persistentScene;
}

void SceneManager::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    if (root->transform().Parent()) {
        LogWarning(Str("DontDestroyOnLoad only works for root objects; \"", root->Path(),
                       "\" has a parent"));
        return;
    }
    Scene& persistent = PersistentScene();
    Scene* from = root->GetScene();
    if (from == &persistent) return;
    auto& roots = from->roots;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() != root) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        roots.erase(it);
        EngineInternals::SetSceneOfTree(owned.get(), &persistent);
        persistent.roots.push_back(std::move(owned));
        return;
    }
}

void SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        LogError(Str("LoadScene: no scene with build index ", buildIndex));
        return;
    }
    if (Engine::InFrame()) {
        S::S().pendingLoad = buildIndex;
        return;
    }
    S::BuildScene(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError(Str("LoadScene: no scene named \"", name, "\""));
        return;
    }
    LoadScene(index);
}

void SceneManager::ReloadActiveScene() {
    int index = GetActiveScene().BuildIndex();
    if (index < 0) {
        LogError("ReloadActiveScene: the active scene was not loaded from the registry");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        LogError(Str("LoadSceneAsync: no scene with build index ", buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    auto& desc = S::S().sceneRegistry[buildIndex];
    if (desc.preloadSteps) op->steps = desc.preloadSteps();
    if (S::S().asyncLoad && !S::S().asyncLoad->done)
        LogWarning("LoadSceneAsync: a background load was already running; it is replaced");
    S::S().asyncLoad = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError(Str("LoadSceneAsync: no scene named \"", name, "\""));
        return nullptr;
    }
    return LoadSceneAsync(index);
}

void EngineInternals::BuildScene(int buildIndex) {
    auto& s = S();
    if (s.activeScene) DestroyScene(*s.activeScene);
    s.activeScene = std::make_unique<Scene>();
    s.activeScene->name = s.sceneRegistry[buildIndex].name;
    s.activeScene->buildIndex = buildIndex;
    // Copy: the builder may register scenes.
    auto build = s.sceneRegistry[buildIndex].build;
    BuildScope scope;
    if (build) build();
}

void EngineInternals::RunSceneLoads() {
    auto& s = S();
    if (s.pendingLoad != -2) {
        int index = s.pendingLoad;
        s.pendingLoad = -2;
        BuildScene(index);
    }
    auto op = s.asyncLoad;
    if (!op || op->done) return;
    if (op->nextStep < op->steps.size()) {
        op->steps[op->nextStep++]();
        op->progress = 0.9f * float(op->nextStep) / float(op->steps.size());
        return;
    }
    if (!op->prepared) {
        // Even a scene with nothing to prepare reports its 0.9 for one frame.
        op->prepared = true;
        op->progress = 0.9f;
        return;
    }
    if (!op->allowActivation) return;
    BuildScene(op->buildIndex);
    op->progress = 1;
    op->done = true;
    s.asyncLoad.reset();
    for (auto& listener : op->completed) listener();
}

}  // namespace engine
