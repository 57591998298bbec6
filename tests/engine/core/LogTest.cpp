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
