// GameManager and WinPopUp: host the prototype board's current level. The manager loads the
// level asset "Level/Level<currentLevel>" as its first child (so the win popup and anything else
// under it draw above the level), remembers the next level in the store when a level is won,
// shows the win popup a second later, and loads the next level from the popup's Next.
//
// The store key "CURREN_LEVEL" (an integer) is the prototype's own: the level to play after the
// last win. Levels run from 1 to maxLevel; after the last one the next is a random level from 1
// to maxLevel - 1. That next level is chosen when the win happens and stored at once, so a run
// that ends on the win popup after the last level starts a level that exists next time; a stored
// value outside 1 ... maxLevel (an older build's, or a damaged store) is read as such a random
// level too, with a log line.
//
// A level asset still downloading (the browser fetches some data after the first frame) is
// loaded as soon as it arrives; a missing or unreadable one logs a line and level 1 is played.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/render/Inspectable.h"
#include "game/prototype/PrototypeLevel.h"

namespace game::prototype {

// The store key of the level to play after the last win.
inline constexpr const char* CURREN_LEVEL = "CURREN_LEVEL";
// Seconds of game time from the win to the popup.
inline constexpr float WIN_POPUP_DELAY = 1.0f;

// Creates a level's object tree from its data under `parent` (the scene content's builder).
using LevelBuilder = engine::Function<engine::GameObject*(const PrototypeLevelData& level,
                                                          engine::Transform* parent)>;

class GameManager : public engine::Component, public engine::Inspectable {
  public:
    // The first manager created (empty once it is gone).
    static inline engine::Ref<GameManager> instance;

    engine::Ref<engine::GameObject> winPopUp;
    bool isTest = false;  // the level is already in the scene: load nothing
    int currentLevel = 1;
    int maxLevel = 20;
    engine::Ref<engine::GameObject> level;  // the loaded level
    LevelBuilder levelBuilder;

    // Loads "Level/Level<currentLevel>" as the first child, replacing a level still there.
    void LoadLevel();
    // The level was won: store and remember the next level, show the win popup in 1 s and
    // remove the level then. Once per level; later calls do nothing.
    void WinPhase();
    // The popup's Next: plays the next level and hides the popup. Only while the popup is up.
    void NextLevel();
    // Whether a win is pending or its popup is showing.
    bool IsWinPending() const { return winPending; }
    // The level the next NextLevel plays (set by WinPhase).
    int PendingLevel() const { return nextLevel; }

    const char* InspectName() const override { return "GameManager"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;

  private:
    engine::Routine ShowWin(float delay);
    engine::Routine LoadWhenArrived(std::string path);
    // A level from 1 to maxLevel - 1 (1 when maxLevel is below 2).
    int RandomLevelBelowMax() const;

    bool winPending = false;
    bool popupShown = false;
    bool waitingForAsset = false;
    int nextLevel = 0;
};

// The win popup: its Next button calls Next.
class WinPopUp : public engine::Component, public engine::Inspectable {
  public:
    // Asks the manager for the next level.
    void Next();

    const char* InspectName() const override { return "WinPopUp"; }
    void Inspect(nlohmann::json& fields) const override;
};

}  // namespace game::prototype
