// StarGroup: the star bar. The score starts at 100 with three stars, drains after a grace time
// without a triple, and each threshold it sinks below costs a star for good.
#pragma once

#include "engine/core/Component.h"
#include "game/board/LevelFile.h"

namespace game {

class StarGroup : public engine::Component {
public:
    // The full score.
    static constexpr float SCORE_MAX = 100.0f;
    // Stars still held (3 at creation).
    int currStar = 3;
    // The score, 0..100.
    float score = 100.0f;

    // Sets the bar up for a level's settings.
    void InitStarGroup(const ConfigLevelGame& configLevelGame);
    // One triple's score.
    void AddScore();
    // After a revive: the score, stars and timer go on as they were.
    void Revive_InitStarGroup();
    int GetCurrStar() const { return currStar; }
};

}  // namespace game
