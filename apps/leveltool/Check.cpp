#include "Check.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace leveltool {

using engine::Str;

std::vector<std::string> CheckLevelFile(const std::string& filePath,
                                        const game::LevelLimits& limits) {
    // The reader's own log lines would repeat what the checker prints.
    engine::LogCapture quiet;
    std::string error;
    std::optional<game::LevelData> level = game::ReadLevelFile(filePath, &error);
    if (!level) return {error};
    // The very rules the game refuses a level by.
    return game::ValidateLevel(*level, game::LevelNumberFromPath(filePath), limits);
}

std::vector<std::string> ExpandLevelPaths(const std::vector<std::string>& arguments) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const std::string& arg : arguments) {
        std::error_code ec;
        if (!fs::is_directory(arg, ec)) {
            out.push_back(arg);
            continue;
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(arg, ec))
            if (e.path().extension() == ".tmj") found.push_back(e.path().string());
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            int na = game::LevelNumberFromPath(a), nb = game::LevelNumberFromPath(b);
            return na != nb ? na < nb : a < b;
        });
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace leveltool
