#include "engine/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The first line of the lock file: the holder's process id.
std::string ReadHolder(int descriptor) {
    char text[32] = {};
    ssize_t read = ::pread(descriptor, text, sizeof text - 1, 0);
    if (read <= 0) return {};
    std::string_view line(text, size_t(read));
    line = line.substr(0, line.find('\n'));
    return std::string(line);
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& folder) {
    std::unique_ptr<DataDirLock> lock(new DataDirLock());
    lock->path = folder / FILE_NAME;
    // Close-on-exec, so a program the game starts (a browser for a link) does not inherit it.
    lock->descriptor = ::open(lock->path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock->descriptor < 0) {
        LogWarning(Str("storage: cannot create the lock file ", lock->path.string(), " (",
                       std::strerror(errno),
                       "); a second copy of the game on this folder would not be stopped"));
        return lock;
    }
    if (::flock(lock->descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock->outcome = Outcome::Busy;
            lock->holder = ReadHolder(lock->descriptor);
        } else {
            LogWarning(Str("storage: cannot lock ", lock->path.string(), " (", std::strerror(error),
                           "); a second copy of the game on this folder would not be stopped"));
        }
        ::close(lock->descriptor);
        lock->descriptor = -1;
        return lock;
    }
    lock->outcome = Outcome::Held;
    const std::string id = Str(::getpid(), "\n");
    // The id only helps whoever reads the log; failing to write it changes nothing.
    if (::ftruncate(lock->descriptor, 0) != 0 ||
        ::pwrite(lock->descriptor, id.data(), id.size(), 0) != ssize_t(id.size())) {
        Log(Str("storage: could not note this process in ", lock->path.string()));
    }
    return lock;
}

DataDirLock::~DataDirLock() {
    // Closing the descriptor releases the lock; the file stays for the next run.
    if (descriptor >= 0) ::close(descriptor);
}

std::string DataDirLock::AlreadyRunningMessage() const {
    return Str("Tile Orchard is already running with the data folder ", path.parent_path().string(),
               holder.empty() ? std::string() : Str(" (process ", holder, ")"),
               "; close it first. This copy exits so the two cannot overwrite each other's "
               "progress.");
}

}  // namespace engine
