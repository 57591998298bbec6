// A lock on the data folder, held by one running copy of the game for as long as it runs.
//
// The desktop store reads its file once when it opens and keeps every value in memory, so two
// copies of the program on one data folder would each write back their own picture of the
// player's progress over the other's (one copy's stars for level 5 lost to the other's for
// level 2). The program therefore takes this lock before it opens the store; a second copy
// finds it held, says that the game is already running and exits.
//
// The lock is an advisory whole-file lock on "tile-orchard.lock" inside the folder. The system
// drops it when the holding process ends in any way (a crash, a kill), so no stale lock is
// ever left behind; the file itself stays and holds the holder's process id for the log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
  public:
    enum class Outcome {
        // This run holds the lock.
        Held,
        // Another running copy holds it.
        Busy,
        // The lock file cannot be made or locked (a read-only folder, a file system without
        // locks); the run goes on unguarded after one log line.
        Unavailable,
    };

    // Name of the lock file inside the data folder.
    static constexpr const char* FILE_NAME = "tile-orchard.lock";

    // Tries once, without waiting, to take the lock of `folder` (which must exist). The lock
    // is held while the returned object lives; `Busy` and `Unavailable` hold nothing.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& folder);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    Outcome Result() const { return outcome; }
    bool IsHeld() const { return outcome == Outcome::Held; }
    // The process id the holder wrote into the lock file (for a Busy lock; empty if unknown).
    const std::string& HolderId() const { return holder; }
    // One sentence for the player and the log, for a Busy lock.
    std::string AlreadyRunningMessage() const;

  private:
    DataDirLock() = default;

    std::filesystem::path path;
    Outcome outcome = Outcome::Unavailable;
    int descriptor = -1;
    std::string holder;
};

}  // namespace engine
