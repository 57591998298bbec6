/*
 * Hands copy and ask requests to the platform's handlers, or serves them from one string kept in
 * the process. Each request tests its own handler, so one may go to the platform while the other
 * stays local. The local path calls `done` before it returns; a handler is given `done` to answer
 * with.
 */
#include "engine/core/Clipboard.h"
#include "engine/core/Function.h"

#include <utility>

namespace engine {

namespace {

struct Handlers {
    engine::Function<void(const std::string&, Clipboard::CopyDone)> copy;
    engine::Function<void(const std::string&, Clipboard::AskDone)> ask;
    bool asksInAField = false;
    std::string local;
};

Handlers& State() {
    static Handlers handlers;
    return handlers;
}

}  // namespace

void Clipboard::Copy(const std::string& text, CopyDone done) {
    if (State().copy) {
        State().copy(text, std::move(done));
        return;
    }
    State().local = text;
    if (done) done(true);
}

void Clipboard::AskText(const std::string& prompt, AskDone done) {
    if (State().ask) {
        State().ask(prompt, std::move(done));
        return;
    }
    if (!done) return;
    const std::string& text = State().local;
    // An empty text is answered as nothing, the same answer as a cancelled request.
    done(text.empty() ? std::nullopt : std::optional<std::string>(text));
}

bool Clipboard::AsksInAField() {
    return State().ask && State().asksInAField;
}

void Clipboard::SetHandlers(engine::Function<void(const std::string&, CopyDone)> copy,
                            engine::Function<void(const std::string&, AskDone)> ask,
                            bool asksInAField) {
    State().copy = std::move(copy);
    State().ask = std::move(ask);
    State().asksInAField = asksInAField;
}

std::string& Clipboard::LocalText() {
    return State().local;
}

void Clipboard::ResetState() {
    State() = Handlers{};
}

}  // namespace engine
