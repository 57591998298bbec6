// Runs a check as a user that file permissions stop. Tests often run as root, whom
// permissions do not stop; then the check runs in a child process that has given up root
// (user and group "nobody"). The check reports its failures as text, empty when it passed,
// because a child's test assertions would not reach the parent.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Function.h"

namespace testsupport {

inline constexpr uid_t NOBODY = 65534;

// Gives `folder` (and what is in it) to the user the check runs as, so it may arrange files.
inline void HandOver(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return;
    if (::chown(folder.c_str(), NOBODY, NOBODY) != 0) std::perror("chown");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), NOBODY, NOBODY) != 0) std::perror("lchown");
}

// The failures of `check` run without root's rights; "" when it passed.
inline std::string RunUnprivileged(const engine::Function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    std::fflush(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe failed";
    pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string failures;
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) {
            failures = "cannot give up root";
        } else {
            failures = check();
        }
        if (!failures.empty() && ::write(pipeEnds[1], failures.data(), failures.size()) < 0)
            std::perror("write");
        ::_exit(failures.empty() ? 0 : 1);  // no destructors: the parent owns every resource
    }
    ::close(pipeEnds[1]);
    std::string failures;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) failures.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (failures.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        failures = "the unprivileged check did not finish";
    return failures;
}

}  // namespace testsupport
