// The UI canvas: a screen-space overlay drawn after the world, its scaler, group fades and
// clipping masks.
//
// Canvas units. A canvas covers the whole screen. Its size in canvas units is the screen size
// in pixels divided by the scale factor (1 without a CanvasScaler), so a layout authored for the
// reference resolution fits every screen. Canvas space has its origin at the screen's centre and
// y up; the canvas object's own Transform is not applied (the overlay never moves).
//
// Drawing. Each frame the canvases are drawn in ascending sortingOrder (ties: the one created
// first is drawn first, so the later one covers it). Inside a canvas the tree is drawn depth
// first in sibling order: a parent under its children, a later sibling over an earlier one.
// Every Graphic component (Image, Text, ParticleBurst...) on an active object adds its quads in
// component order. A Canvas inside another canvas's tree draws as part of that tree.
//
// Pointer input. The canvases are the "ui" raycaster of the input module, asked before the
// world: the topmost graphic with raycastTarget under the pointer (reverse drawing order) is
// the target, so a full-screen blocker image swallows every tap beneath it. Masks clip hits as
// they clip drawing; a CanvasGroup with blocksRaycasts off hides its subtree from the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Affine.h"

namespace engine::ui {

// Sprite pixels per canvas unit for a sprite of 100 pixels per unit; a picture of p pixels
// per unit is 100 / p canvas units per pixel, so pictures keep their authored size.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

class Canvas : public Component, public Inspectable {
  public:
    Canvas();

    int sortingOrder = 0;  // canvases draw in ascending order; higher covers lower

    // Screen pixels per canvas unit (from the CanvasScaler on this object, else 1).
    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vec2 Size() const;
    // Canvas space to screen pixels (y down) and back.
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    // The map from canvas space to screen pixels.
    Affine2 ToScreen() const;
    // Whether this canvas is drawn on its own (no canvas above it in the tree).
    bool IsRoot() const;
    uint64_t CreationIndex() const { return creation; }

    // The canvas whose tree holds `object` (the topmost one), or null.
    static Canvas* RootOf(const GameObject& object);
    // Root canvases that are active, in drawing order.
    static std::vector<Canvas*> RootCanvases();
    // Draws every canvas into `list` (what the renderer's canvas pass calls).
    static void DrawAll(DrawList& list);
    // The topmost raycast target under a screen point (pixels), or null.
    static GameObject* RaycastAll(Vec2 screenPoint);

    const char* InspectName() const override { return "Canvas"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t creation;
};

// Scales a canvas so a layout made for the reference resolution fits the screen: the factor
// follows the screen's width (match 0), its height (match 1), or a blend in between taken in
// log space, so the factor for 0.5 is the geometric mean of the two.
class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};  // pixels the layout was authored for
    float matchWidthOrHeight = 0;          // 0 follows the width, 1 the height

    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // The same formula for any reference and match weight.
    static float ScaleFactor(Vec2 screen, Vec2 reference, float match);
};

// Fades and locks a whole subtree: its alpha multiplies every graphic below it; with
// interactable off, buttons and sliders below it ignore the pointer; with blocksRaycasts off,
// nothing below it is a pointer target at all (taps go through to what lies beneath).
class CanvasGroup : public Component {
  public:
    float alpha = 1;  // 0..1, multiplies the alpha of everything below
    bool interactable = true;
    bool blocksRaycasts = true;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = Clamp01(value); }
};

// Clips the drawing and the pointer hits of this object's descendants to its rectangle (the
// screen box around it when it is rotated). Masks nest: the clip is what all of them share.
class RectMask : public Component {};

// Whether buttons and sliders on `object` may answer the pointer: no CanvasGroup on it or
// above it has interactable off.
bool GroupsAllowInteraction(const GameObject& object);
// The product of the CanvasGroup alphas on `object` and its ancestors.
float GroupAlpha(const GameObject& object);

}  // namespace engine::ui
