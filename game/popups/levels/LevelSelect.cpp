#include "game/popups/levels/LevelSelect.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/GameAdsManager.h"
#include "game/data/Config.h"
#include "game/popups/LevelScreenHost.h"
#include "game/popups/PopupLook.h"
#include "game/popups/levels/ItemLevel.h"
#include "game/services/GameHub.h"
#include "game/ui/ControlReveal.h"
#include "game/ui/SceneKit.h"

namespace game {

// ---- MyGridItemViewsHolder ----

void MyGridItemViewsHolder::CollectViews() {
    engine::Transform* view = gameObject().transform().Find(ITEM_LEVEL_PATH);
    itemLevel = view ? view->gameObject().GetComponent<ItemLevel>() : nullptr;
    if (!itemLevel)
        engine::LogError("Level list cell \"" + gameObject().Path() + "\" has no " +
                         ITEM_LEVEL_PATH + " with an ItemLevel");
}

// ---- BasicGridAdapter ----

engine::ui::RecycledGrid* BasicGridAdapter::Grid() {
    if (!grid) grid = gameObject().GetComponent<engine::ui::RecycledGrid>();
    return grid.Get();
}

void BasicGridAdapter::Awake() {
    if (auto* g = Grid())
        g->bindCell = [this](engine::GameObject& cell, int index) { BindCell(cell, index); };
    else
        engine::LogError("BasicGridAdapter on \"" + gameObject().Path() + "\" has no grid");
}

void BasicGridAdapter::Start() {
    Data.clear();
    RetrieveDataAndUpdate(Config::MAX_LEVEL);
}

void BasicGridAdapter::RetrieveDataAndUpdate(int count) {
    StartRoutine(FetchMoreItemsFromDataSourceAndUpdate(count));
}

engine::Routine BasicGridAdapter::FetchMoreItemsFromDataSourceAndUpdate(int count) {
    co_await engine::WaitForSeconds{FILL_DELAY};
    // All models join the list at once, after the last one is built.
    std::vector<MyGridItemModel> models;
    models.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        models.push_back({InfoLevel(i + 1, Config::currDic_LevelStars.Get(i + 1, 0))});
    if (Data.empty())
        Data = std::move(models);
    else
        Data.insert(Data.end(), models.begin(), models.end());
    filled = true;
    if (auto* g = Grid()) g->SetCount(int(Data.size()));
    onFilled.Invoke();
}

void BasicGridAdapter::BindCell(engine::GameObject& cell, int index) {
    if (index < 0 || index >= int(Data.size())) return;
    // Named after its level, so scripts and tests find a level's cell by its path.
    cell.SetName(engine::Str("Level", Data[size_t(index)].infoLevel.level));
    auto* holder = cell.GetComponent<MyGridItemViewsHolder>();
    if (!holder) {
        holder = cell.AddComponent<MyGridItemViewsHolder>();
        holder->CollectViews();
    }
    if (auto* item = holder->itemLevel.Get()) item->SetInitItemLevel(Data[size_t(index)].infoLevel);
}

// ---- LevelPopup ----

std::string LevelPopup::StarCaption() {
    return engine::Str(Config::GetCountStars(), "/", TOTAL_STARS);
}

void LevelPopup::Awake() {
    Popup<LevelPopup>::Awake();
    if (auto* a = adapter.Get())
        a->onFilled.AddListener(
            [this] {
                if (IsOpen() && !playerScrolled) ScrollToCurrentLevel();
            },
            this);
}

void LevelPopup::OnDestroy() {
    if (auto* a = adapter.Get()) a->onFilled.RemoveListenersOf(this);
    PopupBase::OnDestroy();
}

void LevelPopup::ShowLevelPopup() {
    if (IsOpen() || goingToPlay) return;
    typeAction = LEVELPOPUP_ACTION_TYPE::Close;
    Open();
}

void LevelPopup::OnOpen() {
    if (auto* text = txtCounStar.Get()) text->SetText(StarCaption());
    HideControl(btnClose);
    engine::Sequence steps = RestartRevealTimeline(timeline, gameObject());
    ShowControlAt(steps, SHOW_CLOSE_AT, btnClose);
    playerScrolled = false;
    if (auto* a = adapter.Get(); a && a->IsFilled()) ScrollToCurrentLevel();
}

void LevelPopup::ScrollToCurrentLevel() {
    auto* a = adapter.Get();
    auto* g = a ? a->Grid() : nullptr;
    if (!g) return;
    // Past the last level (all won) the last level is shown.
    g->CenterOnIndex(std::clamp(Config::currLevel, 1, std::max(1, g->Count())) - 1);
}

void LevelPopup::Update() {
    if (playerScrolled) return;
    auto* a = adapter.Get();
    auto* g = a ? a->Grid() : nullptr;
    if (g && g->scrollRect && g->scrollRect->IsDragging()) playerScrolled = true;
}

void LevelPopup::SelectLevel(InfoLevel infoLevel) {
    if (!IsOpen()) {
        engine::Log(engine::Str("LevelPopup: level ", infoLevel.level,
                                " chosen while the list is not open; ignored"));
        return;
    }
    infoLevelSelect = infoLevel;
    typeAction = LEVELPOPUP_ACTION_TYPE::SelectLevel;
    Close(SELECT_REASON);
}

void LevelPopup::TouchClose() {
    if (!IsOpen()) return;
    typeAction = LEVELPOPUP_ACTION_TYPE::Close;
    Close(CLOSE_REASON);
}

void LevelPopup::OnClosed(const std::string& reason) {
    if (reason == SELECT_REASON) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = infoLevelSelect.level;
        engine::Log(engine::Str("LevelPopup: level ", infoLevelSelect.level, " chosen"));
        goingToPlay = true;
        engine::Ref<LevelPopup> self(this);
        GameAdsManager* ads = GameHub::AdsIfAny();
        if (ads && ads->ShowInterstitialAd([self](AdResultState state) {
                if (auto* popup = self.Get(); popup && popup->goingToPlay)
                    popup->GoToPlayScene(state);
                else
                    engine::Log("LevelPopup: interstitial ended after the screen changed");
            }))
            return;
        GoToPlayScene(AdResultState::SUCCESS);
        return;
    }
    // Over a paused level the level resumes; on the menu nothing else changes.
    LevelScreenHost* host = LevelScreenHost::Current();
    if (host && host->IsActive() && Config::gameState == GAME_STATE::PAUSE) host->SetUnPause();
}

void LevelPopup::GoToPlayScene(AdResultState) {
    goingToPlay = false;
    if (engine::SceneManager::BuildIndexOf(SCENE_PLAY) < 0) {
        engine::LogError(engine::Str("LevelPopup: there is no scene \"", SCENE_PLAY,
                                     "\" in this build; the chosen level waits"));
        return;
    }
    engine::SceneManager::LoadScene(SCENE_PLAY);
}

void LevelPopup::OnDisable() {
    timeline.Kill();
    PopupBase::OnDisable();
}

void LevelPopup::Inspect(nlohmann::json& fields) const {
    PopupBase::Inspect(fields);
    fields["typeAction"] =
        typeAction == LEVELPOPUP_ACTION_TYPE::SelectLevel ? "SelectLevel" : "Close";
    fields["selectedLevel"] = infoLevelSelect.level;
    fields["stars"] = txtCounStar ? txtCounStar->text : std::string();
    auto* a = adapter.Get();
    auto* g = a ? a->grid.Get() : nullptr;
    fields["filled"] = a && a->IsFilled();
    fields["count"] = g ? g->Count() : 0;
    fields["playerScrolled"] = playerScrolled;
    nlohmann::json cells = nlohmann::json::array();
    if (g) {
        fields["scroll"] = g->scrollRect ? g->scrollRect->NormalizedPosition().y : 1.0f;
        std::vector<std::pair<int, const ItemLevel*>> live;
        for (const auto& cell : g->Cells()) {
            auto* object = cell.object.Get();
            if (cell.index < 0 || !object || !object->ActiveSelf()) continue;
            auto* holder = object->GetComponent<MyGridItemViewsHolder>();
            if (holder && holder->itemLevel) live.emplace_back(cell.index, holder->itemLevel.Get());
        }
        std::sort(live.begin(), live.end());
        for (auto [index, item] : live)
            cells.push_back({{"level", item->infoLevel.level},
                             {"stars", item->LitStars()},
                             {"locked", item->IsLocked()},
                             {"current", item->IsCurrent()},
                             {"inView", g->IsIndexInView(index)},
                             {"path", item->gameObject().Path()}});
    }
    fields["cells"] = cells;
}

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::Image;

// ---- The level list's cell ----

constexpr int LIST_COLUMNS = 4;
constexpr Vec2 CELL_SIZE{196, 238};
constexpr float TILE = 176;

engine::GameObject* BuildLevelCell(engine::Transform* content) {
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

engine::GameObject* BuildLevelList(engine::Transform* content, LevelPopup& popup) {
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

LevelPopup* BuildLevelPopup(engine::Transform* canvas) {
    return kit::BuildPopup<LevelPopup>(
        canvas,
        {.name = "LevelPopup",
         .panelSize = {980, 1600},
         .panelPosition = {0, popuplook::PANEL_LIFT - 20},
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
            popuplook::PopInClose(parts.btnClose);
        });
}

}  // namespace game
