#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

GameObject::GameObject(std::string name)
    : name(std::move(name)), ownTransform(*this), instanceId(NextInstanceId()) {}

uint64_t GameObject::NextInstanceId() {
    // Never reused in a run, so an id names one object even after it is gone.
    static uint64_t last = 0;
    return ++last;
}

GameObject::~GameObject() {
    // Children first, then components: by now every lifecycle notice has been sent.
    children.clear();
    components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent = &p;
        raw->scene = p.scene;
        p.children.push_back(std::move(owned));
    } else {
        Scene& scene = SceneManager::GetActiveScene();
        raw->scene = &scene;
        scene.roots.push_back(std::move(owned));
    }
    if (raw->parent && raw->parent->IsDestroying()) raw->destroying = true;
    return raw;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent)
        if (!g->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    bool parentActive = !parent || parent->ActiveInHierarchy();
    if (!value) {
        if (parentActive) EngineInternals::DeactivateTree(this);
        activeSelf = false;
    } else {
        activeSelf = true;
        if (parentActive) EngineInternals::ActivateTree(this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    if (IsDestroying()) c->destroying = true;
    components.push_back(std::move(component));
    EngineInternals::Register(c);
    auto& s = EngineInternals::S();
    if (s.buildDepth > 0)
        s.pendingWake.emplace_back(c);
    else
        EngineInternals::Activate(c);
}

std::vector<Component*> GameObject::GetComponents() const {
    std::vector<Component*> out;
    for (auto& c : components)
        if (!c->IsDestroying()) out.push_back(c.get());
    return out;
}

std::string GameObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
    return parent ? parent->children : scene->roots;
}

// ---- Transform -------------------------------------------------------------------------

void Transform::MarkWorldDirty() {
    if (worldDirty) return;
    worldDirty = true;
    for (auto& child : owner->children) child->ownTransform.MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    // The local linear map, rotation times scale, as columns.
    const Quat& q = localRotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const Vec3 columnX = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * localScale.x;
    const Vec3 columnY = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * localScale.y;
    const Vec3 columnZ = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * localScale.z;
    if (const Transform* up = Parent()) {
        const WorldPlace& p = up->World();
        auto apply = [&p](Vec3 v) { return p.axisX * v.x + p.axisY * v.y + p.axisZ * v.z; };
        world.axisX = apply(columnX);
        world.axisY = apply(columnY);
        world.axisZ = apply(columnZ);
        world.position = apply(localPosition) + p.position;
        world.rotation = p.rotation * localRotation;
        world.scale = Vec3::Scale(p.scale, localScale);
    } else {
        world.axisX = columnX;
        world.axisY = columnY;
        world.axisZ = columnZ;
        world.position = localPosition;
        world.rotation = localRotation;
        world.scale = localScale;
    }
    worldDirty = false;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const WorldPlace& w = World();
    return w.axisX * local.x + w.axisY * local.y + w.axisZ * local.z + w.position;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = world;
    if (Transform* up = Parent()) p = up->InverseTransformPoint(world);
    p = localRotation.Inverse().Rotate(p - localPosition);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

void Transform::SetPosition(Vec3 world) {
    Transform* up = Parent();
    SetLocalPosition(up ? up->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    Transform* up = Parent();
    SetLocalRotation(up ? up->Rotation().Inverse() * world : world);
}

Transform* Transform::Parent() const {
    return owner->parent ? &owner->parent->ownTransform : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *owner;
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self.parent) return;  // already there: sibling order is kept
    for (GameObject* g = target; g; g = g->parent) {
        if (g == &self) {
            // A cycle would detach the subtree from every scene: refused, the tree stays.
            ENGINE_ASSERT(false, Str("SetParent: \"", self.Path(),
                                     "\" cannot become a child of itself or its own descendant"));
            return;
        }
    }
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool wasActive = self.ActiveInHierarchy();

    auto& from = self.SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    self.parent = target;
    MarkWorldDirty();
    if (target) {
        EngineInternals::SetSceneOfTree(&self, target->scene);
        target->children.push_back(std::move(owned));
    } else {
        // A root moved out of a parent stays in the scene it belonged to.
        self.scene->roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = target ? target->ownTransform.LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)});
    }

    bool nowActive = self.ActiveInHierarchy();
    if (wasActive && !nowActive) {
        EngineInternals::DeactivateTree(&self);
    } else if (!wasActive && nowActive) {
        EngineInternals::ActivateTree(&self);
    }
}

int Transform::ChildCount() const {
    return static_cast<int>(owner->children.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        ENGINE_ASSERT(false, Str("GetChild: index ", index, " out of range 0..", ChildCount() - 1,
                                 " for \"", owner->Path(), "\""));
        return nullptr;
    }
    return &owner->children[index]->ownTransform;
}

int Transform::GetSiblingIndex() const {
    auto& list = owner->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner->SiblingList();
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner->SiblingList().size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : at->owner->children)
            if (child->Name() == part) {
                next = &child->ownTransform;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace engine
