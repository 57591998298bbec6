// Runs the desktop program (TILE_BIN_DIR/tile-orchard) with pipes on its standard input and
// output, the way a test driver does through `--script -`: send a command, read each answer.
// SDL's offscreen video driver is forced, so no display is needed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string PROGRAM = std::string(TILE_BIN_DIR) + "/tile-orchard";
constexpr int EXIT_NO_WINDOW = 3;

// The program running with pipes on its standard input and output.
class Driver {
  public:
    // `display`: false runs the program as on a machine with no display at all (no DISPLAY,
    // WAYLAND_DISPLAY or SDL_VIDEODRIVER), so SDL picks its video driver by itself.
    Driver(std::vector<std::string> args, const fs::path& stderrFile, bool display = true) {
        // A command sent to a program that has already ended (one that refuses to start, say)
        // fails on the broken pipe instead of ending the test process with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        args.insert(args.begin(), PROGRAM);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The GL driver that SDL loads and unloads keeps allocations LeakSanitizer cannot
        // name; the program's own memory is leak-checked by the unit tests.
        std::vector<std::string> env;
        if (display) env.push_back("SDL_VIDEODRIVER=offscreen");
        bool asanOptions = false;
        for (char** e = environ; *e; ++e) {
            std::string_view entry(*e);
            if (entry.starts_with("SDL_VIDEODRIVER=")) continue;
            if (!display &&
                (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")))
                continue;
            if (entry.starts_with("ASAN_OPTIONS=")) {
                asanOptions = true;
                env.push_back(std::string(entry) + ":detect_leaks=0");
            } else {
                env.push_back(*e);
            }
        }
        // Also when the test itself runs without options (a sanitizer build run by hand).
        if (!asanOptions) env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        started =
            posix_spawn(&pid, PROGRAM.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toProgram = fdopen(in[1], "w");
        fromProgram = fdopen(out[0], "r");
    }
    // A test that fails midway leaves the program running: its input is closed (the script
    // ends, so it quits), its output too (a program still writing ends on the broken pipe),
    // and it is waited for, so no test leaves a process behind. Each stream is closed once.
    ~Driver() {
        if (fromProgram) fclose(fromProgram), fromProgram = nullptr;
        if (started && !waited) Wait();
        if (toProgram) fclose(toProgram), toProgram = nullptr;
    }

    bool Started() const { return started; }
    pid_t Pid() const { return pid; }
    // Whether the line reached the program (false once it has ended).
    bool Send(const std::string& line) {
        if (!toProgram) return false;
        bool sent = std::fputs((line + "\n").c_str(), toProgram) >= 0;
        return std::fflush(toProgram) == 0 && sent;
    }
    // The next line the program prints, or empty when it ended.
    std::string ReadLine() {
        std::string line;
        int c;
        while ((c = std::fgetc(fromProgram)) != EOF && c != '\n') line.push_back(char(c));
        return line;
    }
    int Wait() {
        if (toProgram) fclose(toProgram), toProgram = nullptr;
        int status = 0;
        waitpid(pid, &status, 0);
        waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid = 0;
    bool started = false, waited = false;
    FILE* toProgram = nullptr;
    FILE* fromProgram = nullptr;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace
