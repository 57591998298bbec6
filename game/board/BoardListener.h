// BoardListener: what the board tells the level screen's controller, and the two things it asks
// it. The board (GameLevelManager, ItemTile, the boosters' operations) reports through the
// listener that is current at the moment of the report; the level controller makes itself the
// current listener when it is created and stops being it when it is destroyed, so a board
// without a level screen (a tool, a test of the board alone) reports to nobody.
//
// The calls come at these moments, in the order the board reaches them:
//   SetStartPlayingGame  the entrance is over (F x 0.04 + 1.05 s after the tiles were made)
//   HideTut_HandGuide    a tap on a free tile is taken, before the tile leaves the floor
//   ShowTut2             a tile was put into the bar while the undo introduction is due
//   AddScore             a triple vanished from the bar (after its sound)
//   SetGameWin           0.5 s after the triple that emptied the board
//   SetGameLose          1 s after a landing that filled the bar without a triple
//   SetSuggestSuccess    a hint was found; its tiles are taken after it
//   HideTut1             the third tile of the first tutorial was tapped
#pragma once

#include "engine/core/Object.h"

namespace game {

class BoardListener {
  public:
    virtual ~BoardListener() = default;

    // ---- What the board asks ----

    // The number of the level being played.
    virtual int PlayingLevel() const = 0;
    // Whether this is one of the author's test runs (the board measures its tallest column).
    virtual bool IsPlayTest() const = 0;

    // ---- What the board reports ----

    // The board's entrance is over: play starts.
    virtual void SetStartPlayingGame() = 0;
    // No tile is left on the board.
    virtual void SetGameWin() = 0;
    // The bar is full without a triple.
    virtual void SetGameLose() = 0;
    // A hint was found and is being played.
    virtual void SetSuggestSuccess() = 0;
    // A tap on a free tile was taken.
    virtual void HideTut_HandGuide() = 0;
    // The first tutorial's three tiles are taken.
    virtual void HideTut1() = 0;
    // A tile was put into the bar while the undo introduction is due.
    virtual void ShowTut2() = 0;
    // A triple vanished: the score gains.
    virtual void AddScore() = 0;

    // The listener the board reports to now; nullptr when there is none or its owner is gone.
    static BoardListener* Current() { return currentOwner ? current : nullptr; }
    // Makes `listener` the current one for as long as `owner` lives (the controller passes
    // itself as both).
    static void SetCurrent(BoardListener* listener, engine::Ref<engine::Object> owner) {
        current = listener;
        currentOwner = owner;
    }
    // Clears the current listener when it is `listener` (a newer one stays).
    static void ClearCurrent(const BoardListener* listener) {
        if (current != listener) return;
        current = nullptr;
        currentOwner.Reset();
    }

  private:
    static inline BoardListener* current = nullptr;
    static inline engine::Ref<engine::Object> currentOwner;
};

}  // namespace game
