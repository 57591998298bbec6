// A description of the live scene as JSON, for scripts, test drivers and the web page:
//
//   {"scene": "Gallery", "frame": 42, "time": 0.7, "screen": [540, 960],
//    "render": {"drawCalls": 2, "sprites": 61, "triangles": 240},   (the last frame drawn)
//    "config": {"coin": 100, ...},                      (sections the game adds, see below)
//    "objects": [{"id": 17, "path": "Board/Tile3", "active": true,
//                 "rect": [x, y, width, height], "layer": "Floor1", "order": 405,
//                 "fields": {"SpriteRenderer": {"sprite": "Sprite/fruits/3", ...}}},
//                {"id": 18, "path": "Canvas/WinPopup", "active": false}, ...]}
//
// Every object is listed, depth first in sibling order, from the active scene and then the
// scene of objects kept across loads; only objects already being destroyed are left out.
// "active" says whether the object is active in the hierarchy (it and all its parents are
// switched on): a hidden object (a closed popup, a template, a tile's switched-off part) is
// listed with "active": false, and a driver must read that field rather than the object's
// presence. A hidden object covers nothing and publishes no fields, so it has no "rect" and
// no "fields"; its "layer" and "order" are still given when it has a sprite renderer.
//
// "rect" is in screen pixels (x, y the top-left corner, y down), the union of what the
// object's components cover on screen, or, for an object whose components cover nothing, of
// what its active children cover; objects that cover nothing at all have no "rect". "layer"
// and "order" come from the object's first sprite renderer. "id" is the object's InstanceId:
// it stays when the object moves to another parent, so a driver can follow one object (a tile
// from the floor into the bar) by it. Several objects may share a path (a template beside its
// copies); the ids tell them apart.
//
// Components publish their own fields by implementing Inspectable; the fields appear under
// the component's InspectName(), with "#2", "#3" added for a second and third of one name.
// Only components that are enabled on an active object publish. State that belongs to no
// object (the game's run state) is published as a section: a top-level key whose value a
// function fills each time the scene is described (AddSection).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Function.h"
#include "engine/render/Inspectable.h"

namespace engine {

class Inspector {
  public:
    // Fills the value of one top-level key of the description (a JSON object to add to).
    using SectionFn = engine::Function<void(nlohmann::json& section)>;

    // The description of the live scene (see the file comment).
    static nlohmann::json DescribeScene();
    // The same as one line of JSON text.
    static std::string DescribeSceneText();

    // Publishes `fill` under the top-level key `key` of every description from now on,
    // replacing what was published under that key; an empty `fill` removes the key. The keys
    // the inspector writes itself ("scene", "frame", "time", "screen", "render", "objects")
    // are refused with a log line. Sections outlive scene loads and engine resets: they are
    // for state kept for the whole run (the game's Config publishes "config").
    static void AddSection(const std::string& key, SectionFn fill);
};

}  // namespace engine
