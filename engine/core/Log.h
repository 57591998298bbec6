// The developer log: one line per message, never shown to the player.
// Lines go to standard error by default; tests capture them with LogCapture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Function.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// A number Str writes in hexadecimal digits (lower case, no prefix): Str("0x", Hex{error}).
struct Hex {
    unsigned long long value;
};

namespace detail {
// The pieces Str appends, written as an output stream with its default settings writes them
// (bools as 1 and 0, reals with six significant digits as %g does), without the streams: a
// stream brings the whole locale machinery into the browser's download.
void AppendText(std::string& out, std::string_view text);
void AppendSigned(std::string& out, long long value);
void AppendUnsigned(std::string& out, unsigned long long value);
void AppendReal(std::string& out, double value);
void AppendPointer(std::string& out, const void* pointer);
void AppendHex(std::string& out, Hex number);

template <class T>
void AppendPiece(std::string& out, const T& piece) {
    if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                  std::is_same_v<T, unsigned char>) {
        out.push_back(static_cast<char>(piece));  // a stream writes 8-bit integers as characters
    } else if constexpr (std::is_same_v<T, Hex>) {
        AppendHex(out, piece);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.push_back(piece ? '1' : '0');
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendText(out, std::string_view(piece));
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(std::is_convertible_v<T, std::underlying_type_t<T>>,
                      "Str takes plain enums only; give a scoped enum's name or number");
        AppendPiece(out, static_cast<std::underlying_type_t<T>>(piece));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendSigned(out, piece);
    } else if constexpr (std::is_integral_v<T>) {
        AppendUnsigned(out, piece);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendReal(out, static_cast<double>(piece));
    } else {
        static_assert(std::is_pointer_v<T>, "Str takes texts, characters, numbers and pointers");
        AppendPointer(out, static_cast<const void*>(piece));
    }
}
}  // namespace detail

// Builds one log line from texts, characters, numbers (Hex for hexadecimal) and pointers:
// Str("level ", 3, " loaded").
template <class... Args>
std::string Str(const Args&... args) {
    std::string out;
    (detail::AppendPiece(out, args), ...);
    return out;
}

// Writes one line to the developer log.
void Log(std::string_view line);
// Writes one line marked as a warning (something was wrong and a safe default was used).
void LogWarning(std::string_view line);
// Writes one line marked as an error (a fault the developer must fix).
void LogError(std::string_view line);
void LogAt(LogLevel level, std::string_view line);

// While alive, records every line written to the log (and still forwards nothing to
// standard error unless `echo` is set). Captures nest; the innermost one records.
class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the recorded lines, oldest first.
    std::vector<std::string> Lines() const;
    const std::vector<Entry>& Entries() const { return entries; }
    // Whether some recorded line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    // How many recorded lines contain `fragment`.
    int Count(std::string_view fragment) const;
    void Clear() { entries.clear(); }

  private:
    friend void LogAt(LogLevel, std::string_view);
    std::vector<Entry> entries;
    bool echo;
    LogCapture* previous;
};

// Programmer mistakes (a call the API does not allow: parenting an object under its own
// descendant, a second component of a kind an object may hold once, a Ref used while empty, an
// index out of range), checked at the engine's entry points with ENGINE_ASSERT(cond, message).
// The handler is called with the message; the default one logs it and aborts in debug and test
// builds, and in optimised builds (NDEBUG) logs it and lets the call return its safe outcome (the
// call refused, nullptr). Tests replace the handler (a handler that throws lets a test catch
// the failure at the call, as EXPECT_THROW does). Data faults (a bad level, a damaged store)
// are not asserted: they log one line and take a safe default.
using AssertHandler = engine::Function<void(std::string_view message, const char* file, int line)>;
void SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                        \
    do {                                                                \
        if (!(cond)) ::engine::AssertFailed((msg), __FILE__, __LINE__); \
    } while (0)
