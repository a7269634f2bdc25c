// Key and pointer input: the key sets and event ring, the pointer tracks over
// scripted touches on the virtual clock, and the pointer actions of lists and
// buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "support/DatabaseFiles.h"
#include "support/PointerScript.h"
#include "support/RecordingGame.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
using testing_support::PointerScript;
using Tracks = std::vector<std::pair<int, int>>; // (touch id, state)

// Every test starts from rebuilt statics, a RecordingGame as Instance, the view tables installed
// as the database, the running state on MainMenu, and cw and ch set to 100. SetUp leaves the key
// sets, the event ring and the pointer tracks as the statics start them.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics are rebuilt before anything else touches them, so values left by an earlier
        // test cannot leak in. TearDown pairs this with __clfinalize.
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new testing_support::RecordingGame();
        testing_support::DatabaseFiles files;
        testing_support::ViewTables().addTo(files);
        files.install(platform);
        // A fatal failure in SetUp keeps the test body from running, so no test runs against a
        // half-built database.
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        // The running state matters for keys: the first key test shows that a suspended game
        // writes no ring events.
        AppZEBKROX::_applicationSuperState = AppZEBKROX::SUPER_STATE_RUNNING;
        AppZEBKROX::_currentView = defaultpkg::View::MainMenu;
        AppZEBKROX::cw = 100;
        AppZEBKROX::ch = 100;
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // The ring's events from the oldest, as "+k" (press) and "-k" (release).
    static std::vector<std::string> ring() {
        std::vector<std::string> out;
        int read = AppZEBKROX::_keyEventBufferReadIndex;
        if (read < 0)
            return out;
        int i = read;
        do {
            int e = AppZEBKROX::_keyEventBuffer[i] & 0xFFFF;
            int code = e & 0x3FFF;
            out.push_back(std::string((e & 0x4000) ? "+" : "-") +
                          std::to_string((e & 0x8000) ? -code : code));
            i = (i + 1) % 16;
        } while (i != AppZEBKROX::_keyEventBufferWriteIndex);
        return out;
    }
    // The key's low nine bits pick slot (k & 0x1FF) >> 3 and bit k & 7. For -1 that is 511, so
    // slot 63 and bit 7, which is the 0x80 the code-range test expects.
    static bool held(int k) { return (AppZEBKROX::_keyPresses[(k & 0x1FF) >> 3] >> (k & 7)) & 1; }
    // The frame's end-of-tick clearing.
    static void endTick() {
        for (int slot = 0; slot < AppZEBKROX::KEY_SLOTS; ++slot) {
            AppZEBKROX::_keyPresses[slot] =
                static_cast<std::int8_t>(AppZEBKROX::_keyPresses[slot] & ~AppZEBKROX::_keyReleases[slot]);
            AppZEBKROX::_keyReleases[slot] = 0;
            AppZEBKROX::_keyPressesOnCurrentTick[slot] = 0;
        }
    }

    // The platform is built with the fixture, before SetUp installs the database files on it.
    testing_support::VirtualPlatform platform;
};

// ---------------------------------------------------------------------------
// [SECTION] Keys
// ---------------------------------------------------------------------------

TEST_F(InputTest, KeyEventsRingInOrderDropWhenFullAndNotWhileSuspended) {
    AppZEBKROX::_keyPressed(5);
    AppZEBKROX::_keyReleased(5);
    AppZEBKROX::_keyPressed(-7);
    EXPECT_EQ(ring(), (std::vector<std::string>{"+5", "-5", "+-7"}));
    // The first event moves the read index from empty to the oldest entry, slot 0.
    EXPECT_EQ(AppZEBKROX::_keyEventBufferReadIndex, 0);
    // There are already three events, so the ring takes 13 more to reach 16. It keeps 101 to 113
    // and drops 114 to 120, which is why the last event is "+113".
    for (int k = 1; k <= 20; ++k)
        AppZEBKROX::_keyPressed(100 + k);
    std::vector<std::string> events = ring();
    ASSERT_EQ(events.size(), 16u); // a full ring: the write index meets the read index
    EXPECT_EQ(events.back(), "+113");
    EXPECT_EQ(AppZEBKROX::_keyEventBufferWriteIndex, AppZEBKROX::_keyEventBufferReadIndex);

    // The ring is emptied first, so the empty result below can only mean the suspended press wrote
    // no event.
    AppZEBKROX::resetKeyEventBuffer();
    AppZEBKROX::_applicationSuperState = AppZEBKROX::SUPER_STATE_SUSPENDED;
    AppZEBKROX::_keyPressed(9);
    EXPECT_EQ(ring(), std::vector<std::string>{});
    EXPECT_TRUE(held(9)); // recorded in the sets all the same
}

TEST_F(InputTest, CodesWithinPlusMinus255AreRecorded) {
    const struct {
        int code;
        bool recorded;
    } cases[] = {{-255, true}, {-1, true},    {1, true},    {255, true},
                 {256, false}, {-256, false}, {1000, false}};
    // Each case starts from clear sets, because resetAllKeys runs at the end of every pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AppZEBKROX::_keyPressed(c.code);
        // _lastKeyPress takes every code, even those the sets refuse.
        EXPECT_EQ(AppZEBKROX::_lastKeyPress, c.code);
        int ones = 0;
        // The 64 slots give 512 bits, enough for -255 to 255. The total must be exactly one bit
        // for a recorded code and none for the others.
        for (int slot = 0; slot < 64; ++slot)
            ones += __builtin_popcount(AppZEBKROX::_keyPresses[slot] & 0xFF);
        EXPECT_EQ(ones, c.recorded ? 1 : 0);
        if (c.recorded) {
            EXPECT_TRUE(held(c.code));
        }
        AppZEBKROX::resetAllKeys();
    }
    // Negative codes live in the upper half of the sets.
    AppZEBKROX::_keyPressed(-1);
    EXPECT_EQ(AppZEBKROX::_keyPresses[63] & 0xFF, 0x80);
}

TEST_F(InputTest, AKeyReleasedInItsPressTickIsHeldUntilTheTickEnds) {
    // A press and its release in the same tick still count as held, so a tap shorter than a frame
    // is seen once.
    AppZEBKROX::_keyPressed(40);
    AppZEBKROX::_keyReleased(40);
    EXPECT_TRUE(held(40));
    endTick();
    EXPECT_FALSE(held(40));

    // The press survives the end of its tick, so the later release has nothing to defer and clears
    // the key at once.
    AppZEBKROX::_keyPressed(41);
    endTick();
    EXPECT_TRUE(held(41));
    AppZEBKROX::_keyReleased(41); // a later tick: released at once
    EXPECT_FALSE(held(41));
}

TEST_F(InputTest, ResetAllKeysWritesReleasesForHeldKeysOnly) {
    AppZEBKROX::_keyPressed(3);
    AppZEBKROX::_keyPressed(-4);
    AppZEBKROX::_keyPressed(6);
    // Key 6 is no longer held after the next line's reset, so resetAllKeys writes no release for
    // it. The ring below shows only -4 and 3.
    AppZEBKROX::_keyReleased(6); // released in its tick: not held any more
    // The ring is emptied so that only the releases written by resetAllKeys remain.
    AppZEBKROX::resetKeyEventBuffer();
    AppZEBKROX::resetAllKeys();
    EXPECT_EQ(ring(), (std::vector<std::string>{"--4", "-3"})); // in code order
    for (int k : {3, -4, 6})
        EXPECT_FALSE(held(k)) << k;
}

TEST_F(InputTest, KeyDirectionsAndRepeat) {
    EXPECT_EQ(AppZEBKROX::getKeyDirection(0b100), 128);
    EXPECT_EQ(AppZEBKROX::getKeyDirection(0b1), 0);
    EXPECT_EQ(AppZEBKROX::getKeyDirection(0b11000), 192);
    EXPECT_EQ(AppZEBKROX::getKeyDirection(0), 2048);
    EXPECT_EQ(AppZEBKROX::getGameAction(0), 8);
    EXPECT_EQ(AppZEBKROX::getControl(), 0);

    // The result is lastPress when the action should happen now and -lastPress when it should
    // wait. In row 1, pressTime 100 differs from lastPress 200, so the press is new. In rows 2 and
    // 3, held for 400 - 200 = 200 ms is short of the 300 ms delay, and 500 - 200 = 300 ms reaches
    // it. In row 4, the release at 350 comes after the press. In row 5, a release in the same
    // millisecond as the press does not end the hold.
    const struct {
        int pressTime, lastPress, lastRelease, now, delay, result;
    } cases[] = {
        {100, 200, 0, 210, 300, 200},    // a new press acts at once
        {200, 200, 0, 400, 300, -200},   // held, not long enough
        {200, 200, 0, 500, 300, 200},    // held long enough: repeat
        {200, 200, 350, 900, 300, -200}, // released
        {200, 200, 200, 900, 300, 200},  // released in the same ms: still held
    };
    for (const auto& c : cases) {
        AppZEBKROX::_lastKeyPressTime = c.lastPress;
        AppZEBKROX::_lastKeyReleaseTime = c.lastRelease;
        // Setting the clock's time directly gives each case its own "now" without running the
        // loop.
        AppZEBKROX::_clock->_time = c.now;
        EXPECT_EQ(AppZEBKROX::shouldDoDelayedKeyDrivenAction(c.pressTime, c.delay), c.result)
            << c.pressTime << " " << c.now;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Pointer tracks
// ---------------------------------------------------------------------------

TEST_F(InputTest, TracksOverScriptedTouches) {
    using Step = std::function<void(PointerScript&)>;
    // The states in the track pairs read 1 for the frame of a press, 2 while held and 4 for the
    // frame after a release. After that frame the track is gone, as the tap case shows.
    const struct {
        const char* what;
        Step events;
        std::vector<Tracks> frames; // the tracks after each frame
    } cases[] = {
        {"a tap within one frame", [](PointerScript& p) { p.tap(10, 10); }, {{{0, 1}}, {{0, 4}}, {}}},
        {"a press, held, released",
         [](PointerScript& p) { p.press(10, 10).frame().move(12, 10).frame().release(12, 10); },
         {{{0, 4}}, {}}},
        {"two touches, the first released: the second moves to track 0",
         [](PointerScript& p) { p.press(1, 1, 1).press(2, 2, 2).frame().release(1, 1, 1); },
         {{{1, 4}, {2, 2}}, {{2, 2}}, {{2, 2}}}},
        {"moves and releases of an unknown touch are ignored",
         [](PointerScript& p) { p.move(5, 5, 7).release(5, 5, 7); },
         {{}}},
        {"a ninth press takes over track 0",
         [](PointerScript& p) {
             for (int id = 1; id <= 8; ++id)
                 p.press(id, id, id);
             p.frame().press(90, 90, 9);
         },
         {{{9, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the count drops the tracks the previous case left live.
        AppZEBKROX::_pointerCount = 0;
        PointerScript script(platform.loop);
        // The script's own frames run first; each expected entry is then checked after one more
        // frame.
        c.events(script);
        for (const Tracks& expected : c.frames) {
            script.frame();
            EXPECT_EQ(PointerScript::tracks(), expected);
        }
    }
    // The taken-over track starts a new history at the ninth press.
    EXPECT_EQ(AppZEBKROX::_pointerData[0][4], 1);
    EXPECT_EQ(AppZEBKROX::px, 90);
    EXPECT_EQ(AppZEBKROX::_pointerData[0][6], 90);
}

TEST_F(InputTest, PressedAndReleasedShowOneFrameEach) {
    PointerScript script(platform.loop);
    std::vector<std::pair<bool, bool>> seen;
    // The callback runs once per scripted frame, so each pair is one frame's view of the flags.
    script.onFrame = [&] {
        seen.push_back({AppZEBKROX::isPointerPressed(), AppZEBKROX::isPointerReleased()});
    };
    script.tap(3, 4).frames(3);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
}

TEST_F(InputTest, TheHistoryKeepsTheLatest124Positions) {
    PointerScript script(platform.loop);
    // The press adds one position, and the 130 moves add 130 more within one frame, 131 in all.
    script.press(0, 1000).frame();
    for (int n = 1; n <= 130; ++n)
        script.move(n, 1000 + n);
    script.frame();
    // With a cap of 124, the 7 oldest positions go. Index 0 is then the move to (7, 1007), and
    // index 123 the last one, (130, 1130).
    EXPECT_EQ(AppZEBKROX::_pointerData[0][4], 124);
    EXPECT_EQ(AppZEBKROX::getPointerX(0, 0), 7); // 131 positions, the oldest 7 dropped
    EXPECT_EQ(AppZEBKROX::getPointerY(0, 0), 1007);
    EXPECT_EQ(AppZEBKROX::getPointerX(0, 123), 130);
    EXPECT_EQ(AppZEBKROX::px, 130);
    EXPECT_EQ(AppZEBKROX::py, 1130);
    // Positions read in the current item frame.
    AppZEBKROX::_translatedX = 30;
    AppZEBKROX::_translatedY = 100;
    script.frame();
    EXPECT_EQ(AppZEBKROX::px, 100);
    EXPECT_EQ(AppZEBKROX::getPointerY(0, 0), 907);
    AppZEBKROX::_translatedX = AppZEBKROX::_translatedY = 0;
}

TEST_F(InputTest, WhileSuspendedAPressIsShownAtOnce) {
    AppZEBKROX::_applicationSuperState = AppZEBKROX::SUPER_STATE_SUSPENDED;
    // While suspended, _setPointer updates the track and history at once, with no frame in
    // between.
    AppZEBKROX::_setPointer(40, 50, PointerScript::PRESS);
    EXPECT_EQ(PointerScript::tracks(), (Tracks{{0, 1}}));
    EXPECT_EQ(AppZEBKROX::px, 40);
    EXPECT_EQ(AppZEBKROX::py, 50);
    EXPECT_EQ(AppZEBKROX::_pointerData[0][4], 1);
    EXPECT_EQ(AppZEBKROX::getPointerX(0, 0), 40);
    AppZEBKROX::_setPointer(45, 55, PointerScript::DRAG);
    EXPECT_EQ(PointerScript::tracks(), (Tracks{{0, 2}}));
    // The drag replaces the history instead of adding to it, so the count stays at one.
    EXPECT_EQ(AppZEBKROX::getPointerX(0, 0), 45); // one entry, the latest
}

// ---------------------------------------------------------------------------
// [SECTION] Pointer actions
// ---------------------------------------------------------------------------

// A list of two items in a 100 x 100 frame: x below 50 is item 1, the rest item 2.
struct ListUnderTest {
    // The defaults act on release with the item locked and no margin. Aggregate initialisation
    // below fills the fields in this order.
    bool hover = false, pressActs = false, actOnDown = false, actOnRelease = true, lockItem = true;
    int margin = 0;
    // The item comes from px alone: 1 below 50, otherwise 2. A release in another item therefore
    // counts as a different item. In the cases, 3 is an activation (the repaint test links it to
    // _fullRepaintInternal), 1 is a press still engaged and 0 is nothing.
    int resolve() const {
        std::int64_t item = AppZEBKROX::px < 50 ? 1 : 2;
        return AppZEBKROX::resolvePointerActions(77, item,
                                                 {.hover = hover,
                                                  .pressActs = pressActs,
                                                  .actOnDown = actOnDown,
                                                  .actOnRelease = actOnRelease,
                                                  .lockItem = lockItem,
                                                  .margin = margin});
    }
};

TEST_F(InputTest, PointerActionsOfAListOverScriptedTouches) {
    using Step = std::function<void(PointerScript&)>;
    ListUnderTest onRelease;
    // This sets actOnDown and clears actOnRelease. The next list also sets pressActs, and the last
    // one keeps acting on release but grows the frame by 10.
    ListUnderTest onDown{false, false, true, false, true, 0};
    ListUnderTest onDownAtPress{false, true, true, false, true, 0};
    ListUnderTest margin{false, false, false, true, true, 10};
    const struct {
        const char* what;
        ListUnderTest list;
        // The margin cases place the edge: x -11 lies outside the frame grown by 10 and gives 0,
        // while (-10, 110) lies on the grown corner and goes on to activate.
        Step script;
        std::vector<int> results; // of the frames with track 0 live
    } cases[] = {
        {"act on release: released on the item it started on",
         onRelease,
         [](PointerScript& p) { p.press(10, 10).frame().move(20, 10).frame().release(20, 10).frame(); },
         {1, 1, 3}},
        {"released on another item",
         onRelease,
         [](PointerScript& p) { p.press(10, 10).frame().move(60, 10).frame().release(60, 10).frame(); },
         {1, 1, 0}},
        {"left and re-entered: the activation is lost",
         onRelease,
         [](PointerScript& p) {
             p.press(10, 10).frame().move(60, 10).frame().move(10, 10).frame().release(10, 10).frame();
         },
         {1, 1, 1, 0}},
        {"released outside the frame",
         onRelease,
         [](PointerScript& p) { p.press(10, 10).frame().release(150, 10).frame(); },
         {1, 0}},
        {"a press outside the frame grown by the margin",
         margin,
         [](PointerScript& p) { p.press(-11, 10).frame().release(-11, 10).frame(); },
         {0, 0}},
        {"the margin grows the frame",
         margin,
         [](PointerScript& p) { p.press(-10, 110).frame().release(-10, 110).frame(); },
         {1, 3}},
        {"act on down: the first held frame, then after more than 500 ms",
         onDown,
         [](PointerScript& p) { p.press(10, 10).frames(12).release(10, 10).frame(); },
         {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 0}},
        {"act on down with pressActs: at the press",
         onDownAtPress,
         [](PointerScript& p) { p.press(10, 10).frames(10); },
         {3, 1, 1, 1, 1, 1, 1, 1, 1, 3}},
        {"act on down moved off the item: engaged, never activated again",
         onDown,
         [](PointerScript& p) { p.press(10, 10).frame().frame().move(60, 10).frames(12); },
         {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppZEBKROX::_pointerCount = 0;
        // The lock is cleared too, so an item locked by the previous case cannot affect this one.
        AppZEBKROX::_pointerLockElement = 0;
        PointerScript script(platform.loop);
        script.advance(1000); // the clock well past the first 500 ms
        std::vector<int> results;
        script.onFrame = [&] {
            // Results are collected only while track 0 is live, so frames after the track ends add
            // nothing to the lists.
            if (AppZEBKROX::_pointerCount > 0)
                results.push_back(c.list.resolve());
        };
        c.script(script);
        EXPECT_EQ(results, c.results);
    }
}

TEST_F(InputTest, AnActivationRequestsAFullRepaint) {
    PointerScript script(platform.loop);
    ListUnderTest list;
    script.onFrame = [&] { list.resolve(); };
    // The release is queued without a frame, and _updatePointerState processes it directly, as a
    // frame would.
    script.press(10, 10).frame().release(10, 10);
    AppZEBKROX::_updatePointerState();
    // The flag is cleared just before the call, so if it ends up true, this resolve call set it.
    AppZEBKROX::_fullRepaintInternal = false;
    EXPECT_EQ(list.resolve(), 3);
    EXPECT_TRUE(AppZEBKROX::_fullRepaintInternal);
}

} // namespace
