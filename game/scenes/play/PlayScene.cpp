#include "game/scenes/play/PlayScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLayers.h"
#include "game/board/GameLevelManager.h"
#include "game/board/LevelFile.h"
#include "game/play/GamePlayManager.h"
#include "game/play/StarGroup.h"
#include "game/scenes/board/LevelBoard.h"
#include "game/ui/BoardView.h"
#include "game/ui/ScreenFitting.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr Vec2 REFERENCE = LevelScreenLayout::REFERENCE;
constexpr float CAMERA_SIZE = LevelScreenLayout::CAMERA_SIZE;
// Canvas units from the top edge to the caption's and the star bar's centres.
constexpr float CAPTION_FROM_TOP = 92.0f;
constexpr float STARBAR_FROM_TOP = 196.0f;
// Tint of the tutorial's dimming sheet.
constexpr engine::Color TUT_OVERLAY_TINT{0.05f, 0.06f, 0.1f, 0.62f};
// The font of titles and the level caption.
constexpr const char* TITLE_FONT = "Fonts/OrchardTitle-Bold";
// Shown in place of the board while the level's file is still downloading.
constexpr const char* LEVEL_LOADING_TEXT = "Loading level…";

engine::SpriteHandle Sliced(const char* path, engine::SpriteBorder border) {
    return engine::Sprites::Load(path, {.border = border});
}

RectTransform* AddRect(GameObject* object, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

GameObject* UiObject(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, &parent->transform());
    AddRect(object, anchor, position, size);
    return object;
}

// The view as the fitted camera will show it (CameraFitWidth runs when the scene wakes).
BoardView FittedView() {
    return FitBoardView(static_cast<float>(engine::Screen::Width()),
                        static_cast<float>(engine::Screen::Height()));
}

void BuildHeader(GameObject* canvas, GamePlayManager* play) {
    GameObject* header = UiObject("Header", canvas, {0.5f, 1.0f}, {0, 0}, {0, 0});

    GameObject* pill =
        UiObject("LevelPill", header, {0.5f, 0.5f}, {0, -CAPTION_FROM_TOP}, {340, 84});
    auto* pillImage = pill->AddComponent<Image>(
        Sliced("UI/panels/hud_pill", {.left = 32, .bottom = 30, .right = 32, .top = 30}));
    pillImage->type = engine::ui::ImageType::Sliced;
    pillImage->raycastTarget = false;
    GameObject* caption = UiObject("TxtLevel", pill, {0.5f, 0.5f}, {0, 2}, {320, 80});
    auto* text = caption->AddComponent<engine::ui::Text>(GamePlayManager::LevelCaption(1), 46);
    text->font = engine::Font::Load(TITLE_FONT);
    text->color = engine::Color{1, 1, 1, 1};
    text->raycastTarget = false;
    play->txtLevel = text;

    GameObject* bar = UiObject("StarGroup", header, {0.5f, 0.5f}, {0, -STARBAR_FROM_TOP},
                               {StarGroup::BAR_WIDTH, 40});
    auto* stars = bar->AddComponent<StarGroup>();
    GameObject* track = UiObject("Track", bar, {0.5f, 0.5f}, {0, 0}, {624, 64});
    auto* trackImage = track->AddComponent<Image>(
        Sliced("UI/stars/starbar_bg", {.left = 32, .bottom = 28, .right = 32, .top = 28}));
    trackImage->type = engine::ui::ImageType::Sliced;
    trackImage->raycastTarget = false;
    GameObject* fill = UiObject("Progress", bar, {0.5f, 0.5f}, {0, 0}, {StarGroup::BAR_WIDTH, 40});
    auto* fillImage = fill->AddComponent<Image>(engine::Sprites::Load("UI/stars/starbar_fill"));
    fillImage->type = engine::ui::ImageType::Filled;
    fillImage->fillMethod = engine::ui::FillMethod::Horizontal;
    fillImage->fillOrigin = engine::ui::FillOrigin::Left;
    fillImage->raycastTarget = false;
    stars->imgProgress = fillImage;
    stars->spriteStar_Normal = engine::Sprites::Load("UI/stars/star_on");
    stars->spriteStar_Dark = engine::Sprites::Load("UI/stars/star_off");
    for (int i = 0; i < 3; ++i) {
        GameObject* star = UiObject("Star", bar, {0.5f, 0.5f}, {0, 0}, {96, 96});
        auto* icon = star->AddComponent<Image>(stars->spriteStar_Normal);
        icon->raycastTarget = false;
        stars->listStars.push_back(icon);
    }
    play->starGroup = stars;
}

}  // namespace

PlaySceneOptions& NextPlayOptions() {
    static PlaySceneOptions options;
    return options;
}

void BuildPlayScene() {
    InstallBoardSortingLayers();
    const BoardView view = FittedView();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = CAMERA_SIZE;
    camera->backgroundColor = engine::Color{0.55f, 0.78f, 0.93f, 1};
    cameraObject->AddComponent<CameraFitWidth>()->initialSize = CAMERA_SIZE;

    // The backdrop is stretched over the fitted view (the picture is drawn to be stretched);
    // BackgroundFitAll then enlarges its holder on screens wider than 9:16.
    GameObject* backdrop = GameObject::Create("Backdrop");
    auto* fit = backdrop->AddComponent<BackgroundFitAll>();
    fit->cameraBG = camera;
    GameObject* backdropSprite = GameObject::Create("Picture", &backdrop->transform());
    auto* picture = backdropSprite->AddComponent<engine::SpriteRenderer>(
        engine::Sprites::Load("Board/backdrop"), LAYER_DEFAULT, -100);
    if (picture->sprite && picture->sprite->Size().x > 0)
        backdropSprite->transform().SetLocalScale({2 * view.halfWidth / picture->sprite->Size().x,
                                                   2 * view.halfHeight / picture->sprite->Size().y,
                                                   1});

    GameObject* overlay = GameObject::Create("Tut1Overlay");
    auto* sheet = overlay->AddComponent<engine::SpriteRenderer>(
        engine::Sprites::Load("UI/panels/white", {.pixelsPerUnit = 8}), LAYER_TUT_OVERLAY, 0);
    sheet->color = TUT_OVERLAY_TINT;
    overlay->transform().SetLocalScale({2 * view.halfWidth * 1.6f, 2 * view.halfHeight * 1.1f, 1});
    overlay->SetActive(false);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = REFERENCE;
    canvas->AddComponent<QNCanvasScaler>();

    GameObject* controller = GameObject::Create("GamePlayManager");
    auto* play = controller->AddComponent<GamePlayManager>();
    play->tut1Obj = overlay;
    play->levelBoardBuilder = [view](const LevelData& level, engine::Transform* parent) {
        GameObject* board = BuildLevelBoard(level, parent);
        if (!board) return board;
        // Centred between the header and the bar: the level rules judge what shows from there.
        board->transform().SetPosition({0, view.boardY, 0});
        return board;
    };
    const PlaySceneOptions& options = NextPlayOptions();
    if (!options.levelFile.empty()) {
        play->levelFile = options.levelFile;
        play->isTest = true;
        int number = options.levelFileNumber > 0 ? options.levelFileNumber
                                                 : LevelNumberFromPath(options.levelFile);
        play->level = number > 0 ? number : LEVEL_FILE_PLAIN_LEVEL;
    }

    BuildHeader(canvas, play);

    // What the screen shows while a level's file is still downloading (the browser).
    GameObject* loading = UiObject("LevelLoading", canvas, {0.5f, 0.5f}, {0, 0}, {640, 120});
    auto* loadingText = loading->AddComponent<engine::ui::Text>(LEVEL_LOADING_TEXT, 56);
    loadingText->font = engine::Font::Load(TITLE_FONT);
    loadingText->color = engine::Color{1, 1, 1, 1};
    loadingText->raycastTarget = false;
    loading->SetActive(false);
    play->loadingGroup = loading;

    GameObject* slotPlace =
        UiObject("SlotPlace", canvas, {0.5f, 0.0f}, {0, SLOT_PLACE_FROM_BOTTOM}, {10, 10});
    play->slotBGTranform = slotPlace;
    engine::Ref<RectTransform> slotRect(slotPlace->GetComponent<RectTransform>());
    play->slotPositionSource = [slotRect]() -> Vec3 {
        engine::Camera* main = engine::Camera::Main();
        RectTransform* rect = slotRect.Get();
        if (!main || !rect) return {};
        Vec2 corners[4];
        rect->ScreenCorners(corners);
        Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Vec3 world = main->ScreenToWorldPoint(centre);
        return {world.x, world.y, 0};
    };

    GameObject* footer = UiObject("Footer", canvas, {0.5f, 0.0f}, {0, FOOTER_HEIGHT / 2 + 16},
                                  {1040, FOOTER_HEIGHT});
    auto* footerImage = footer->AddComponent<Image>(
        Sliced("UI/panels/panel_inner", {.left = 28, .bottom = 28, .right = 28, .top = 28}));
    footerImage->type = engine::ui::ImageType::Sliced;
    footerImage->color = engine::Color{1, 1, 1, 0.85f};
    footerImage->raycastTarget = false;
    play->bgFooter = footer;

    GameObject* lock = GameObject::Create("LockGroup", &canvas->transform());
    lock->AddComponent<RectTransform>()->Stretch();
    auto* blocker = lock->AddComponent<Image>();
    blocker->color = engine::Color{0, 0, 0, 0};
    play->lockGroup = lock;
}

void RegisterPlayScene() {
    if (engine::SceneManager::BuildIndexOf(PLAY_SCENE_NAME) >= 0) return;
    engine::SceneManager::Register(engine::SceneDesc{PLAY_SCENE_NAME, BuildPlayScene, {}});
}

}  // namespace game
