#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

namespace {
std::function<void(std::string_view)>& OpenUrlHandler() {
    static std::function<void(std::string_view)> handler;
    return handler;
}
}  // namespace

void Application::NotifyPause(bool value) {
    if (paused == value) return;
    paused = value;
    EngineInternals::ForEachActive([value](Component* c) { EngineInternals::SendPause(c, value); });
}

void Application::NotifyFocus(bool focused) {
    EngineInternals::ForEachActive(
        [focused](Component* c) { EngineInternals::SendFocus(c, focused); });
}

void Application::OpenURL(std::string_view url) {
    if (OpenUrlHandler())
        OpenUrlHandler()(url);
    else
        Log(Str("OpenURL (no opener on this platform): ", url));
}

void Application::SetOpenUrlHandler(std::function<void(std::string_view)> handler) {
    OpenUrlHandler() = std::move(handler);
}

void Application::ResetState() {
    paused = false;
    quitRequested = false;
}

}  // namespace engine
