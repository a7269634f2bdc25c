/*
 * Opens web addresses in an external program. Browser::open accepts only http or https addresses
 * made of printable ASCII without spaces and passes them to handOver(). SystemBrowser spawns its
 * program with the address as the only argument and waits briefly for its exit status. It keeps
 * the pids of programs still running so later calls and the destructor can reap them without
 * blocking.
 */
#include "platform/Browser.h"

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace host {

namespace {

Browser* installed = nullptr;

// The prefix must be lowercase; only ASCII letters in the text are folded.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Waits for `pid` for at most `seconds`: its exit status, or -1 while it still runs.
int waitBriefly(pid_t pid, double seconds) {
    using namespace std::chrono;
    // Polls every 5 ms without blocking and retries after EINTR. A signal death or a waitpid
    // failure gives 128, which callers treat as failure.
    const auto deadline = steady_clock::now() + duration<double>(seconds);
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        if (done < 0 && errno != EINTR)
            return 128;
        if (steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(milliseconds(5));
    }
}

} // namespace

bool Browser::open(const std::string& url) {
    return isWebAddress(url) && handOver(url);
}

Browser& Browser::current() {
    static SystemBrowser real;
    return installed ? *installed : real;
}

void Browser::install(Browser* browser) {
    installed = browser;
}

bool Browser::isWebAddress(const std::string& url) {
    std::size_t rest;
    if (startsWithIgnoringCase(url, "https://"))
        rest = 8;
    else if (startsWithIgnoringCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest)
        return false;
    // The whole address is checked, scheme included: control bytes, space, DEL and non-ASCII bytes
    // all reject it.
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

SystemBrowser::SystemBrowser(std::string program, double waitSeconds)
    : program_(std::move(program)), waitSeconds_(waitSeconds) {}

SystemBrowser::~SystemBrowser() {
    reapFinished();
}

void SystemBrowser::reapFinished() {
    // A nonzero result means the child finished or can no longer be waited for; either way its pid
    // is dropped.
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SystemBrowser::handOver(const std::string& url) {
    reapFinished();
    std::string program = program_;
    std::string argument = url;
    // The strings are copied because argv needs mutable char pointers. posix_spawnp searches PATH
    // for the program.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = waitBriefly(pid, waitSeconds_);
    // A program still running after the wait counts as success, and its pid is kept for reaping.
    // Otherwise only exit status 0 counts.
    if (status < 0) {
        running_.push_back(pid);
        return true;
    }
    return status == 0;
}

} // namespace host
