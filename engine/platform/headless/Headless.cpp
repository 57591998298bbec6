#include "engine/platform/headless/Headless.h"
#include "engine/core/Function.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/Resources.h"
#include "engine/automation/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

void Headless::Start(const HeadlessDesc& desc) {
    Engine::Reset();
    Application::SetPlatformName("headless");
    Screen::SetSize(desc.width, desc.height);
    Screen::SetSafeArea({});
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

bool Headless::AdvanceUntil(const engine::Function<bool()>& done, double timeoutSeconds) {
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

// ---- HeadlessPlatform ----

namespace {

// Scripts on a headless run: pointers go to the input queue as a finger's; nothing is drawn,
// so there is no screenshot to save.
class HeadlessScriptHost : public ScriptHost {
  public:
    void Pointer(ScriptPointer phase, Vec2 point) override {
        Inject(point, 0, PointerKind::Touch,
               phase == ScriptPointer::Down   ? PointerPhase::Down
               : phase == ScriptPointer::Move ? PointerPhase::Move
                                              : PointerPhase::Up);
    }
    bool Screenshot(const std::string& path) override {
        LogWarning(Str("Screenshot '", path, "': a headless run draws nothing"));
        return false;
    }
    void Print(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

}  // namespace

int HeadlessPlatform::Open(const AppDesc& app) {
    // No engine reset: the app entry has set the assets root and the seed and registered the
    // scenes already.
    Application::SetPlatformName("headless");
    Screen::SetSize(app.width, app.height);
    Headless::fixedStep = desc.fixedStep > 0 ? desc.fixedStep : 1.0 / 60.0;
    return APP_EXIT_OK;
}

std::unique_ptr<KeyValueStore> HeadlessPlatform::OpenStore(const AppDesc&) {
    return std::make_unique<MemoryStore>();
}

int HeadlessPlatform::Run(const AppDesc& app, AppFrame frame) {
    std::unique_ptr<ScriptRunner> script;
    if (!app.scriptPath.empty()) {
        script = ScriptRunner::Open(app.scriptPath);
        if (!script) return APP_EXIT_SCRIPT;
    }
    HeadlessScriptHost host;
    const double step = Headless::FixedStep();
    for (double ran = 0; !Application::IsQuitRequested(); ran += step) {
        if (desc.maxSeconds > 0 && ran >= desc.maxSeconds) break;
        frame(step);
        if (script) script->AfterFrame(step, host);
    }
    return APP_EXIT_OK;
}

}  // namespace engine
