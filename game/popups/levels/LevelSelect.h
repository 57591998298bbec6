// The level list (LevelPopup): all Config::MAX_LEVEL levels in a scrolling grid of recycled
// cells (engine::ui::RecycledGrid: only the rows in view, and one beyond each edge, have cell
// objects). Finished levels show their best stars, the level to play next is marked, later
// levels are locked (ItemLevel.h). The header reads the stars earned out of 3000.
//
// BasicGridAdapter feeds the grid: on its first frame it waits FILL_DELAY seconds (game
// time: the panel's entrance plays first) and builds one model per level with the stars of
// Config::currDic_LevelStars, once; stars won later show when the list is built again with
// its scene. Each time the grid binds a cell to an index the cell's ItemLevel draws that
// model.
//
// Opening scrolls the current level into the middle of the view (at once when the list is
// filled, else as soon as it is) - unless the player has dragged the list since it opened.
// Choosing an open level hides the panel; when the hide has finished the choice is recorded
// as a one-shot selection (Config::isSelectLevel, currSelectLevel: the next level screen
// plays it once) and "Play" loads, after an interstitial when the ad manager shows one (from
// its completion, whatever its result). Closing hides the panel and changes nothing, except
// on the level screen, where the paused level resumes once the hide has finished (only if it
// is still paused). From the tap on, the popup is locked, so no second tap reaches it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/data/Config.h"
#include "game/data/GameTypes.h"
#include "game/popups/levels/ItemLevel.h"
#include "game/ui/Popup.h"

namespace engine::ui {
class RecycledGrid;
class Text;
}  // namespace engine::ui

namespace engine {
class Transform;
}

namespace game {

// The grid's model of one cell.
struct MyGridItemModel {
    InfoLevel infoLevel;
};

// Sits on a recycled cell's root: the cell's ItemLevel, found under the child "itemLevelView"
// when the cell is made (CollectViews).
class MyGridItemViewsHolder : public engine::Component {
  public:
    static constexpr const char* ITEM_LEVEL_PATH = "itemLevelView";
    engine::Ref<ItemLevel> itemLevel;
    void CollectViews();
};

class BasicGridAdapter : public engine::Component {
  public:
    // Seconds of game time before the models are built.
    static constexpr float FILL_DELAY = 0.5f;

    // The grid it feeds (on this object when empty).
    engine::Ref<engine::ui::RecycledGrid> grid;
    // The models, in level order once filled.
    std::vector<MyGridItemModel> Data;
    // Raised once the models are in the grid.
    engine::Event<> onFilled;

    // Starts the fill routine for `count` levels.
    void RetrieveDataAndUpdate(int count);
    bool IsFilled() const { return filled; }
    // The grid's answer when it binds `cell` to model `index`.
    void BindCell(engine::GameObject& cell, int index);
    engine::ui::RecycledGrid* Grid();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine FetchMoreItemsFromDataSourceAndUpdate(int count);
    bool filled = false;
};

enum class LEVELPOPUP_ACTION_TYPE { SelectLevel = 0, Close = 1 };

class LevelPopup : public Popup<LevelPopup> {
  public:
    // Three stars for each level.
    static constexpr int TOTAL_STARS = 3 * Config::MAX_LEVEL;
    static constexpr float SHOW_CLOSE_AT = 0.4f;
    static constexpr const char* SELECT_REASON = "select";

    engine::Ref<engine::ui::Text> txtCounStar;
    engine::Ref<BasicGridAdapter> adapter;
    LEVELPOPUP_ACTION_TYPE typeAction = LEVELPOPUP_ACTION_TYPE::Close;
    InfoLevel infoLevelSelect;

    // Opens the list (nothing when it is open already).
    void ShowLevelPopup();
    // A cell's tap: remembers the level and hides the panel.
    void SelectLevel(InfoLevel infoLevel);
    // Loads "Play"; the ad's result is not looked at.
    void GoToPlayScene(AdResultState state);
    // Puts the current level's row in the middle of the view.
    void ScrollToCurrentLevel();
    // "{0}/{1}" of the stars earned and TOTAL_STARS.
    static std::string StarCaption();

    const char* InspectName() const override { return "LevelPopup"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void TouchClose() override;
    void OnClosed(const std::string& reason) override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Sequence timeline;
    bool playerScrolled = false;
    bool goingToPlay = false;
};

// Lays out the popup under `canvas` with the scene kit, closed until opened, its instance set.
LevelPopup* BuildLevelPopup(engine::Transform* canvas);

}  // namespace game
