// krox: the game. In a window when a display exists; with --headless on the virtual
// clock, driven by a script of timed touches and writing frames as PNG.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "platform/Files.h"
#include "platform/Process.h"
#include "shell/Application.h"
#include "shell/Autoplay.h"
#include "shell/Headless.h"
#include "shell/Script.h"

namespace {

// Printed whole to standard output only for --help or -h, with status 0. Every other argument
// problem goes through usageError instead, which prints one line to standard error. The promises
// made here are kept by main's checks below: the 100-frame default, the options that need
// --headless or --autoplay, and the exit statuses 0, 1 and 2.
const char* kUsage = "usage: krox [options]\n"
                     "\n"
                     "Starts the game in a 480 x 320 window (scaled up on large screens). Touch with the\n"
                     "mouse; the arrow keys tilt the accelerometer; Escape goes back; F11 switches\n"
                     "fullscreen; leaving the window pauses the game.\n"
                     "\n"
                     "options:\n"
                     "  --headless          run without a display on a virtual clock (60 ms per frame,\n"
                     "                      no waiting), with silent audio (see --record-audio); ends\n"
                     "                      after --frames, at the script's quit, when the game quits,\n"
                     "                      or one second after the script's last command (default:\n"
                     "                      100 frames)\n"
                     "  --script FILE       headless: timed commands, one per line:\n"
                     "                        <time> tap <x> <y>\n"
                     "                        <time> down|move|up <id> <x> <y>\n"
                     "                        <time> cancel <id>\n"
                     "                        <time> capture <file.png>   (the next presented frame,\n"
                     "                                                     in the capture folder)\n"
                     "                        <time> resign | activate    (focus lost / regained)\n"
                     "                        <time> interrupt begin|end  (an audio interruption;\n"
                     "                            after its end the game stays paused until the next\n"
                     "                            resign/activate, as on a phone)\n"
                     "                        <time> await <View> [<s>]   (hold the script until the\n"
                     "                            game has entered the view, named as in --trace-views,\n"
                     "                            since the line before ran; after s seconds, default\n"
                     "                            30, the run fails with \"line N: view X not reached\",\n"
                     "                            or \"... was not entered again since line M\" when\n"
                     "                            the game shows it but entered it before)\n"
                     "                        <time> quit\n"
                     "                        <time> on <View> [after <s>] [every <s>] <command>\n"
                     "                            a rule, armed from its time on: the command, one\n"
                     "                            of tap <x> <y>, down|move|up <id> <x> <y> or\n"
                     "                            capture <name>, runs s seconds of game time\n"
                     "                            (default 0.5) after each entry into the view,\n"
                     "                            and with every again each s seconds while the\n"
                     "                            view stays; several rules on one view make a\n"
                     "                            sequence; capture writes <name>-<n>.png, n\n"
                     "                            counting the rule's firings from 1; rules\n"
                     "                            neither end nor extend the run\n"
                     "                        <time> off <View>           (removes the view's rules)\n"
                     "                      a time is seconds from the start of the run, or +<s>: s\n"
                     "                      seconds after the line before (after the moment the wait\n"
                     "                      was met, for the line after an await; after an await every\n"
                     "                      time is written +<s>); lines go in time order; a capture\n"
                     "                      name may hold subfolders, which are made; coordinates are\n"
                     "                      landscape screen pixels; '#' starts a comment; a run\n"
                     "                      starts at the splash screens, and the main menu comes\n"
                     "                      after a tap on Start at (240, 300), which shows 13 s in:\n"
                     "                        0 await SplashScreen 10\n"
                     "                        +13 tap 240 300\n"
                     "                        +0 await MainMenu 30\n"
                     "  --frames N          headless: stop after N presented frames (1 to 1000000); a\n"
                     "                      script not at its end by then fails the run, naming the\n"
                     "                      first line not run\n"
                     "  --capture-dir DIR   headless: where captures go (default: the current folder);\n"
                     "                      with --capture-every, also every N-th presented frame as\n"
                     "                      frame-NNNNN.png\n"
                     "  --capture-every N   headless, with --capture-dir: see --capture-dir\n"
                     "  --contact-sheet FILE headless: at the end, write the script's captures side\n"
                     "                      by side at half size, each named under it, as one PNG\n"
                     "  --record-audio FILE headless: write everything the game played, all sounds\n"
                     "                      mixed, as a WAV file (16-bit mono, 22,050 Hz) covering the\n"
                     "                      whole run from its start (its folder is made at the start)\n"
                     "  --trace-views       print \"<seconds> view <id> <name>\" for every view the game\n"
                     "                      enters, seconds counted from the start of the run; the\n"
                     "                      intro views (9, 52, 53) add the cut scene they play\n"
                     "  --autoplay          a developer's pilot plays the player's wrestler\n"
                     "                      against the game's AI by touch, quick matches with a new\n"
                     "                      set-up each and every tenth a tutorial, checking as it\n"
                     "                      plays (every match ends in 20 minutes of match time, no\n"
                     "                      screen holds the game, the wrestlers stay in the arena,\n"
                     "                      its own heap stays flat); prints a line per match and a\n"
                     "                      summary; a failed check ends the run with status 1, the\n"
                     "                      seed, the set-up and, headless, the last 30 frames as PNG\n"
                     "                      (in the capture folder); without a limit it plays on;\n"
                     "                      with --script, the script plays first and the pilot\n"
                     "                      takes over after its last line (a match summary the\n"
                     "                      script brought up is played as it shows); in the\n"
                     "                      window it plays on the real clock, to be watched (the\n"
                     "                      mouse still touches too; closing the window ends it)\n"
                     "  --seed N            autoplay: seeds the game's and the pilot's generators\n"
                     "                      (default 1); a seed gives the same matches and frames\n"
                     "  --matches N         autoplay: stop at the end of the N-th match\n"
                     "  --minutes M         autoplay: stop at the first match end after M minutes of\n"
                     "                      wall-clock time\n"
                     "  --match R,V,D,P,O   autoplay: the next set-up the pilot makes instead of a\n"
                     "                      drawn one (put in place as the summary opens):\n"
                     "                      rules 0-6, venue 0-6, difficulty 0-2, player and opponent\n"
                     "                      0-10 (different); may be given again for the matches after\n"
                     "  --skill 0-2         autoplay: the pilot's reactions and accuracy (default 1)\n"
                     "  --tutorial-every N  autoplay: every N-th match a tutorial (default 10; 0 none)\n"
                     "  --report FILE       autoplay: also write the lines and the summary to FILE\n"
                     "                      (emptied, its folder made, at the start)\n"
                     "  --sheet-every S     autoplay, with --contact-sheet: each match's intro, a frame\n"
                     "                      every S seconds of match time (1 to 3600), its outro and\n"
                     "                      the outro's list go on the sheet (match-<n>-...png)\n"
                     "  --bundle DIR        the game's resources (default: the bundle built beside krox)\n"
                     "  --documents DIR     where saves go (default: $XDG_DATA_HOME/krox, else\n"
                     "                      ~/.local/share/krox)\n"
                     "  --scale N           window: whole scale factor, 1 to 100 (default: the largest\n"
                     "                      that fits the display; a larger one is lowered to it)\n"
                     "  --fullscreen        window: start covering the display (F11 switches back)\n"
                     "  --help              this text\n"
                     "\n"
                     "Exit status: 0 when the run ended normally, 1 when the game or the run failed\n"
                     "(a missing or unreadable bundle folder, a missing or damaged database file, a\n"
                     "save folder that cannot be made, a file that could not be written, a script\n"
                     "that cannot be read, a view it awaited that was not reached or --frames ending\n"
                     "it before its last line, a failed autoplay check), 2 for a usage error. Other\n"
                     "damaged or missing resources (fonts, strings, images, sounds, models, krox.cfg)\n"
                     "are said once each on the error output and the game plays on without them\n"
                     "(status 0).\n";

// A whole number from 1 to `most`.
bool parseCount(const char* text, int& out, long most = 1000000) {
    // Forwards to host::parseWholeNumber with a floor of 1, so no accepted count is ever zero;
    // main relies on this, reading a count still at zero as one that was not given. The ceiling
    // defaults to 1,000,000 and is lowered per option: 100 for --scale, 3,600 for --sheet-every
    // and 100,000 for --minutes.
    return host::parseWholeNumber(text, 1, most, out);
}

// Returns 2, the usage-error exit status, so every caller can end main with return
// usageError(...). The hint to --help goes on the same line as the reason.
int usageError(const std::string& why) {
    std::fprintf(stderr, "krox: %s (see krox --help)\n", why.c_str());
    return 2;
}

} // namespace

// Parses every argument first, then checks how the options combine, then makes sure the bundle,
// documents, capture and output folders are usable before any game code runs, so a bad path fails
// at the start rather than after a long run. Only then is the file system installed and either the
// headless or the windowed application started, with the autoplay pilot around it when asked for.
int main(int argc, char** argv) {
    host::keepHeap();
    bool headless = false;
    std::string scriptPath, bundle = host::Files::defaultBundleDirectory(),
                            documents = host::Files::defaultDocumentsDirectory();
    shell::HeadlessOptions options;
    int scale = 0;
    bool fullscreen = false;
    bool traceViews = false;
    bool documentsGiven = false;
    bool autoplay = false;
    bool pilotTuned = false; // --seed, --skill or --tutorial-every given
    shell::AutoplayOptions pilot;
    // Options are matched exactly. An option that takes a value consumes the next argument through
    // value, so in --script --headless the text --headless becomes the file name.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances i past the value it hands back, so the loop's own ++i then moves on to the next
        // option. At the last argument it returns false without moving, and the caller reports the
        // missing value.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--trace-views") {
            traceViews = true;
        } else if (arg == "--script") {
            if (!value(v))
                return usageError("--script needs a file");
            scriptPath = v;
        } else if (arg == "--frames") {
            // The floor of 1 keeps any accepted frame count apart from the zero that later checks
            // read as not given.
            if (!value(v) || !parseCount(v, options.frames))
                return usageError("--frames needs a count from 1 to 1000000");
        } else if (arg == "--capture-dir") {
            if (!value(v))
                return usageError("--capture-dir needs a directory");
            options.captureDir = v;
        } else if (arg == "--capture-every") {
            if (!value(v) || !parseCount(v, options.captureEvery))
                return usageError("--capture-every needs a count from 1 to 1000000");
        } else if (arg == "--contact-sheet") {
            if (!value(v))
                return usageError("--contact-sheet needs a file");
            options.contactSheet = v;
        } else if (arg == "--record-audio") {
            if (!value(v))
                return usageError("--record-audio needs a file");
            options.recordAudio = v;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--seed") {
            char* end = nullptr;
            // The comma expression clears errno and parses in base 10. It then rejects a value out
            // of range (errno set), an empty text and anything left after the digits, so 12x and
            // an empty argument fail. Negative seeds are accepted, and because strtoll skips
            // leading whitespace, " 7" is accepted too.
            if (!value(v) || (errno = 0, pilot.seed = std::strtoll(v, &end, 10), errno || !*v || *end))
                return usageError("--seed needs a whole number");
            pilotTuned = true;
        } else if (arg == "--matches") {
            if (!value(v) || !parseCount(v, pilot.matches))
                return usageError("--matches needs a count from 1 to 1000000");
        } else if (arg == "--minutes") {
            int minutes = 0;
            // Minutes get a ceiling of 100,000 instead of the usual million.
            if (!value(v) || !parseCount(v, minutes, 100000))
                return usageError("--minutes needs a count from 1 to 100000");
            pilot.minutes = minutes;
        } else if (arg == "--match") {
            // A fresh setup is parsed for each --match and appended, so the list keeps the command
            // line's order: --match 0,0,0,1,2 --match 1,1,1,3,4 gives the next two matches those
            // set-ups in turn.
            shell::MatchSetup setup;
            if (!value(v) || !shell::MatchSetup::parse(v, setup))
                return usageError(
                    "--match needs RULES,VENUE,DIFFICULTY,PLAYER,OPPONENT: rules 0-6, venue 0-6, "
                    "difficulty 0-2, two different wrestlers 0-10");
            pilot.setups.push_back(setup);
        } else if (arg == "--skill") {
            // Exactly one character from '0' to '2' is accepted, so 01 and 1.0 are refused;
            // subtracting '0' turns the digit into 0, 1 or 2.
            if (!value(v) || std::strlen(v) != 1 || v[0] < '0' || v[0] > '2')
                return usageError("--skill needs 0, 1 or 2");
            pilot.skill = v[0] - '0';
            pilotTuned = true;
        } else if (arg == "--tutorial-every") {
            // A literal 0 is let through before parseCount, whose floor of 1 would refuse it.
            // Because the || then skips parseCount, nothing has written tutorialEvery yet, and the
            // next line stores the 0. Only the exact text 0 counts this way; 00 still goes to
            // parseCount.
            if (!value(v) || (std::strcmp(v, "0") != 0 && !parseCount(v, pilot.tutorialEvery)))
                return usageError("--tutorial-every needs a count from 0 to 1000000");
            if (std::strcmp(v, "0") == 0)
                pilot.tutorialEvery = 0;
            pilotTuned = true;
        } else if (arg == "--sheet-every") {
            int seconds = 0;
            if (!value(v) || !parseCount(v, seconds, 3600))
                return usageError("--sheet-every needs seconds from 1 to 3600");
            pilot.sheetEvery = seconds;
        } else if (arg == "--report") {
            if (!value(v))
                return usageError("--report needs a file");
            pilot.report = v;
        } else if (arg == "--bundle") {
            // Both --bundle and --documents refuse an empty value as well as a missing one.
            if (!value(v) || !*v)
                return usageError("--bundle needs a directory");
            bundle = v;
        } else if (arg == "--documents") {
            if (!value(v) || !*v)
                return usageError("--documents needs a directory");
            documents = v;
            // Remembered only to decide whether the folder-creation error adds a hint to
            // --documents.
            documentsGiven = true;
        } else if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--scale") {
            // 0 stays the sign that no --scale was given; the window then picks the largest factor
            // that fits the display.
            if (!value(v) || !parseCount(v, scale, 100))
                return usageError("--scale needs a whole factor from 1 to 100");
        } else {
            // Anything else, including a bare argument that is not an option, ends the run as a
            // usage error.
            return usageError("unknown option " + arg);
        }
    }
    // A headless-only option counts as given when its count is not zero or its path is not empty.
    // This works because every count is parsed with a floor of 1; a path given as empty text
    // counts as not given.
    if (!headless && (!scriptPath.empty() || options.frames || !options.captureDir.empty() ||
                      options.captureEvery || !options.recordAudio.empty() || !options.contactSheet.empty()))
        return usageError("--script, --frames, --capture-dir, --capture-every, --record-audio and "
                          "--contact-sheet need --headless");
    // The seed, skill and tutorial interval have no value that marks them as unset, since 0 is
    // valid for each, so pilotTuned records that one was given. The other pilot options are seen
    // as given by a nonzero count or a non-empty path or list.
    const bool pilotOptions = pilotTuned || pilot.matches || pilot.minutes || !pilot.setups.empty() ||
                              !pilot.report.empty() || pilot.sheetEvery;
    if (pilotOptions && !autoplay)
        return usageError("--seed, --skill, --tutorial-every, --matches, --minutes, --match, --report and "
                          "--sheet-every need --autoplay");
    // The sheet's frames go onto the contact sheet, so one must be named; --contact-sheet in turn
    // needs --headless, as checked above.
    if (pilot.sheetEvery && options.contactSheet.empty())
        return usageError("--sheet-every needs --contact-sheet");
    // Under autoplay the run ends at the pilot's match and time limits, so a frame limit is
    // refused outright.
    if (autoplay && options.frames)
        return usageError("--autoplay plays until its matches end: no --frames");
    // Periodic frames have no default folder, unlike script captures, which fall back to the
    // current folder.
    if (options.captureEvery && options.captureDir.empty())
        return usageError("--capture-every needs --capture-dir");
    if (headless && scale)
        return usageError("--scale is for the window, not --headless");
    if (headless && fullscreen)
        return usageError("--fullscreen is for the window, not --headless");

    // An unusable bundle gets a message naming which problem it is. access with F_OK tells a path
    // that exists but is not a folder from one that does not exist at all.
    if (!host::isDirectory(bundle)) {
        const bool exists = ::access(bundle.c_str(), F_OK) == 0;
        std::fprintf(stderr, "krox: the bundle folder %s %s\n", bundle.c_str(),
                     exists ? "is not a folder" : "does not exist");
        return 1;
    }
    // An unreadable folder would make every resource look missing, one by one.
    if (::access(bundle.c_str(), R_OK | X_OK) != 0) {
        std::fprintf(stderr, "krox: cannot read the bundle folder %s: %s\n", bundle.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // --documents refuses an empty value, so an empty path here comes from the default lookup
    // finding no home folder, as the message says.
    if (documents.empty()) {
        std::fprintf(stderr,
                     "krox: there is no home folder for the saves (HOME is not set and the user has none); "
                     "name a folder with --documents\n");
        return 1;
    }
    // The save folder is created with its parents when needed. The hint to --documents is added
    // only when the default folder is the one that failed.
    if (std::string why; !host::makeDirectories(documents, &why)) {
        std::fprintf(stderr, "krox: cannot create the documents folder %s: %s%s\n", documents.c_str(),
                     why.c_str(), documentsGiven ? "" : "; choose one with --documents");
        return 1;
    }
    // The capture folder is made only when one is named; without it, captures go to the current
    // folder.
    if (std::string why; !options.captureDir.empty() && !host::makeDirectories(options.captureDir, &why)) {
        std::fprintf(stderr, "krox: cannot create the capture folder %s: %s\n", options.captureDir.c_str(),
                     why.c_str());
        return 1;
    }
    // The folders of the files written at the end are made now: a mistyped path fails at
    // the start, not after the whole run.
    const std::pair<const std::string*, const char*> outputs[] = {{&options.recordAudio, "recording"},
                                                                  {&options.contactSheet, "contact sheet"},
                                                                  {&pilot.report, "report"}};
    // Only a path with a slash after its first character has a folder to make: out/audio/run.wav
    // makes out/audio, while run.wav (no slash) and /run.wav (slash at 0) make none. An empty
    // path, for an output not asked for, has no slash and is skipped.
    for (const auto& [path, what] : outputs) {
        const std::size_t slash = path->rfind('/');
        if (std::string why;
            slash != std::string::npos && slash > 0 && !host::makeDirectories(path->substr(0, slash), &why)) {
            std::fprintf(stderr, "krox: cannot create the folder of the %s %s: %s\n", what, path->c_str(),
                         why.c_str());
            return 1;
        }
    }
    // The report starts empty, so that one an earlier run left is not read as this run's.
    if (!pilot.report.empty() && (errno = 0, !std::ofstream(pilot.report, std::ios::trunc))) {
        std::fprintf(stderr, "krox: cannot write the report %s: %s\n", pilot.report.c_str(),
                     errno ? std::strerror(errno) : "it cannot be opened");
        return 1;
    }
    // files lives on main's stack and is installed as the process's file system for the run; it is
    // uninstalled at the end of main, before it goes out of scope.
    host::PosixFiles files(bundle, documents);
    host::Files::install(&files);

    int status;
    if (headless) {
        if (!scriptPath.empty()) {
            // A folder gets its own message here before the stream is opened, so the open check
            // that follows only reports files that cannot be read.
            if (host::isDirectory(scriptPath)) {
                std::fprintf(stderr, "krox: cannot read the script %s: it is a folder\n", scriptPath.c_str());
                return 1;
            }
            std::ifstream in(scriptPath);
            if (!in) {
                std::fprintf(stderr, "krox: cannot read the script %s\n", scriptPath.c_str());
                return 1;
            }
            // The whole script is read into memory and parsed in one go. A non-empty error stops
            // the run before it starts, whatever parseScript returned.
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            options.script = shell::parseScript(text.str(), &error);
            options.scriptName = scriptPath;
            if (!error.empty()) {
                std::fprintf(stderr, "krox: %s: %s\n", scriptPath.c_str(), error.c_str());
                return 1;
            }
        }
        // The 100-frame default applies only when nothing else ends the run. A script ends a
        // second after its last command and autoplay ends at its limits, so either one leaves
        // frames at zero.
        if (options.script.empty() && options.frames == 0 && !autoplay)
            options.frames = 100;
        // The pilot puts its part into options before the headless application is built from them,
        // and it attaches once the application exists; install therefore comes first and attach
        // after construction.
        std::unique_ptr<shell::Autoplay> player;
        if (autoplay) {
            // When a capture folder is named, a failed autoplay check saves its last frames there
            // as PNG.
            if (!options.captureDir.empty())
                pilot.failureDir = options.captureDir;
            player = std::make_unique<shell::Autoplay>(pilot);
            player->install(options);
        }
        shell::HeadlessApplication app(options);
        app.setTraceViews(traceViews);
        if (player)
            player->attach(app);
        status = app.run();
        // finish sees the run's status and the application's failure and may turn a normal end
        // into status 1, as when an autoplay check failed. It never lowers a failing status, since
        // status is only ever overwritten with 1.
        if (player && !player->finish(status, app.failure()))
            status = 1;
        // The paths of all files the run wrote are printed to standard output, one per line, after
        // the run and the pilot have finished.
        for (const std::string& path : app.written())
            std::printf("%s\n", path.c_str());
    } else {
        // The pilot is hooked in with playIn before run, so it plays on the real clock while the
        // window is open.
        shell::WindowedApplication app(scale, fullscreen);
        app.setTraceViews(traceViews);
        std::unique_ptr<shell::Autoplay> player;
        if (autoplay) {
            player = std::make_unique<shell::Autoplay>(pilot);
            player->playIn(app);
        }
        status = app.run();
        if (player && !player->finish(status, app.failure()))
            status = 1;
    }
    // Uninstalls the file system before files is destroyed as main returns.
    host::Files::install(nullptr);
    return status;
}
