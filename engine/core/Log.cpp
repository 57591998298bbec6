#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
// Service callbacks may log from other threads; lines must not interleave.
std::mutex logMutex;
AssertHandler assertHandler;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        default:
            return "";
    }
}
}  // namespace

void LogAt(LogLevel level, std::string_view line) {
    std::lock_guard lock(logMutex);
    if (activeCapture) {
        activeCapture->entries.push_back({level, std::string(line)});
        if (!activeCapture->echo) return;
    }
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

void Log(std::string_view line) {
    LogAt(LogLevel::Info, line);
}
void LogWarning(std::string_view line) {
    LogAt(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    LogAt(LogLevel::Error, line);
}

LogCapture::LogCapture(bool echo) : echo(echo), previous(activeCapture) {
    activeCapture = this;
}
LogCapture::~LogCapture() {
    activeCapture = previous;
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& e : entries)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void SetAssertHandler(AssertHandler handler) {
    assertHandler = std::move(handler);
}

void AssertFailed(std::string_view message, const char* file, int line) {
    if (assertHandler) {
        assertHandler(message, file, line);
        return;
    }
    LogError(Str("assertion failed at ", file, ":", line, ": ", message));
#ifndef NDEBUG
    std::abort();
#endif
}

}  // namespace engine
