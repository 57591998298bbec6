// The level checker: every problem of a level file, one sentence each.
#pragma once

#include <string>
#include <vector>

#include "game/board/LevelFile.h"

namespace leveltool {

// All problems of the level file at `filePath`: a refusal of the reader (bad JSON, a
// compressed layer, a size beyond the reader's limits, ...) as one problem, else every design
// problem ValidateLevel finds - the same the game refuses a level for. The level-1 rules apply
// when the file is named Level1.tmj. Empty when the level is sound.
std::vector<std::string> CheckLevelFile(const std::string& filePath,
                                        const game::LevelLimits& limits);

// The .tmj files a list of arguments names: files as they stand, folders by their *.tmj
// files in level order (Level2 before Level10).
std::vector<std::string> ExpandLevelPaths(const std::vector<std::string>& arguments);

}  // namespace leveltool
