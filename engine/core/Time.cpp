#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime += realSeconds;
    // The clocks add up in double, so thousands of fixed steps stay exact.
    double unscaled = std::min<double>(realSeconds, MAXIMUM_DELTA_TIME);
    double scaled = unscaled * timeScale;
    unscaledDeltaTime = static_cast<float>(unscaled);
    deltaTime = static_cast<float>(scaled);
    unscaledTime += unscaled;
    gameTime += scaled;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    gameTime = unscaledTime = realTime = 0;
    frameCount = 0;
    targetFrameRate = 60;
}

}  // namespace engine
