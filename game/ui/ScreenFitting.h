// Screen fitting: three small components that adapt a scene authored for a portrait 9:16
// screen (width / height = 0.5625) to the screen it runs on: when the scene starts, and again
// whenever the screen's size changes (a window resized, a phone or tablet turned, a browser
// window dragged), checked once per frame.
//   QNCanvasScaler    the UI follows the screen's width on narrow screens, its height on
//                     screens wider than 9:16;
//   BackgroundFitAll  a backdrop is enlarged on wider screens so no bare edge shows;
//   CameraFitWidth    the world camera keeps the authored visible width (2 x 11.04 x 0.5625
//                     = 12.42 world units), so taller screens see more height;
//   PanelFitBand      a popup panel of the level screen keeps between the header and the bar:
//                     on a screen too short for its height it is made shorter, its content
//                     scaled to match;
//   SafeAreaShift     a control along the top or bottom edge moves in by the screen's safe
//                     area inset (a phone's status bar and notch, its home indicator), so no
//                     button sits under them.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

// The aspect (width / height) the game's scenes are authored for.
inline constexpr float AUTHORED_ASPECT = 0.5625f;

// What the three share: fit when asked, and fit again in the frame the screen's size changes.
class ScreenFit : public engine::Component {
  protected:
    // Applies the fit for the screen as it is now.
    virtual void Fit() = 0;
    // Fits now and remembers the screen size fitted for.
    void FitNow();
    void Update() override;

  private:
    int fittedWidth = 0, fittedHeight = 0;
    engine::SafeInsets fittedInsets;
};

class QNCanvasScaler : public ScreenFit {
  public:
    // The canvas's scaler on the same object (looked up when the object is created).
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;

    // The match weight for a screen aspect: 1 (scale by height) when wider than 9:16, else 0.
    static float MatchFor(float aspect);

  protected:
    void Awake() override;
    void Start() override;
    void Fit() override;
};

class BackgroundFitAll : public ScreenFit {
  public:
    // The aspect the backdrop was drawn for.
    float targetAspect = AUTHORED_ASPECT;
    // The camera that shows the backdrop (unset: the main camera).
    engine::Ref<engine::Camera> cameraBG;

    // The uniform scale for a camera aspect: aspect / targetAspect + 0.05 when the camera is
    // wider than targetAspect, else 1.
    static float ScaleFor(float cameraAspect, float targetAspect);

  protected:
    void Start() override;
    void Fit() override;
};

class CameraFitWidth : public ScreenFit {
  public:
    // The camera's orthographic half-height at targetAspect, world units.
    float initialSize = 11.04f;
    // The aspect the board's width was authored for.
    float targetAspect = AUTHORED_ASPECT;

    // The orthographic size that keeps the visible width for a camera aspect.
    static float SizeFor(float initialSize, float targetAspect, float cameraAspect);

  protected:
    void Awake() override;
    void Fit() override;
};

// Moves its object's rect in from the top edge by the safe area's top inset (Edge::Top) or up
// from the bottom edge by the bottom inset (Edge::Bottom), in canvas units of the canvas above
// it, from the place it was built at (read on its first fit).
class SafeAreaShift : public ScreenFit {
  public:
    enum class Edge { Top, Bottom };
    Edge edge = Edge::Top;

    // The inset of `edge` in canvas units for a canvas of `scale` screen pixels per unit.
    static float InsetFor(Edge edge, const engine::SafeInsets& insets, float scale);

  protected:
    void Start() override;
    void Fit() override;

  private:
    bool placed = false;
    engine::Vec2 authored{};
};

// Keeps a popup panel on the level screen (its title ribbon reaching RIBBON_OVERHANG above its
// top edge) inside the band between the header and the bar: where the band is shorter than the
// panel as built, the panel's height and its content's scale shrink by the same factor (never
// below MIN_SCALE); where it is tall enough (9:19.5 and taller phones) the panel keeps its size.
// The panel's own animation (a pop-in of its scale) is left alone: only its rect's height and
// the content's scale change.
class PanelFitBand : public ScreenFit {
  public:
    static constexpr float RIBBON_OVERHANG = 75.0f;  // canvas units above the panel's top
    static constexpr float MARGIN = 20.0f;           // kept free above and below, canvas units
    static constexpr float MIN_SCALE = 0.7f;
    // The panel's content (the kit's "Content"), scaled with it.
    engine::Ref<engine::GameObject> content;

    // The factor for a panel of `panelHeight` on a canvas `canvasHeight` units tall whose
    // header and bar stand `insetTop` and `insetBottom` further in (the safe area).
    static float ScaleFor(float canvasHeight, float panelHeight, float insetTop = 0,
                          float insetBottom = 0);

  protected:
    void Start() override;
    void Fit() override;

  private:
    float authoredHeight = 0;
};

}  // namespace game
