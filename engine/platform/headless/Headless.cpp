#include "engine/platform/headless/Headless.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

void Headless::Start(const HeadlessDesc& desc) {
    Engine::Reset();
    Application::SetPlatformName("headless");
    Screen::SetSize(desc.width, desc.height);
    fixedStep = desc.fixedStep > 0 ? desc.fixedStep : 1.0 / 60.0;
    if (desc.seed) Random::Seed(*desc.seed);
    if (!desc.assetsRoot.empty()) Resources::SetRoot(desc.assetsRoot);
}

void Headless::Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Frame(fixedStep);
}

void Headless::Advance(double seconds) {
    // A tiny tolerance, so 0.3 s at 1/60 s is 18 frames and not 19.
    Step(static_cast<int>(std::ceil(seconds / fixedStep - 1e-6)));
}

bool Headless::AdvanceUntil(const std::function<bool()>& done, double timeoutSeconds) {
    for (double t = 0; t < timeoutSeconds; t += fixedStep) {
        if (done()) return true;
        Step();
    }
    return done();
}

namespace {
void Inject(Vec2 screen, int id, PointerKind kind, PointerPhase phase) {
    Input::InjectPointer({.pointerId = id, .kind = kind, .phase = phase, .screenPosition = screen});
}
}  // namespace

void Headless::Down(Vec2 screen, int id, PointerKind kind) {
    Inject(screen, id, kind, PointerPhase::Down);
}
void Headless::Move(Vec2 screen, int id, PointerKind kind) {
    Inject(screen, id, kind, PointerPhase::Move);
}
void Headless::Up(Vec2 screen, int id, PointerKind kind) {
    Inject(screen, id, kind, PointerPhase::Up);
}

void Headless::Tap(Vec2 screen, int id, PointerKind kind) {
    Down(screen, id, kind);
    Step();
    Up(screen, id, kind);
    Step();
}

}  // namespace engine
