// The system's clipboard and the platform's way to ask the player for a text: what a game needs
// to hand a text to another app (a chat, a mail) and take one back. The platform backends
// install the handlers; without them (headless, tests) an in-process clipboard serves, so the
// game's flows run the same everywhere.
//
//   desktop  the system clipboard (SDL): Copy puts the text there, AskText reads what is there
//   web      Copy uses the browser's asynchronous clipboard call and, where the browser refuses
//            it (no permission, an address that is not secure), shows the text in a field of
//            the page, selected, for the player to copy by hand; AskText shows a field of the
//            page to paste into, with OK and Cancel
//   headless the in-process clipboard: Copy keeps the text, AskText answers with it
//
// Answers may come later than the call (the browser's clipboard is asynchronous, the player
// takes time to paste) but always on the main thread, between frames or inside one; a caller
// that may be gone by then holds a Ref.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Function.h"

namespace engine {

class Clipboard {
  public:
    // Told whether the text reached the clipboard (false: refused; on the web the page then
    // shows it in a field of its own).
    using CopyDone = engine::Function<void(bool copied)>;
    // Told the text the player gave, or nothing (cancelled, or nothing to give).
    using AskDone = engine::Function<void(std::optional<std::string> text)>;

    // Puts `text` on the clipboard.
    static void Copy(const std::string& text, CopyDone done);
    // Asks for a text; `prompt` says what to paste (shown where the platform shows a field).
    static void AskText(const std::string& prompt, AskDone done);
    // Whether AskText shows a field of its own for the player to paste into (the page) rather
    // than reading the clipboard at once (the desktop, headless).
    static bool AsksInAField();

    // The platform's handlers (nullptr: the in-process clipboard).
    static void SetHandlers(engine::Function<void(const std::string&, CopyDone)> copy,
                            engine::Function<void(const std::string&, AskDone)> ask,
                            bool asksInAField);
    // The in-process clipboard's text (tests and scripts set and read it).
    static std::string& LocalText();
    // Drops the handlers and the in-process text.
    static void ResetState();
};

}  // namespace engine
