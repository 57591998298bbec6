#include "engine/render/Inspector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Adds the object and its subtree to `out`; returns the screen area the subtree covers.
std::optional<ScreenRect> DescribeObject(GameObject& object, nlohmann::json& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return std::nullopt;
    nlohmann::json entry;
    entry["id"] = object.InstanceId();
    entry["path"] = object.Path();
    std::optional<ScreenRect> rect;
    nlohmann::json fields = nlohmann::json::object();
    bool sortingDone = false;
    for (Component* c : object.GetComponents()) {
        if (c->IsDestroying()) continue;
        if (!sortingDone)
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                entry["layer"] = SortingLayers::NameAt(sr->SortingLayerIndex());
                entry["order"] = sr->sortingOrder;
                sortingDone = true;
            }
        auto* inspectable = dynamic_cast<Inspectable*>(c);
        if (!inspectable || !c->IsActiveAndEnabled()) continue;
        if (auto r = inspectable->InspectScreenRect()) rect = rect ? rect->Union(*r) : *r;
        std::string key = inspectable->InspectName();
        for (int n = 2; fields.contains(key); ++n) key = Str(inspectable->InspectName(), "#", n);
        nlohmann::json own = nlohmann::json::object();
        inspectable->Inspect(own);
        fields[key] = std::move(own);
    }
    if (!fields.empty()) entry["fields"] = std::move(fields);
    size_t at = out.size();
    out.push_back(std::move(entry));
    std::optional<ScreenRect> subtree;
    Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (auto r = DescribeObject(t.GetChild(i)->gameObject(), out))
            subtree = subtree ? subtree->Union(*r) : *r;
    // An object that draws nothing itself (a tile whose pictures are its children) covers
    // what its children cover.
    if (!rect) rect = subtree;
    if (rect) out[at]["rect"] = {rect->x, rect->y, rect->width, rect->height};
    return subtree ? rect->Union(*subtree) : rect;
}

}  // namespace

nlohmann::json Inspector::DescribeScene() {
    nlohmann::json doc;
    Scene& active = SceneManager::GetActiveScene();
    doc["scene"] = active.Name();
    doc["frame"] = Time::FrameCount();
    doc["time"] = Time::GameTime();
    doc["screen"] = {Screen::Width(), Screen::Height()};
    const RenderStats& stats = Renderer::Stats();
    doc["render"] = {
        {"drawCalls", stats.drawCalls}, {"sprites", stats.sprites}, {"triangles", stats.triangles}};
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* root : active.GetRootGameObjects()) DescribeObject(*root, objects);
    for (GameObject* root : SceneManager::PersistentScene().GetRootGameObjects())
        DescribeObject(*root, objects);
    doc["objects"] = std::move(objects);
    return doc;
}

std::string Inspector::DescribeSceneText() {
    return DescribeScene().dump();
}

}  // namespace engine
