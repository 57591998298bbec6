#include "engine/ui/Gallery.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine::ui {

namespace {

// Nine-slice insets of the button and bar artwork, pixels (left, bottom, right, top).
constexpr SpriteBorder BUTTON_BORDER{44, 46, 44, 36};
constexpr SpriteBorder PANEL_BORDER{48, 48, 48, 48};
constexpr int LIST_MODELS = 1000;

const std::array<Color, 4> SWATCH_COLORS = {
    Color{0.95f, 0.35f, 0.30f, 1}, Color{0.30f, 0.75f, 0.40f, 1}, Color{0.25f, 0.55f, 0.95f, 1},
    Color{0.98f, 0.80f, 0.20f, 1}};

// A UI object anchored at the top-centre of its parent, `y` canvas units below the top.
GameObject* Place(const std::string& name, Transform* parent, Vec2 size, float x, float y) {
    GameObject* g = CreateUiObject(name, parent, size);
    auto& r = *g->GetComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    r.SetAnchoredPosition({x, -y});
    return g;
}

Text* Label(Transform* parent, const std::string& text, float size, Color color = Color::White()) {
    GameObject* g = CreateUiObject("Label", parent);
    g->GetComponent<RectTransform>()->Stretch();
    auto* t = g->AddComponent<Text>(text, size);
    t->color = color;
    return t;
}

Image* AddImage(GameObject* g, SpriteHandle sprite, ImageType type = ImageType::Simple) {
    auto* image = g->AddComponent<Image>(std::move(sprite));
    image->type = type;
    return image;
}

void BuildFills(Transform* panel) {
    SpriteHandle barBack = Sprites::Load("UI/stars/starbar_bg");
    SpriteHandle barFill = Sprites::Load("UI/stars/starbar_fill");
    GameObject* horizontal = Place("FillHorizontal", panel, {420, 60}, -250, 600);
    AddImage(horizontal, barBack)->raycastTarget = false;
    GameObject* hFill = CreateUiObject("Fill", &horizontal->transform());
    hFill->GetComponent<RectTransform>()->Stretch();
    Image* h = AddImage(hFill, barFill, ImageType::Filled);
    h->fillMethod = FillMethod::Horizontal;
    h->SetFillAmount(0);
    UiTweens::FillAmount(*h, 1, 2).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);

    GameObject* vertical = Place("FillVertical", panel, {80, 200}, 80, 530);
    Image* v = AddImage(vertical, nullptr, ImageType::Filled);
    v->color = {0.35f, 0.8f, 0.95f, 1};
    v->fillMethod = FillMethod::Vertical;
    v->SetFillAmount(0);
    UiTweens::FillAmount(*v, 1, 1.5f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);

    GameObject* radial = Place("FillRadial", panel, {200, 200}, 320, 530);
    Image* r = AddImage(radial, Sprites::Load("UI/stars/star_on"), ImageType::Filled);
    r->fillMethod = FillMethod::Radial360;
    r->preserveAspect = true;
    r->SetFillAmount(0);
    UiTweens::FillAmount(*r, 1, 2.5f).SetLoops(-1, LoopType::Restart).SetUpdate(true);
}

void BuildSlider(Transform* panel) {
    GameObject* g = Place("Slider", panel, {760, 56}, 0, 790);
    AddImage(g, Sprites::Load("UI/loading/loading_bg"));
    auto* slider = g->AddComponent<Slider>();
    GameObject* fill = CreateUiObject("Fill", &g->transform());
    fill->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    AddImage(fill, Sprites::Load("UI/loading/loading_fill"))->raycastTarget = false;
    GameObject* handle = CreateUiObject("Handle", &g->transform(), {72, 72});
    Image* knob = AddImage(handle, Sprites::Load("UI/particles/particle_dot"));
    knob->raycastTarget = false;
    auto* fillRect = fill->GetComponent<RectTransform>();
    auto* handleRect = handle->GetComponent<RectTransform>();
    handleRect->sizeDelta = {72, 16};  // anchors stretch it to the bar's height plus 16
    slider->fillRect = fillRect;
    slider->handleRect = handleRect;
    slider->SetValue(0.35f);
}

GameObject* BuildList(Transform* panel) {
    GameObject* list = Place("List", panel, {920, 640}, 0, 1180);
    Image* back = AddImage(list, Sprites::Load("UI/panels/panel_inner", {.border = PANEL_BORDER}),
                           ImageType::Sliced);
    back->color = {0.85f, 0.9f, 1, 1};
    GameObject* viewport = CreateUiObject("Viewport", &list->transform());
    viewport->GetComponent<RectTransform>()->Stretch({16, 16}, {16, 16});
    viewport->AddComponent<RectMask>();
    GameObject* content = CreateUiObject("Content", &viewport->transform());
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = content->GetComponent<RectTransform>();
    auto* grid = list->AddComponent<RecycledGrid>();
    grid->columns = 4;
    grid->cellSize = {200, 110};
    grid->spacing = {16, 16};
    grid->paddingTop = grid->paddingBottom = 16;
    SpriteHandle cellSprite = Sprites::Load("UI/buttons/btn_blue", {.border = BUTTON_BORDER});
    grid->createCell = [cellSprite](Transform* parent) {
        GameObject* cell = CreateUiObject("Cell", parent);
        AddImage(cell, cellSprite, ImageType::Sliced);
        Label(&cell->transform(), "", 40);
        return cell;
    };
    grid->bindCell = [](GameObject& cell, int index) {
        cell.SetName(Str("Cell", index));
        if (auto* t = cell.GetComponentInChildren<Text>(true)) t->text = std::to_string(index + 1);
    };
    grid->SetCount(LIST_MODELS);
    return list;
}

}  // namespace

GameObject* BuildWidgetGallery(Transform* parent) {
    GameObject* root = GameObject::Create("GalleryCanvas", parent);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 0;
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Screens wider than 9:16 scale by height, others by width, so the layout always fits.
    scaler->matchWidthOrHeight = Screen::Aspect() > 0.5625f ? 1.0f : 0.0f;

    GameObject* panelObject = CreateUiObject("Panel", &root->transform());
    auto& panelRect = *panelObject->GetComponent<RectTransform>();
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1};
    panelRect.pivot = {0.5f, 1};
    panelRect.sizeDelta = {1040, 1540};
    panelRect.SetAnchoredPosition({0, -20});
    Image* panel = AddImage(panelObject, Sprites::Load("UI/panels/panel", {.border = PANEL_BORDER}),
                            ImageType::Sliced);
    panel->raycastTarget = false;  // taps beside the widgets reach the world below
    Transform* p = &panelObject->transform();

    GameObject* title = Place("Title", p, {900, 100}, 0, 40);
    Label(&title->transform(), "Widget Gallery", 72, {0.2f, 0.15f, 0.35f, 1});

    // Simple, aspect-kept and sliced images.
    GameObject* fruit = Place("Fruit", p, {180, 180}, -360, 180);
    AddImage(fruit, Sprites::Load("Sprite/fruits/1"))->preserveAspect = true;
    GameObject* sliced = Place("Sliced", p, {360, 150}, 0, 195);
    AddImage(sliced, Sprites::Load("UI/buttons/btn_purple", {.border = BUTTON_BORDER}),
             ImageType::Sliced);
    Label(&sliced->transform(), "9-slice", 44);

    GameObject* swatch = Place("Swatch", p, {200, 180}, 360, 180);
    Image* swatchImage = AddImage(swatch, nullptr);
    swatchImage->color = SWATCH_COLORS[0];
    Text* swatchLabel = Label(&swatch->transform(), "Tapped 0", 34, Color::Black());

    BuildFills(p);
    BuildSlider(p);

    GameObject* button = Place("ColorButton", p, {420, 140}, -220, 880);
    AddImage(button, Sprites::Load("UI/buttons/btn_green", {.border = BUTTON_BORDER}),
             ImageType::Sliced);
    Label(&button->transform(), "Tap me", 52);
    auto* tap = button->AddComponent<Button>();

    GameObject* disabled = Place("DisabledButton", p, {420, 140}, 220, 880);
    AddImage(disabled, Sprites::Load("UI/buttons/btn_orange", {.border = BUTTON_BORDER}),
             ImageType::Sliced);
    Label(&disabled->transform(), "Disabled", 52);
    disabled->AddComponent<Button>()->SetInteractable(false);

    BuildList(p);

    GameObject* burstObject = Place("Burst", p, {40, 40}, 360, 260);
    auto* burst = burstObject->AddComponent<ParticleBurst>();
    burst->sprite = Sprites::Load("UI/particles/particle_star");
    burst->count = 14;
    burst->loop = true;
    burst->interval = 1.2f;
    burst->lifetime = 1.1f;
    burst->Play();

    Ref<Image> swatchRef = swatchImage;
    Ref<Text> labelRef = swatchLabel;
    Ref<ParticleBurst> burstRef = burst;
    Ref<Button> tapRef = tap;
    tap->onClick.AddListener(
        [swatchRef, labelRef, burstRef, tapRef] {
            int n = tapRef ? tapRef->ClickCount() : 0;
            if (swatchRef) swatchRef->color = SWATCH_COLORS[size_t(n) % SWATCH_COLORS.size()];
            if (labelRef) labelRef->text = Str("Tapped ", n);
            if (burstRef) burstRef->Play();
        },
        root);
    return root;
}

}  // namespace engine::ui
