#include "game/builders/prototype/PrototypeScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prototype/GameManager.h"
#include "game/prototype/GridDiagnostic.h"
#include "game/prototype/MouseCustom.h"
#include "game/prototype/ScaleTransision.h"
#include "game/ui/SceneKit.h"

namespace game::prototype {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Str;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr Vec2 REFERENCE{1080, 1920};
// The board art is drawn for 160-pixel tiles; the prototype's tiles are 150 units, so its art is
// drawn at 150 / 160 of its size (the bar's places then stand 150 apart, as the slots do).
constexpr float ART_SCALE = TILE_SIZE / 160.0f;
// The bar picture's size in pixels and the picture on a tile (120 pixels, 6 pixels above the
// tile's centre).
constexpr Vec2 BAR_PIXELS{1176, 204};
constexpr float PICTURE_PIXELS = 120;
// The widest the bar is drawn: the screen's width less a margin at each end.
constexpr float BAR_MAX_WIDTH = REFERENCE.x - 24;
constexpr float PICTURE_RAISE_PIXELS = 6;

GameObject* UiObject(std::string name, engine::Transform* parent, Vec2 position, Vec2 size) {
    GameObject* object = engine::ui::CreateUiObject(std::move(name), parent, size);
    object->GetComponent<RectTransform>()->SetAnchoredPosition(position);
    return object;
}

Image* AddImage(GameObject* object, const char* sprite, bool raycast) {
    auto* image = object->AddComponent<Image>(engine::Sprites::Load(sprite));
    image->raycastTarget = raycast;
    return image;
}

Image* AddSlicedImage(GameObject* object, const char* sprite, engine::SpriteBorder border) {
    auto* image = object->AddComponent<Image>(engine::Sprites::Load(sprite, {.border = border}));
    image->type = engine::ui::ImageType::Sliced;
    return image;
}

engine::ui::Text* AddText(GameObject* parent, const char* name, std::string text, float size,
                          Vec2 position, Vec2 box) {
    GameObject* object = UiObject(name, &parent->transform(), position, box);
    auto* label = object->AddComponent<engine::ui::Text>(std::move(text), size);
    label->raycastTarget = false;
    return label;
}

constexpr engine::SpriteBorder BUTTON_BORDER{.left = 44, .bottom = 46, .right = 44, .top = 36};

GameObject* BuildUndoButton(GameObject* level) {
    GameObject* undo = UiObject("UndoBtn", &level->transform(), {0, UNDO_Y}, {320, 140});
    AddSlicedImage(undo, "UI/buttons/btn_blue", BUTTON_BORDER);
    undo->AddComponent<engine::ui::Button>();
    GameObject* icon = UiObject("Icon", &undo->transform(), {-80, 4}, {96, 96});
    AddImage(icon, "UI/boosters/booster_undo", false);
    AddText(undo, "Label", "Undo", 52, {40, 6}, {180, 100});
    return undo;
}

void BuildWinPopUp(GameObject* manager) {
    GameObject* popup = GameObject::Create("WinPopUp", &manager->transform());
    popup->AddComponent<RectTransform>()->Stretch();
    // The sheet under the panel swallows taps on whatever lies beneath.
    auto* sheet = popup->AddComponent<Image>(engine::Sprites::Load("UI/panels/white"));
    sheet->color = engine::Color{0.04f, 0.06f, 0.1f, 0.55f};
    auto* win = popup->AddComponent<WinPopUp>();
    popup->AddComponent<ScaleTransision>();

    GameObject* panel = UiObject("Panel", &popup->transform(), {0, 80}, {780, 560});
    AddSlicedImage(panel, "UI/panels/panel", {.left = 56, .bottom = 66, .right = 56, .top = 56})
        ->raycastTarget = false;
    auto* title = AddText(panel, "Title", "Level complete!", 74, {0, 110}, {700, 140});
    title->color = engine::Color{0.27f, 0.2f, 0.13f, 1};
    GameObject* next = UiObject("NextBtn", &panel->transform(), {0, -110}, {380, 150});
    AddSlicedImage(next, "UI/buttons/btn_green", BUTTON_BORDER);
    auto* button = next->AddComponent<engine::ui::Button>();
    AddText(next, "Label", "Next", 60, {0, 6}, {300, 110});
    Ref<WinPopUp> winRef(win);
    button->onClick.AddListener([winRef] {
        if (WinPopUp* w = winRef.Get()) w->Next();
    });
    popup->SetActive(false);
}

}  // namespace

Tile* BuildPrototypeTile(int tileType, engine::Transform* parent) {
    engine::BuildScope scope;
    GameObject* object = UiObject("Tile", parent, {0, 0}, {TILE_SIZE, TILE_SIZE});
    AddImage(object, "Board/tile", true);
    auto* button = object->AddComponent<engine::ui::Button>();
    auto* tile = object->AddComponent<Tile>();
    tile->tileType = tileType;
    object->AddComponent<ScaleTransision>();

    GameObject* icon = UiObject("Icon", &object->transform(), {0, PICTURE_RAISE_PIXELS * ART_SCALE},
                                {PICTURE_PIXELS * ART_SCALE, PICTURE_PIXELS * ART_SCALE});
    AddImage(icon, Str("Sprite/fruits/", tileType).c_str(), false);
    GameObject* shadow = UiObject("Shadow", &object->transform(), {0, 0}, {TILE_SIZE, TILE_SIZE});
    AddImage(shadow, "Board/tile_shade", false);
    shadow->SetActive(false);
    tile->shadow = shadow;

    Ref<Tile> tileRef(tile);
    button->onClick.AddListener(
        [tileRef] {
            if (Tile* t = tileRef.Get()) t->OnClicked();
        },
        Ref<engine::Object>(tile));
    return tile;
}

GameObject* BuildPrototypeLevel(const PrototypeLevelData& data, engine::Transform* parent) {
    engine::BuildScope scope;
    GameObject* level = UiObject("Level", parent, {0, 0}, REFERENCE);
    auto* controller = level->AddComponent<LevelController>();
    controller->TypeOfLevel = data.TypeOfLevel;
    controller->TileAmount = data.TileAmount;
    controller->tileBuilder = BuildPrototypeTile;
    for (size_t f = 0; f < data.floors.size(); ++f) {
        GameObject* floorObject =
            UiObject(Str("Floor", f), &level->transform(), {0, BOARD_Y}, {REFERENCE.x, 1100});
        controller->floors.emplace_back(floorObject->AddComponent<Floor>());
        for (Vec2 place : data.floors[f]) {
            GameObject* placeholder =
                UiObject("Placeholder", &floorObject->transform(), place, {TILE_SIZE, TILE_SIZE});
            placeholder->AddComponent<Tile>();
        }
    }
    // The art at the tiles' scale is a little wider than the screen (1102 of 1080 units); it is
    // drawn to the screen's width less a margin, so neither end is cut, and its places stay
    // under the tiles within a few units.
    const float barScale = std::min(ART_SCALE, BAR_MAX_WIDTH / BAR_PIXELS.x);
    GameObject* bar = UiObject("Bar", &level->transform(), {0, BAR_Y}, BAR_PIXELS * barScale);
    AddImage(bar, "Board/bar", false);
    controller->bar = bar;
    controller->undoBtn = BuildUndoButton(level)->GetComponent<engine::ui::Button>();
    return level;
}

void BuildPrototypeScene() {
    kit::ScreenCamera();

    auto* diagnostic = GameObject::Create("GridDiagnostic")->AddComponent<GridDiagnostic>();
    diagnostic->mapPath = "NewLevel/Level1";

    engine::Transform* canvasTransform = kit::ScreenCanvas(false);
    GameObject* canvas = &canvasTransform->gameObject();
    auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>();
    // The whole 9:16 layout stays in view: wider screens follow the height, narrower the width.
    scaler->matchWidthOrHeight = engine::Screen::Aspect() > REFERENCE.x / REFERENCE.y ? 1.0f : 0.0f;

    GameObject* backdrop = GameObject::Create("Backdrop", &canvas->transform());
    backdrop->AddComponent<RectTransform>()->Stretch();
    AddImage(backdrop, "Board/backdrop", false);

    GameObject* managerObject = UiObject("GameManager", &canvas->transform(), {0, 0}, REFERENCE);
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->levelBuilder = BuildPrototypeLevel;
    BuildWinPopUp(managerObject);
    manager->winPopUp = &managerObject->transform().Find("WinPopUp")->gameObject();
}

namespace {

// The ad board's world: its tiles are 2 units across before their 0.8 scale.
constexpr float AD_PIXELS_PER_UNIT = 80;
constexpr engine::Vec2 AD_GRID_CENTRE{-0.625f, 2.625f};
constexpr float AD_CAMERA_SIZE = 9.6f;  // half the view's height at 9:16
// The cursor's hand: 1.6 units tall, its fingertip (the picture's centre) on the pointer.
constexpr float CURSOR_PIXELS_PER_UNIT = 160;

engine::SpriteRenderer* AddSprite(const char* name, engine::Transform* parent,
                                  engine::SpriteHandle sprite, const char* layer, int order) {
    GameObject* object = GameObject::Create(name, parent);
    return object->AddComponent<engine::SpriteRenderer>(std::move(sprite), layer, order);
}

engine::SpriteHandle AdSprite(const std::string& path) {
    return engine::Sprites::Load(path, {.pixelsPerUnit = AD_PIXELS_PER_UNIT});
}

// Scales a sprite's object so the picture is `units` wide, whatever pixels per unit the sprite
// was first loaded with (the level screen loads the same pictures at its own size).
void FitWidth(engine::SpriteRenderer* renderer, float units) {
    if (!renderer->sprite || renderer->sprite->Size().x <= 0) return;
    float s = units / renderer->sprite->Size().x;
    renderer->transform().SetLocalScale({s, s, 1});
}

}  // namespace

AdTile* BuildAdTile(engine::Transform* parent) {
    engine::BuildScope scope;
    GameObject* object = GameObject::Create("AdTile", parent);
    object->AddComponent<engine::BoxCollider2D>(engine::Vec2{2, 2});
    auto* tile = object->AddComponent<AdTile>();
    for (int kind = 0; kind < AdMode::KINDS; ++kind)
        tile->spriteList.push_back(AdSprite(Str("Sprite/fruits/", kind + 1)));
    FitWidth(AddSprite("Bg", &object->transform(), AdSprite("Board/tile"), "Tiles", 0), 2.0f);
    // The frame is a lit tile base between the base and the picture.
    tile->icon = AddSprite("Icon", &object->transform(), tile->spriteList[0], "Tiles", 2);
    tile->icon->transform().SetLocalPosition({0, 0.075f, 0});
    FitWidth(tile->icon.Get(), 1.5f);
    auto* frame =
        AddSprite("Boder", &object->transform(), AdSprite("Board/tile_hover"), "Tiles", 1);
    FitWidth(frame, 2.0f);
    frame->color = engine::Color{1, 0.8f, 0.2f, 1};
    frame->gameObject().SetActive(false);
    tile->boder = &frame->gameObject();
    return tile;
}

void BuildPrototypeAdScene() {
    engine::SortingLayers::Set({"Background", "Default", "Tiles", "Cursor"});
    float aspect = std::max(engine::Screen::Aspect(), 0.01f);
    engine::Camera* camera = kit::ScreenCamera(kit::SKY, {AD_GRID_CENTRE.x, AD_GRID_CENTRE.y});
    // The grid keeps its width on screens narrower than 9:16.
    camera->orthographicSize = AD_CAMERA_SIZE * std::max(1.0f, (9.0f / 16.0f) / aspect);

    auto* backdrop =
        AddSprite("Backdrop", nullptr, engine::Sprites::Load("Board/backdrop"), "Background", 0);
    if (backdrop->sprite && backdrop->sprite->Size().x > 0) {
        float height = 2 * camera->orthographicSize;
        backdrop->transform().SetPosition({AD_GRID_CENTRE.x, AD_GRID_CENTRE.y, 10});
        backdrop->transform().SetLocalScale(
            {height * aspect / backdrop->sprite->Size().x, height / backdrop->sprite->Size().y, 1});
    }

    GameObject::Create("AdMode")->AddComponent<AdMode>()->tilePrb = BuildAdTile;

    GameObject* cursor = GameObject::Create("Cursor");
    // The hand's fingertip is the picture's centre; the pivot sits 0.4 right of and 0.4 below
    // it, so the fingertip lands on the pointer with the cursor's (+0.4, -0.4) offset.
    constexpr float HAND_UNITS = 256 / CURSOR_PIXELS_PER_UNIT;
    engine::SpriteHandle hand =
        engine::Sprites::Load("HandGuide", {.pivot = {0.5f + MouseCustom::OFFSET.x / HAND_UNITS,
                                                      0.5f + MouseCustom::OFFSET.y / HAND_UNITS},
                                            .pixelsPerUnit = CURSOR_PIXELS_PER_UNIT});
    cursor->AddComponent<engine::SpriteRenderer>(hand, "Cursor", 0);
    cursor->AddComponent<MouseCustom>();
}

void RegisterPrototypeScenes() {
    if (engine::SceneManager::BuildIndexOf(PROTOTYPE_SCENE_NAME) < 0)
        engine::SceneManager::Register(
            {.name = PROTOTYPE_SCENE_NAME, .build = BuildPrototypeScene, .preloadSteps = {}});
    if (engine::SceneManager::BuildIndexOf(PROTOTYPE_AD_SCENE_NAME) < 0)
        engine::SceneManager::Register(
            {.name = PROTOTYPE_AD_SCENE_NAME, .build = BuildPrototypeAdScene, .preloadSteps = {}});
}

}  // namespace game::prototype
