/*
 * Starts Xvfb in the constructor and learns its display number through a pipe that the server gets
 * as descriptor 3. DISPLAY points at that display until the destructor stops the server and
 * restores the old value. xdotool and geometry shell out to xdotool on the display, while
 * windowIcon reads a window property through its own Xlib connection. Every query checks
 * available() first, so a display that did not start answers false, "" or an empty icon.
 */
#include "support/VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "support/RealClock.h"

extern char** environ;

namespace krox::test {

namespace {

// Copies argv into the null-terminated char* array that posix_spawnp needs; the pointers stay
// valid because argv outlives the call.
pid_t spawnWith(const std::vector<std::string>& argv, int keepFd) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3); // dup2 clears close-on-exec
    pid_t pid = -1;
    // posix_spawnp searches PATH for args[0]; a nonzero result means no child exists, hence -1.
    int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

} // namespace

pid_t spawnQuietly(const std::vector<std::string>& argv) {
    return spawnWith(argv, -1);
}

bool onPath(const std::string& program) {
    // The shell's exit status is 0 only when it finds the program; the name goes into the command
    // unquoted.
    std::string command = "command -v " + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    // Both programs are checked before any pipe or process is made, and why_ names the first one
    // missing.
    for (const char* program : {"Xvfb", "xdotool"}) {
        if (!onPath(program)) {
            why_ = std::string(program) + " is not installed";
            return;
        }
    }
    int ends[2];
    // O_CLOEXEC keeps both ends out of every child; the write end reaches Xvfb only through the
    // dup2 onto descriptor 3.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        why_ = "no pipe for Xvfb";
        return;
    }
    // A 480 by 320 display gives "480x320x24", a 24-bit screen.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: by default the server starts over whenever its last client leaves, as
    // between two tests, and refuses the next test's window while it does.
    pid_t server = spawnWith(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, ends[1]);
    ::close(ends[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd ready{ends[0], POLLIN, 0};
    // Reads one byte at a time until a newline, end of file, an error, or a wait longer than
    // kRealClockPatience seconds (given to poll in milliseconds); "1\n" yields the number "1" and
    // later the name ":1".
    while (server > 0 && ::poll(&ready, 1, static_cast<int>(kRealClockPatience * 1000)) > 0) {
        char c;
        if (::read(ends[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(ends[0]);
    // Either no child was spawned or no digit came in time; a server that did start is terminated
    // and reaped so no process is left behind.
    if (server <= 0 || number.empty()) {
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
        why_ = "Xvfb did not start";
        return;
    }
    // server_ is set only here, on success, and available() tests nothing else.
    server_ = server;
    name_ = ":" + number;
    // The old DISPLAY is saved so the destructor can restore it, or unset it when there was none.
    if (const char* previous = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = previous;
    }
    ::setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    // A server that never started never changed DISPLAY, so there is nothing to undo.
    if (server_ <= 0)
        return;
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
    if (hadDisplay_)
        ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

bool VirtualDisplay::xdotool(const std::string& arguments, std::string* output) const {
    if (!available())
        return false;
    // DISPLAY is given on the command line for this one run; stderr is discarded and `arguments`
    // reaches the shell as is.
    std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string text;
    char buffer[256];
    std::size_t n;
    // All output is read before pclose, which waits for xdotool and returns its exit status.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    int status = ::pclose(pipe);
    // `output` is filled even when xdotool fails.
    if (output)
        *output = text;
    return status == 0;
}

std::string VirtualDisplay::geometry(const std::string& window) const {
    std::string text;
    if (!xdotool("getwindowgeometry --shell " + window, &text))
        return "";
    // Takes the text after "NAME=" up to the line's end; "X=10\nY=20\nWIDTH=480\nHEIGHT=320\n"
    // gives "10,20 480x320", and a missing key leaves its part empty.
    auto value = [&](const std::string& name) {
        std::size_t at = text.find(name + "=");
        return at == std::string::npos
                   ? std::string()
                   : text.substr(at + name.size() + 1, text.find('\n', at) - at - name.size() - 1);
    };
    return value("X") + "," + value("Y") + " " + value("WIDTH") + "x" + value("HEIGHT");
}

std::vector<std::uint32_t> VirtualDisplay::windowIcon(const std::string& window) const {
    std::vector<std::uint32_t> icon;
    // Opens a fresh connection for each call and closes it before returning.
    Display* display = available() ? XOpenDisplay(name_.c_str()) : nullptr;
    if (!display)
        return icon;
    // With only_if_exists True, None comes back when no client has ever interned the atom, so no
    // window can carry the property.
    Atom property = XInternAtom(display, "_NET_WM_ICON", True);
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The window id is parsed as decimal; up to 1 << 20 items of type CARDINAL are read from
    // offset 0, and only 32-bit data is taken.
    if (property != None &&
        XGetWindowProperty(display, std::strtoul(window.c_str(), nullptr, 10), property, 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            icon.push_back(static_cast<std::uint32_t>(items[i]));
    }
    // Whatever Xlib returned is freed, even data of a format other than 32.
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return icon;
}

} // namespace krox::test
