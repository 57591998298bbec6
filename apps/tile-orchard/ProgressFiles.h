// The desktop program's --export-progress FILE and --import-progress FILE: the move code of the
// progress in the data folder written to a file, or a code read from a file and imported into
// the data folder's store, with no window. Scripts and tests move progress with them; the
// player does the same from Settings -> "Move progress".
//
// Both take the data folder's lock first, as the game does, so neither runs beside a game on
// the same folder (exit code APP_EXIT_ALREADY_RUNNING). "-" is standard output or input.
#pragma once

#include <string>

namespace tileorchard {

// The exit code of an --import-progress whose code was refused (the reason is printed).
inline constexpr int EXIT_CODE_REFUSED = 5;
// The exit code when the file cannot be read or written.
inline constexpr int EXIT_FILE_FAILED = 6;

// Writes the code of the stored progress (and a line end) to `file`. 0 or an exit code.
int ExportProgressFile(const std::string& dataDir, const std::string& file);
// Imports the code in `file` (merged: levels and stars never go down) and prints what changed.
// 0 or an exit code.
int ImportProgressFile(const std::string& dataDir, const std::string& file);

}  // namespace tileorchard
