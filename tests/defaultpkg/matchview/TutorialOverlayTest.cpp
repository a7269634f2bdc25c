// The tutorial's instruction bubble and the hint page on recordings: the bubble's
// size from tutorialActionTick with its text only when fully open, the slow scroll
// of an instruction taller than the bubble on a stepped gameTick, an instruction that
// fits staying still (also after a scrolled one), nothing without a tutorial; the
// hint page over the darkened match.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "java/lang/String.h"
#include "support/MatchViewFixture.h"

namespace {

using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::ScreenRect;

class TutorialOverlayTest : public testing_support::MatchViewFixture {
protected:
    void SetUp() override {
        MatchViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::_loadedStrings[kInstruction] = new java::lang::String(u"Drag left of the ring to walk.");
        A::tutorialState = 1;
        A::tutorialAction = kInstruction;
        A::tutorialActionTick = 1024;
        A::tutorialActionHeight = 10;
        A::gameTick = 0;
        fh = A::getFontHeight(2);
    }
    // The bounds of the fills of one colour.
    ScreenRect bounds(int rgb) const {
        int left = 480, top = 320, right = 0, bottom = 0;
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if ((c.color & 0xFFFFFF) == rgb) {
                left = std::min(left, c.rect.x);
                top = std::min(top, c.rect.y);
                right = std::max(right, c.rect.x + c.rect.w);
                bottom = std::max(bottom, c.rect.y + c.rect.h);
            }
        return right > left ? ScreenRect{left, top, right - left, bottom - top} : ScreenRect{};
    }
    bool textShown() const { return !g->ofKind(DrawKind::Text).empty(); }
    // One match frame's bubble, gameTick stepped first.
    void frame() {
        A::gameTick += 2;
        paint([] { A::paintTutorialAction(); });
    }

    int fh = 0;
};

TEST_F(TutorialOverlayTest, TheBubblesSizeAndText) {
    struct Case {
        int tick;
        int scale; // of 1024
        bool text;
    };
    const Case cases[] = {{0, 0, false},      {512, 256, false},  {896, 784, false}, {1023, 1022, false},
                          {1024, 1024, true}, {3072, 1024, true}, {3584, 768, false}};
    const int h = 2 * fh + 8; // a one-line text takes the least height, two lines
    for (const Case& c : cases) {
        SCOPED_TRACE("tick " + std::to_string(c.tick));
        A::tutorialActionTick = c.tick;
        paint([] { A::paintTutorialAction(); });
        const int w = c.scale * 328 >> 10, hh = c.scale * h >> 10;
        const ScreenRect expected{16 + ((1024 - c.scale) * 328 >> 11), 54 + ((1024 - c.scale) * h >> 11), w,
                                  hh};
        if (w > 0 && hh > 0) {
            EXPECT_EQ(bounds(0xE3E3E3), expected) << "the rim, scaled about the centre";
            EXPECT_EQ(bounds(0x111111),
                      (ScreenRect{expected.x + 1, expected.y + 1, expected.w - 2, expected.h - 2}));
        }
        EXPECT_EQ(textShown(), c.text);
    }
}

TEST_F(TutorialOverlayTest, NothingWithoutATutorialOrAnInstruction) {
    A::tutorialState = 0;
    paint([] { A::paintTutorialAction(); });
    EXPECT_TRUE(g->calls.empty());
    A::tutorialState = 1;
    A::tutorialAction = -1;
    paint([] { A::paintTutorialAction(); });
    EXPECT_TRUE(g->calls.empty());
}

// A tall instruction from alertY 0 and alertDir 1: a pause of 108 match ticks, then a
// pixel up a frame, a pause at each page (1 - ch, 1 - 2 ch ...), a pause when its end
// is in view, back down a line a frame to 0 or more, a pause, and again.
TEST_F(TutorialOverlayTest, ATallInstructionScrollsWithPauses) {
    A::tutorialActionHeight = 10 * fh;
    const int area = 4 * fh + 8 - 4; // the text area: the bubble held at four lines
    const int bottom = area - A::tutorialActionHeight - 1;
    A::alertY = 0;
    A::alertDir = 1;
    A::alertDirChangeTick = 0;
    std::vector<std::pair<int, int>> trace; // (gameTick, alertY) after each frame
    for (int i = 0; i < 2000; ++i) {
        frame();
        trace.push_back({A::gameTick, A::alertY});
    }
    // The first move comes 108 ticks after the first frame.
    for (const auto& [tick, y] : trace) {
        if (tick < 2 + 108) {
            EXPECT_EQ(y, 0) << "tick " << tick;
        }
    }
    EXPECT_EQ(trace[54].second, -1);
    // Every move is a pixel up or a line down.
    std::map<int, int> rests; // value -> longest rest in ticks
    int restStart = 0;        // the tick before the first frame
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const int step = trace[i].second - trace[i - 1].second;
        if (step == 0)
            continue;
        EXPECT_TRUE(step == -1 || step == fh) << "at tick " << trace[i].first << ": " << step;
        const int rest = trace[i].first - restStart;
        if (rest > 2)
            rests[trace[i - 1].second] = std::max(rests[trace[i - 1].second], rest);
        restStart = trace[i].first;
    }
    std::vector<int> restedAt;
    // 108 ticks from the frame that turned or paged, one frame after the arrival.
    for (const auto& [y, ticks] : rests) {
        EXPECT_EQ(ticks, 2 + 108) << "resting at " << y;
        restedAt.push_back(y);
    }
    const int top = *std::max_element(restedAt.begin(), restedAt.end());
    EXPECT_EQ(restedAt.front(), bottom) << "down to where its end is in view";
    EXPECT_GE(top, 0);
    EXPECT_LT(top, fh);
    for (int y : restedAt)
        EXPECT_TRUE(y == bottom || y >= 0 || (y - 1) % area == 0) << "rests at the pages only: " << y;
    EXPECT_NE(rests.find(1 - area), rests.end()) << "the first page";
    int lowest = 0;
    for (const auto& [tick, y] : trace)
        lowest = std::min(lowest, y);
    EXPECT_EQ(lowest, bottom);
}

// An instruction that fits does not move once its top line is in view: from a fresh
// start at 0, and after a scrolled instruction left alertY below 0 on its way down.
TEST_F(TutorialOverlayTest, AFittingInstructionStaysStill) {
    struct Case {
        const char* name;
        int y, dir;
    };
    const Case cases[] = {{"fresh", 0, 1}, {"turning up", 0, -1}, {"after a scrolled one", -5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::alertY = c.y;
        A::alertDir = c.dir == 0 ? fh : c.dir;
        A::alertDirChangeTick = 0;
        frame();
        const int settled = A::alertY;
        EXPECT_GE(settled, 0);
        EXPECT_LT(settled, fh) << "below one line height";
        if (c.y == 0) {
            EXPECT_EQ(settled, 0);
        }
        for (int i = 0; i < 300; ++i) {
            frame();
            ASSERT_EQ(A::alertY, settled) << "frame " << i;
        }
    }
}

TEST_F(TutorialOverlayTest, TheHintPage) {
    A::_currentView = defaultpkg::View::Hint;
    A::matchFrameReported = true; // no arena here
    paint([] { A::Instance->paintView_Hint(); });
    // The match behind (here its background alone), darkened, then the panel.
    const auto fills = g->ofKind(DrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].color & 0xFFFFFF, 0x0F100F);
    std::size_t darkened = g->calls.size(), panel = g->calls.size();
    for (std::size_t i = 0; i < g->calls.size(); ++i) {
        const DrawCall& c = g->calls[i];
        if (darkened == g->calls.size() && c.kind == DrawKind::FillTriangle &&
            static_cast<std::uint32_t>(c.color) == 0x40000000u && c.clip == ScreenRect{0, 0, 480, 320})
            darkened = i;
        if (panel == g->calls.size() && c.clip == ScreenRect{20, 62, 440, 198})
            panel = i;
    }
    ASSERT_LT(darkened, g->calls.size()) << g->listing();
    ASSERT_LT(panel, g->calls.size()) << "the text panel (20, 62) 440 x 198";
    EXPECT_LT(darkened, panel);
}

} // namespace
