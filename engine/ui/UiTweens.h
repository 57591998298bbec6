// Tween shortcuts for UI values, bound to their component: a tween ends quietly when the
// component is destroyed. They behave like the generic Tweens::To (eases, delays, loops...).
#pragma once

#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

class UiTweens {
  public:
    // A graphic's alpha (0..1).
    static Tween Fade(Graphic& graphic, float end, float duration);
    // A whole subtree's alpha through its CanvasGroup.
    static Tween Fade(CanvasGroup& group, float end, float duration);
    // A graphic's colour.
    static Tween ColorTo(Graphic& graphic, Color end, float duration);
    // A filled image's fill amount (0..1).
    static Tween FillAmount(Image& image, float end, float duration);
    // A slider's value (0..1); listeners hear every change.
    static Tween SliderValue(Slider& slider, float end, float duration);
    // A RectTransform's anchored position, canvas units.
    static Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    // A RectTransform's size delta, canvas units.
    static Tween SizeDelta(RectTransform& rect, Vec2 end, float duration);
};

}  // namespace engine::ui
