/*
 * Runs the two windowless progress jobs, each inside a session that locks the data folder and puts
 * its store in use. The ProgressCode calls that read or write stored progress take no store
 * argument, so the session must be open before them and outlive them. Failures are explained on
 * standard error and told apart by exit code.
 */
#include "ProgressFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/app/App.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"
#include "game/data/ProgressCode.h"

namespace tileorchard {

namespace {

// The data folder's store, opened as the game opens it, for as long as it lives.
class StoreSession {
  public:
    // The lock comes before the store, so a busy folder is left with its store unopened and
    // IsOpen() false. An empty folder path takes no lock but still opens a store.
    explicit StoreSession(const std::string& dataDir) {
        const std::filesystem::path folder = engine::ResolveDataDir(dataDir);
        if (!folder.empty()) lock = engine::DataDirLock::Acquire(folder);
        if (lock && lock->Result() == engine::DataDirLock::Outcome::Busy) {
            std::fprintf(stderr, "tile-orchard: %s\n", lock->AlreadyRunningMessage().c_str());
            return;
        }
        engine::Storage::Use(engine::SqliteStore::Open({.folder = folder}));
        game::Config::ResetRunState();
        open = true;
    }
    // This body runs before the members are destroyed, so the store goes out of use while the lock
    // is still held. A session that found the folder busy installed no store and removes none.
    ~StoreSession() {
        if (open) engine::Storage::Use(nullptr);
    }
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    bool IsOpen() const { return open; }

  private:
    std::unique_ptr<engine::DataDirLock> lock;
    bool open = false;
};

// At most `limit` bytes of `file` ("-": standard input); nothing when it cannot be read.
std::optional<std::string> ReadText(const std::string& file, size_t limit) {
    std::string text;
    auto take = [&](std::istream& in) {
        text.resize(limit);
        in.read(text.data(), std::streamsize(limit));
        text.resize(size_t(in.gcount()));
        // A text shorter than the limit sets the stream's eof and fail bits, so only bad() counts
        // as a failed read. An empty file gives an empty text, not nothing.
        return !in.bad();
    };
    if (file == "-") return take(std::cin) ? std::optional(text) : std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in || !take(in)) return std::nullopt;
    return text;
}

}  // namespace

int ExportProgressFile(const std::string& dataDir, const std::string& file) {
    StoreSession session(dataDir);
    if (!session.IsOpen()) return engine::APP_EXIT_ALREADY_RUNNING;
    const std::string code = game::ProgressCode::EncodeStored() + "\n";
    if (file == "-") {
        // Nothing else is printed here, so standard output carries just the code and can be piped.
        std::fputs(code.c_str(), stdout);
        return engine::APP_EXIT_OK;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << code;
    // Closing flushes the buffer, so the test below catches a failed last write as well as a file
    // that did not open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "tile-orchard: cannot write the move code to %s\n", file.c_str());
        return EXIT_FILE_FAILED;
    }
    // The added line end is not counted: a code of 120 characters is 121 bytes in the file and is
    // reported as 120.
    std::printf("tile-orchard: the move code (%zu characters) is in %s\n", code.size() - 1,
                file.c_str());
    return engine::APP_EXIT_OK;
}

int ImportProgressFile(const std::string& dataDir, const std::string& file) {
    // One byte past the reader's limit, so a longer file is refused as too long.
    const std::optional<std::string> text = ReadText(file, game::ProgressCode::MAX_TEXT_LENGTH + 1);
    // The text is read before the session opens, so an unreadable file ends the run without
    // touching the lock or the store.
    if (!text) {
        std::fprintf(stderr, "tile-orchard: cannot read a move code from %s\n", file.c_str());
        return EXIT_FILE_FAILED;
    }
    StoreSession session(dataDir);
    if (!session.IsOpen()) return engine::APP_EXIT_ALREADY_RUNNING;
    const game::ProgressCodeReading reading = game::ProgressCode::Read(*text);
    // A refused code returns before Store, so the stored progress stays as it was.
    if (!reading.progress) {
        std::fprintf(stderr, "tile-orchard: %s\n", reading.error.c_str());
        return EXIT_CODE_REFUSED;
    }
    // The plan is made from the stored progress and the code together; what gets stored is its
    // merged result, not the code's own progress.
    const game::ProgressImportPlan plan =
        game::ProgressCode::PlanImport(game::ProgressCode::ReadStored(), *reading.progress);
    game::ProgressCode::Store(plan.after);
    for (const std::string& line : game::ProgressCode::DescribeChanges(plan))
        std::printf("tile-orchard: %s\n", line.c_str());
    return engine::APP_EXIT_OK;
}

}  // namespace tileorchard
