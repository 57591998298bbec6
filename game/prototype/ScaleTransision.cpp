#include "game/prototype/ScaleTransision.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game::prototype {

void ScaleTransision::OnEnable() {
    if (scaleOnEnable) ScaleUp(1);
}

void ScaleTransision::OnDisable() {
    // Switching the object off ends the routine; a shrink that switched it off is done.
    running = {};
    scalingDown = false;
}

void ScaleTransision::SetScale(float s) {
    transform().SetLocalScale({s, s, 1});
}

void ScaleTransision::Replace(engine::Routine routine) {
    if (running) StopRoutine(running);
    running = {};
    running = StartRoutine(std::move(routine));
}

void ScaleTransision::ScaleUp(float scale) {
    scalingDown = false;
    if (!gameObject().ActiveInHierarchy()) {
        SetScale(scale);
        return;
    }
    SetScale(0);
    Replace(Grow(scale));
}

void ScaleTransision::ScaleDown(float scale) {
    if (!gameObject().ActiveInHierarchy()) {
        if (running) StopRoutine(running);
        running = {};
        SetScale(0);
        return;
    }
    // A shrink that interrupts a grow starts from the size reached, not from full size.
    float from = running && !scalingDown ? transform().LocalScale().x : scale;
    scalingDown = true;
    Replace(Shrink(from));
}

engine::Routine ScaleTransision::Grow(float scale) {
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + SPEED * engine::Time::DeltaTime());
        SetScale(progress * scale);
        if (progress < 1) co_await engine::NextFrame{};
    }
    SetScale(scale);
    running = {};
}

engine::Routine ScaleTransision::Shrink(float scale) {
    float progress = 1;
    while (progress > 0) {
        progress = std::max(0.0f, progress - SPEED * engine::Time::DeltaTime());
        SetScale(progress * scale);
        if (progress > 0) co_await engine::NextFrame{};
    }
    SetScale(0);
    running = {};
    scalingDown = false;
    gameObject().SetActive(false);
}

void ScaleTransision::Inspect(nlohmann::json& fields) const {
    fields["scaleOnEnable"] = scaleOnEnable;
    fields["scale"] = transform().LocalScale().x;
    fields["transition"] = !running ? "none" : scalingDown ? "down" : "up";
}

}  // namespace game::prototype
