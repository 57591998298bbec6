#include "engine/automation/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/automation/Inspector.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool Number(std::string_view word, float& out) {
    // std::from_chars for float is missing from Emscripten's libc++; strtof is everywhere.
    std::string text(word);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// The rest of the line after the command word, trimmed (paths may hold spaces).
std::string_view Rest(std::string_view line, std::string_view command) {
    size_t at = line.find(command) + command.size();
    std::string_view rest = line.substr(at);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    return rest;
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(std::string_view line, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ScriptCommand> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (error) error->clear();
    auto words = Words(line);
    if (words.empty() || words[0].starts_with('#')) return std::nullopt;
    std::string_view name = words[0];
    ScriptCommand c;
    if (name == "wait") {
        c.op = ScriptOp::Wait;
        if (words.size() != 2 || !Number(words[1], c.seconds) || c.seconds < 0)
            return fail("wait needs one number of seconds, 0 or more");
        return c;
    }
    static constexpr std::pair<std::string_view, ScriptOp> POINTER[] = {{"tap", ScriptOp::Tap},
                                                                        {"down", ScriptOp::Down},
                                                                        {"move", ScriptOp::Move},
                                                                        {"up", ScriptOp::Up}};
    for (auto [word, op] : POINTER)
        if (name == word) {
            c.op = op;
            if (words.size() != 3 || !Number(words[1], c.point.x) || !Number(words[2], c.point.y))
                return fail(Str(word, " needs X and Y in window pixels"));
            return c;
        }
    if (name == "screenshot") {
        c.op = ScriptOp::Screenshot;
        c.path = std::string(Rest(line, name));
        if (c.path.empty()) return fail("screenshot needs a file path");
        return c;
    }
    if (name == "inspect") {
        c.op = ScriptOp::Inspect;
        c.path = std::string(Rest(line, name));
        // A file is named by its .json ending, so a word meant as something else (an object's
        // name) is refused rather than written as a file of that name.
        if (!c.path.empty() && !c.path.ends_with(".json"))
            return fail(Str("inspect writes to a file ending in .json, not '", c.path,
                            "' (inspect alone prints the description)"));
        return c;
    }
    if (name == "clipboard") {
        c.op = ScriptOp::Clipboard;
        c.path = std::string(Rest(line, name));
        return c;
    }
    if (name == "back") {
        if (words.size() != 1) return fail("back takes nothing after it");
        c.op = ScriptOp::Back;
        return c;
    }
    if (name == "close") {
        if (words.size() != 1) return fail("close takes nothing after it");
        c.op = ScriptOp::Close;
        return c;
    }
    if (name == "quit") {
        if (words.size() != 1) return fail("quit takes nothing after it");
        c.op = ScriptOp::Quit;
        return c;
    }
    return fail(Str("unknown command '", name, "'"));
}

void ScriptHost::Back() {
    Application::NotifyBack();
}

void ScriptHost::Close() {
    Application::Quit();
}

ScriptRunner::ScriptRunner(engine::Function<std::optional<std::string>()> next)
    : nextLine(std::move(next)) {}

std::unique_ptr<ScriptRunner> ScriptRunner::Open(const std::string& path) {
    if (path == "-")
        return std::make_unique<ScriptRunner>([]() -> std::optional<std::string> {
            std::string line;
            if (!std::getline(std::cin, line)) return std::nullopt;
            return line;
        });
    // A folder opens as a stream that is merely empty; it is no script all the same.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        LogError(Str("Script '", path, "' cannot be opened: it is a folder"));
        return nullptr;
    }
    auto file = std::make_shared<std::ifstream>(path);
    if (!*file) {
        LogError(Str("Script '", path, "' cannot be opened"));
        return nullptr;
    }
    auto runner = std::make_unique<ScriptRunner>([file]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(*file, line)) return std::nullopt;
        return line;
    });
    runner->stream = file;
    return runner;
}

std::unique_ptr<ScriptRunner> ScriptRunner::FromText(std::string text) {
    auto in = std::make_shared<std::istringstream>(std::move(text));
    auto runner = std::make_unique<ScriptRunner>([in]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(*in, line)) return std::nullopt;
        return line;
    });
    runner->stream = in;
    return runner;
}

bool ScriptRunner::WaitsThrough(double frameSeconds) const {
    if (finished || holdFrames > 1) return true;
    if (holdFrames == 1 || tapUp) return false;
    return waitSeconds - frameSeconds > 1e-6;  // the same slack as AfterFrame's
}

void ScriptRunner::AfterFrame(double frameSeconds, ScriptHost& host) {
    if (finished) return;
    if (holdFrames > 0 && --holdFrames > 0) return;
    if (waitSeconds > 0) {
        waitSeconds -= frameSeconds;
        // A little slack, so 0.5 s at 1/60 s a frame is exactly 30 frames.
        if (waitSeconds > 1e-6) return;
        waitSeconds = 0;
    }
    if (tapUp) {
        host.Pointer(ScriptPointer::Up, *tapUp);
        tapUp.reset();
        holdFrames = 1;
        return;
    }
    while (!finished && holdFrames == 0 && waitSeconds <= 0) {
        std::optional<std::string> line = nextLine();
        if (!line) {
            finished = true;
            Application::Quit();
            return;
        }
        ++lineNumber;
        std::string error;
        std::optional<ScriptCommand> command = ParseScriptLine(*line, &error);
        if (!command) {
            if (!error.empty()) LogWarning(Str("Script line ", lineNumber, ": ", error));
            continue;
        }
        Run(*command, host);
    }
}

void ScriptRunner::Run(const ScriptCommand& c, ScriptHost& host) {
    switch (c.op) {
        case ScriptOp::Wait:
            waitSeconds = c.seconds;
            if (waitSeconds <= 0) holdFrames = 1;
            break;
        case ScriptOp::Tap:
            host.Pointer(ScriptPointer::Down, c.point);
            tapUp = c.point;
            holdFrames = 1;
            break;
        case ScriptOp::Down:
        case ScriptOp::Move:
        case ScriptOp::Up:
            host.Pointer(c.op == ScriptOp::Down   ? ScriptPointer::Down
                         : c.op == ScriptOp::Move ? ScriptPointer::Move
                                                  : ScriptPointer::Up,
                         c.point);
            holdFrames = 1;
            break;
        case ScriptOp::Screenshot:
            host.Screenshot(c.path);
            break;
        case ScriptOp::Inspect: {
            std::string json = Inspector::DescribeSceneText();
            if (c.path.empty()) {
                host.Print(json);
            } else {
                std::ofstream out(c.path, std::ios::binary);
                out << json << "\n";
                if (!out)
                    LogError(Str("Script line ", lineNumber, ": cannot write '", c.path, "'"));
            }
            break;
        }
        case ScriptOp::Back:
            host.Back();
            holdFrames = 1;
            break;
        case ScriptOp::Close:
            host.Close();
            holdFrames = 1;
            break;
        case ScriptOp::Clipboard:
            Clipboard::Copy(c.path, [n = lineNumber](bool copied) {
                if (!copied) LogError(Str("Script line ", n, ": the clipboard refused the text"));
            });
            break;
        case ScriptOp::Quit:
            finished = true;
            Application::Quit();
            break;
    }
}

}  // namespace engine
