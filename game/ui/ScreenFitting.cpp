/*
 * Adapts a portrait scene to the real screen through subclasses of one base. Each subclass calls
 * FitNow once from Awake or Start, and the base's Update calls it again when width, height or safe
 * area differ from the remembered ones. The arithmetic sits in static functions that take plain
 * numbers, while the Fit methods look up the camera, canvas or rect and apply the result. Fits can
 * run many times, so they start from authored values rather than from the result of the previous
 * fit.
 */
#include "game/ui/ScreenFitting.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BoardView.h"

namespace game {

// The screen is remembered before Fit runs, so a Fit that gives up for want of a camera or canvas
// is retried, and logs again, only after the next screen change instead of every frame.
void ScreenFit::FitNow() {
    fittedWidth = engine::Screen::Width();
    fittedHeight = engine::Screen::Height();
    fittedInsets = engine::Screen::SafeArea();
    Fit();
}

void ScreenFit::Update() {
    // The fit is kept for a fixed phone screen; a window or a turned device changes it.
    if (engine::Screen::Width() != fittedWidth || engine::Screen::Height() != fittedHeight ||
        !(engine::Screen::SafeArea() == fittedInsets))
        FitNow();
}

// Exactly 9:16 counts as narrow and gives 0; a 768 x 1024 screen (0.75) gives 1.
float QNCanvasScaler::MatchFor(float aspect) {
    return aspect > AUTHORED_ASPECT ? 1.0f : 0.0f;
}

void QNCanvasScaler::Awake() {
    canvasScaler = gameObject().GetComponent<engine::ui::CanvasScaler>();
    if (!canvasScaler)
        engine::LogWarning(engine::Str("QNCanvasScaler: no CanvasScaler on ", gameObject().Path(),
                                       "; the canvas keeps its scale"));
}

void QNCanvasScaler::Start() {
    FitNow();
}

void QNCanvasScaler::Fit() {
    // A height of 0 is replaced by 1 to keep the division defined.
    float aspect = static_cast<float>(engine::Screen::Width()) /
                   static_cast<float>(engine::Screen::Height() > 0 ? engine::Screen::Height() : 1);
    if (auto* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = MatchFor(aspect);
}

// The extra 0.05 applies only past the target: 0.75 against 0.5625 gives 1.333 + 0.05 = 1.383,
// while an equal or narrower camera gives exactly 1.
float BackgroundFitAll::ScaleFor(float cameraAspect, float target) {
    return target < cameraAspect ? cameraAspect / target + 0.05f : 1.0f;
}

void BackgroundFitAll::Start() {
    FitNow();
}

void BackgroundFitAll::Fit() {
    // Resetting first drops an earlier fit, so the return without a camera really leaves scale 1.
    transform().SetLocalScale({1, 1, 1});
    engine::Camera* camera = cameraBG ? cameraBG.Get() : engine::Camera::Main();
    if (!camera) {
        engine::LogWarning(engine::Str("BackgroundFitAll: no camera for ", gameObject().Path(),
                                       "; the backdrop keeps scale 1"));
        return;
    }
    float s = ScaleFor(camera->Aspect(), targetAspect);
    transform().SetLocalScale({s, s, s});
}

// Visible width is 2 x size x aspect, so size must vary inversely with aspect: at 0.45 the size is
// 11.04 x 1.25 = 13.8, and 2 x 13.8 x 0.45 is again 12.42.
float CameraFitWidth::SizeFor(float initial, float target, float cameraAspect) {
    return cameraAspect > 0 ? initial * (target / cameraAspect) : initial;
}

void CameraFitWidth::Awake() {
    FitNow();
}

void CameraFitWidth::Fit() {
    // The camera on this object is the main one in the game's scenes; it may not have
    // registered itself yet while the scene is being woken, so it is asked for first.
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) camera = engine::Camera::Main();
    if (!camera) {
        engine::LogWarning(engine::Str("CameraFitWidth: no camera for ", gameObject().Path(),
                                       "; the view is not fitted"));
        return;
    }
    // Computed from initialSize, not from the camera's current size, which would compound with
    // every fit.
    camera->orthographicSize = SizeFor(initialSize, targetAspect, camera->Aspect());
}

float SafeAreaShift::InsetFor(Edge edge, const engine::SafeInsets& insets, float scale) {
    const float pixels = edge == Edge::Top ? insets.top : insets.bottom;
    return scale > 0 ? pixels / scale : 0.0f;
}

void SafeAreaShift::Start() {
    FitNow();
}

void SafeAreaShift::Fit() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = nullptr;
    // The search starts at the parent and stops at the nearest canvas; one on this object itself
    // is not considered.
    for (engine::Transform* t = transform().Parent(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::ui::Canvas>();
    if (!rect || !canvas) {
        engine::LogWarning(engine::Str("SafeAreaShift: ", gameObject().Path(),
                                       " is not a rect on a canvas; it stays where it is"));
        return;
    }
    // The position is read once. Reading it again on a later fit would take the shifted place as
    // the authored one and add the inset twice.
    if (!placed) {
        authored = rect->AnchoredPosition();
        placed = true;
    }
    const float inset = InsetFor(edge, engine::Screen::SafeArea(), canvas->ScaleFactor());
    // Anchored y grows upwards, so a top control moves in by subtraction: authored y -40 with an
    // inset of 44 gives -84.
    rect->SetAnchoredPosition({authored.x, authored.y + (edge == Edge::Top ? -inset : inset)});
}

float PanelFitBand::ScaleFor(float canvasHeight, float panelHeight, float insetTop,
                             float insetBottom) {
    using L = LevelScreenLayout;
    // The bar's picture reaches this far above its centre, canvas units (as the board's band).
    const float barHalf = L::BAR_HALF_HEIGHT / (2 * L::CAMERA_SIZE / L::REFERENCE.y);
    // The divisor in barHalf is world units per canvas unit, so all terms here are canvas units.
    // MARGIN counts twice, once for each end of the band.
    const float room = canvasHeight - L::HEADER_HEIGHT - insetTop -
                       (L::SLOT_PLACE_FROM_BOTTOM + barHalf + insetBottom) - 2 * MARGIN -
                       RIBBON_OVERHANG;
    if (panelHeight <= 0) return 1.0f;
    // A panel of 1000 with room for 850 gets 0.85. With room for 600, or negative room, the floor
    // of 0.7 wins and the panel stays taller than the room.
    return std::clamp(room / panelHeight, MIN_SCALE, 1.0f);
}

void PanelFitBand::Start() {
    FitNow();
}

void PanelFitBand::Fit() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = nullptr;
    for (engine::Transform* t = transform().Parent(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::ui::Canvas>();
    if (!rect || !canvas) return;
    // Kept from the first fit because sizeDelta.y is overwritten below; shrinking the shrunk
    // height would never let the panel grow back.
    if (authoredHeight <= 0) authoredHeight = rect->sizeDelta.y;
    const float scale = canvas->ScaleFactor();
    const engine::SafeInsets insets = engine::Screen::SafeArea();
    const float s = ScaleFor(float(engine::Screen::Height()) / scale, authoredHeight,
                             insets.top / scale, insets.bottom / scale);
    rect->sizeDelta = {rect->sizeDelta.x, authoredHeight * s};
    if (auto* c = content.Get()) c->transform().SetLocalScale({s, s, 1});
}

}  // namespace game
