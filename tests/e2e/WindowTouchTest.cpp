// The windowed game under a virtual X server: a mouse click made with xdotool reaches
// the current screen as a touch in landscape coordinates, with one id for its press
// and its release. Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/midlet/MIDlet.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "shell/Application.h"

extern char** environ;

namespace fs = std::filesystem;
using com::velmora::memory::Reference;

namespace {

// Starts a program with its output thrown away (a child holding the test's output
// open would keep ctest waiting after the test ends).
pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Stops a child process when the test ends, however it ends.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

int wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct Touch {
    char kind;
    int x, y, id;
};

// Stands in for the game's canvas once the game has started.
class RecordingCanvas final : public javax::microedition::lcdui::Canvas {
public:
    void pointerPressed(int x, int y, int id) override { touches.push_back({'p', x, y, id}); }
    void pointerDragged(int x, int y, int id) override { touches.push_back({'d', x, y, id}); }
    void pointerReleased(int x, int y, int id) override { touches.push_back({'r', x, y, id}); }
    std::vector<Touch> touches;
};

TEST(WindowTouchTest, AClickArrivesAsALandscapeTouch) {
    if (!onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string display = ":" + std::to_string(90 + ::getpid() % 500);
    ChildGuard server{spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"})};
    ASSERT_GT(server.pid, 0);
    ::setenv("DISPLAY", display.c_str(), 1);
    for (int i = 0; i < 100 && std::system(("xdotool getmouselocation >/dev/null 2>&1")) != 0; ++i)
        ::usleep(50000); // wait for the server to answer

    const fs::path documents = fs::temp_directory_path() / ("krox-window-" + std::to_string(::getpid()));
    host::PosixFiles files(std::string(KROX_BINARY_DIR) + "/shell/bundle", documents.string());
    host::Files::install(&files);

    Reference<RecordingCanvas> canvas(new RecordingCanvas);
    pid_t clicker = -1;
    int clickerStatus = -1;
    shell::WindowedApplication app(1); // 480 x 320, so window pixels are screen pixels
    host::RunLoop& loop = app.runLoop();
    // Launching happens inside run(), before the loop turns: this fires once the game is up.
    loop.addTimer(loop.clock().now() + 0.5, 0, [&] {
        javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(canvas);
        // Put the window at the origin, then click at window pixel (100, 50).
        clicker = spawn({"sh", "-c",
                         "id=$(xdotool search --sync --name '^krox$' | head -n 1) && "
                         "xdotool windowmove --sync $id 0 0 && xdotool mousemove --window $id 100 50 "
                         "&& sleep 0.2 && xdotool mousedown 1 && sleep 0.2 && xdotool mouseup 1"});
        if (clicker <= 0) {
            loop.quit();
            return;
        }
        // Quit half a second after the clicker is done (its events are queued by then),
        // however long a loaded machine takes; a clicker stuck for a minute ends the run.
        const double giveUp = loop.clock().now() + 60.0;
        loop.addTimer(loop.clock().now() + 0.05, 0.05, [&, giveUp] {
            if (clickerStatus == -1) {
                int status = 0;
                if (waitpid(clicker, &status, WNOHANG) == clicker)
                    clickerStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                else if (loop.clock().now() < giveUp)
                    return;
                else
                    clickerStatus = 255;
                loop.addTimer(loop.clock().now() + 0.5, 0, [&] { loop.quit(); });
            }
        });
    });
    int status = app.run();
    EXPECT_EQ(status, 0);
    ASSERT_GT(clicker, 0);
    if (clickerStatus == 255) {
        ::kill(clicker, SIGKILL);
        wait(clicker);
    }
    EXPECT_EQ(clickerStatus, 0) << "xdotool did not finish the click";
    host::Files::install(nullptr);
    fs::remove_all(documents);

    ASSERT_GE(canvas->touches.size(), 2u);
    const Touch& press = canvas->touches.front();
    const Touch& release = canvas->touches.back();
    EXPECT_EQ(press.kind, 'p');
    EXPECT_EQ(release.kind, 'r');
    EXPECT_EQ(press.x, 100);
    EXPECT_EQ(press.y, 50);
    EXPECT_EQ(release.id, press.id);
    EXPECT_GT(press.id, 0);
}

} // namespace
