// Where the desktop program keeps the player's files: the XDG data folder of the user.
#pragma once

#include <filesystem>

namespace engine {

// The game's own data folder: "$XDG_DATA_HOME/tile-orchard" when XDG_DATA_HOME holds an
// absolute path, else "$HOME/.local/share/tile-orchard"; created (with its parents) if
// absent. Empty, with one log line, when neither variable gives a folder or it cannot be
// created.
std::filesystem::path DefaultDataDir();

// The data folder to use: `requested` (the program's --data-dir) when not empty, else
// DefaultDataDir(); created if absent. Empty, with one log line, when it cannot be created.
std::filesystem::path ResolveDataDir(const std::filesystem::path& requested);

}  // namespace engine
