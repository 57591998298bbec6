#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

Component::~Component() {
    if (routineCount > 0) EngineInternals::StopRoutinesOf(this);
    EngineInternals::Unregister(this);
}

Transform& Component::transform() const {
    return owner->transform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!owner->ActiveInHierarchy()) return;
    if (value)
        EngineInternals::Activate(this);
    else
        EngineInternals::Deactivate(this);
}

}  // namespace engine
