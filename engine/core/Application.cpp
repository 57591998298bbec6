#include "engine/core/Application.h"

#include <utility>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/core/internal/EngineInternals.h"

namespace engine {

namespace {
engine::Function<void(std::string_view)>& OpenUrlHandler() {
    static engine::Function<void(std::string_view)> handler;
    return handler;
}
std::vector<std::pair<std::string, engine::Function<void(bool)>>>& PauseListeners() {
    static std::vector<std::pair<std::string, engine::Function<void(bool)>>> listeners;
    return listeners;
}
std::vector<std::pair<std::string, engine::Function<void(bool)>>>& FocusListeners() {
    static std::vector<std::pair<std::string, engine::Function<void(bool)>>> listeners;
    return listeners;
}
engine::Function<bool()>& BackHandler() {
    static engine::Function<bool()> handler;
    return handler;
}
engine::Function<void()>& LeaveHandler() {
    static engine::Function<void()> handler;
    return handler;
}
void SetNamed(std::vector<std::pair<std::string, engine::Function<void(bool)>>>& list,
              std::string name, engine::Function<void(bool)> listener) {
    for (auto& entry : list)
        if (entry.first == name) {
            entry.second = std::move(listener);
            return;
        }
    list.emplace_back(std::move(name), std::move(listener));
}
engine::Function<void(bool)>& CursorHandler() {
    static engine::Function<void(bool)> handler;
    return handler;
}
}  // namespace

void Application::NotifyPause(bool value) {
    if (paused == value) return;
    paused = value;
    EngineInternals::ForEachActive([value](Component* c) { EngineInternals::SendPause(c, value); });
    auto listeners = PauseListeners();  // a listener may replace listeners
    for (auto& [name, listener] : listeners)
        if (listener) listener(value);
}

void Application::SetPauseListener(std::string name, engine::Function<void(bool)> listener) {
    SetNamed(PauseListeners(), std::move(name), std::move(listener));
}

void Application::NotifyFocus(bool value) {
    focused = value;
    EngineInternals::ForEachActive([value](Component* c) { EngineInternals::SendFocus(c, value); });
    auto listeners = FocusListeners();  // a listener may replace listeners
    for (auto& [name, listener] : listeners)
        if (listener) listener(value);
}

void Application::SetFocusListener(std::string name, engine::Function<void(bool)> listener) {
    SetNamed(FocusListeners(), std::move(name), std::move(listener));
}

void Application::NotifyBack() {
    auto handler = BackHandler();  // the handler may replace itself
    if (handler && handler()) return;
    LeaveApp();
}

void Application::SetBackHandler(engine::Function<bool()> handler) {
    BackHandler() = std::move(handler);
}

void Application::LeaveApp() {
    if (LeaveHandler())
        LeaveHandler()();
    else
        Quit();
}

void Application::SetLeaveHandler(engine::Function<void()> handler) {
    LeaveHandler() = std::move(handler);
}

void Application::OpenURL(std::string_view url) {
    if (OpenUrlHandler())
        OpenUrlHandler()(url);
    else
        Log(Str("OpenURL (no opener on this platform): ", url));
}

void Application::SetOpenUrlHandler(engine::Function<void(std::string_view)> handler) {
    OpenUrlHandler() = std::move(handler);
}

void Application::SetCursorVisible(bool visible) {
    cursorVisible = visible;
    if (CursorHandler()) CursorHandler()(visible);
}

void Application::SetCursorHandler(engine::Function<void(bool)> handler) {
    CursorHandler() = std::move(handler);
}

void Application::ResetState() {
    paused = false;
    focused = true;
    quitRequested = false;
    openedLink.clear();
    BackHandler() = nullptr;  // a fresh game installs its own
}

}  // namespace engine
