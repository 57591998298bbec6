#include "engine/ui/UiTweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

Tween UiTweens::Fade(Graphic& g, float end, float duration) {
    return Tweens::To<float>(
        &g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, end, duration);
}

Tween UiTweens::Fade(CanvasGroup& group, float end, float duration) {
    return Tweens::To<float>(
        &group, [&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, end,
        duration);
}

Tween UiTweens::ColorTo(Graphic& g, Color end, float duration) {
    return Tweens::To<Color>(
        &g, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, end, duration);
}

Tween UiTweens::FillAmount(Image& image, float end, float duration) {
    return Tweens::To<float>(
        &image, [&image] { return image.FillAmount(); },
        [&image](float a) { image.SetFillAmount(a); }, end, duration);
}

Tween UiTweens::SliderValue(Slider& slider, float end, float duration) {
    return Tweens::To<float>(
        &slider, [&slider] { return slider.Value(); }, [&slider](float v) { slider.SetValue(v); },
        end, duration);
}

Tween UiTweens::AnchorPos(RectTransform& r, Vec2 end, float duration) {
    return Tweens::To<Vec2>(
        &r, [&r] { return r.AnchoredPosition(); }, [&r](Vec2 p) { r.SetAnchoredPosition(p); }, end,
        duration);
}

Tween UiTweens::AnchorPosX(RectTransform& r, float end, float duration) {
    return Tweens::To<float>(
        &r, [&r] { return r.AnchoredPosition().x; },
        [&r](float x) {
            r.SetAnchoredPosition({x, r.AnchoredPosition().y});
        },
        end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& r, float end, float duration) {
    return Tweens::To<float>(
        &r, [&r] { return r.AnchoredPosition().y; },
        [&r](float y) {
            r.SetAnchoredPosition({r.AnchoredPosition().x, y});
        },
        end, duration);
}

Tween UiTweens::SizeDelta(RectTransform& r, Vec2 end, float duration) {
    return Tweens::To<Vec2>(
        &r, [&r] { return r.sizeDelta; }, [&r](Vec2 s) { r.sizeDelta = s; }, end, duration);
}

}  // namespace engine::ui
