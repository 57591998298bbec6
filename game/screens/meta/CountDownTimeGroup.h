// Countdowns shown on the screens.
//
// CountDownTimeGroup counts a span down on game time (it follows the time scale and stands
// still while no frames run), shows the time left as text ("{0:00}:{1:00}:{2:00}", hours not
// limited to two digits) redrawn at most about ten times a second, and/or as an image's fill,
// and calls its callback with END once when the time is up. Its owner re-checks the real clock
// when it ends (the spin wheel's free spin does).
//
// CountDownTimeGroupFake only shows a span counting down from 47:40:00 on real time since the
// app started; when it reaches zero it starts again from 47:40:00. It has no deadline and no
// callback: every app start shows the same span again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/render/Inspectable.h"
#include "game/data/GameTypes.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CountDownTimeGroup : public engine::Component, public engine::Inspectable {
  public:
    using Callback = engine::Function<void(COUNTDOWN_TIME_TYPE)>;

    bool UseText = false;
    bool isRound = false;  // authoring flags, not read
    bool isUse_S = false;
    engine::Ref<engine::ui::Text> timeTxt;
    bool UseImage = false;
    engine::Ref<engine::ui::Image> timeImg;  // a filled image: the fraction left
    float initTime = 0;                      // seconds the countdown started with
    float countTime = 0;                     // seconds left
    float lastCountDownTime = 0;             // countTime at the last text redraw
    bool isStartCountTime = false;
    Callback CountDownTimeGroup_Callback = NoCallback();

    // The shared callback that does nothing.
    static const Callback& NoCallback();

    void InitCallBack(Callback callback) { CountDownTimeGroup_Callback = std::move(callback); }
    // Sets the span (seconds) and draws it; counting starts with StartCountDownTime.
    void InitCountDownTimeGroup(float time);
    void StartCountDownTime();
    void StopCountDownTime() { isStartCountTime = false; }
    // Redraws the text and the fill.
    void ShowTime();
    // The text for `seconds` left: hours, minutes and seconds of its whole seconds.
    static std::string FormatCountDown(float seconds);

    // Text redraws so far (what tests and automation read back).
    int RedrawCount() const { return redraws; }

    const char* InspectName() const override { return "CountDownTimeGroup"; }
    void Inspect(nlohmann::json& fields) const override;

    // Seconds of counting between two text redraws.
    static constexpr float TEXT_REDRAW_INTERVAL = 0.1f;

  protected:
    void Update() override;

  private:
    int redraws = 0;
};

class CountDownTimeGroupFake : public engine::Component, public engine::Inspectable {
  public:
    engine::Ref<engine::ui::Text> txtTime;
    int32_t TIME_START = 171600;  // seconds: 47 h 40 min

    // The seconds shown after `secondsSinceStart` of real time.
    int32_t RemainingAt(double secondsSinceStart) const;

    const char* InspectName() const override { return "CountDownTimeGroupFake"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void OnEnable() override;

  private:
    engine::Routine Tick();
};

}  // namespace game
