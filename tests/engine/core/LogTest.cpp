#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureRecordsLinesInOrderAndNests) {
    LogCapture outer;
    Log("first");
    {
        LogCapture inner;
        LogWarning(Str("second ", 2));
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"second 2"});
        EXPECT_EQ(inner.Entries()[0].level, LogLevel::Warning);
    }
    LogError("third");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(outer.Count("ir"), 2);
}

TEST(Log, AssertHandlerCanBeReplaced) {
    std::string seen;
    SetAssertHandler([&](std::string_view m, const char*, int) { seen = m; });
    ENGINE_ASSERT(1 + 1 == 3, "arithmetic broke");
    SetAssertHandler(nullptr);
    EXPECT_EQ(seen, "arithmetic broke");
}

// Str writes each piece as a default output stream would, which the log's readers and the
// tests that match its lines rely on.
TEST(Log, StrWritesPiecesAsAStreamWould) {
    enum Plain { PLAIN_SEVEN = 7 };
    const std::string text = "text";
    const struct {
        std::string made, expected;
    } cases[] = {
        {Str("level ", 3, " loaded"), "level 3 loaded"},
        {Str(text, ' ', std::string_view("view")), "text view"},
        {Str(-42, " ", 42u, " ", 9'000'000'000LL, " ", uint64_t(18446744073709551615ULL)),
         "-42 42 9000000000 18446744073709551615"},
        {Str(true, false), "10"},
        {Str(uint8_t(65), int8_t(66)), "AB"},  // 8-bit integers are characters, as in a stream
        {Str(0.5, " ", 1.0f, " ", 1234567.0, " ", 0.1f + 0.2f), "0.5 1 1.23457e+06 0.3"},
        {Str(-0.0, " ", 1e-5), "-0 1e-05"},
        {Str(PLAIN_SEVEN), "7"},
        {Str("0x", Hex{0x500}), "0x500"},
        {Str(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
    EXPECT_EQ(Str(static_cast<const void*>(nullptr)).empty(), false);
}
