// Transform: an object's place relative to its parent (position, rotation, scale) and the
// hierarchy seen from that place. Every GameObject has exactly one, as a member.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }

    // Position relative to the parent, in the parent's units.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) { localRotation = q; }
    // Local rotation as Euler angles in degrees.
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    // Position in world units.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // The product of the scales down the hierarchy (exact without rotated non-uniform scales).
    Vec3 LossyScale() const;

    // Maps a point from this transform's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    Transform* Parent() const;
    // Moves this object under `parent` (nullptr = scene root), last among its siblings.
    // With worldPositionStays the object keeps its world position, rotation and scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // Index among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // The descendant reached by a slash-separated path of names ("Panel/Title"), or nullptr.
    Transform* Find(std::string_view path) const;

  private:
    GameObject* owner;
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale = Vec3::One();
};

}  // namespace engine
