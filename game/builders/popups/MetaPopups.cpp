#include "game/builders/popups/MetaPopups.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/GameAdsManager.h"
#include "game/screens/meta/ItemLevel.h"
#include "game/screens/meta/LevelSelect.h"
#include "game/screens/meta/MoveProgressPopup.h"
#include "game/screens/meta/PausePopup2.h"
#include "game/screens/meta/RatePopup.h"
#include "game/screens/meta/SettingPopup.h"
#include "game/ui/SceneKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::Image;

// Panels stand a little above the middle, so the banner's strip below stays clear.
constexpr float PANEL_LIFT = BANNER_HEIGHT / 2;
constexpr engine::Color HEART{0.93f, 0.33f, 0.40f, 1};

// The picture over a kit button (its "Icon" child).
Image* IconOf(QNUIButton* button) {
    Transform* icon = button ? button->transform().Find("Icon") : nullptr;
    return icon ? icon->gameObject().GetComponent<Image>() : nullptr;
}

// A round switch or shortcut with its picture and a caption under it.
QNUIButton* RoundButton(Transform* parent, const char* name, Vec2 at, const char* sprite,
                        const char* icon, const char* caption, float size = 170) {
    QNUIButton* button = kit::Button(parent, {.name = name,
                                              .place = {.position = at, .size = {size, size}},
                                              .sprite = sprite,
                                              .sliced = false,
                                              .icon = icon,
                                              .iconSize = {size * 0.56f, size * 0.56f}});
    kit::Label(parent, {.name = std::string(name) + "Caption",
                        .place = {.position = {at.x, at.y - size / 2 - 34}, .size = {260, 60}},
                        .text = caption,
                        .fontSize = kit::MIN_TEXT_SIZE,
                        .color = kit::INK});
    return button;
}

// A wide button with a caption that pops in when revealed.
QNUIButton* WideButton(Transform* parent, const char* name, float y, const char* sprite,
                       const char* caption, float captionSize = 56) {
    QNUIButton* button = kit::Button(parent, {.name = name,
                                              .place = {.position = {0, y}, .size = {580, 150}},
                                              .sprite = sprite,
                                              .caption = caption,
                                              .captionSize = captionSize});
    kit::View(&button->gameObject(), {.show = "Show/PopIn", .hide = ""});
    return button;
}

// ---- The level list's cell ----

constexpr int LIST_COLUMNS = 4;
constexpr Vec2 CELL_SIZE{196, 238};
constexpr float TILE = 176;

GameObject* BuildLevelCell(Transform* content) {
    engine::BuildScope scope;  // the cell's parts are wired before anything wakes
    GameObject* cell = kit::Panel(content, {.name = "Cell", .place = {.size = CELL_SIZE}});
    QNUIButton* button =
        kit::Button(&cell->transform(), {.name = MyGridItemViewsHolder::ITEM_LEVEL_PATH,
                                         .place = {.position = {0, 26}, .size = {TILE, TILE}},
                                         .sprite = "UI/levels/level_open",
                                         .sliced = false});
    auto* item = button->gameObject().AddComponent<ItemLevel>();
    item->btnLevel = button;
    item->imgCell = button->gameObject().GetComponent<Image>();
    item->spriteCell_Open = engine::Sprites::Load("UI/levels/level_open");
    item->spriteCell_Current = engine::Sprites::Load("UI/levels/level_current");
    item->spriteCell_Locked = engine::Sprites::Load("UI/levels/level_locked");
    item->spriteStar_On = engine::Sprites::Load("UI/stars/star_on");
    item->spriteStar_Off = engine::Sprites::Load("UI/stars/star_off");
    Transform* b = &button->transform();
    item->txtLevel = kit::Label(b, {.name = "TxtLevel",
                                    .place = {.position = {0, 8}, .size = {TILE, 100}},
                                    .text = "1",
                                    .fontSize = 66,
                                    .font = kit::TITLE_FONT});
    item->iconLock = &kit::Image(b, {.name = "IconLock",
                                     .place = {.position = {0, 6}, .size = {84, 84}},
                                     .sprite = "UI/boosters/lock",
                                     .preserveAspect = true})
                          ->gameObject();
    // Three stars in a shallow arc under the tile.
    const Vec2 stars[3] = {{-58, -112}, {0, -104}, {58, -112}};
    for (const Vec2& at : stars)
        item->listStars.push_back(kit::Image(b, {.name = "Star",
                                                 .place = {.position = at, .size = {58, 58}},
                                                 .sprite = "UI/stars/star_off",
                                                 .preserveAspect = true}));
    return cell;
}

GameObject* BuildLevelList(Transform* content, LevelPopup& popup) {
    Image* back = kit::SlicedImage(content, {.name = "List",
                                             .place = {.position = {0, -70}, .size = {900, 1330}},
                                             .sprite = "UI/panels/panel_inner",
                                             .color = {0.97f, 0.93f, 0.84f, 1},
                                             .raycastTarget = true});  // drags between cells
    GameObject* list = &back->gameObject();
    GameObject* viewport = kit::Panel(&list->transform(),
                                      {.name = "Viewport", .place = kit::Fill({10, 14}, {10, 14})});
    viewport->AddComponent<engine::ui::RectMask>();
    GameObject* scrolled =
        kit::Panel(&viewport->transform(), {.name = "Content", .place = {.size = {0, 0}}});
    auto* scroll = list->AddComponent<engine::ui::ScrollRect>();
    scroll->viewport = viewport->GetComponent<engine::ui::RectTransform>();
    scroll->content = scrolled->GetComponent<engine::ui::RectTransform>();
    auto* grid = list->AddComponent<engine::ui::RecycledGrid>();
    grid->scrollRect = scroll;
    grid->columns = LIST_COLUMNS;
    grid->cellSize = CELL_SIZE;
    grid->spacing = {18, 14};
    grid->paddingTop = grid->paddingBottom = 18;
    grid->createCell = BuildLevelCell;
    auto* adapter = list->AddComponent<BasicGridAdapter>();
    adapter->grid = grid;
    popup.adapter = adapter;
    return list;
}

}  // namespace

PausePopup2* BuildPausePopup(Transform* canvas) {
    return kit::BuildPopup<PausePopup2>(
        canvas,
        {.name = "PausePopup2",
         .panelSize = {860, 1200},
         .panelPosition = {0, PANEL_LIFT},
         .title = "Paused",
         .closeButton = false},
        [](PausePopup2& popup, const kit::PopupParts& parts) {
            Transform* c = &parts.content->transform();
            popup.soundOn = engine::Sprites::Load("UI/icons/sound_on");
            popup.soundOff = engine::Sprites::Load("UI/icons/sound_off");
            popup.musicOn = engine::Sprites::Load("UI/icons/music_on");
            popup.musicOff = engine::Sprites::Load("UI/icons/music_off");
            popup.btnSound = RoundButton(c, "BtnSound", {-230, 380}, "UI/buttons/btn_round_blue",
                                         "UI/icons/sound_on", "Sound");
            popup.btnMusic = RoundButton(c, "BtnMusic", {0, 380}, "UI/buttons/btn_round_blue",
                                         "UI/icons/music_on", "Music");
            popup.btnRate = RoundButton(c, "BtnRate", {230, 380}, "UI/buttons/btn_round_red",
                                        "UI/icons/like", "Rate");
            popup.iconSound = IconOf(popup.btnSound.Get());
            popup.iconMusic = IconOf(popup.btnMusic.Get());
            popup.btnClose = WideButton(c, "BtnContinue", 110, "UI/buttons/btn_green", "Continue");
            popup.btnRestart = WideButton(c, "BtnRestart", -60, "UI/buttons/btn_orange", "Restart");
            popup.btnLevelSelect =
                WideButton(c, "BtnLevels", -230, "UI/buttons/btn_blue", "Levels");
            popup.btnHome = WideButton(c, "BtnHome", -400, "UI/buttons/btn_purple", "Home");
        });
}

SettingPopup* BuildSettingPopup(Transform* canvas) {
    return kit::BuildPopup<SettingPopup>(
        canvas,
        {.name = "SettingPopup",
         .panelSize = {860, 1220},
         .panelPosition = {0, PANEL_LIFT},
         .title = "Settings"},
        [](SettingPopup& popup, const kit::PopupParts& parts) {
            Transform* c = &parts.content->transform();
            popup.sprite_SoundOn = engine::Sprites::Load("UI/icons/sound_on");
            popup.sprite_SoundOff = engine::Sprites::Load("UI/icons/sound_off");
            popup.sprite_MusicOn = engine::Sprites::Load("UI/icons/music_on");
            popup.sprite_MusicOff = engine::Sprites::Load("UI/icons/music_off");
            popup.btnSound = RoundButton(c, "BtnSound", {-150, 330}, "UI/buttons/btn_round_blue",
                                         "UI/icons/sound_on", "Sound", 210);
            popup.btnMusic = RoundButton(c, "BtnMusic", {150, 330}, "UI/buttons/btn_round_blue",
                                         "UI/icons/music_on", "Music", 210);
            popup.icon_Sound = IconOf(popup.btnSound.Get());
            popup.icon_Music = IconOf(popup.btnMusic.Get());
            popup.btnRate = WideButton(c, "BtnRate", 10, "UI/buttons/btn_green", "Rate us");
            popup.btnMoveProgress = WideButton(c, "BtnMoveProgress", -170, "UI/buttons/btn_orange",
                                               MoveProgressPopup::MOVE_PROGRESS, 50);
            popup.btnPrivacy = WideButton(c, "BtnPrivacy", -350, "UI/buttons/btn_blue",
                                          SettingPopup::PRIVACY_OPTIONS, 46);
            if (parts.btnClose)
                kit::View(&parts.btnClose->gameObject(), {.show = "Show/PopIn", .hide = ""});
        });
}

RatePopup* BuildRatePopup(Transform* canvas) {
    return kit::BuildPopup<RatePopup>(
        canvas,
        {.name = "RatePopup",
         .panelSize = {860, 900},
         .panelPosition = {0, PANEL_LIFT},
         .title = "Rate us"},
        [](RatePopup& popup, const kit::PopupParts& parts) {
            Transform* c = &parts.content->transform();
            kit::Image(c, {.name = "Heart",
                           .place = {.position = {0, 210}, .size = {220, 220}},
                           .sprite = "UI/icons/like",
                           .color = HEART,
                           .preserveAspect = true});
            kit::Label(c, {.name = "TxtAsk",
                           .place = {.position = {0, 20}, .size = {740, 90}},
                           .text = "Enjoying Tile Orchard?",
                           .fontSize = 52,
                           .font = kit::TITLE_FONT,
                           .color = kit::INK});
            kit::Label(c, {.name = "TxtTell",
                           .place = {.position = {0, -80}, .size = {720, 120}},
                           .text = "A rating helps the orchard grow.",
                           .fontSize = kit::MIN_TEXT_SIZE,
                           .color = kit::INK});
            popup.btnLike = WideButton(c, "BtnLike", -250, "UI/buttons/btn_green", "Rate");
            if (parts.btnClose)
                kit::View(&parts.btnClose->gameObject(), {.show = "Show/PopIn", .hide = ""});
        });
}

LevelPopup* BuildLevelPopup(Transform* canvas) {
    return kit::BuildPopup<LevelPopup>(
        canvas,
        {.name = "LevelPopup",
         .panelSize = {980, 1600},
         .panelPosition = {0, PANEL_LIFT - 20},
         .title = "Levels"},
        [](LevelPopup& popup, const kit::PopupParts& parts) {
            Transform* c = &parts.content->transform();
            Image* pill = kit::SlicedImage(c, {.name = "StarPill",
                                               .place = {.position = {0, 672}, .size = {380, 92}},
                                               .sprite = "UI/panels/hud_pill"});
            kit::Image(&pill->transform(), {.name = "Star",
                                            .place = {.position = {-130, 2}, .size = {76, 76}},
                                            .sprite = "UI/stars/star_on",
                                            .preserveAspect = true});
            popup.txtCounStar =
                kit::Label(&pill->transform(), {.name = "TxtCounStar",
                                                .place = {.position = {30, 2}, .size = {260, 80}},
                                                .text = "0/3000",
                                                .fontSize = 48,
                                                .font = kit::TITLE_FONT});
            BuildLevelList(c, popup);
            if (parts.btnClose)
                kit::View(&parts.btnClose->gameObject(), {.show = "Show/PopIn", .hide = ""});
        });
}

void BuildLevelScreenPopups(Transform* canvas) {
    BuildPausePopup(canvas);
    BuildLevelPopup(canvas);
    BuildRatePopup(canvas);
}

void BuildMenuPopups(Transform* canvas) {
    BuildSettingPopup(canvas);
    BuildLevelPopup(canvas);
    BuildRatePopup(canvas);
    BuildMoveProgressPopup(canvas);
}

}  // namespace game
