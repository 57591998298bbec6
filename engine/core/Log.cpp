#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace detail {
void AppendText(std::string& out, std::string_view text) {
    out.append(text);
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendSigned(std::string& out, long long value) {
    AppendInteger(out, value);
}

void AppendUnsigned(std::string& out, unsigned long long value) {
    AppendInteger(out, value);
}

void AppendReal(std::string& out, double value) {
    char digits[32];
    int n = std::snprintf(digits, sizeof digits, "%g", value);
    if (n > 0) out.append(digits, std::min<size_t>(size_t(n), sizeof digits - 1));
}

void AppendHex(std::string& out, Hex number) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, number.value, 16).ptr;
    out.append(digits, end);
}

void AppendPointer(std::string& out, const void* pointer) {
    char digits[24];
    int n = std::snprintf(digits, sizeof digits, "%p", pointer);
    if (n > 0) out.append(digits, std::min<size_t>(size_t(n), sizeof digits - 1));
}
}  // namespace detail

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
