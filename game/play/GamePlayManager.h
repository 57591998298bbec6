// GamePlayManager: the level screen's controller. It picks the level, builds the board from
// the level asset, owns the game state's transitions and receives the board's win and loss.
// One exists per load of the scene "Play"; it publishes itself in `instance` on creation.
//
// This header is the contract the board relies on (the calls below); the screen's popups,
// booster buttons, ads and analytics arrive later and are marked where they plug in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class StarGroup;

class GamePlayManager : public engine::Component {
public:
    // The live controller (empty while no level screen exists).
    static inline engine::Ref<GamePlayManager> instance;

    // The level being played (1 at creation).
    int level = 1;
    // Play `level` as set in the scene instead of the stored one.
    bool isTest = false;
    // The author's test runs: the board measures its tallest column.
    bool isPlayTest = false;
    // The score bar.
    engine::Ref<StarGroup> starGroup;
    // Where the bar stands in the screen layout; its world position is handed to the board.
    engine::Ref<engine::GameObject> slotBGTranform;
    // A full-screen blocker that swallows taps while active.
    engine::Ref<engine::GameObject> lockGroup;
    // The board object created from the level asset.
    engine::Ref<engine::GameObject> levelGame;
    // The first tutorial's overlay.
    engine::Ref<engine::GameObject> tut1Obj;
    // The hand pointer over a button, created on demand.
    engine::Ref<engine::GameObject> handGuild;
    // This attempt has already been revived once.
    bool isRevive = false;

    // The board's entrance is over: play starts.
    void SetStartPlayingGame();
    // No tile is left on the board. Ignored when already won.
    void SetGameWin();
    // The bar is full without a triple. Ignored when already lost.
    void SetGameLose();
    // A hint was found and is being played.
    void SetSuggestSuccess();
    // A tile was tapped: the pointer goes away and the idle timer restarts.
    void HideTut_HandGuide();
    // The first tutorial's overlay.
    void ShowTut1();
    void HideTut1();
    // The undo introduction (level 2); shown when a tile is added while it runs.
    void ShowTut2();
};

}  // namespace game
