// Desktop start to first frame, against a bare SDL2 window in the same run: each iteration
// starts the program as a new process and waits for it to end.
//   - BM_BareWindow: bare-window (BareWindow.cpp): SDL video, a GLES2 window, one clear and
//     one swap;
//   - BM_GameFirstFrame: tile-orchard --offscreen with a script that quits after the first
//     frame: the whole start-up (assets, fonts, the store, audio, the level screen, its first
//     frame) and the same teardown.
// Both run offscreen (no display needed) with OpenAL's null device, so the figures compare
// like with like; read the ratio of the two times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs `args` as a process and waits for it; false when it could not run or failed.
bool RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_BareWindow(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    for (auto _ : state)
        if (!RunProcess({TILE_BARE_WINDOW, "--offscreen"}))
            state.SkipWithError("bare-window failed");
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_GameFirstFrame(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto folder = std::filesystem::temp_directory_path() / "tile-orchard-startup-bench";
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "quit.txt").string();
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        std::fputs("quit\n", f);
        std::fclose(f);
    }
    for (auto _ : state)
        if (!RunProcess({TILE_GAME_PROGRAM, "--offscreen", "--fixed-step", "--size", "540x960",
                         "--level", "1", "--data-dir", (folder / "data").string(), "--script",
                         script}))
            state.SkipWithError("tile-orchard failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
