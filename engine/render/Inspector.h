// A description of the live scene as JSON, for scripts, test drivers and the web page:
//
//   {"scene": "Gallery", "frame": 42, "time": 0.7, "screen": [540, 960],
//    "render": {"drawCalls": 2, "sprites": 61, "triangles": 240},   (the last frame drawn)
//    "objects": [{"id": 17, "path": "Board/Tile3", "rect": [x, y, width, height],
//                 "layer": "Floor1", "order": 405,
//                 "fields": {"SpriteRenderer": {"sprite": "Sprite/fruits/3", ...}}}, ...]}
//
// Objects are listed depth first in sibling order, active ones only, from the active scene
// and then the scene of objects kept across loads. "rect" is in screen pixels (x, y the
// top-left corner, y down), the union of what the object's components cover on screen, or,
// for an object whose components cover nothing, of what its children cover; objects that
// cover nothing at all have no "rect". "layer" and "order" come from the object's first
// sprite renderer. "id" is the object's InstanceId: it stays when the object moves to another
// parent, so a driver can follow one object (a tile from the floor into the bar) by it.
// Components publish their own fields by implementing Inspectable.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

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

class Inspector {
  public:
    // The description of the live scene (see the file comment).
    static nlohmann::json DescribeScene();
    // The same as one line of JSON text.
    static std::string DescribeSceneText();
};

}  // namespace engine
