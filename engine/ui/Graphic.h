// Graphic: the base of everything the canvas draws (images, texts, particles). A graphic fills
// its object's RectTransform; the canvas asks it for quads every frame through Fill.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Affine.h"

namespace engine::ui {

class RectTransform;

// What a graphic needs to draw itself this frame.
struct DrawContext {
    DrawList& list;
    Affine2 toScreen;  // from the graphic's own space (pivot at the origin) to screen pixels
    Rect rect;         // the RectTransform's rectangle in its own space, canvas units
    float groupAlpha;  // product of the CanvasGroup alphas above
    ClipRect clip;     // the masks' shared clip (disabled when there is none)
    int canvasOrder;   // the canvas's sortingOrder
};

class Graphic : public Component, public Inspectable {
  public:
    Graphic();

    Color color = Color::White();  // multiplies the picture; alpha 0 draws nothing
    bool raycastTarget = true;     // whether the pointer can hit it (and be stopped by it)

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = Clamp01(a); }
    // A colour multiplied on top of `color` by a control (a button's dimmed look); kept apart
    // so fades and colour tweens of `color` do not fight the control.
    Color Tint() const { return tint; }
    void SetTint(Color c) { tint = c; }
    // The colour drawn: color times tint, alpha times `groupAlpha`.
    Color FinalColor(float groupAlpha) const;

    RectTransform& rectTransform();
    // Adds this graphic's quads; called by the canvas in drawing order.
    virtual void Fill(DrawContext& ctx) = 0;
    // Whether a point of the graphic's own space (canvas units) hits it; the rectangle by default.
    virtual bool HitTest(Vec2 localPoint, const Rect& rect) const {
        return rect.Contains(localPoint);
    }
    // Whether it may draw beyond its rectangle (then it is never culled by the rectangle).
    virtual bool DrawsOutsideRect() const { return false; }

  protected:
    void Awake() override;
    // Starts an item for this graphic with the context's clip and order.
    DrawItem Header(const DrawContext& ctx, const Texture* texture, Color finalColor) const;

  private:
    Color tint = Color::White();
};

// A quad in a graphic's own space (canvas units, y up) with its texture coordinates (v down).
// Corners: top-left, top-right, bottom-right, bottom-left as seen on screen.
struct UiQuad {
    Vec2 pos[4];
    Vec2 uv[4];
};

// Maps a quad to the screen and adds it to the current item of `list`.
void AddUiQuad(DrawList& list, const Affine2& toScreen, const UiQuad& quad, uint32_t color);

}  // namespace engine::ui
