#include "game/ui/UIAnimation.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Ease;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

const char* AnimationTypeName(AnimationType type) {
    switch (type) {
        case AnimationType::Show:
            return "Show";
        case AnimationType::Hide:
            return "Hide";
        case AnimationType::Punch:
            return "Punch";
        case AnimationType::State:
            return "State";
        case AnimationType::Loop:
            return "Loop";
    }
    return "Show";
}

bool UIAnimation::IsEnabled() const {
    return move.enabled || rotate.enabled || scale.enabled || fade.enabled;
}

float UIAnimation::StartDelay() const {
    float delay = -1;
    for (const UIAnimationChannel* c : {&move, &rotate, &scale, &fade})
        if (c->enabled) delay = delay < 0 ? c->startDelay : std::min(delay, c->startDelay);
    return delay < 0 ? 0 : delay;
}

float UIAnimation::TotalDuration() const {
    float end = 0;
    for (const UIAnimationChannel* c : {&move, &rotate, &scale, &fade})
        if (c->enabled) end = std::max(end, c->EndTime());
    return end;
}

namespace {

UIAnimationChannel Channel(float duration, Ease ease, Vec3 from, Vec3 to, float delay = 0) {
    return {.enabled = true,
            .startDelay = delay,
            .duration = duration,
            .ease = ease,
            .from = from,
            .to = to};
}

using PresetMap = std::map<std::string, std::shared_ptr<const UIAnimationData>, std::less<>>;

PresetMap BuiltInPresets() {
    PresetMap presets;
    auto add = [&](std::string name, UIAnimation a) {
        presets[name] = std::make_shared<UIAnimationData>(UIAnimationData{name, a});
    };
    const Vec3 zero{}, one{1, 1, 1};
    UIAnimation popIn{.animationType = AnimationType::Show};
    popIn.scale = Channel(0.3f, Ease::OutBack, zero, one);
    popIn.fade = Channel(0.2f, Ease::OutQuad, zero, one);
    add("Show/PopIn", popIn);
    UIAnimation popOut{.animationType = AnimationType::Hide};
    popOut.scale = Channel(0.25f, Ease::InBack, one, zero);
    popOut.fade = Channel(0.25f, Ease::InQuad, one, zero);
    add("Hide/PopOut", popOut);
    UIAnimation slideUp{.animationType = AnimationType::Show};
    slideUp.move = Channel(0.35f, Ease::OutQuad, {0, -600, 0}, zero);
    slideUp.fade = Channel(0.25f, Ease::OutQuad, zero, one);
    add("Show/SlideUp", slideUp);
    UIAnimation slideDown{.animationType = AnimationType::Hide};
    slideDown.move = Channel(0.3f, Ease::InQuad, zero, {0, -600, 0});
    slideDown.fade = Channel(0.3f, Ease::InQuad, one, zero);
    add("Hide/SlideDown", slideDown);
    UIAnimation fadeIn{.animationType = AnimationType::Show};
    fadeIn.fade = Channel(0.25f, Ease::OutQuad, zero, one);
    add("Show/Fade", fadeIn);
    UIAnimation fadeOut{.animationType = AnimationType::Hide};
    fadeOut.fade = Channel(0.2f, Ease::InQuad, one, zero);
    add("Hide/Fade", fadeOut);
    UIAnimation punch{.animationType = AnimationType::Punch};
    punch.scale = Channel(0.2f, Ease::OutQuad, zero, {-0.1f, -0.1f, 0});
    add("Punch/Button", punch);
    UIAnimation press{.animationType = AnimationType::State};
    press.scale = Channel(0.1f, Ease::OutQuad, one, {0.92f, 0.92f, 1});
    add("State/Press", press);
    return presets;
}

PresetMap& Presets() {
    static PresetMap presets = [] {
        engine::Engine::AddResetHook("ui-animation-presets", [] { Presets() = BuiltInPresets(); });
        return BuiltInPresets();
    }();
    return presets;
}

}  // namespace

std::shared_ptr<const UIAnimationData> UIAnimations::Preset(std::string_view name) {
    auto& presets = Presets();
    auto it = presets.find(name);
    if (it != presets.end()) return it->second;
    engine::LogWarning(engine::Str("UI animation preset \"", name, "\" does not exist"));
    return nullptr;
}

void UIAnimations::Register(std::string name, const UIAnimation& animation) {
    Presets()[name] = std::make_shared<UIAnimationData>(UIAnimationData{name, animation});
}

void UIComponentBase::Awake() {
    RecordStartValues();
}

engine::ui::RectTransform* UIComponentBase::Rect() const {
    return gameObject().GetComponent<engine::ui::RectTransform>();
}

engine::ui::CanvasGroup* UIComponentBase::Group() const {
    if (!group) {
        group = gameObject().GetComponent<engine::ui::CanvasGroup>();
        if (!group) group = gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    return group.Get();
}

void UIComponentBase::RecordStartValues() {
    startPosition = AnimPosition();
    startRotation = AnimRotation();
    startScale = AnimScale();
    startAlpha = AnimAlpha();
}

void UIComponentBase::ResetToStartValues() {
    ResetPosition();
    ResetRotation();
    ResetScale();
    ResetAlpha();
}

Vec3 UIComponentBase::AnimPosition() const {
    if (auto* rect = Rect()) {
        engine::Vec2 p = rect->AnchoredPosition();
        return {p.x, p.y, transform().LocalPosition().z};
    }
    return transform().LocalPosition();
}

void UIComponentBase::SetAnimPosition(Vec3 p) {
    if (auto* rect = Rect()) {
        rect->SetAnchoredPosition({p.x, p.y});
        Vec3 local = transform().LocalPosition();
        transform().SetLocalPosition({local.x, local.y, p.z});
        return;
    }
    transform().SetLocalPosition(p);
}

Vec3 UIComponentBase::AnimRotation() const {
    return transform().LocalEulerAngles();
}
void UIComponentBase::SetAnimRotation(Vec3 degrees) {
    transform().SetLocalEulerAngles(degrees);
}
Vec3 UIComponentBase::AnimScale() const {
    return transform().LocalScale();
}
void UIComponentBase::SetAnimScale(Vec3 s) {
    transform().SetLocalScale(s);
}
float UIComponentBase::AnimAlpha() const {
    return Group()->Alpha();
}
void UIComponentBase::SetAnimAlpha(float a) {
    Group()->SetAlpha(a);
}

namespace {

// A tween of one animated value of `self`, bound to its object, named after the kind.
template <class T>
Tween ValueTween(UIComponentBase& self, AnimationType type, const UIAnimationChannel& c,
                 engine::Function<T()> get, engine::Function<void(T)> set, T from, T to) {
    set(from);
    Tween t = Tweens::To<T>(&self.gameObject(), std::move(get), std::move(set), to, c.duration);
    t.SetEase(c.ease).SetDelay(c.startDelay).SetId(AnimationTypeName(type));
    t.SetUpdate(UIAnimationSettings::ignoreTimeScale);
    return t;
}

}  // namespace

void UIComponentBase::PlayAnimation(const UIAnimation& a) {
    const AnimationType type = a.animationType;
    const bool unscaled = UIAnimationSettings::ignoreTimeScale;
    if (type == AnimationType::Punch) {
        // Punches swing about the current values, which the caller has reset to the start.
        auto name = AnimationTypeName(type);
        if (a.move.enabled)
            Tweens::PunchPosition(transform(), a.move.to, a.move.duration, a.move.vibrato,
                                  a.move.elasticity)
                .SetDelay(a.move.startDelay)
                .SetId(name)
                .SetUpdate(unscaled);
        if (a.rotate.enabled)
            Tweens::PunchRotation(transform(), a.rotate.to, a.rotate.duration, a.rotate.vibrato,
                                  a.rotate.elasticity)
                .SetDelay(a.rotate.startDelay)
                .SetId(name)
                .SetUpdate(unscaled);
        if (a.scale.enabled)
            Tweens::PunchScale(transform(), a.scale.to, a.scale.duration, a.scale.vibrato,
                               a.scale.elasticity)
                .SetDelay(a.scale.startDelay)
                .SetId(name)
                .SetUpdate(unscaled);
        return;
    }
    // Show, hide and state: from -> to relative to the start values. A state animation starts
    // from the start values themselves.
    const bool state = type == AnimationType::State;
    if (a.move.enabled) {
        Vec3 from = state ? startPosition : startPosition + a.move.from;
        ValueTween<Vec3>(
            *this, type, a.move, [this] { return AnimPosition(); },
            [this](Vec3 v) { SetAnimPosition(v); }, from, startPosition + a.move.to);
    }
    if (a.rotate.enabled) {
        Vec3 from = state ? startRotation : startRotation + a.rotate.from;
        ValueTween<Vec3>(
            *this, type, a.rotate, [this] { return AnimRotation(); },
            [this](Vec3 v) { SetAnimRotation(v); }, from, startRotation + a.rotate.to);
    }
    if (a.scale.enabled) {
        Vec3 from = state ? startScale : Vec3::Scale(startScale, a.scale.from);
        ValueTween<Vec3>(
            *this, type, a.scale, [this] { return AnimScale(); },
            [this](Vec3 v) { SetAnimScale(v); }, from, Vec3::Scale(startScale, a.scale.to));
    }
    if (a.fade.enabled) {
        float from = state ? startAlpha : startAlpha * a.fade.from.x;
        ValueTween<float>(
            *this, type, a.fade, [this] { return AnimAlpha(); },
            [this](float v) { SetAnimAlpha(v); }, from, startAlpha * a.fade.to.x);
    }
}

int UIComponentBase::StopAnimations(AnimationType type, bool complete) {
    return Tweens::KillTweensOf(&gameObject(), AnimationTypeName(type), complete);
}

}  // namespace game
