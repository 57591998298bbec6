#include "engine/platform/web/internal/WebClipboard.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Log.h"

// JavaScript inside: clang-format would split its operators.
// clang-format off

// Puts `text` on the clipboard with the asynchronous clipboard call, then tells the program
// (tile_web_copied with `id` and 1, or 0 where the browser has no such call or refuses it).
EM_JS(void, tile_web_copy, (const char* text, int id), {
    var value = UTF8ToString(text);
    function answer(ok) { Module["_tile_web_copied"](id, ok ? 1 : 0); }
    try {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(value).then(function() { answer(true); },
                                                      function() { answer(false); });
            return;
        }
    } catch (error) {}
    setTimeout(function() { answer(false); }, 0);
});

// The page's text field over the game: `prompt` above a text area and its buttons. Showing a
// text (`asking` 0) selects it for the player to copy by hand, with one "Done" button; asking
// (`asking` 1) leaves it empty to paste into, with "OK" and "Cancel", and tells the program
// what was given (tile_web_field_answered with `id` and the text, or 0 for none).
EM_JS(void, tile_web_show_field, (const char* prompt, const char* text, int asking, int id), {
    var old = document.getElementById("text-field");
    if (old) old.remove();
    var box = document.createElement("div");
    box.id = "text-field";
    box.setAttribute("role", "dialog");
    var label = document.createElement("label");
    label.htmlFor = "text-field-text";
    label.textContent = UTF8ToString(prompt);
    var area = document.createElement("textarea");
    area.id = "text-field-text";
    area.spellcheck = false;
    area.autocapitalize = "off";
    area.setAttribute("autocomplete", "off");
    area.value = UTF8ToString(text);
    area.readOnly = !asking;
    var row = document.createElement("div");
    row.className = "buttons";
    function close(given) {
        box.remove();
        if (!asking) return;
        var ptr = 0;
        if (given !== null && given.trim() !== "") {
            var size = lengthBytesUTF8(given) + 1;
            ptr = _malloc(size);
            stringToUTF8(given, ptr, size);
        }
        Module["_tile_web_field_answered"](id, ptr);
    }
    function button(id, caption, action) {
        var b = document.createElement("button");
        b.id = id;
        b.type = "button";
        b.textContent = caption;
        b.addEventListener("click", action);
        row.appendChild(b);
    }
    if (asking) {
        button("text-field-cancel", "Cancel", function() { close(null); });
        button("text-field-ok", "OK", function() { close(area.value); });
    } else {
        button("text-field-done", "Done", function() { close(null); });
    }
    box.appendChild(label);
    box.appendChild(area);
    box.appendChild(row);
    document.body.appendChild(box);
    area.focus();
    if (!asking) area.select();
});

// The address fragment now ("#progress=..."), taken out of the address so a reload or a
// bookmark does not bring the same code back; then every later change of it.
EM_JS(char*, tile_web_take_fragment, (), {
    var hash = location.hash || "";
    if (hash.length > 1)
        history.replaceState(history.state, "", location.pathname + location.search);
    var size = lengthBytesUTF8(hash) + 1;
    var out = _malloc(size);
    stringToUTF8(hash, out, size);
    return out;
});

EM_JS(void, tile_web_follow_fragment, (), {
    window.addEventListener("hashchange", function() { Module["_tile_web_fragment_changed"](); });
});

// clang-format on

namespace engine::internal {

namespace {

struct Waiting {
    int nextId = 1;
    std::unordered_map<int, std::pair<std::string, Clipboard::CopyDone>> copies;
    std::unordered_map<int, Clipboard::AskDone> asks;
};

Waiting& State() {
    static Waiting waiting;
    return waiting;
}

constexpr const char* COPY_BY_HAND = "Copy this text";

void TakeFragment() {
    char* fragment = tile_web_take_fragment();
    std::string text(fragment);
    std::free(fragment);
    if (text.size() > 1) Application::NotifyOpenedLink(std::move(text));
}

}  // namespace

void InstallWebClipboard() {
    Clipboard::SetHandlers(
        [](const std::string& text, Clipboard::CopyDone done) {
            const int id = State().nextId++;
            State().copies[id] = {text, std::move(done)};
            tile_web_copy(text.c_str(), id);
        },
        [](const std::string& prompt, Clipboard::AskDone done) {
            const int id = State().nextId++;
            State().asks[id] = std::move(done);
            tile_web_show_field(prompt.c_str(), "", 1, id);
        },
        true);
    TakeFragment();
    tile_web_follow_fragment();
}

}  // namespace engine::internal

extern "C" {

// The clipboard's answer to tile_web_copy; a refusal shows the text in the page's field.
EMSCRIPTEN_KEEPALIVE void tile_web_copied(int id, int ok) {
    auto& copies = engine::internal::State().copies;
    auto it = copies.find(id);
    if (it == copies.end()) return;
    auto [text, done] = std::move(it->second);
    copies.erase(it);
    if (!ok) {
        engine::Log("Web: the clipboard refused the text; it is shown in the page's field");
        tile_web_show_field(engine::internal::COPY_BY_HAND, text.c_str(), 0, 0);
    }
    if (done) done(ok != 0);
}

// The page's field answered: the text (the program frees it) or 0 for none.
EMSCRIPTEN_KEEPALIVE void tile_web_field_answered(int id, char* text) {
    std::optional<std::string> given;
    if (text) {
        given = std::string(text);
        std::free(text);
    }
    auto& asks = engine::internal::State().asks;
    auto it = asks.find(id);
    if (it == asks.end()) return;
    engine::Clipboard::AskDone done = std::move(it->second);
    asks.erase(it);
    if (done) done(std::move(given));
}

// The address fragment changed while the page runs (a link to the open page).
EMSCRIPTEN_KEEPALIVE void tile_web_fragment_changed() {
    engine::internal::TakeFragment();
}

}  // extern "C"
