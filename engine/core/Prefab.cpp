#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

namespace {
std::map<std::string, PrefabBuilder, std::less<>>& Registry() {
    static std::map<std::string, PrefabBuilder, std::less<>> registry;
    return registry;
}
}  // namespace

void Prefabs::Register(std::string name, PrefabBuilder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

bool Prefabs::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

void Prefabs::Clear() {
    Registry().clear();
}

BuildScope::BuildScope() {
    ++EngineInternals::S().buildDepth;
}
BuildScope::~BuildScope() {
    EngineInternals::EndBuildScope();
}

GameObject* Instantiate(const PrefabBuilder& builder, Transform* parent) {
    if (!builder) {
        LogError("Instantiate: empty template builder");
        return nullptr;
    }
    BuildScope scope;
    return builder(parent);
}

GameObject* Instantiate(std::string_view prefabName, Transform* parent) {
    auto it = Registry().find(prefabName);
    if (it == Registry().end()) {
        LogError(Str("Instantiate: no template named \"", prefabName, "\""));
        return nullptr;
    }
    // Copy: the builder may register templates itself.
    PrefabBuilder builder = it->second;
    return Instantiate(builder, parent);
}

}  // namespace engine
