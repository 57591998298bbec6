// TempFolder: a fresh, empty folder for one test under the system's temp folder, removed with
// everything in it when the test ends.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class TempFolder {
  public:
    // `prefix` starts the folder's name (with the process id and a running number after it).
    explicit TempFolder(const std::string& prefix = "tile-test-") {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               engine::Str(prefix, ::getpid(), "-", counter++);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Names of the folder's entries that start with `prefix`, sorted.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path path;
};

}  // namespace testsupport
