// The boosters' operations on the board: GameLevelManager's CheckUndoAvaiable, SetUndo,
// SetUndoAll, Revive, SetShuffle, SetSuggest and CheckSuggestAvaiable. They are declared with
// the board manager and written in this library (Undo.cpp, Shuffle.cpp, Suggest.cpp); code that
// calls them includes this header, so the library it links is named where it is used.
#pragma once

#include "game/board/GameLevelManager.h"
