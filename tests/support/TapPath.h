// Finding what is on screen by its path in the scene description (engine::Inspector, the same
// data `inspect` gives scripts and the browser), and tapping it through the real input path,
// so a screen test says TapPath("Canvas/WinPopup/BtnNext") instead of computing rectangles.
//
// A path is the object's names from its root, joined by '/' ("Board/Floors/Floor1/5"). The
// description lists hidden objects too, with "active": false. When several objects share a
// path, the first active one listed (depth first, in sibling order) is meant, else the first
// hidden one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"

namespace testsupport {

// The scene description's entry of the object at `path` (its "path", "active", "rect",
// "fields", ...); nullopt when no object listed has that path.
std::optional<nlohmann::json> FindInScene(const std::string& path);

// Whether an object at `path` is listed and active (shown); false for a hidden or missing one.
bool IsActiveInScene(const std::string& path);

// The screen point (pixels, y down) at the centre of what the object at `path` covers; fails
// the test and gives nullopt when the object is missing, hidden ("active": false, with a
// message saying so) or covers nothing.
std::optional<engine::Vec2> CentreOf(const std::string& path);

// Taps the centre of the object at `path` as a finger would (down, a frame, up, a frame,
// through the headless backend's input queue). Fails the test and returns false when there is
// nothing to tap there (see CentreOf).
bool TapPath(const std::string& path, engine::PointerKind kind = engine::PointerKind::Touch);

// The buttons on screen (every active QNUIButton) whose hit area - their own rect, or the clear
// "HitArea" child a small picture gets - is under `minPixels` on a side, as "path: w x h".
std::vector<std::string> SmallTapTargets(float minPixels);
// The texts on screen drawn smaller than `minPixels` (their font size times the canvas scale
// `pixelsPerUnit`), as "path: size".
std::vector<std::string> SmallPrint(float minPixels, float pixelsPerUnit);

}  // namespace testsupport
