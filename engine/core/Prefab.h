// Object templates: a registered builder creates an object tree under a parent. While a
// template is being built its components are not awoken; when the whole tree exists they are
// awoken (Awake, then OnEnable) in tree order, so a builder may wire fields first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Function.h"

namespace engine {

class GameObject;
class Transform;

// Creates the template's root under `parent` (nullptr = active scene root) and returns it.
using PrefabBuilder = engine::Function<GameObject*(Transform* parent)>;

class Prefabs {
  public:
    static void Register(std::string name, PrefabBuilder builder);
    static bool Has(std::string_view name);
    static void Clear();
};

// Builds the named template under `parent`; an unknown name logs a line and returns nullptr.
GameObject* Instantiate(std::string_view prefabName, Transform* parent = nullptr);
// Builds from a builder function directly.
GameObject* Instantiate(const PrefabBuilder& builder, Transform* parent = nullptr);

// While alive, components added anywhere are awoken only when the outermost scope ends.
// Instantiate and scene loading use it; a game builder may use it for hand-built trees.
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
