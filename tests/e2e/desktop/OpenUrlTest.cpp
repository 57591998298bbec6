// Opening an address hands it to the system's opener as one argument, never to a shell: a
// stand-in xdg-open earlier on PATH records the arguments it was given.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopPlatform.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenUrlTest, AddressReachesTheOpenerAsOneUntouchedArgument) {
    fs::path dir = fs::path(TILE_BIN_DIR) / "e2e-open-url";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path record = dir / "args.txt";
    {
        std::ofstream opener(dir / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\n"
               << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    // Quotes, a semicolon and $(...) would do harm if a shell ever read the address.
    const std::string url =
        "https://example.org/app?id=1&x='a b';$(touch " + (dir / "pwned").string() + ")";
    bool started = engine::OpenUrlWithSystem(url);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    for (int i = 0; i < 200 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(OpenUrlTest, MissingOpenerIsALogLineNotACrash) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    engine::LogCapture log;
    bool started = engine::OpenUrlWithSystem("https://example.org");
    setenv("PATH", oldPath.c_str(), 1);
    // posix_spawnp reports a missing program either at once or as the child's exit code 127.
    if (started) {
        SUCCEED() << "the spawn itself succeeded; the child exits with 127";
    } else {
        EXPECT_TRUE(log.Contains("xdg-open could not start"));
    }
    EXPECT_FALSE(engine::OpenUrlWithSystem(""));
}

}  // namespace
