#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

BoxCollider2D::~BoxCollider2D() {
    // An area that was never awoken (or not yet forgotten) must not stay in the registry.
    if (worldSlot >= 0) PhysicsWorldAccess::Unregister(*this, false);
}

void BoxCollider2D::Awake() {
    PhysicsWorldAccess::Register(*this);
}

void BoxCollider2D::OnDisable() {
    switchedOff = true;
}

void BoxCollider2D::OnDestroy() {
    PhysicsWorldAccess::Unregister(*this, true);
}

Rect BoxCollider2D::WorldBounds() const {
    const Transform& t = transform();
    Vec3 centre = t.TransformPoint({offset.x, offset.y, 0});
    Vec3 scale = t.LossyScale();
    Quat rotation = t.Rotation();
    // The axis-aligned bound of the box's two half-edge vectors after rotation.
    Vec3 halfX = rotation.Rotate({scale.x * size.x * 0.5f, 0, 0});
    Vec3 halfY = rotation.Rotate({0, scale.y * size.y * 0.5f, 0});
    float extentX = std::fabs(halfX.x) + std::fabs(halfY.x);
    float extentY = std::fabs(halfX.y) + std::fabs(halfY.y);
    return {centre.x - extentX, centre.y - extentY, 2 * extentX, 2 * extentY};
}

const std::string& BoxCollider2D::Tag() const {
    return gameObject().Tag();
}

bool BoxCollider2D::IsLive() const {
    return worldSlot >= 0 && !IsDestroying() && IsActiveAndEnabled();
}

}  // namespace engine
