// Inspectable: the interface a component implements to publish its fields, and what it covers
// on screen, to the scene description (engine/automation/Inspector.h). It lives beside the
// drawing because what a component covers is a screen rectangle the renderer computes; the
// description itself, and the scripts that ask for it, are in engine/automation.
#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/DrawList.h"

namespace engine {

// Implemented by components that publish fields to the scene description.
class Inspectable {
  public:
    virtual ~Inspectable() = default;
    // The key the fields appear under ("ItemTile", "SpriteRenderer").
    virtual const char* InspectName() const = 0;
    // Adds this component's fields to `fields` (a JSON object).
    virtual void Inspect(nlohmann::json& fields) const = 0;
    // What the component covers on screen now, in screen pixels; none by default.
    virtual std::optional<ScreenRect> InspectScreenRect() const { return std::nullopt; }
};

}  // namespace engine
