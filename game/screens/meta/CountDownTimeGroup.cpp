#include "game/screens/meta/CountDownTimeGroup.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Config.h"

namespace game {

const CountDownTimeGroup::Callback& CountDownTimeGroup::NoCallback() {
    static const Callback none = [](COUNTDOWN_TIME_TYPE) {};
    return none;
}

void CountDownTimeGroup::InitCountDownTimeGroup(float time) {
    initTime = countTime = time;
    ShowTime();
}

void CountDownTimeGroup::StartCountDownTime() {
    isStartCountTime = true;
    lastCountDownTime = countTime;
}

std::string CountDownTimeGroup::FormatCountDown(float seconds) {
    if (!(seconds > 0)) seconds = 0;  // a negative or broken span shows 00:00:00
    const int64_t h = int64_t(std::floor(seconds / 3600));
    const int64_t s = int64_t(std::floor(seconds - float(h) * 3600));
    auto two = [](int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    return two(h) + ":" + two(s / 60) + ":" + two(s % 60);
}

void CountDownTimeGroup::ShowTime() {
    if (UseText) {
        ++redraws;
        if (timeTxt) timeTxt->text = FormatCountDown(countTime);
    }
    // A zero span shows an empty fill rather than dividing by zero.
    if (UseImage && timeImg) timeImg->SetFillAmount(initTime > 0 ? countTime / initTime : 0);
}

void CountDownTimeGroup::Update() {
    if (!isStartCountTime) return;
    countTime -= engine::Time::DeltaTime();
    if (UseText && lastCountDownTime - countTime >= TEXT_REDRAW_INTERVAL) {
        lastCountDownTime = countTime;
        ShowTime();
    }
    if (UseImage) ShowTime();
    if (countTime <= 0) {
        countTime = 0;
        ShowTime();
        isStartCountTime = false;
        // A callback cleared by its owner must not end the frame.
        if (CountDownTimeGroup_Callback) CountDownTimeGroup_Callback(COUNTDOWN_TIME_TYPE::END);
    }
}

void CountDownTimeGroup::Inspect(nlohmann::json& fields) const {
    fields["countTime"] = countTime;
    fields["initTime"] = initTime;
    fields["counting"] = isStartCountTime;
    if (timeTxt) fields["text"] = timeTxt->text;
}

int32_t CountDownTimeGroupFake::RemainingAt(double secondsSinceStart) const {
    if (TIME_START <= 0) return 0;
    // Starts again from the full span each time it runs out.
    // A clock summed from frame steps lands a hair below whole seconds: tolerate it.
    const int64_t elapsed = int64_t(std::floor(secondsSinceStart + 1e-6)) % TIME_START;
    int64_t remaining = TIME_START - elapsed;
    if (remaining <= 0) remaining = TIME_START;
    return int32_t(remaining);
}

void CountDownTimeGroupFake::OnEnable() {
    StartRoutine(Tick());
}

engine::Routine CountDownTimeGroupFake::Tick() {
    while (true) {
        const int32_t remaining = RemainingAt(engine::Time::RealtimeSinceStartup());
        if (txtTime) txtTime->text = Config::FormatTime(remaining);
        co_await engine::WaitForSecondsRealtime{1.0};
    }
}

void CountDownTimeGroupFake::Inspect(nlohmann::json& fields) const {
    if (txtTime) fields["text"] = txtTime->text;
}

}  // namespace game
