// Transform: an object's place relative to its parent (position, rotation, scale) and the
// hierarchy seen from that place. Every GameObject has exactly one, as a member.
//
// The place in the world is cached: a change to a local value (or a new parent) marks the
// transform and everything below it dirty, and the next question about the world recomputes
// it once from the parent's cached place. Most objects stand still most frames, so drawing
// and the trigger step read the world places without walking up the hierarchy.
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
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        MarkWorldDirty();
    }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) {
        localRotation = q;
        MarkWorldDirty();
    }
    // Local rotation as Euler angles in degrees.
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        MarkWorldDirty();
    }

    // Position in world units.
    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 world);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // The product of the scales down the hierarchy (exact without rotated non-uniform scales).
    Vec3 LossyScale() const { return World().scale; }

    // Maps a point from this transform's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    Transform* Parent() const;
    // Moves this object under `parent` (nullptr = scene root), last among its siblings.
    // With worldPositionStays the object keeps its world position, rotation and scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    // The child at `index` (0..ChildCount() - 1); outside that range it asserts and gives
    // nullptr. Valid while the child lives (keep a Ref to its object across frames).
    Transform* GetChild(int index) const;
    // Index among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // The descendant reached by a slash-separated path of names ("Panel/Title"), or nullptr.
    Transform* Find(std::string_view path) const;

  private:
    friend class GameObject;

    // The place in the world: the linear part (rotation times scale, down the hierarchy) as
    // the columns of a 3x3 matrix, the world position as its translation, and the world
    // rotation and lossy scale as their own products.
    struct WorldPlace {
        Vec3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};
        Vec3 position{};
        Quat rotation{};
        Vec3 scale = Vec3::One();
    };

    // Marks this transform and its descendants for recomputation (stops at ones already
    // marked: below a dirty transform everything is dirty).
    void MarkWorldDirty();
    // The cached place, recomputed first when dirty.
    const WorldPlace& World() const {
        if (worldDirty) UpdateWorld();
        return world;
    }
    void UpdateWorld() const;

    GameObject* owner;
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale = Vec3::One();
    mutable WorldPlace world;
    mutable bool worldDirty = true;
};

}  // namespace engine
