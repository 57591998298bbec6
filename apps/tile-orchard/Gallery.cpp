#include "Gallery.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/RectTransform.h"
#include "game/builders/ads/AdsGallery.h"
#include "game/builders/start/GameStart.h"

using namespace engine;

namespace tileorchard {

namespace {

// The board's art is drawn at 133.33 pixels per unit: a 160-pixel tile is 1.2 units.
constexpr float BOARD_PIXELS_PER_UNIT = 160.0f / 1.2f;
// Half the view height at the authored 9:16 aspect, and that aspect.
constexpr float CAMERA_SIZE = 11.04f;
constexpr float TARGET_ASPECT = 0.5625f;
constexpr float TILE = 1.2f;
constexpr int FRUIT_COUNT = 20;
// The widget panel's scale: small enough to leave the world's showcase in view.
constexpr float WIDGET_PANEL_SCALE = 0.4f;

SpriteHandle BoardSprite(const std::string& path) {
    return Sprites::Load(path, {.pixelsPerUnit = BOARD_PIXELS_PER_UNIT});
}

SpriteRenderer* AddSprite(const std::string& name, Transform* parent, Vec3 localPosition,
                          SpriteHandle sprite, const std::string& layer, int order) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().SetLocalPosition(localPosition);
    return object->AddComponent<SpriteRenderer>(std::move(sprite), layer, order);
}

// A tile: its base, and its picture drawn over it on the same layer and order.
GameObject* AddTile(const std::string& name, Transform* parent, Vec3 at, int fruit,
                    const std::string& layer, int order, bool shaded) {
    GameObject* tile = GameObject::Create(name, parent);
    tile->transform().SetLocalPosition(at);
    AddSprite("bg", &tile->transform(), {}, BoardSprite("Board/tile"), layer, order);
    AddSprite("icon", &tile->transform(), {0, 0.05f, 0},
              Sprites::Load(Str("Sprite/fruits/", fruit), {.pixelsPerUnit = BOARD_PIXELS_PER_UNIT}),
              layer, order);
    if (shaded)
        AddSprite("shadow", &tile->transform(), {}, BoardSprite("Board/tile_shade"), layer, order);
    return tile;
}

// A tile that reacts to taps: a new picture and a new colour each time.
class GalleryButton : public Component, public PointerClickHandler, public Inspectable {
  public:
    int taps = 0;
    Ref<SpriteRenderer> background, icon;

    void OnPointerClick(const PointerEventData&) override {
        ++taps;
        static const Color COLOURS[] = {{1, 1, 1, 1}, {0.55f, 0.8f, 1, 1}, {1, 0.75f, 0.4f, 1}};
        if (background) background->color = COLOURS[taps % 3];
        if (icon)
            icon->sprite = Sprites::Load(Str("Sprite/fruits/", 1 + taps % FRUIT_COUNT),
                                         {.pixelsPerUnit = BOARD_PIXELS_PER_UNIT});
        Log(Str("Gallery: button tapped ", taps, " times"));
    }
    const char* InspectName() const override { return "GalleryButton"; }
    void Inspect(nlohmann::json& fields) const override {
        fields["taps"] = taps;
        fields["icon"] = icon && icon->sprite ? icon->sprite->Name() : "";
    }
};

// Draws the caption and the tap count over the world, in the canvas pass.
class GalleryCaption : public Component, public Inspectable {
  public:
    Ref<GalleryButton> button;
    std::shared_ptr<Font> font;
    std::string title = "Tile Orchard · gallery";
    std::string status;

    const char* InspectName() const override { return "GalleryCaption"; }
    void Inspect(nlohmann::json& fields) const override {
        fields["title"] = title;
        fields["status"] = status;
    }

  protected:
    void Awake() override { font = Font::Load("Fonts/Quicksand-Bold"); }
    void OnEnable() override {
        Renderer::SetCanvasSource("gallery-caption", [this](DrawList& canvas) { Draw(canvas); });
    }
    void OnDisable() override { Renderer::RemoveCanvasSource("gallery-caption"); }

  private:
    void Draw(DrawList& canvas) {
        const float width = float(Screen::Width());
        const float unit = float(Screen::Height()) / 960.0f;  // sizes follow the screen height
        status = Str("Taps: ", button ? button->taps : 0);
        DrawItem header;
        header.object = &gameObject();
        header.pass = DrawPass::Canvas;
        header.label = title;
        TextLayout heading = font->Layout(
            title, {.pixelSize = 34 * unit, .boxWidth = width, .align = TextAlign::Center});
        AppendText(canvas, heading, {0, 24 * unit}, Color::White(), header);
        header.label = status;
        TextLayout line = font->Layout(
            status, {.pixelSize = 26 * unit, .boxWidth = width, .align = TextAlign::Center});
        AppendText(canvas, line, {0, 72 * unit}, {1, 0.93f, 0.6f, 1}, header);
    }
};

void BuildGallery() {
    SortingLayers::Set({"Background", "Default", "Floor1", "Floor2", "Hover", "Move", "Tut",
                        "TutHover", "TutMove", "TutUI"});

    // The camera keeps the authored board width on every screen shape.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = CAMERA_SIZE * (TARGET_ASPECT / std::max(Screen::Aspect(), 0.01f));
    camera->backgroundColor = {0.13f, 0.2f, 0.16f, 1};

    // The backdrop fills the view's height; wider screens see the clear colour at the sides.
    AddSprite("Backdrop", nullptr, {0, 0, 10},
              Sprites::Load("Board/backdrop", {.pixelsPerUnit = 1280.0f / (2 * CAMERA_SIZE)}),
              "Background", 0);

    GameObject* board = GameObject::Create("Board");
    board->transform().SetPosition({0, 2, 0});
    GameObject* floor1 = GameObject::Create("Floor1", &board->transform());
    GameObject* floor2 = GameObject::Create("Floor2", &board->transform());
    int index = 0;
    auto order = [](int x, int y) { return x - 20 * y + 400; };
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x, ++index) {
            // The middle of the lower floor hides under the upper floor's tiles.
            bool covered = std::abs(x) + std::abs(y) <= 1;
            AddTile(Str("Tile", index), &floor1->transform(), {x * TILE, y * TILE, 800.0f - index},
                    1 + index % FRUIT_COUNT, "Floor1", order(x, y), covered);
        }
    for (int y = 0; y <= 1; ++y)
        for (int x = 0; x <= 1; ++x, ++index)
            AddTile(Str("Tile", index), &floor2->transform(),
                    {(x - 0.5f) * TILE, (y - 0.5f) * TILE, 800.0f - index}, 1 + index % FRUIT_COUNT,
                    "Floor2", order(x, y), false);

    // The bar with one tile resting in its first place.
    GameObject* bar = GameObject::Create("Bar");
    bar->transform().SetPosition({0, -8.5f, 0});
    AddSprite("Background", &bar->transform(), {}, BoardSprite("Board/bar"), "Default", 0);
    AddTile("Slot0", &bar->transform(), {-3 * 1.2f, 0.05f, 0}, 5, "Move", 0, false);

    // The probe: a solid orange patch the desktop test looks for.
    auto* probe = AddSprite("Probe", nullptr, {0, -6.2f, 0}, Sprites::White(), "Default", 0);
    probe->color = {1, 0.5f, 0, 1};
    probe->transform().SetLocalScale({2.4f, 0.8f, 1});

    // The button: tap it and its colour and picture change.
    GameObject* buttonTile = AddTile("Button", nullptr, {0, -4, 0}, 1, "Hover", 0, false);
    buttonTile->AddComponent<BoxCollider2D>(Vec2{TILE, TILE});
    auto* button = buttonTile->AddComponent<GalleryButton>();
    button->background =
        buttonTile->transform().Find("bg")->gameObject().GetComponent<SpriteRenderer>();
    button->icon =
        buttonTile->transform().Find("icon")->gameObject().GetComponent<SpriteRenderer>();

    auto* caption = GameObject::Create("Caption")->AddComponent<GalleryCaption>();
    caption->button = button;

    // Every UI widget, on a canvas drawn over the world: its panel shrunk into the top-left
    // corner, clear of the board, the bar, the button and the probe.
    GameObject* widgets = ui::BuildWidgetGallery();
    if (Transform* panel = widgets->transform().Find("Panel")) {
        auto* rect = panel->gameObject().GetComponent<ui::RectTransform>();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->pivot = {0, 1};
        rect->SetAnchoredPosition({8, -8});
        panel->SetLocalScale({WIDGET_PANEL_SCALE, WIDGET_PANEL_SCALE, 1});
    }

    // The ad formats, shown by the game's own ad managers on the house ads once started.
    game::BuildAdsGallery([] { game::CreateGameServices(); });
}

}  // namespace

void RegisterGalleryScene() {
    SceneManager::Register({.name = GALLERY_SCENE, .build = BuildGallery, .preloadSteps = {}});
}

}  // namespace tileorchard
