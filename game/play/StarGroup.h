// StarGroup: the star bar. The score starts at 100 with three stars, drains after a grace time
// without a triple, and each threshold it sinks below costs a star for good.
//
// The bar is a canvas image 573 units wide, centred on its anchor and filled from the left;
// the star icons are its children, placed at their thresholds by InitStarGroup. The score
// moves only while the game state is PLAYING and no first-levels introduction is due.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/board/LevelFile.h"

namespace game {

class StarGroup : public engine::Component {
  public:
    // The full score.
    static constexpr float SCORE_MAX = 100.0f;
    // Width of the bar in canvas units; the star icons are placed along it.
    static constexpr float BAR_WIDTH = 573.0f;
    // Id of the fill animation of imgProgress (stopped before each new one).
    static constexpr const char* FILL_TWEEN_ID = "StarGroup.fill";

    // The star icons, left to right; listStars[i] stands for the (i+1)-th star.
    std::vector<engine::Ref<engine::ui::Image>> listStars;
    // The pictures of a kept star and of a lost star.
    engine::SpriteHandle spriteStar_Normal, spriteStar_Dark;
    // The score bar, drawn with a fill amount of score / 100.
    engine::Ref<engine::ui::Image> imgProgress;
    // Stars still held (3 at creation).
    int currStar = 3;
    // The score is alive; false once it has reached 0.
    bool isCountDownTime = false;
    // The level's settings (grace time, thresholds).
    ConfigLevelGame configLevelGame;
    // Seconds since the last triple or since the start.
    float countDownTimeA = 0.0f;
    // The score, 0..100.
    float score = 100.0f;

    // Sets the bar up for a level's settings: full score, the star icons at their thresholds.
    void InitStarGroup(const ConfigLevelGame& configLevelGame);
    // One triple's score: +3 points and the grace time starts again; never wins a lost star
    // back and does nothing once the score has run out.
    void AddScore();
    // After a revive: the score, stars and timer go on as they were.
    void Revive_InitStarGroup();
    int GetCurrStar() const { return currStar; }
    // Horizontal place of star icon `index` (0-based) on the bar for `thresholds`, canvas
    // units from the bar's centre.
    static float StarPositionX(const std::vector<float>& thresholds, int index);

  protected:
    void Update() override;

  private:
    // Whether the score may move this frame.
    static bool IsLive();
    // The threshold below which star `starIndex` (1-based: 1..3) is lost; 0 when absent.
    float Threshold(int starIndex) const;
    void UpdateScore();
    void UpdateStar();
    void ChangeStar();
};

}  // namespace game
