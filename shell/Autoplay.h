#pragma once
// Matches that play themselves: a developer facility of the headless program. The
// pilot plays the player's wrestler against the game's own AI through the touch screen
// only (MatchPilot.h; the tutorials with TutorialPilot.h), and outside the match moves
// on as a player would, by taps at the screens' places (TapPositions.h): the splash's
// Start, the menus into a quick match, its set-up put in place as the summary opens (so
// that the summary shows it) and the summary's FIGHT (a summary a script brought up is
// fought as it shows), the intro skipped or read, the outro skipped, and at the
// outro's list a new set-up drawn from the pilot's seed and "Rematch" taken. Every n-th match is a tutorial,
// reached through the menus; now and then the pilot pauses the match and goes back to it.
//
// While it plays it checks that every match ends in 20 minutes of match time; that no
// view but the match holds the game more than 60 s (the intro 120 s); that no wrestler
// stays more than 30 s of match time in a state only its opponent ends; that the
// wrestlers stay within the arena's limits (3072 past them while the two touch; a
// carried wrestler 12288 ahead of its carrier); that no effect is refused for a full
// table; and, from the third match on, that the program's own heap at the outro's list
// (the blocks of its allocation operators: the GL driver's own caches grow in doubling
// slabs as new state combinations appear) does not grow past the highest value before
// it by more than 64 KiB, and over an hour by a KiB a match. A failed
// check (or a failed runtime check, which aborts) prints the seed, the set-up and the
// reason and writes the last 30 frames as PNG.
//
// The report has a line per match and a summary; a seed gives the same matches and the
// same frames (the measured heap, RSS and CPU figures aside).

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameGrabber.h"

namespace defaultpkg {
class Wrestler;
}

namespace shell {

class HeadlessApplication;
struct HeadlessOptions;
class PilotHost;
class WindowedApplication;
class MatchPilot;
class TutorialPilot;

struct MatchSetup {
    int rules = 0, venue = 0, difficulty = 1, player = 0, opponent = 5;

    // "RULES,VENUE,DIFFICULTY,PLAYER,OPPONENT": rules 0-6, venue 0-6, difficulty 0-2,
    // two different roster wrestlers 0-10.
    static bool parse(const std::string& text, MatchSetup& out);
    std::string text() const;
};

struct AutoplayOptions {
    std::int64_t seed = 1;
    int matches = 0;                // stop at the outro of this many; 0: no limit
    double minutes = 0;             // stop at the first outro after this much wall-clock time
    std::vector<MatchSetup> setups; // the pilot's first set-ups; then drawn from the seed
    int skill = 1;                  // 0-2
    int tutorialEvery = 10;         // every n-th match a tutorial; 0: none
    bool readIntros = true;         // some intros read to their end; false: every one skipped
    bool keepLastFrames = true;     // read back every frame for a failure's last frames
    // > 0: on the contact sheet, the intro, a match frame every this many seconds of
    // match time, the outro and its list (named match-<n>-...).
    double sheetEvery = 0;
    std::string report;           // the report's file; empty: the standard output only
    std::string failureDir = "."; // where a failure's last frames go
};

// A match as the report has it.
struct MatchRecord {
    int number = 0; // from 1
    std::string setup;
    int venue = 0;
    bool tutorial = false;
    std::string winner, ending;
    std::int32_t ticks = 0;
    int frames = 0;
    double matchSeconds = 0;
    std::int64_t heap = 0, rss = 0; // the whole process's: mallinfo2's in-use plus mapped
    std::int64_t ownHeap = 0;       // the program's own allocations
    // Of those, held by design since a later venue's stage cut-outs replaced the first
    // ones: the light beams keep the first image (a one-time step, not a leak).
    std::int64_t keptByDesign = 0;
    double cpuMedian = 0, cpuP99 = 0; // ms of the main thread per match frame

    // The line, without the measured heap, RSS and CPU figures when `measured` is false.
    std::string line(std::int64_t seed, bool measured = true) const;
};

// The own heap's growth per match in bytes: the least-squares slope over the matches
// from the third on, tutorials left out, each venue with its own level (a venue's
// arena stays loaded, so venues differ by up to a megabyte and a mixed order would
// read as growth or shrinking).
double heapGrowthPerMatch(const std::vector<MatchRecord>& records);

class Autoplay {
public:
    explicit Autoplay(AutoplayOptions options);
    ~Autoplay();

    // Installs the pilot's callbacks in the options of the run.
    void install(HeadlessOptions& options);
    // The application of the run, before it runs.
    void attach(PilotHost& app) { app_ = &app; }
    // In the window, to be watched: the callbacks and the application at once (no
    // frames are kept for a failure there).
    void playIn(WindowedApplication& app);

    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    const std::vector<MatchRecord>& records() const { return records_; }
    // The closing summary, also written to the report.
    std::string summary() const;
    // Writes the summary to the report and the standard output, given the run's exit
    // status and the reason it failed (Application::failure()): a run that failed is
    // summed up as failed whatever the pilot's checks said. False when the run or a
    // check failed or the report could not be written.
    bool finish(int runStatus, const std::string& why);

private:
    struct Finger;
    void viewEntered(int view);
    void framePresented();
    void viewAction();
    void playFrame();
    void decide();
    void check();
    void checkWrestler(defaultpkg::Wrestler& w, int which);
    void fail(const std::string& why);
    void writeLastFrames();
    void matchLoaded();
    void matchOver();
    void recordMatch();
    void applySetup(const MatchSetup& setup);
    MatchSetup nextSetup();
    static MatchSetup shownSetup();
    bool nextIsTutorial() const;
    void tapAt(int x, int y);
    void captureView();
    bool timeIsUp() const;
    static void checkFailed(const char* message);

    AutoplayOptions options_;
    PilotHost* app_ = nullptr;
    std::unique_ptr<MatchPilot> pilot_;
    std::unique_ptr<TutorialPilot> tutorialPilot_;
    std::unique_ptr<Finger> fingers_;
    std::vector<MatchRecord> records_;
    // A ring of the last frames, their pixels held by the C library rather than the
    // program's allocation operators: the pilot's diagnostic stays out of the own heap
    // it checks and reports.
    struct KeptFrame {
        int width = 0, height = 0;
        std::unique_ptr<std::uint8_t, void (*)(void*)> rgba{nullptr, std::free};
    };
    std::vector<KeptFrame> lastFrames_;
    std::size_t nextFrame_ = 0;
    std::chrono::steady_clock::time_point started_;
    int trace_; // KROX_AUTOPLAY_TRACE=n: a line of the match every n frames
    bool seeded_ = false;
    bool failed_ = false;
    std::string failure_;
    int view_ = 0;
    double viewSince_ = 0;
    double nextAction_ = 0;
    int actions_ = 0; // taps in the current view
    bool viewCaptured_ = false;
    // The match under way.
    int matchNumber_ = 0;
    std::int64_t matchSeed_ = 0;
    MatchSetup setup_;
    int setupsMade_ = 0;      // the pilot's own set-ups so far, --match's first
    bool ownSummary_ = false; // the summary shown holds the pilot's set-up
    bool tutorial_ = false;
    int tutorialRule_ = 7;
    bool inMatch_ = false, decided_ = false, recorded_ = false;
    bool readIntro_ = false;
    std::string winner_, ending_;
    double matchSeconds_ = 0;
    int matchFrames_ = 0;
    std::int32_t endTick_ = 0;
    int stuckState_[2] = {-1, -1};
    int lastStates_[2] = {0, 0};
    double stuckSince_[2] = {0, 0};
    std::vector<double> cpu_;
    double cpuBefore_ = -1;
    int pauseInFrames_ = 0;
    std::int64_t highestLevel_ = -1; // the own heap's, from the third match on
};

} // namespace shell
