// GameObject: a named node of a scene. It owns its components and its children, in sibling
// order, and is active in the hierarchy only when it and all its ancestors are active.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
  public:
    // Creates an active object under `parent`, or as a root of the active scene when null.
    // Ownership: the parent (or the scene) owns the object; the pointer stays valid until the
    // object is destroyed (Destroy, its parent's or its scene's end) and the frame's end
    // removes it. Keep a Ref<GameObject> to hold on to it across frames.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    Scene* GetScene() const { return scene; }

    // Whether this object itself is switched on (ignoring its ancestors).
    bool ActiveSelf() const { return activeSelf; }
    // Whether this object and all its ancestors are switched on.
    bool ActiveInHierarchy() const;
    // Switches the object on or off; its components get OnEnable / OnDisable, and the
    // routines of switched-off components end.
    void SetActive(bool value);

    // Adds a component; it is awoken at once when the object is active (or when the template
    // being built finishes), otherwise when the object is first activated. Ownership: the
    // object owns it; the pointer stays valid until the component or its object is destroyed
    // and the frame's end removes it (keep a Ref<T> across frames). A kind that an object may
    // hold once (it declares `static constexpr bool ONE_PER_OBJECT = true`) asserts when added
    // twice and gives the one already there.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        if constexpr (requires { T::ONE_PER_OBJECT; }) {
            if (T* existing = T::ONE_PER_OBJECT ? GetComponent<T>() : nullptr) {
                ENGINE_ASSERT(false, Str("AddComponent: \"", Path(), "\" already has its one ",
                                         typeid(T).name()));
                return existing;
            }
        }
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // The first component of type T on this object, or nullptr. Valid as AddComponent's result.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    // The first T on this object or a descendant (depth first, sibling order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Every component of this object, in the order added (pointers valid for this frame).
    std::vector<Component*> GetComponents() const;

    // The path of names from the scene root, e.g. "Board/Floor1/Tile3".
    std::string Path() const;
    // A number that names this object for the whole run: it stays when the object is renamed
    // or re-parented (a tile flying from its floor into the bar keeps it) and is never given to
    // another object. The scene description lists it as "id".
    uint64_t InstanceId() const { return instanceId; }

  private:
    friend class Transform;
    friend class Scene;
    friend struct EngineInternals;

    GameObject(std::string name);
    static uint64_t NextInstanceId();
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (auto& child : children) child->CollectInChildren<T>(out, includeInactive);
    }
    std::vector<std::unique_ptr<GameObject>>& SiblingList();

    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    Transform ownTransform;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    uint64_t instanceId;
};

}  // namespace engine
