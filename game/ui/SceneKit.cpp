#include "game/ui/SceneKit.h"

#include <algorithm>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScreenFitting.h"

namespace game::kit {

using engine::SpriteBorder;
using engine::ui::ImageType;
using engine::ui::RectTransform;

engine::SpriteBorder SliceOf(const std::string& sprite) {
    // The insets the art pipeline cuts these pictures with (assets/art-manifest.json).
    static const std::map<std::string, SpriteBorder, std::less<>> SLICES = {
        {"UI/buttons/btn_blue", {44, 46, 44, 36}},   {"UI/buttons/btn_green", {44, 46, 44, 36}},
        {"UI/buttons/btn_grey", {44, 46, 44, 36}},   {"UI/buttons/btn_orange", {44, 46, 44, 36}},
        {"UI/buttons/btn_purple", {44, 46, 44, 36}}, {"UI/buttons/btn_red", {44, 46, 44, 36}},
        {"UI/panels/hud_pill", {32, 30, 32, 30}},    {"UI/panels/notice_bg", {36, 34, 36, 34}},
        {"UI/panels/panel", {56, 66, 56, 56}},       {"UI/panels/panel_header", {48, 48, 48, 40}},
        {"UI/panels/panel_inner", {28, 28, 28, 28}}, {"UI/panels/shop_card", {40, 44, 40, 40}},
        {"UI/stars/starbar_bg", {32, 28, 32, 28}},   {"UI/panels/carousel_card", {40, 44, 40, 40}},
    };
    auto it = SLICES.find(sprite);
    return it == SLICES.end() ? SpriteBorder{} : it->second;
}

namespace {

GameObject* Placed(const std::string& name, Transform* parent, const Place& p) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<RectTransform>();
    if (p.stretch) {
        rect->Stretch(p.insetMin, p.insetMax);
    } else {
        rect->SetAnchors(p.anchor, p.anchor);
        rect->pivot = p.pivot;
        rect->sizeDelta = p.size;
        rect->SetAnchoredPosition(p.position);
    }
    return g;
}

engine::ui::Image* AddImage(GameObject* g, const ImageDesc& d) {
    engine::SpriteHandle sprite;
    if (!d.sprite.empty()) {
        engine::SpriteBorder border = d.border;
        if (d.type == ImageType::Sliced && !border.Any()) border = SliceOf(d.sprite);
        sprite = engine::Sprites::Load(d.sprite, {.border = border});
    }
    auto* image = g->AddComponent<engine::ui::Image>(std::move(sprite));
    image->type = d.type;
    image->color = d.color;
    image->preserveAspect = d.preserveAspect;
    image->raycastTarget = d.raycastTarget;
    image->fillMethod = d.fillMethod;
    image->SetFillAmount(d.fillAmount);
    return image;
}

}  // namespace

GameObject* Panel(Transform* parent, const PanelDesc& desc) {
    return Placed(desc.name, parent, desc.place);
}

engine::ui::Image* Image(Transform* parent, const ImageDesc& desc) {
    return AddImage(Placed(desc.name, parent, desc.place), desc);
}

engine::ui::Image* SlicedImage(Transform* parent, ImageDesc desc) {
    desc.type = ImageType::Sliced;
    return Image(parent, desc);
}

engine::ui::Text* Label(Transform* parent, const TextDesc& desc) {
    GameObject* g = Placed(desc.name, parent, desc.place);
    auto* text = g->AddComponent<engine::ui::Text>(desc.text, desc.fontSize);
    text->font = engine::Font::Load(desc.font);
    text->color = desc.color;
    text->align = desc.align;
    text->raycastTarget = false;
    return text;
}

QNUIButton* Button(Transform* parent, const ButtonDesc& desc) {
    GameObject* g = Placed(desc.name, parent, desc.place);
    AddImage(g, {.sprite = desc.sprite,
                 .type = desc.sliced ? ImageType::Sliced : ImageType::Simple,
                 .preserveAspect = !desc.sliced,
                 .raycastTarget = true});
    g->AddComponent<engine::ui::Button>()->SetInteractable(desc.interactable);
    if (!desc.icon.empty())
        Image(&g->transform(), {.name = "Icon",
                                .place = {.position = {0, 4}, .size = desc.iconSize},
                                .sprite = desc.icon,
                                .preserveAspect = true});
    if (!desc.caption.empty())
        Label(&g->transform(), {.name = "Caption",
                                .place = Fill({24, 18}, {24, 14}),
                                .text = desc.caption,
                                .fontSize = desc.captionSize,
                                .font = TITLE_FONT});
    const engine::Vec2 size = desc.place.size;
    if (size.x > 0 && size.y > 0 && (size.x < MIN_TAP_SIZE || size.y < MIN_TAP_SIZE)) {
        // Clear, so nothing is drawn; taps on it reach the button.
        GameObject* hit = engine::ui::CreateUiObject(
            "HitArea", &g->transform(),
            {std::max(size.x, MIN_TAP_SIZE), std::max(size.y, MIN_TAP_SIZE)});
        auto* area = hit->AddComponent<engine::ui::Image>();
        area->color = {1, 1, 1, 0};
        area->raycastTarget = true;
    }
    auto* button = g->AddComponent<QNUIButton>();
    button->AllowMultipleClicks = desc.allowMultipleClicks;
    button->BlockAllButtonClicks = desc.blockAllButtonClicks;
    auto& behaviour = button->OnPointerClick_QNUIButtonBehavior;
    behaviour.ButtonAnimationType = desc.kind;
    if (!desc.animation.empty()) behaviour.uiAnimationData = UIAnimations::Preset(desc.animation);
    if (desc.onClick) button->OnPointerClickCallBack_Completed.AddListener(desc.onClick);
    return button;
}

QNUIView* View(GameObject* object, const ViewDesc& desc) {
    auto* view = object->AddComponent<QNUIView>();
    if (!desc.show.empty()) {
        view->UseShowBehavior = true;
        view->ShowBehavior.uIAnimationData = UIAnimations::Preset(desc.show);
    }
    if (!desc.hide.empty()) {
        view->UseHideBehavior = true;
        view->HideBehavior.uIAnimationData = UIAnimations::Preset(desc.hide);
    }
    return view;
}

GameObject* Blocker(Transform* parent, const std::string& name) {
    GameObject* g = Placed(name, parent, Fill());
    AddImage(g, {.color = Color::Clear(), .raycastTarget = true});
    return g;
}

PopupParts PopupTree(Transform* parent, const PopupDesc& desc) {
    PopupParts parts;
    parts.object = Placed(desc.name, parent, Fill());
    Transform* root = &parts.object->transform();

    // The sheet dims the screen and keeps taps from reaching it while the popup is up.
    engine::ui::Image* dim =
        Image(root, {.name = "Dim", .place = Fill(), .color = desc.dim, .raycastTarget = true});
    parts.background = View(&dim->gameObject(), {.show = "Show/Fade", .hide = "Hide/Fade"});

    engine::ui::Image* panel =
        SlicedImage(root, {.name = "popup",
                           .place = {.position = desc.panelPosition, .size = desc.panelSize},
                           .sprite = desc.panelSprite,
                           .raycastTarget = true});
    Transform* p = &panel->transform();
    parts.popup = View(&panel->gameObject(), desc.view);
    parts.content = Panel(p, {.name = "Content", .place = Fill({40, 60}, {40, 60})});
    if (!desc.title.empty()) {
        engine::ui::Image* ribbon =
            SlicedImage(p, {.name = "Header",
                            .place = {.anchor = {0.5f, 1}, .position = {0, 0}, .size = {640, 150}},
                            .sprite = "UI/panels/panel_header"});
        parts.title = Label(&ribbon->transform(), {.name = "TxtTitle",
                                                   .place = Fill({30, 34}, {30, 24}),
                                                   .text = desc.title,
                                                   .fontSize = 60,
                                                   .font = TITLE_FONT});
    }
    if (desc.closeButton)
        parts.btnClose =
            Button(p, {.name = "BtnClose",
                       .place = {.anchor = {1, 1}, .position = {-36, -36}, .size = {120, 120}},
                       .sprite = "UI/buttons/btn_round_red",
                       .sliced = false,
                       .icon = "UI/icons/close",
                       .iconSize = {64, 64}});
    parts.lockGroup = Blocker(root);
    parts.lockGroup->SetActive(false);
    return parts;
}

void WirePopup(PopupBase& popup, const PopupParts& parts) {
    popup.popup = parts.popup;
    popup.lockGroup = parts.lockGroup;
    popup.btnClose = parts.btnClose;
    popup.background = parts.background;
}

engine::Camera* ScreenCamera(Color background, Vec2 position) {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({position.x, position.y, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->backgroundColor = background;
    return camera;
}

Transform* ScreenCanvas(bool fitted) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = REFERENCE_SIZE;
    if (fitted) canvas->AddComponent<QNCanvasScaler>();
    return &canvas->transform();
}

}  // namespace game::kit
