#include "engine/storage/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* APP_FOLDER = "tile-orchard";

// An environment variable as a path, empty when unset or empty.
std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

// Makes sure `folder` exists as a folder; empty when it cannot.
std::filesystem::path Ensure(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        LogWarning(Str("storage: cannot create the data folder ", folder.string(), " (",
                       error ? error.message() : "a file of that name is in the way", ")"));
        return {};
    }
    return folder;
}
}  // namespace

std::filesystem::path DefaultDataDir() {
    // The XDG rules ignore a relative XDG_DATA_HOME: it would depend on the working folder.
    std::filesystem::path base = EnvPath("XDG_DATA_HOME");
    if (base.empty() || base.is_relative()) {
        std::filesystem::path home = EnvPath("HOME");
        if (home.empty()) {
            LogWarning("storage: neither XDG_DATA_HOME nor HOME is set; no data folder");
            return {};
        }
        base = home / ".local" / "share";
    }
    return Ensure(base / APP_FOLDER);
}

std::filesystem::path ResolveDataDir(const std::filesystem::path& requested) {
    if (requested.empty()) return DefaultDataDir();
    return Ensure(requested);
}

}  // namespace engine
