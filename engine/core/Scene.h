// Scenes: named object trees registered with a build index, loaded one at a time.
// Loading replaces the active scene's objects; objects marked DontDestroyOnLoad live on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"

namespace engine {

class GameObject;

class Scene {
  public:
    const std::string& Name() const { return name; }
    // Index in the registration order; -1 for the scene that exists before any is loaded.
    int BuildIndex() const { return buildIndex; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // The object reached by a slash-separated path of names from a root ("Canvas/Popup").
    GameObject* Find(std::string_view path) const;

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct EngineInternals;

    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// What a scene is: its name, the function that creates its objects, and optionally the
// steps that prepare it in the background (asset loads), one step per frame.
struct SceneDesc {
    std::string name;
    engine::Function<void()> build;
    engine::Function<std::vector<engine::Function<void()>>()> preloadSteps;
};

// A background load: progress runs from 0 to 0.9 while the scene is prepared and holds
// there until activation is allowed; it is 1 and done once the scene is active.
class AsyncOperation {
  public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool AllowSceneActivation() const { return allowActivation; }
    // While false the prepared scene waits at 0.9 and the current scene stays.
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }
    // Called once when the new scene is active.
    void AddCompletedListener(engine::Function<void()> listener) {
        completed.push_back(std::move(listener));
    }

  private:
    friend class SceneManager;
    friend struct EngineInternals;
    int buildIndex = -1;
    std::vector<engine::Function<void()>> steps;
    size_t nextStep = 0;
    bool prepared = false;
    float progress = 0;
    bool done = false;
    bool allowActivation = true;
    std::vector<engine::Function<void()>> completed;
};

class SceneManager {
  public:
    // Registers a scene; the first registered has build index 0. Returns its build index.
    static int Register(SceneDesc desc);
    static int SceneCountInBuildSettings();
    // The build index of a registered name, or -1.
    static int BuildIndexOf(std::string_view name);

    // Replaces the active scene. Inside a frame this happens at the frame's end; outside one,
    // at once. An unknown name or index logs a line and changes nothing.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static void ReloadActiveScene();
    // Prepares a scene over the next frames and activates it when allowed.
    // Returns null (with a log line) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    // Keeps a root object (and its tree) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* root);
    // The scene holding DontDestroyOnLoad objects.
    static Scene& PersistentScene();
};

}  // namespace engine
