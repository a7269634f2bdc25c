/*
 * Runs a function in a forked child, which first drops to the user "nobody" when the process is
 * root, and returns its exit status with what it wrote to stderr. A result of -1 with why set
 * means skip; 100 plus the signal number means the child was killed.
 */
#include "support/Unprivileged.h"

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Exit statuses of the child that are not the part's.
constexpr int NO_SWITCH = 120;
constexpr int STILL_ROOT = 121;

} // namespace

int runUnprivileged(const std::function<int()>& part, std::string* why, std::string* err) {
    const bool root = ::geteuid() == 0;
    const struct passwd* nobody = root ? ::getpwnam("nobody") : nullptr;
    if (root && (nobody == nullptr || nobody->pw_uid == 0)) {
        *why = "running as root with no user \"nobody\" to switch to: file modes cannot be tested";
        return -1;
    }
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    int pipe[2];
    if (::pipe(pipe) != 0) {
        *why = "no pipe for the child's stderr";
        return -1;
    }
    // Flushing before fork keeps pending output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        *why = "cannot fork";
        return -1;
    }
    if (pid == 0) {
        ::close(pipe[0]);
        ::dup2(pipe[1], STDERR_FILENO);
        ::close(pipe[1]);
        // The groups are dropped before setuid, because they can no longer be changed once root is
        // gone.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(NO_SWITCH);
        if (::geteuid() == 0)
            ::_exit(STILL_ROOT);
        const int status = part();
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[512];
    // The read ends at end of file, which comes only after the child's end closes; draining before
    // waitpid keeps a child that fills the pipe from blocking.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (err)
        *err = text;
    if (!WIFEXITED(status)) {
        // Not a skip: the part crashed.
        *why = "the child was ended by signal " + std::to_string(WTERMSIG(status));
        return 100 + WTERMSIG(status);
    }
    const int code = WEXITSTATUS(status);
    // A part that itself exits with 120 or 121 is also reported as this skip.
    if (code == NO_SWITCH || code == STILL_ROOT) {
        *why = "could not switch to the user \"nobody\": file modes cannot be tested";
        return -1;
    }
    return code;
}

} // namespace testing_support
