/*
 * A Walk builds its script line by line: the first line is timed at 0 and each later one at
 * "+seconds" after the line before it. Along the way it records the views it awaits and the file
 * names of its captures, which are numbered by step_ in order. WalkTest writes the script to a
 * file, runs the built krox headless under timeout, keeps the combined output, and parses the
 * "view" lines of --trace-views from it. The static helpers compare pixels of the decoded PNG
 * frames.
 */
#include "support/Walk.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace krox::test {

namespace {

// The "<seconds> view <id> <name>" lines of --trace-views: each view's time and name.
template <class Each> void forEachView(const std::string& output, Each each) {
    // Lines that do not parse as time, kind, id and one-word name, or whose kind is not "view",
    // are skipped.
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t;
        std::string kind, name;
        int id;
        if (words >> t >> kind >> id >> name && kind == "view")
            each(t, name);
    }
}

} // namespace

Walk::Walk(std::string folder, std::string name, int seconds)
    : folder_(std::move(folder)), name_(std::move(name)), seconds_(seconds) {}

Walk& Walk::boot() {
    // The centre button is tapped 13 s after the splash screen appears, and the main menu then has
    // up to 30 s to come.
    script_ << "0 await SplashScreen 10\n"
            << "+13 tap " << shell::at::centreButton.x << ' ' << shell::at::centreButton.y << "\n"
            << "+0 await MainMenu 30\n";
    capture("MainMenu");
    return *this;
}

Walk& Walk::bootCapturingEveryScreen() {
    script_ << "0 await EnterInitialLoad 10\n";
    capture("EnterInitialLoad", 0.1);
    script_ << "+0 await StartSplashShow 10\n";
    capture("StartSplashShow", 0.1);
    script_ << "+0 await SplashScreen 10\n";
    capture("SplashScreen", 0.5);
    // With the capture 0.5 s after the splash screen appears, these three 3 s apart make four
    // splash captures.
    for (int splash = 1; splash < 4; ++splash)
        capture("SplashScreen", 3);
    capture("SplashScreen", 3.5); // the Start button under the last splash
    script_ << "+0.5 tap " << shell::at::centreButton.x << ' ' << shell::at::centreButton.y << "\n";
    script_ << "+0 await SplashScreensShown 5\n";
    capture("SplashScreensShown", 0.1);
    script_ << "+0 await LoadMenuFirst 5\n";
    capture("LoadMenuFirst", 0.3);
    script_ << "+0 await MainMenu 30\n";
    capture("MainMenu");
    return *this;
}

Walk& Walk::bootToCareer(bool painted) {
    using namespace shell;
    boot();
    // The final tap's view is never captured, whatever `painted` says.
    return tap(at::menuItem(0, 5), "GameModeMenu", painted)
        .tap(at::menuItem(0, 4), "LoadWrestlerMenu", painted)
        .await("WrestlerMenu", painted, 20)
        .tap(at::centreButton, "WrestlerSubMenu", painted) // Select
        .tap(at::centreButton, "LoadCareerMenu", false);   // Continue career
}

Walk& Walk::tap(Point p, const std::string& view, bool painted) {
    // A tap comes 0.5 s after the previous line, and its await follows at once.
    script_ << "+0.5 tap " << p.x << ' ' << p.y << "\n";
    return await(view, painted);
}

Walk& Walk::await(const std::string& view, bool painted, int seconds) {
    script_ << "+0 await " << view << ' ' << seconds << "\n";
    // Only awaited views are recorded in views_; tapHere and tapOnly add none.
    views_.push_back(view);
    if (painted)
        capture(view);
    return *this;
}

Walk& Walk::tapHere(Point p, const std::string& view) {
    script_ << "+0.5 tap " << p.x << ' ' << p.y << "\n";
    capture(view);
    return *this;
}

Walk& Walk::tapOnly(Point p, double after) {
    // The delay is printed with the stream's default format, so 0.5 becomes "+0.5".
    script_ << "+" << after << " tap " << p.x << ' ' << p.y << "\n";
    return *this;
}

Walk& Walk::on(const std::string& view, const std::string& command, double after, double every) {
    script_ << "+0 on " << view << " after " << after;
    // "every" is written only when positive, so by default a rule fires once per entry into the
    // view.
    if (every > 0)
        script_ << " every " << every;
    script_ << ' ' << command << "\n";
    return *this;
}

Walk& Walk::onTap(const std::string& view, Point p, double after) {
    // The rule's command is "tap x y" with the point's integer coordinates.
    return on(view, "tap " + std::to_string(p.x) + " " + std::to_string(p.y), after);
}

Walk& Walk::onCapture(const std::string& view, const std::string& label, double after) {
    return on(view, "capture " + folder_ + "/" + name_ + "-" + label, after);
}

std::string Walk::ruleCapture(const std::string& label, int n) const {
    return folder_ + "/" + name_ + "-" + label + "-" + std::to_string(n) + ".png";
}

Walk& Walk::typeCode(const std::string& view, const std::string& keys, double after) {
    // A press held 1.62 s in the corner, then a quick press and release there (each
    // step within 0.4 s), as a finger other than the taps'.
    const std::string corner =
        " 7 " + std::to_string(shell::at::keypadCorner.x) + " " + std::to_string(shell::at::keypadCorner.y);
    // With after 0.5: down at 0.5, up at 2.12, down at 2.24, up at 2.36.
    on(view, "down" + corner, after);
    on(view, "up" + corner, after + 1.62);
    on(view, "down" + corner, after + 1.74);
    on(view, "up" + corner, after + 1.86);
    // Keys begin 0.3 s after the last release and follow 0.2 s apart; after 0.5 and keys "12" put
    // the taps at 2.66 and 2.86.
    double at = after + 1.86 + 0.3;
    for (char key : keys) {
        onTap(view, shell::at::keypadKey(key), at);
        at += 0.2;
    }
    return *this;
}

Walk& Walk::off(const std::string& view) {
    script_ << "+0 off " << view << "\n";
    return *this;
}

Walk& Walk::quit(double after) {
    script_ << "+" << after << " quit\n";
    return *this;
}

std::string Walk::captureOf(const std::string& view, int nth) const {
    // The leading dash keeps view "Menu" from matching "-MainMenu.png"; nth drops by one at each
    // match, so nth 1 returns the second match; "" when there are too few.
    for (const std::string& c : captures_)
        if (c.find("-" + view + ".png") != std::string::npos && nth-- == 0)
            return c;
    return "";
}

void Walk::capture(const std::string& view, double after) {
    // The path is relative to the capture directory given to krox: folder "menu-flow", name "boot"
    // and a third capture of MainMenu give "menu-flow/boot-2-MainMenu.png".
    std::string file = folder_ + "/" + name_ + "-" + std::to_string(step_++) + "-" + view + ".png";
    script_ << "+" << after << " capture " << file << "\n";
    captures_.push_back(file);
}

void WalkTest::SetUp() {
    // The process id and the test name keep test programs running at the same time apart;
    // remove_all clears what an earlier run left.
    dir = fs::temp_directory_path() / ("krox-walk-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "documents");
    const char* keep = std::getenv("KROX_KEEP_FRAMES");
    // Frames under KROX_KEEP_FRAMES lie outside dir, so TearDown's remove_all leaves them.
    frames = keep ? fs::path(keep) : dir / "frames";
}

void WalkTest::TearDown() {
    fs::remove_all(dir);
}

int WalkTest::run(const Walk& walk, const std::string& extra) {
    return runScript(walk.script(), walk.seconds(), extra);
}

int WalkTest::runScript(const std::string& script, int seconds, const std::string& extra) {
    // The temporary stream is flushed and closed at the end of this statement, before krox reads
    // the file.
    std::ofstream(dir / "script.txt") << script;
    // timeout ends a hung run after `seconds` with status 124; `extra` is appended as is, so it
    // needs its own leading space; stdout and stderr both go to out.txt.
    std::string command = "timeout " + std::to_string(seconds) + " " + KROX_BINARY_DIR +
                          "/shell/krox --headless --trace-views --script " + (dir / "script.txt").string() +
                          " --documents " + (dir / "documents").string() + " --capture-dir " +
                          frames.string() + extra + " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(in), {});
    // A run ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> WalkTest::viewsAfterBoot(double* menuTime) const {
    std::vector<std::string> views;
    bool booted = false;
    // Every view up to and including the first MainMenu is dropped, and its time goes to menuTime;
    // later MainMenu entries are kept.
    forEachView(output, [&](double t, const std::string& name) {
        if (booted) {
            views.push_back(name);
        } else if (name == "MainMenu") {
            booted = true;
            if (menuTime)
                *menuTime = t;
        }
    });
    return views;
}

std::vector<WalkTest::Entry> WalkTest::entries() const {
    std::vector<Entry> entries;
    forEachView(output, [&](double t, const std::string& name) { entries.push_back({t, name}); });
    return entries;
}

std::vector<std::string> WalkTest::allViews() const {
    std::vector<std::string> views;
    forEachView(output, [&](double, const std::string& name) { views.push_back(name); });
    return views;
}

std::vector<int> WalkTest::cutScenesEntered() const {
    std::vector<int> scenes;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t;
        std::string kind, name;
        int id, scene;
        // The scene is a fifth number after the name, read only for views 9, 52 and 53; lines
        // without it are skipped.
        if (words >> t >> kind >> id >> name >> scene && kind == "view" && (id == 9 || id == 52 || id == 53))
            scenes.push_back(scene);
    }
    return scenes;
}

void WalkTest::expectCaptures(const Walk& walk) const {
    for (const std::string& c : walk.captures()) {
        LibpngImage f = frame(c);
        EXPECT_EQ(f.width, 480) << c;
        EXPECT_EQ(f.height, 320) << c;
    }
}

LibpngImage WalkTest::frame(const std::string& name) const {
    std::vector<std::uint8_t> bytes = readFile((frames / name).string());
    return decodeWithLibpng(bytes.data(), bytes.size());
}

std::uint32_t WalkTest::pixel(const LibpngImage& image, int x, int y) {
    // A failed decode leaves argb empty and gives magenta; otherwise alpha is masked off.
    return image.argb.empty() ? 0xFF00FF
                              : image.argb[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF;
}

int WalkTest::differing(const LibpngImage& a, const LibpngImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += pixel(a, x, y) != pixel(b, x, y);
    return n;
}

int WalkTest::lightPixels(const LibpngImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += (pixel(image, x, y) & 0xFF) > 0xA0;
    return n;
}

bool WalkTest::close(std::uint32_t a, std::uint32_t b, int tolerance) {
    // Compares blue (shift 0), green (8) and red (16); alpha is ignored.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

} // namespace krox::test
