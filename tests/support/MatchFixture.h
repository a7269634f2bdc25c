#pragma once
// Shared fixture of the match's tests: GameScreenTest with the match tables 10-16
// (MatchTables; a test changes rows in describeMatch), the game's generator seeded,
// both wrestlers reset for a match and posed (init, then one collision pass each, so
// each faces the other), the match view current, clocks at 0, and every sound effect
// recorded instead of played (`sounds`).
//
// place() and collide() pose the pair; queuedMoves() lists the delayed moves waiting in
// the effects list.
//
// step() is one match frame on stepped clocks for the wrestlers alone: both clocks
// advance 60 ms, then gameTick += 2, player->tick(), opponent->tick(), each followed by
// the test's afterTick, then the effects driver with masks 1 and 6, with a fresh
// RecordingGraphics `g` as AppZEBKROX::graphics inside a full-screen item frame, as
// the match frame paints them.
//
// matchFrame() is one frame of the match view as the game runs it, rules and all: the
// application clock advances 60 ms, operation 9 runs (the match clock follows the
// application clock once operation 2 has started it, then the whole logic step), the
// effects driver as in step(), and the trigger the step posted (kept in `posted`)
// fires through the view tables a test describes. startMatch() sets a match up and
// starts it as the views do (operations 14 and 2).
//
//     class MyMatchTest : public testing_support::MatchFixture {
//         void describeMatch(testing_support::MatchTables& t) override { t.clip(42, 600, false); }
//     };
//     TEST_F(MyMatchTest, Something) { A::player->setState(8); steps(10); ... }
//
// Fingers: play() feeds a gesture, a short table of touches by id and frame, through
// PointerScript (press, move, release by touch id) and runs the match step as each
// frame's onFrame, after the pointer update, with the touch controls read first in the
// logic step (tickControls), as the match step reads them. Outside a gesture step()
// leaves the control statics as a test set them.
//
//     play({{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 130, 200}}, 2);   // a push to the right
//     play({{0, 0, DOWN, 380, 163}, {0, 3, UP, 380, 163}}, 4,
//          [&](int frame) { ... });                                 // looks after each frame
//
// playMatch() plays a gesture over matchFrame() instead; touchMatchFrame() plays one
// frame of the match view with fingers a test decides frame by frame.
//
// A gesture starts the application clock, which from then on follows the virtual run
// loop (one 60 ms period a frame) as the stepped clocks do.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/GameScreenTest.h"
#include "support/MatchTables.h"
#include "support/PointerScript.h"
#include "support/RecordingGraphics.h"

namespace testing_support {

// Every sound effect the game starts, in order, with its requested volume.
class SoundLog {
public:
    struct Play {
        int sound;
        int volume;
        bool operator==(const Play&) const = default;
    };

    // Puts a recording player in every sound slot.
    void install() {
        for (int id = 0; id < defaultpkg::Sound::COUNT; ++id)
            defaultpkg::AppZEBKROX::_soundPlayers[id] = new Recorder(this, id);
    }
    int count(int sound) const {
        int n = 0;
        for (const Play& p : plays)
            n += p.sound == sound ? 1 : 0;
        return n;
    }
    bool played(int sound) const { return count(sound) > 0; }
    void clear() { plays.clear(); }

    std::vector<Play> plays;

private:
    // A player that is never busy and only notes its plays.
    class Recorder final : public defaultpkg::AudioPlayer {
    public:
        Recorder(SoundLog* log, int sound) : log_(log), sound_(sound) {}
        void play(bool paused) override {
            if (!paused)
                log_->plays.push_back({sound_, requested_});
        }
        void setVolume(std::int32_t volume, std::int32_t, std::int32_t) override {
            if (volume != -1)
                requested_ = volume;
        }
        bool isPlaying() override { return false; }
        void stop() override {}
        void pause() override {}
        void resume() override {}
        void _setPlayerVolume(std::int32_t) override {}
        void tick() override {}
        void dispose() override {}

    private:
        SoundLog* log_;
        int sound_;
        int requested_ = 100;
    };
};

// w at (x, y) facing `direction` (both facings), inside or outside the ring, as if
// it had stood there since the last step.
inline void place(defaultpkg::Wrestler& w, int x, int y, int direction, bool inRing = true) {
    w.x = w.previousX = x;
    w.y = w.previousY = y;
    w.setFacingDirection(direction);
    w.collisionFlags = inRing ? defaultpkg::CollisionFlag::IN_RING : 0;
}
// A collision pass of each and its facing property, as the end of a logic step
// leaves them: the flags, opponentDirection and facing are current.
inline void collide() {
    for (defaultpkg::Wrestler* w :
         {defaultpkg::AppZEBKROX::player.get(), defaultpkg::AppZEBKROX::opponent.get()}) {
        w->findCollisions();
        w->setProperty(defaultpkg::WrestlerProperty::FACING_OPPONENT, w->isFacingOpponent());
    }
}

// A delayed move in the effects list: kind 1 (perform) or 2 (receive), the move,
// who (defaultpkg::AppZEBKROX::FX_TRUE the player), the power and the lifetime in ticks.
struct QueuedMove {
    int kind, move, who, power, ticks;
    bool operator==(const QueuedMove&) const = default;
};
inline std::vector<QueuedMove> queuedMoves() {
    std::vector<QueuedMove> out;
    for (int i = 0; i < defaultpkg::AppZEBKROX::FX_SLOTS; ++i)
        if (defaultpkg::AppZEBKROX::fxType[i] == defaultpkg::AppZEBKROX::FX_PERFORM_MOVE ||
            defaultpkg::AppZEBKROX::fxType[i] == defaultpkg::AppZEBKROX::FX_RECEIVE_MOVE)
            out.push_back({defaultpkg::AppZEBKROX::fxType[i], defaultpkg::AppZEBKROX::fxPar2[i],
                           defaultpkg::AppZEBKROX::fxPar3[i], defaultpkg::AppZEBKROX::fxPar4[i],
                           defaultpkg::AppZEBKROX::fxPar1[i]});
    return out;
}

class MatchFixture : public GameScreenTest {
protected:
    using Wrestler = defaultpkg::Wrestler;
    static constexpr int FRAME_MS = 60;

    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        A::Instance = new defaultpkg::AppZEBKROX();
        defaultpkg::Clock::_Random->setSeed(seed());
        sounds.install();
        A::_currentView = defaultpkg::View::Game;
        A::_clock->_time = 0;
        A::gameClock->_time = 0;
        A::gameTick = 0;
        A::player->init();
        A::opponent->init();
        A::player->findCollisions();
        A::opponent->findCollisions();
        sounds.clear();
        g = new RecordingGraphics();
    }

    // The rows of the match tables this test needs changed.
    virtual void describeMatch(MatchTables&) {}
    // The seed of Clock::_Random for the test.
    virtual std::int64_t seed() const { return 1; }
    // Called by step() right after each wrestler's tick, before the other's.
    virtual void afterTick(Wrestler&) {}

    void describeTables(DatabaseFiles& files) override {
        MatchTables tables;
        describeMatch(tables);
        tables.addTo(files);
    }

    // One match frame.
    void step() {
        g->clear();
        A::prePaint(g);
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
        A::_clock->_time += FRAME_MS;
        A::gameClock->_time += FRAME_MS;
        A::gameTick += 2;
        if (readControls_)
            A::tickControls();
        A::player->tick();
        afterTick(*A::player);
        A::opponent->tick();
        afterTick(*A::opponent);
        A::fxPaint(1);
        A::fxPaint(6);
        A::_endIf();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }

public:
    // A finger's part in a gesture: it goes down, moves or goes up at (x, y) before
    // the pointer update of frame `frame` (frames count from 0).
    enum Finger { DOWN, MOVE, UP };
    struct Touch {
        int id;
        int frame;
        Finger what;
        int x, y;
    };

protected:
    // Plays `frames` frames of a gesture; `look` runs after each frame with its number.
    void play(const std::vector<Touch>& gesture, int frames, const std::function<void(int)>& look = {}) {
        playWith([this] { step(); }, gesture, frames, look);
    }
    // The same over frames of the match view (matchFrame), whose logic step reads the
    // controls itself.
    void playMatch(const std::vector<Touch>& gesture, int frames, const std::function<void(int)>& look = {}) {
        playWith([this] { matchFrame(); }, gesture, frames, look);
    }
    void playWith(std::function<void()> each, const std::vector<Touch>& gesture, int frames,
                  const std::function<void(int)>& look) {
        if (!touch)
            touch.emplace(platform.loop);
        touch->onFrame = std::move(each);
        readControls_ = true;
        for (int f = 0; f < frames; ++f) {
            for (const Touch& t : gesture) {
                if (t.frame != f)
                    continue;
                if (t.what == DOWN)
                    touch->press(t.x, t.y, t.id);
                else if (t.what == MOVE)
                    touch->move(t.x, t.y, t.id);
                else
                    touch->release(t.x, t.y, t.id);
            }
            touch->frame();
            if (look)
                look(f);
        }
        readControls_ = false;
        touch->onFrame = nullptr;
    }

    // The match view entered again under `rule`: operations 14 and 2.
    void startMatch(int rule) {
        A::_currentView = defaultpkg::View::Game;
        A::matchRules = rule;
        A::Instance->hook_initGame();
        A::Instance->hook_startGameLogic();
        sounds.clear();
    }
    // One frame of the match view.
    void matchFrame() {
        g->clear();
        A::prePaint(g);
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
        A::_clock->_time += FRAME_MS;
        A::_lastTrigger = defaultpkg::Trigger::NONE;
        if (A::_currentView == defaultpkg::View::Game)
            A::Instance->hook_tickGame();
        A::fxPaint(1);
        A::fxPaint(6);
        A::_endIf();
        posted = A::_lastTrigger;
        if (posted != defaultpkg::Trigger::NONE)
            A::_triggerNow(posted);
    }
    void matchFrames(int n) {
        for (int i = 0; i < n; ++i)
            matchFrame();
    }
    // One frame of the match view whose fingers are decided as the frames go: `fingers`
    // sends this frame's touch events (press, move, release by touch id) before the
    // pointer update.
    void touchMatchFrame(const std::function<void(PointerScript&)>& fingers) {
        if (!touch)
            touch.emplace(platform.loop);
        touch->onFrame = [this] { matchFrame(); };
        if (fingers)
            fingers(*touch);
        touch->frame();
        touch->onFrame = nullptr;
    }

    static Wrestler& player() { return *A::player; }
    static Wrestler& opponent() { return *A::opponent; }

    SoundLog sounds;
    // The trigger the last matchFrame() posted, or Trigger::NONE.
    int posted = defaultpkg::Trigger::NONE;

private:
    bool readControls_ = false;
};

} // namespace testing_support
