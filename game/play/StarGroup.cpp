#include "game/play/StarGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Config.h"

namespace game {

using engine::Ease;
using engine::Tweens;

float StarGroup::StarPositionX(const std::vector<float>& thresholds, int index) {
    size_t at = static_cast<size_t>(index) + 1;
    float threshold = at < thresholds.size() ? thresholds[at] : 0.0f;
    return threshold / SCORE_MAX * BAR_WIDTH - BAR_WIDTH / 2.0f;
}

void StarGroup::InitStarGroup(const ConfigLevelGame& config) {
    score = SCORE_MAX;
    configLevelGame = config;
    isCountDownTime = true;
    countDownTimeA = 0.0f;
    if (configLevelGame.listScrore_Stars.size() < 4)
        engine::LogWarning(engine::Str("StarGroup: the level lists ",
                                       configLevelGame.listScrore_Stars.size(),
                                       " star thresholds instead of 4; missing ones count as 0"));
    for (size_t i = 0; i < listStars.size(); ++i) {
        engine::ui::Image* star = listStars[i].Get();
        if (!star) continue;
        if (auto* rect = star->gameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition(
                {StarPositionX(configLevelGame.listScrore_Stars, static_cast<int>(i)), 0.0f});
    }
    UpdateScore();
}

void StarGroup::Revive_InitStarGroup() {
    // A revive continues the attempt: the score, the stars and the grace timer stay.
}

bool StarGroup::IsLive() {
    return Config::gameState == GAME_STATE::PLAYING && !Config::CheckTutorial_1() &&
           !Config::CheckTutorial_2() && !Config::CheckTutorial_3() && !Config::CheckTutorial_4();
}

float StarGroup::Threshold(int starIndex) const {
    const auto& list = configLevelGame.listScrore_Stars;
    return starIndex >= 0 && static_cast<size_t>(starIndex) < list.size() ? list[starIndex] : 0.0f;
}

void StarGroup::Update() {
    if (!IsLive()) return;
    float dt = engine::Time::DeltaTime();
    countDownTimeA += dt;
    if (isCountDownTime && countDownTimeA > configLevelGame.timeA) {
        score -= dt * ConfigLevelGame::scoreInterval_Decrease;
        if (score <= 0.0f) {
            score = 0.0f;
            isCountDownTime = false;
        }
        UpdateScore();
        UpdateStar();
    }
}

void StarGroup::UpdateScore() {
    if (auto* image = imgProgress.Get()) image->SetFillAmount(score / SCORE_MAX);
}

void StarGroup::UpdateStar() {
    // The score is compared rounded up, so 74.3 still counts as 75 and keeps the third star.
    if (currStar > 0 && Threshold(currStar) > std::ceil(score)) ChangeStar();
}

void StarGroup::ChangeStar() {
    currStar -= 1;
    if (currStar < 0) {
        // Only reachable with thresholds above 0 in entry 0: the count never goes negative.
        currStar = 0;
        return;
    }
    if (static_cast<size_t>(currStar) >= listStars.size()) return;
    engine::ui::Image* star = listStars[currStar].Get();
    if (!star) return;
    engine::Transform& icon = star->transform();
    float angle = engine::Random::Range(90.0f, 180.0f);
    engine::Ref<engine::ui::Image> starRef(star);
    engine::SpriteHandle dark = spriteStar_Dark;
    engine::Sequence timeline = Tweens::CreateSequence();
    timeline.SetTarget(&star->gameObject());
    timeline.Insert(0.0, Tweens::Scale(icon, 0.0f, 0.1f).SetEase(Ease::OutQuad))
        .Insert(0.0,
                Tweens::LocalRotate(icon, engine::Vec3{0, 0, angle}, 0.1f).SetEase(Ease::OutQuad))
        .InsertCallback(0.1,
                        [starRef, dark] {
                            if (auto* image = starRef.Get()) {
                                image->sprite = dark;
                                image->SetNativeSize();
                            }
                        })
        .Insert(0.15,
                Tweens::LocalRotate(icon, engine::Vec3{0, 0, 0}, 0.2f).SetEase(Ease::OutBounce))
        .Insert(0.15, Tweens::Scale(icon, 1.0f, 0.2f).SetEase(Ease::OutBounce));
}

void StarGroup::AddScore() {
    if (!isCountDownTime) return;
    countDownTimeA = 0.0f;
    score += ConfigLevelGame::scoreInterval_Increase;
    if (score >= SCORE_MAX) {
        score = SCORE_MAX;
    } else if (currStar <= 2 && score >= Threshold(currStar + 1)) {
        // The star already lost stays lost: stop just below its threshold.
        score = Threshold(currStar + 1) - 0.01f;
    }
    if (auto* image = imgProgress.Get()) {
        Tweens::KillTweensOf(image, FILL_TWEEN_ID, false);
        engine::ui::UiTweens::FillAmount(*image, score / SCORE_MAX, 0.2f)
            .SetEase(Ease::Linear)
            .SetId(FILL_TWEEN_ID);
    }
}

}  // namespace game
