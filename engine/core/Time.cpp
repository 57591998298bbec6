#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime += realSeconds;
    unscaledDeltaTime = static_cast<float>(std::min<double>(realSeconds, MAXIMUM_DELTA_TIME));
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    gameTime += deltaTime;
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
