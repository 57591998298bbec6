#include "engine/automation/Inspector.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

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

// The keys the inspector writes itself, which no section may take.
constexpr const char* OWN_KEYS[] = {"scene", "frame", "time", "screen", "render", "objects"};

// The sections by key, in key order (the order they appear in the text).
std::map<std::string, Inspector::SectionFn>& Sections() {
    static std::map<std::string, Inspector::SectionFn> sections;
    return sections;
}

// Adds the object and its subtree to `out`; returns the screen area the active part of the
// subtree covers.
std::optional<ScreenRect> DescribeObject(GameObject& object, nlohmann::json& out) {
    if (object.IsDestroying()) return std::nullopt;
    const bool active = object.ActiveInHierarchy();
    nlohmann::json entry;
    entry["id"] = object.InstanceId();
    entry["path"] = object.Path();
    entry["active"] = active;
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
    // A hidden object covers nothing, whatever its components would cover once shown.
    if (!active) return std::nullopt;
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
    for (const auto& [key, fill] : Sections()) {
        nlohmann::json section = nlohmann::json::object();
        fill(section);
        doc[key] = std::move(section);
    }
    return doc;
}

void Inspector::AddSection(const std::string& key, SectionFn fill) {
    for (const char* own : OWN_KEYS)
        if (key == own) {
            LogError(Str("Inspector: the section \"", key, "\" would hide the scene's own key"));
            return;
        }
    if (fill)
        Sections()[key] = std::move(fill);
    else
        Sections().erase(key);
}

std::string Inspector::DescribeSceneText() {
    return DescribeScene().dump();
}

}  // namespace engine
