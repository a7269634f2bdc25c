#include "shell/Autoplay.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <unistd.h>

#include "com/velmora/memory/Allocation.h"
#include "com/velmora/memory/Checks.h"
#include "com/velmora/memory/HeapOwner.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "platform/Files.h"
#include "platform/PngWriter.h"
#include "shell/Headless.h"
#include "shell/MatchPilot.h"
#include "shell/TapPositions.h"
#include "shell/TutorialPilot.h"

namespace shell {

namespace {

using A = defaultpkg::AppZEBKROX;
using Wrestler = defaultpkg::Wrestler;
namespace View = defaultpkg::View;
namespace Flag = defaultpkg::CollisionFlag;
namespace Arena = defaultpkg::Arena;

constexpr double kFrameSeconds = 0.06;
constexpr double kLongestMatch = 20 * 60;
constexpr double kLongestView = 60;
constexpr double kLongestIntro = 120;
constexpr double kLongestPartnerState = 30;
constexpr int kPastLimitTouching = 3072;
constexpr int kCarriedAhead = 12288;
constexpr std::int64_t kHeapSlack = 64 * 1024;
constexpr std::size_t kLastFrames = 30;
// The pilot's own bookkeeping is in the heap it measures: its per-frame times and its
// records keep fixed capacities, so that a long match or a long run does not show as
// growth (a vector doubling at a new longest match moved the heap by up to 128 KiB).
constexpr std::size_t kFramesKept = static_cast<std::size_t>(kLongestMatch / kFrameSeconds) + 1024;
constexpr std::size_t kRecordsKept = 4096;
// Over an hour the own heap's growth per match, within each venue, stays below this.
constexpr double kHeapSlopeLimit = 1024;
constexpr double kSlopeCheckedMinutes = 60;
constexpr int kRosterWrestlers = 11;
constexpr int kVenues = 7;
constexpr int kDifficulties = 3;
// A pause about once in this many match frames.
constexpr int kPauseOdds = 3000;
// Set-ups of the match rules offered by the menus, and the first tutorial's.
constexpr int kMenuRules = defaultpkg::MatchRule::MENU_COUNT;
constexpr int kFirstTutorial = 7;

// States a wrestler leaves only when its opponent moves it on.
bool endedOnlyByPartner(int state) {
    switch (state) {
    case Wrestler::STATE_DIVE_REVERSED:
    case Wrestler::STATE_RECEIVE_HOLD_SETUP:
    case Wrestler::STATE_IN_HOLD:
    case Wrestler::STATE_RECEIVE_PIN_SETUP:
    case Wrestler::STATE_PINNED:
    case Wrestler::STATE_LIFTED:
    case Wrestler::STATE_THROWN:
        return true;
    default:
        return false;
    }
}

bool carried(Wrestler& w) {
    return w.state == Wrestler::STATE_CARRIED || w.state == Wrestler::STATE_CARRIED_WALK;
}

std::int64_t heapInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
}

// The light beams draw from the first venue's stage cut-out image and keep it when a
// later venue builds its own; from then on the heap holds both.
std::int64_t beamsKeptImage() {
    const auto image = [](const A::Ref<A::Appearance>& a) -> javax::microedition::m3g::Image2D* {
        if (a == nullptr || a->getTexture(0) == nullptr)
            return nullptr;
        return a->getTexture(0)->getImage().get();
    };
    javax::microedition::m3g::Image2D* beams = image(A::m3gLightmapAppearance);
    if (beams == nullptr || beams == image(A::m3gStageAlphaAppearance))
        return 0;
    return std::int64_t{beams->getWidth()} * beams->getHeight() * 4;
}

std::int64_t residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<std::int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
}

double threadCpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * v.size())) - (p > 0 ? 1 : 0));
    return v[i];
}

Autoplay* running = nullptr;

} // namespace

// ---------------------------------------------------------------------------
// Set-ups and records
// ---------------------------------------------------------------------------

bool MatchSetup::parse(const std::string& text, MatchSetup& out) {
    MatchSetup s;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &s.rules, &s.venue, &s.difficulty, &s.player,
                    &s.opponent, &tail) != 5)
        return false;
    const auto in = [](int v, int n) { return v >= 0 && v < n; };
    if (!in(s.rules, kMenuRules) || !in(s.venue, kVenues) || !in(s.difficulty, kDifficulties) ||
        !in(s.player, kRosterWrestlers) || !in(s.opponent, kRosterWrestlers) || s.player == s.opponent)
        return false;
    out = s;
    return true;
}

std::string MatchSetup::text() const {
    char out[64];
    std::snprintf(out, sizeof out, "%d,%d,%d,%d,%d", rules, venue, difficulty, player, opponent);
    return out;
}

std::string MatchRecord::line(std::int64_t seed, bool measured) const {
    char out[320];
    int n = std::snprintf(out, sizeof out,
                          "match %d seed %" PRId64 " set-up %s winner %s ending %s ticks %d frames %d",
                          number, seed, setup.c_str(), winner.c_str(), ending.c_str(), ticks, frames);
    if (measured)
        std::snprintf(out + n, sizeof out - n,
                      " heap %" PRId64 " own-heap %" PRId64 " rss %" PRId64 " cpu-median %.2f cpu-p99 %.2f",
                      heap, ownHeap, rss, cpuMedian, cpuP99);
    return out;
}

// ---------------------------------------------------------------------------
// Touches
// ---------------------------------------------------------------------------

struct Autoplay::Finger final : Fingers {
    explicit Finger(PilotHost& app) : app(app) {}
    void press(int x, int y, int id) override { app.touch(host::TouchEvent::Phase::Began, id, x, y); }
    void move(int x, int y, int id) override { app.touch(host::TouchEvent::Phase::Moved, id, x, y); }
    void release(int x, int y, int id) override { app.touch(host::TouchEvent::Phase::Ended, id, x, y); }
    // The command sits on the centre button while it is offered.
    void ringCommand(bool) override { tap(at::centreButton.x, at::centreButton.y); }
    // A tap is let go two frames after it landed, as a finger does.
    void tap(int x, int y) {
        press(x, y, kTapFinger);
        pending = {x, y, 2};
    }
    void frame() {
        if (pending.frames > 0 && --pending.frames == 0)
            release(pending.x, pending.y, kTapFinger);
    }
    bool tapping() const { return pending.frames > 0; }

    static constexpr int kTapFinger = 8;
    struct Pending {
        int x = 0, y = 0, frames = 0;
    } pending;
    PilotHost& app;
};

// ---------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------

Autoplay::Autoplay(AutoplayOptions options)
    : options_(std::move(options)), started_(std::chrono::steady_clock::now()),
      trace_(std::getenv("KROX_AUTOPLAY_TRACE") ? std::max(1, std::atoi(std::getenv("KROX_AUTOPLAY_TRACE")))
                                                : 0) {
    // KROX_HEAP_OWNERS=1: each match's line is followed by the own heap by owner.
    if (std::getenv("KROX_HEAP_OWNERS"))
        com::velmora::memory::HeapOwner::setTracking(true);
    lastFrames_.resize(kLastFrames);
    cpu_.reserve(kFramesKept);
    records_.reserve(kRecordsKept);
}

Autoplay::~Autoplay() {
    if (running == this) {
        running = nullptr;
        com::velmora::memory::setCheckFailureHook(nullptr);
    }
}

void Autoplay::install(HeadlessOptions& options) {
    options.viewEntered = [this](int view) { viewEntered(view); };
    options.framePresented = [this] { framePresented(); };
    // The run ends by the pilot's word: an hour of game time does not stop a soak.
    options.longestRun = 1e9;
    options.scriptEndsRun = false;
    running = this;
    com::velmora::memory::setCheckFailureHook(&Autoplay::checkFailed);
}

void Autoplay::playIn(WindowedApplication& app) {
    options_.keepLastFrames = false;
    app.setPilot([this] { framePresented(); }, [this](int view) { viewEntered(view); });
    app_ = &app;
    running = this;
    com::velmora::memory::setCheckFailureHook(&Autoplay::checkFailed);
}

void Autoplay::checkFailed(const char* message) {
    if (Autoplay* self = running) {
        self->failed_ = true;
        self->failure_ = message;
        std::fprintf(stderr, "autoplay: a runtime check failed in match %d (seed %" PRId64 ", set-up %s)\n",
                     self->matchNumber_, self->matchSeed_, self->setup_.text().c_str());
        self->writeLastFrames();
    }
}

bool Autoplay::timeIsUp() const {
    if (options_.matches > 0 && matchNumber_ >= options_.matches)
        return true;
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() / 60.0;
    return options_.minutes > 0 && minutes >= options_.minutes;
}

bool Autoplay::nextIsTutorial() const {
    return options_.tutorialEvery > 0 && (matchNumber_ + 1) % options_.tutorialEvery == 0;
}

MatchSetup Autoplay::nextSetup() {
    const std::size_t index = static_cast<std::size_t>(setupsMade_++);
    if (index < options_.setups.size())
        return options_.setups[index];
    MatchSetup s;
    s.rules = pilot_->draw(kMenuRules);
    s.venue = pilot_->draw(kVenues);
    s.difficulty = pilot_->draw(kDifficulties);
    s.player = pilot_->draw(kRosterWrestlers);
    s.opponent = (s.player + 1 + pilot_->draw(kRosterWrestlers - 1)) % kRosterWrestlers;
    return s;
}

// The set-up as the set-up screens leave it: both wrestlers, the difficulty, the rules,
// the venue and the plain entrance.
void Autoplay::applySetup(const MatchSetup& s) {
    A::selectedPlayer = s.player;
    A::initQuickMatchWrestler(A::player, s.player);
    A::initQuickMatchWrestler(A::opponent, s.opponent);
    A::selectedDifficultyList = s.difficulty;
    A::difficultyLevel = s.difficulty;
    A::selectedMatchRulesList = s.rules;
    A::matchRules = s.rules;
    A::selectedVenueList = s.venue;
    A::matchVenue = s.venue;
    A::currentCutScene = defaultpkg::CutScene::MATCH_INTRO;
}

// The set-up the game holds, as the summary shows it.
MatchSetup Autoplay::shownSetup() {
    return {A::matchRules, A::matchVenue, A::difficultyLevel, A::player->characterIndex,
            A::opponent->characterIndex};
}

void Autoplay::tapAt(int x, int y) {
    fingers_->tap(x, y);
    ++actions_;
}

void Autoplay::viewEntered(int view) {
    const int before = view_;
    view_ = view;
    viewSince_ = app_->now();
    actions_ = 0;
    viewCaptured_ = false;
    // The first tap on a screen a moment after it shows, as a reader's.
    nextAction_ = viewSince_ + 0.5 + (pilot_ ? pilot_->draw(5) * 0.1 : 0);
    if (before == View::Game && view != View::Game) {
        pilot_->liftAll(*fingers_);
        tutorialPilot_->liftAll(*fingers_);
    }
    // Leading, the pilot puts its set-up in place before the summary is built from it,
    // so that the summary shows the match it plays; a summary a script brought up is
    // played as it shows.
    if (view == View::Summary) {
        ownSummary_ = pilot_ && app_->scriptDone();
        if (ownSummary_) {
            setup_ = nextSetup();
            applySetup(setup_);
        }
    }
    if (view == View::LoadGame)
        matchLoaded();
    if (inMatch_ && before == View::Game &&
        (view == View::MatchOutro || (tutorial_ && view == View::LoadMenu)))
        matchOver();
    if (view == View::GameIntro)
        readIntro_ = !tutorial_ && options_.readIntros && pilot_ && pilot_->draw(4) == 0;
}

void Autoplay::matchLoaded() {
    ++matchNumber_;
    inMatch_ = true;
    decided_ = recorded_ = false;
    winner_.clear();
    ending_.clear();
    matchSeconds_ = 0;
    matchFrames_ = 0;
    cpu_.clear();
    cpuBefore_ = -1;
    stuckState_[0] = stuckState_[1] = -1;
    pauseInFrames_ = 0;
    tutorial_ = defaultpkg::isTutorialRule(A::matchRules);
    // Each match from a seed of its own, so that a match can be set going again alone
    // from the same draws: --seed <its seed> --match <its set-up>.
    matchSeed_ = options_.seed + matchNumber_ - 1;
    defaultpkg::Clock::_Random->setSeed(matchSeed_);
    pilot_->reseed(matchSeed_);
    pilot_->startMatch();
    tutorialPilot_ = std::make_unique<TutorialPilot>();
    if (tutorial_) {
        setup_ = MatchSetup{A::matchRules, A::matchVenue, A::difficultyLevel, -1, -1};
    }
}

void Autoplay::matchOver() {
    decide();
    inMatch_ = false;
    endTick_ = A::gameTick;
    if (tutorial_) {
        winner_ = "player";
        ending_ = "tutorial";
        recordMatch();
        if (!failed_ && timeIsUp())
            app_->stop(false);
    }
    // A match is recorded at its outro's list.
}

void Autoplay::recordMatch() {
    recorded_ = true;
    MatchRecord r;
    r.number = matchNumber_;
    r.tutorial = tutorial_;
    r.venue = setup_.venue;
    r.setup = tutorial_ ? std::to_string(setup_.rules) + "," + std::to_string(setup_.venue) + ",-,-,-"
                        : setup_.text();
    r.winner = winner_.empty() ? "none" : winner_;
    r.ending = ending_.empty() ? "unknown" : ending_;
    r.ticks = endTick_;
    r.frames = matchFrames_;
    r.matchSeconds = matchSeconds_;
    r.heap = heapInUse();
    r.ownHeap = com::velmora::memory::bytesInUse();
    r.keptByDesign = beamsKeptImage();
    r.rss = residentBytes();
    r.cpuMedian = percentile(cpu_, 0.5);
    r.cpuP99 = percentile(cpu_, 0.99);
    records_.push_back(r);
    std::string line = r.line(matchSeed_);
    if (com::velmora::memory::HeapOwner::isTracking()) {
        std::size_t kept = 0;
        for (const KeptFrame& frame : lastFrames_)
            kept += static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
        char frames[80];
        std::snprintf(frames, sizeof frames, "; the pilot's last frames %.2f MB apart", double(kept) / 1e6);
        line += "\n" + com::velmora::memory::HeapOwner::breakdown() + frames;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (!options_.report.empty()) {
        std::ofstream out(options_.report, records_.size() == 1 ? std::ios::trunc : std::ios::app);
        out << line << "\n";
    }
    // The own heap at the outro's list stays flat from the third match on (the first two
    // load for good what every match uses): never more than 64 KiB above the highest
    // seen before from the third on. The arenas' textures live in the GL driver, so the
    // level does not depend on the venue; what the beams keep by design is left out.
    if (!r.tutorial) {
        int outros = 0;
        for (const MatchRecord& m : records_)
            outros += m.tutorial ? 0 : 1;
        if (outros >= 3) {
            const std::int64_t level = r.ownHeap - r.keptByDesign;
            if (highestLevel_ >= 0 && level > highestLevel_ + kHeapSlack) {
                char why[200];
                std::snprintf(why, sizeof why,
                              "the own heap grew to %" PRId64 " bytes, past the highest before (%" PRId64
                              ") by more than 64 KiB",
                              level, highestLevel_);
                fail(why);
            }
            highestLevel_ = std::max(highestLevel_, level);
        }
    }
}

void Autoplay::framePresented() {
    const double cpuNow = threadCpuMs();
    if (!pilot_) {
        fingers_ = std::make_unique<Finger>(*app_);
        pilot_ = std::make_unique<MatchPilot>(options_.seed, options_.skill);
        tutorialPilot_ = std::make_unique<TutorialPilot>();
    }
    // The game's generator from the seed, once it exists (its first frame).
    if (!seeded_ && defaultpkg::Clock::_Random != nullptr) {
        defaultpkg::Clock::_Random->setSeed(options_.seed);
        seeded_ = true;
    }
    if (failed_)
        return;
    if (options_.keepLastFrames) {
        const host::Frame frame = app_->grabFrame();
        KeptFrame& kept = lastFrames_[nextFrame_ % kLastFrames];
        if (kept.width != frame.width || kept.height != frame.height || !kept.rgba) {
            kept.rgba.reset(
                static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(frame.rgba.size(), 1))));
            kept.width = kept.rgba ? frame.width : 0;
            kept.height = kept.rgba ? frame.height : 0;
        }
        if (kept.rgba)
            std::memcpy(kept.rgba.get(), frame.rgba.data(), frame.rgba.size());
    }
    ++nextFrame_;
    fingers_->frame();
    if (view_ == View::Game && inMatch_) {
        if (cpuBefore_ >= 0)
            cpu_.push_back(cpuNow - cpuBefore_);
        matchSeconds_ += kFrameSeconds;
        ++matchFrames_;
    }
    check();
    if (failed_)
        return;
    // A script plays first; the pilot takes over where it ends.
    if (!app_->scriptDone()) {
        cpuBefore_ = threadCpuMs();
        return;
    }
    if (options_.sheetEvery > 0 && view_ == View::Game && inMatch_ &&
        matchFrames_ % std::max(1, static_cast<int>(std::lround(options_.sheetEvery / kFrameSeconds))) == 0) {
        char name[48];
        std::snprintf(name, sizeof name, "match-%d-%03.0fs.png", matchNumber_, matchSeconds_);
        app_->capture(name);
    }
    if (view_ == View::Game)
        playFrame();
    else if (app_->now() >= nextAction_ && !fingers_->tapping())
        viewAction();
    // The pilot's own work and the frame grab are not the frame's.
    cpuBefore_ = threadCpuMs();
}

// The result, as soon as the match is decided (at the latest as the outro begins: a
// decision at rest posts its trigger in the same frame).
void Autoplay::decide() {
    if (decided_ || !(A::matchState == A::MATCH_STATE_WON || A::matchState == A::MATCH_STATE_LOST))
        return;
    decided_ = true;
    const bool won = A::matchState == A::MATCH_STATE_WON;
    winner_ = won ? "player" : "opponent";
    Wrestler& loser = won ? *A::opponent : *A::player;
    // A pin or a submission ends the bout in the step that decides: the states of
    // the frame before tell which it was.
    const int winnerWas = lastStates_[won ? 0 : 1], loserWas = lastStates_[won ? 1 : 0];
    if (A::matchOutroBellPlayed && (winnerWas == Wrestler::STATE_PIN || loserWas == Wrestler::STATE_PINNED))
        ending_ = "pin";
    else if (A::matchOutroBellPlayed &&
             (winnerWas == Wrestler::STATE_HOLD || loserWas == Wrestler::STATE_IN_HOLD))
        ending_ = "submission";
    else if (A::matchRules == defaultpkg::MatchRule::KNOCKOUT && loser.health <= 0)
        ending_ = "health";
    else if (loser.countOutStartTick != defaultpkg::NOT_COUNTED)
        ending_ = "count-out";
    else if (defaultpkg::hasTimeLimit(A::matchRules))
        ending_ = "time";
    else
        ending_ = "other";
}

void Autoplay::playFrame() {
    if (!inMatch_)
        return;
    decide();
    lastStates_[0] = A::player->state;
    lastStates_[1] = A::opponent->state;
    // Now and then the pause button, and back to the match.
    if (trace_ > 0 && matchFrames_ % trace_ == 0) {
        Wrestler& p = *A::player;
        Wrestler& o = *A::opponent;
        std::printf(
            "trace %d: pilot %d f%d b%d cm%d p st%d pr%x j%d (%d,%d) h%d sta%d fl%x av%x | o st%d (%d,%d) "
            "h%d sta%d fl%x ai%d | tut %d act %d done %d at %d dlg %d\n",
            matchFrames_, pilot_->intention(), pilot_->fingersDown(), int(A::gameActionButtonPressed),
            p.collarMode, p.state, p.properties, int(A::gameKeys), p.x, p.y, p.health, p.stamina,
            p.collisionFlags, p.availableActions, o.state, o.x, o.y, o.health, o.stamina, o.collisionFlags,
            A::aiState, A::tutorialState, A::tutorialAction,
            int(A::tutorialCompleteTick != defaultpkg::NOT_SCHEDULED), A::tutorialActionTick,
            int(A::tutorialDialogueRequested));
    }
    // As a player's, the fingers wait for the match to settle after a change of view:
    // the game lets no touch begun sooner reach it.
    if (app_->now() - viewSince_ < A::NEW_VIEW_SETTLE_MS / 1000.0)
        return;
    // The fingers are lifted a few frames before: a finger let go as the pause menu
    // shows would choose the item under it.
    if (pauseInFrames_ > 0) {
        if (--pauseInFrames_ == 0)
            tapAt(at::forwardKey.x, at::forwardKey.y);
        return;
    }
    if (!decided_ && A::matchState == A::MATCH_STATE_STARTED && !fingers_->tapping() &&
        pilot_->draw(kPauseOdds) == 0) {
        pilot_->liftAll(*fingers_);
        tutorialPilot_->liftAll(*fingers_);
        pauseInFrames_ = 3;
        return;
    }
    // The hint the tutorial offers sits on the centre button; the tutorial's player takes
    // it when it may (TutorialPilot::takesHint) and keeps still until the tap is over.
    if (tutorial_) {
        if (fingers_->tapping())
            return;
        if (tutorialPilot_->takesHint() && pilot_->draw(20) == 0)
            tapAt(at::centreButton.x, at::centreButton.y);
        else
            tutorialPilot_->fingers(*fingers_);
    } else {
        pilot_->fingers(*fingers_);
    }
}

// With sheetEvery, the screens around a match go on the contact sheet once each: the
// frame shown as the pilot's first tap on them comes, which it neither holds back nor
// moves (the sheet only looks on).
void Autoplay::captureView() {
    if (options_.sheetEvery <= 0 || viewCaptured_)
        return;
    const char* name = view_ == View::GameIntro            ? "intro"
                       : view_ == View::MatchOutro         ? "outro"
                       : view_ == View::MatchOutroDecision ? "outro-list"
                                                           : nullptr;
    if (name == nullptr)
        return;
    viewCaptured_ = true;
    app_->capture("match-" + std::to_string(matchNumber_) + "-" + name + ".png");
}

// Outside the match: the tap each screen wants, again every few seconds while it stays.
void Autoplay::viewAction() {
    captureView();
    double again = 2.0;
    switch (view_) {
    case View::SplashScreen:
        tapAt(at::centreButton.x, at::centreButton.y);
        break;
    case View::MainMenu:
        tapAt(at::menuItem(0, 5).x, at::menuItem(0, 5).y);
        break;
    case View::GameModeMenu: {
        const Point p = at::menuItem(nextIsTutorial() ? 3 : 2, 4);
        tapAt(p.x, p.y);
        break;
    }
    case View::TutorialSelect: {
        const Point p = at::menuItem(tutorialRule_ - kFirstTutorial, 3);
        tutorialRule_ = tutorialRule_ == kFirstTutorial + 2 ? kFirstTutorial : tutorialRule_ + 1;
        tapAt(p.x, p.y);
        break;
    }
    case View::Summary: // Fight
        if (!ownSummary_)
            setup_ = shownSetup();
        tapAt(at::centreButton.x, at::centreButton.y);
        break;
    case View::GameIntro:
        // Read: the lines move on by Next; skipped: the corner key.
        if (tutorial_ || readIntro_) {
            tapAt(at::centreButton.x, at::centreButton.y);
            again = tutorial_ ? 1.5 : 4.0;
        } else {
            tapAt(at::forwardKey.x, at::forwardKey.y);
        }
        break;
    case View::GameIntroDecision:
        tapAt(at::decisionItem(0, 2).x, at::decisionItem(0, 2).y);
        break;
    case View::GameIntroDecisionComment:
    case View::Hint:
        tapAt(at::centreButton.x, at::centreButton.y);
        break;
    case View::Pause:
        tapAt(at::listItem(0, 4).x, at::listItem(0, 4).y);
        break;
    case View::ConfirmQuitToMenu: // not meant: No, back to the pause menu
        tapAt(at::lowerSoftkey.x, at::lowerSoftkey.y);
        break;
    case View::MatchOutro:
        tapAt(at::forwardKey.x, at::forwardKey.y);
        break;
    case View::MatchOutroDecision: {
        if (!recorded_ && !tutorial_)
            recordMatch();
        if (failed_)
            return;
        if (timeIsUp()) {
            app_->stop(false);
            return;
        }
        // Rematch with a new set-up, or to the menus for a tutorial.
        if (nextIsTutorial()) {
            tapAt(at::decisionItem(1, 2).x, at::decisionItem(1, 2).y);
        } else {
            setup_ = nextSetup();
            applySetup(setup_);
            tapAt(at::decisionItem(0, 2).x, at::decisionItem(0, 2).y);
        }
        break;
    }
    default:
        return; // loading views and the like move on by themselves
    }
    nextAction_ = app_->now() + again;
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

void Autoplay::check() {
    const double shown = app_->now() - viewSince_;
    const double longest = view_ == View::GameIntro ? kLongestIntro : kLongestView;
    if (view_ != View::Game && view_ != 0 && shown > longest) {
        char why[96];
        std::snprintf(why, sizeof why, "view %s has held the game for %.0f s",
                      Application::viewName(view_).c_str(), shown);
        return fail(why);
    }
    if (A::fxTableFullCount > 0)
        return fail("an effect found the effects table full");
    if (!inMatch_ || view_ != View::Game || A::player == nullptr || A::opponent == nullptr)
        return;
    if (matchSeconds_ > kLongestMatch)
        return fail("the match has not ended in 20 minutes of match time");
    checkWrestler(*A::player, 0);
    if (!failed_)
        checkWrestler(*A::opponent, 1);
}

void Autoplay::checkWrestler(Wrestler& w, int index) {
    Wrestler& other = *w.opponent;
    const char* name = index == 0 ? "the player" : "the opponent";
    char why[160];
    if (endedOnlyByPartner(w.state)) {
        if (stuckState_[index] != w.state) {
            stuckState_[index] = w.state;
            stuckSince_[index] = matchSeconds_;
        } else if (matchSeconds_ - stuckSince_[index] > kLongestPartnerState) {
            std::snprintf(why, sizeof why, "%s has stayed in state %d for 30 s", name, w.state);
            return fail(why);
        }
    } else {
        stuckState_[index] = -1;
    }
    if (carried(w)) {
        const double d = std::hypot(double(w.x - other.x), double(w.y - other.y));
        if (d > kCarriedAhead + kPastLimitTouching) {
            std::snprintf(why, sizeof why, "%s, carried, is %.0f from its carrier", name, d);
            return fail(why);
        }
        return;
    }
    // The flag is the wrestler's own step's; the opponent's step may have pushed it into
    // contact since, so their distance counts as well. A strike prepared in the collar
    // draws both to the contact position from near, also after the clamp.
    const auto collar = [](Wrestler& a) {
        return a.state == Wrestler::STATE_COLLAR && a.isCollision(Flag::NEAR);
    };
    const bool touching =
        w.isCollision(Flag::TOUCHING) || other.isCollision(Flag::TOUCHING) || collar(w) || collar(other) ||
        std::hypot(double(w.x - other.x), double(w.y - other.y)) <= Arena::CONTACT_DISTANCE + 256;
    int limit = (w.isCollision(Flag::IN_RING) ? Arena::RING_LIMIT : Arena::BARRIER_LIMIT) +
                (touching ? kPastLimitTouching : 0);
    // A throw lands its victim 12288 ahead of the thrower; one that does not carry him past
    // the corner zones' centre leaves him in the ring, on the ropes, until he is pushed back.
    if (w.state == Wrestler::STATE_THROWN && w.isCollision(Flag::IN_RING))
        limit = std::max(limit, Arena::CORNER_CENTRE);
    if (std::abs(w.x) > limit || std::abs(w.y) > limit) {
        std::snprintf(why, sizeof why,
                      "%s at (%d, %d) in state %d is past the limit %d (the other at (%d, %d) in state %d)",
                      name, w.x, w.y, w.state, limit, other.x, other.y, other.state);
        return fail(why);
    }
}

void Autoplay::fail(const std::string& why) {
    if (failed_)
        return;
    failed_ = true;
    failure_ = why;
    std::fprintf(stderr, "autoplay: %s in match %d (seed %" PRId64 ", set-up %s, frame %zu)\n", why.c_str(),
                 matchNumber_, matchSeed_, setup_.text().c_str(), nextFrame_);
    writeLastFrames();
    if (!options_.report.empty()) {
        std::ofstream out(options_.report, std::ios::app);
        out << "FAILED match " << matchNumber_ << " seed " << matchSeed_ << " set-up " << setup_.text()
            << ": " << why << "\n";
    }
    app_->stop(true);
}

void Autoplay::writeLastFrames() {
    if (!host::makeDirectories(options_.failureDir))
        return;
    const std::size_t count = options_.keepLastFrames ? std::min(nextFrame_, kLastFrames) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = nextFrame_ - count + i;
        char name[64];
        std::snprintf(name, sizeof name, "/failure-%08zu.png", n);
        const std::string path = options_.failureDir + name;
        const KeptFrame& kept = lastFrames_[n % kLastFrames];
        if (kept.width > 0 && host::writePng(path, kept.width, kept.height, kept.rgba.get(), false, nullptr))
            std::fprintf(stderr, "%s\n", path.c_str());
    }
}

double heapGrowthPerMatch(const std::vector<MatchRecord>& records) {
    // Least squares with a level per venue: each match's number and heap are taken
    // from their venue's means.
    struct Point {
        int venue;
        double x, y;
    };
    struct Mean {
        double n = 0, x = 0, y = 0;
    };
    std::vector<Point> points;
    std::map<int, Mean> means;
    int outros = 0;
    for (const MatchRecord& r : records) {
        if (r.tutorial || ++outros < 3)
            continue;
        const double level = double(r.ownHeap - r.keptByDesign);
        points.push_back({r.venue, double(outros), level});
        Mean& m = means[r.venue];
        m.n += 1, m.x += outros, m.y += level;
    }
    double sxy = 0, sxx = 0;
    for (const Point& p : points) {
        const Mean& m = means[p.venue];
        const double dx = p.x - m.x / m.n, dy = p.y - m.y / m.n;
        sxy += dx * dy, sxx += dx * dx;
    }
    return sxx > 0 ? sxy / sxx : 0;
}

std::string Autoplay::summary() const {
    std::ostringstream out;
    std::map<std::string, int> endings, winners;
    std::vector<double> lengths;
    std::vector<double> heaps, ownHeaps;
    std::int64_t firstRss = 0, lastRss = 0, highRss = 0;
    for (const MatchRecord& r : records_) {
        ++endings[r.ending];
        if (r.tutorial)
            continue;
        ++winners[r.winner];
        lengths.push_back(r.matchSeconds);
        heaps.push_back(double(r.heap));
        ownHeaps.push_back(double(r.ownHeap));
        if (firstRss == 0)
            firstRss = r.rss;
        lastRss = r.rss;
        highRss = std::max(highRss, r.rss);
    }
    out << "summary: " << records_.size() << " matches played, seed " << options_.seed << ", "
        << (failed_ ? "FAILED: " + failure_ : std::string("every check held")) << "\n";
    out << "endings:";
    for (const auto& [ending, n] : endings)
        out << " " << ending << " " << n;
    out << "\nwinners:";
    for (const auto& [winner, n] : winners)
        out << " " << winner << " " << n;
    char line[256];
    std::snprintf(line, sizeof line, "\nmatch length (s of match time): min %.0f median %.0f max %.0f\n",
                  lengths.empty() ? 0 : *std::min_element(lengths.begin(), lengths.end()),
                  percentile(lengths, 0.5),
                  lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end()));
    out << line;
    if (!heaps.empty()) {
        const auto highest = [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        };
        std::snprintf(
            line, sizeof line,
            "own heap at the outro: first %.0f last %.0f highest %.0f bytes, slope %.2f KiB per match\n",
            ownHeaps.front(), ownHeaps.back(), highest(ownHeaps), heapGrowthPerMatch(records_) / 1024);
        out << line;
        std::snprintf(line, sizeof line, "heap at the outro: first %.0f last %.0f highest %.0f bytes\n",
                      heaps.front(), heaps.back(), highest(heaps));
        out << line;
        std::snprintf(line, sizeof line,
                      "rss at the outro: first %" PRId64 " last %" PRId64 " highest %" PRId64 " bytes\n",
                      firstRss, lastRss, highRss);
        out << line;
    }
    return out.str();
}

bool Autoplay::finish(int runStatus, const std::string& why) {
    // A run that failed outside the pilot's checks (a bundle the game cannot start on,
    // no display, a capture that could not be written) failed all the same.
    if (!failed_ && runStatus != 0) {
        failed_ = true;
        failure_ = why.empty() ? "the run ended with status " + std::to_string(runStatus) : why;
    }
    // Over an hour the own heap grows by less than a KiB a match.
    const double growth = heapGrowthPerMatch(records_);
    if (!failed_ && options_.minutes >= kSlopeCheckedMinutes && growth >= kHeapSlopeLimit) {
        failed_ = true;
        char why[160];
        std::snprintf(why, sizeof why, "the own heap grew by %.2f KiB per match, more than %.0f KiB",
                      growth / 1024, kHeapSlopeLimit / 1024);
        failure_ = why;
    }
    const std::string text = summary();
    std::fputs(text.c_str(), stdout);
    if (options_.report.empty())
        return !failed_;
    errno = 0;
    std::ofstream out(options_.report, std::ios::app);
    out << text;
    if (!out)
        std::fprintf(stderr, "autoplay: cannot write the report %s: %s\n", options_.report.c_str(),
                     errno ? std::strerror(errno) : "a failed write");
    else
        std::printf("report: %s\n", options_.report.c_str());
    return static_cast<bool>(out) && !failed_;
}

} // namespace shell
