#pragma once
// Walks through the game by touch: a script of taps at the places the screens' layouts
// give (shell/TapPositions.h), an await of the view each tap leads to and a capture of
// every screen reached that presents a frame, run by the headless krox program.
//
// A walk names the folder its captures go to, under $KROX_KEEP_FRAMES when that is set
// (else a folder removed after the test): <folder>/<walk>-<step>-<View>.png. It also
// names how long its run may take in wall time before it is ended as hung. Rules of
// the script (`on <View> ...`) handle what a path through the game brings back:
// intros, repeated questions, codes typed on the developer keypad.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/TapPositions.h"
#include "support/PngFixtures.h"

namespace krox::test {

using shell::Point;

// One script of taps and awaits, with the views it expects and the captures it takes.
class Walk {
public:
    // `folder`: where its captures go, e.g. "menu-flow"; `seconds`: its time limit.
    Walk(std::string folder, std::string name, int seconds);

    // Through the splashes and their Start button to the main menu.
    Walk& boot();
    // The same boot with every screen on the way captured: the platform initialisation's
    // bar, the white splash load, the four splashes and the last one with its button,
    // the black pause, the menu's load and the menu.
    Walk& bootCapturingEveryScreen();
    // The boot, then 87 -> Career -> 90 -> 25 -> Select -> 91 -> Continue career to the
    // career's load (30) of the wrestler menu's first slot; with `painted` the screens
    // on the way are captured.
    Walk& bootToCareer(bool painted = true);
    // A tap, then the view it leads to; `painted` views are captured.
    Walk& tap(Point p, const std::string& view, bool painted = true);
    Walk& await(const std::string& view, bool painted = true, int seconds = 10);
    // A tap that stays on the same screen, captured after it.
    Walk& tapHere(Point p, const std::string& view);
    // A tap `after` seconds on, neither awaited nor captured: one of several quick taps.
    Walk& tapOnly(Point p, double after = 0.5);
    // A rule of the script, armed now: `command` (tap, down, move, up or capture) runs
    // `after` seconds after each entry into `view`, and with `every` again while it stays.
    Walk& on(const std::string& view, const std::string& command, double after = 0.5, double every = 0);
    Walk& onTap(const std::string& view, Point p, double after = 0.5);
    // A rule capturing the view each time: its n-th firing writes ruleCapture(label, n).
    Walk& onCapture(const std::string& view, const std::string& label, double after = 0.5);
    std::string ruleCapture(const std::string& label, int n) const;
    // Rules that open the developer keypad by its gesture in the corner `after` seconds
    // after each entry into `view` and type `keys` on it (keypadKey's characters).
    Walk& typeCode(const std::string& view, const std::string& keys, double after = 0.5);
    Walk& off(const std::string& view);
    Walk& quit(double after = 0.5);

    std::string script() const { return script_.str(); }
    int seconds() const { return seconds_; }
    const std::vector<std::string>& views() const { return views_; }
    const std::vector<std::string>& captures() const { return captures_; }
    // The first capture of `view`, or with `nth` the n-th one (0 the first).
    std::string captureOf(const std::string& view, int nth = 0) const;

private:
    void capture(const std::string& view, double after = 0.5);

    std::string folder_;
    std::string name_;
    int seconds_;
    std::ostringstream script_;
    std::vector<std::string> views_;
    std::vector<std::string> captures_;
    int step_ = 0;
};

// Runs walks with the krox program of the build in a fresh folder (its saves under
// documents/) and reads what they left: the views entered and the captured frames.
class WalkTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the walk; the exit status (124 when its time limit ended it, -1 when it did
    // not exit), with the printed output in `output`.
    int run(const Walk& walk, const std::string& extra = "");
    // The same for a script written out.
    int runScript(const std::string& script, int seconds, const std::string& extra = "");
    // The views entered, by name, with the seconds from the start of the run.
    struct Entry {
        double time;
        std::string view;
    };
    std::vector<Entry> entries() const;
    // The views entered after the first main menu, by name, and the time it was entered.
    std::vector<std::string> viewsAfterBoot(double* menuTime = nullptr) const;
    // The views the game entered from its start, by name.
    std::vector<std::string> allViews() const;
    // The cut scene each entry into the intro and its decision views (9, 52, 53) played,
    // as --trace-views names it after the view, in order.
    std::vector<int> cutScenesEntered() const;
    // Every capture written, each a 480 x 320 frame.
    void expectCaptures(const Walk& walk) const;
    LibpngImage frame(const std::string& name) const;
    // 0xRRGGBB of a pixel; magenta for a frame that could not be read.
    static std::uint32_t pixel(const LibpngImage& image, int x, int y);
    // The pixels of the rectangle [x0, x1) x [y0, y1) that differ between two frames.
    static int differing(const LibpngImage& a, const LibpngImage& b, int x0, int y0, int x1, int y1);
    // The light pixels (blue above 0xA0) of the rectangle: text on a dark panel.
    static int lightPixels(const LibpngImage& image, int x0, int y0, int x1, int y1);
    // Each channel within `tolerance`.
    static bool close(std::uint32_t a, std::uint32_t b, int tolerance = 8);

    std::filesystem::path dir, frames;
    std::string output;
};

} // namespace krox::test
