// The outro with the sample bundle's logo and texts on a recording Graphics: the order
// and places of its parts, a long closing text wrapped and centred in its box, the
// logo loaded by custom resource 15 in one step, a missing logo, and the way from the
// main menu through the outro to the end of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"
#include "platform/ShellServices.h"
#include "support/MediaPlatform.h"
#include "support/RecordingGraphics.h"
#include "support/SampleGameTest.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
using A = AppZEBKROX;

using testing_support::kScreen;
constexpr ScreenRect kLogoBand{0, 71, 480, 74};
constexpr ScreenRect kAddress{54, 146, 372, 30};
constexpr ScreenRect kPanel{32, 183, 416, 72};
constexpr ScreenRect kText{54, 189, 372, 60};
constexpr int kCellSlack = 6;

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The bounds of the text drawn in the box: glyph regions of the bitmap fonts and
// system-font runs, each clipped to the box.
struct Ink {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    std::set<int> lines;
};

class OutroTest : public testing_support::SampleGameTest {
protected:
    void paint() {
        g->clear();
        A::prePaint(g);
        A::_fullRepaintPublic = true;
        A::Instance->paintView_Outro();
        A::_fullRepaintPublic = false;
    }
    Ink inkIn(const ScreenRect& box) const {
        Ink ink;
        for (const DrawCall& c : g->calls) {
            if (c.clip != box || (c.kind != DrawKind::DrawRegion && c.kind != DrawKind::Text))
                continue;
            ink.left = std::min(ink.left, c.rect.x);
            ink.top = std::min(ink.top, c.rect.y);
            ink.right = std::max(ink.right, c.rect.x + c.rect.w);
            ink.bottom = std::max(ink.bottom, c.rect.y + c.rect.h);
            ink.lines.insert(c.rect.y + c.rect.h);
        }
        return ink;
    }
};

TEST_F(OutroTest, CustomResourceFifteenLoadsTheLogoInOneStep) {
    EXPECT_TRUE(A::Instance->hook_isFullOutro());
    ASSERT_EQ(A::splash, nullptr);
    EXPECT_TRUE(A::Instance->_loadLowPriorityCustomResource(15));
    ASSERT_NE(A::splash, nullptr);
    EXPECT_EQ(A::splash->getWidth(), 480);
    EXPECT_EQ(A::splash->getHeight(), 74);
}

TEST_F(OutroTest, BlackLogoAddressAndTextInOrderWithoutOverlap) {
    A::loadOutroSplash();
    paint();
    const auto& calls = g->calls;
    ASSERT_GE(calls.size(), 4u) << g->listing();
    // Black over the whole screen first, then the logo centred in its band.
    EXPECT_EQ(calls[0].kind, DrawKind::FillRect);
    EXPECT_EQ(calls[0].rect, kScreen);
    EXPECT_EQ(calls[0].color, static_cast<int>(0xFF000000u));
    EXPECT_EQ(calls[1].kind, DrawKind::DrawImage);
    EXPECT_EQ(calls[1].rect, kLogoBand);
    EXPECT_EQ(calls[1].clip, kLogoBand);
    // The address line, centred at the top of its box, before the panel of the text.
    auto panel = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return c.kind == DrawKind::FillRect && c.rect == kPanel;
    });
    ASSERT_NE(panel, calls.end()) << g->listing();
    EXPECT_EQ(panel->color, static_cast<int>(0xFF000000u));
    const Ink address = inkIn(kAddress);
    ASSERT_GE(address.right, 0) << "no address line\n" << g->listing();
    EXPECT_LE(address.top - kAddress.y, 4); // hung from the top of its box
    EXPECT_LE(std::abs((address.left - kAddress.x) - (kAddress.x + kAddress.w - address.right)), kCellSlack);
    for (auto c = calls.begin(); c != panel; ++c)
        EXPECT_FALSE(c->clip == kText) << "text before its panel";
    const Ink text = inkIn(kText);
    ASSERT_GE(text.right, 0) << "no closing text\n" << g->listing();
    for (auto c = panel; c != calls.end(); ++c)
        EXPECT_FALSE(c->clip == kAddress) << "the address after the panel";
    // The three parts stay apart.
    EXPECT_FALSE(overlap(kLogoBand, kAddress));
    EXPECT_FALSE(overlap(kAddress, kPanel));
    EXPECT_FALSE(overlap(kLogoBand, kPanel));
    EXPECT_GE(address.top, kAddress.y);
    EXPECT_LE(address.bottom, kAddress.y + kAddress.h);
}

TEST_F(OutroTest, ALongClosingTextWrapsToItsBoxAndIsCentredInIt) {
    A::_loadedStrings[442] = new java::lang::String(
        u"Thanks for playing. This closing line is long on purpose, so that it breaks into "
        u"three lines of the outlined font, each centred in the box.");
    paint();
    const Ink text = inkIn(kText);
    ASSERT_GE(text.right, 0) << g->listing();
    EXPECT_EQ(text.lines.size(), 3u) << g->listing();
    // A glyph's cell reaches a few pixels past its advance.
    EXPECT_GE(text.left, kText.x);
    EXPECT_LE(text.right, kText.x + kText.w + kCellSlack);
    // Vertically centred: the space above the first line and below the last differ
    // by the glyphs' own margins at most.
    const int above = text.top - kText.y, below = kText.y + kText.h - text.bottom;
    EXPECT_GE(above, 0);
    EXPECT_GE(below, 0);
    EXPECT_LE(std::abs(above - below), 6) << above << " above, " << below << " below";
}

TEST_F(OutroTest, AMissingLogoLeavesTheFramesOnly) {
    A::ZEB_SPLASH_FILE = new java::lang::String(u"/no-logo.png");
    testing::internal::CaptureStderr();
    A::loadOutroSplash();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/no-logo.png"), std::string::npos) << err;
    EXPECT_EQ(A::splash, nullptr);
    paint();
    EXPECT_TRUE(g->ofKind(DrawKind::DrawImage).empty()) << g->listing();
    ASSERT_FALSE(g->calls.empty());
    EXPECT_EQ(g->calls[0].rect, kScreen);
    EXPECT_GE(inkIn(kText).right, 0);
}

TEST_F(OutroTest, WithoutAFullRepaintNothingIsDrawn) {
    A::loadOutroSplash();
    g->clear();
    A::prePaint(g);
    A::_fullRepaintPublic = false;
    A::_applicationSuperState = A::SUPER_STATE_RUNNING;
    A::Instance->paintView_Outro();
    EXPECT_TRUE(g->calls.empty()) << g->listing();
    A::_applicationSuperState = A::SUPER_STATE_SUSPENDED;
    A::Instance->paintView_Outro();
    EXPECT_FALSE(g->calls.empty());
}

} // namespace

namespace {

// The shell as the outro meets it: the views entered and the quit.
class RecordingShell : public host::ShellServices {
public:
    void viewEntered(int view) override { views.push_back(view); }
    void quit(int status) override {
        quits.push_back(status);
        host::ShellServices::quit(status);
    }
    std::vector<int> views;
    std::vector<int> quits;
};

// Leaving from the main menu with the view graph of the sample bundle: the outro's
// loading view loads the logo, the outro shows it for its five seconds, and the game
// quits.
TEST(OutroFlowTest, QuittingLoadsTheLogoShowsTheOutroAndEnds) {
    testing_support::MediaPlatform platform;
    RecordingShell shell;
    host::ShellServices::install(&shell);
    defaultpkg::StaticData::__clinit();
    A::Instance = new AppZEBKROX();
    {
        testing_support::SampleBundle bundle;
        ASSERT_TRUE(bundle.load()) << bundle.error;
        A::_initializeViewCommands();
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::_clock->start();
        A::enterView(defaultpkg::View::MainMenu, false);
        ASSERT_TRUE(A::_triggerNow(defaultpkg::Command::QUIT_GAME));
        EXPECT_EQ(A::_currentView, defaultpkg::View::LoadOutro);
        EXPECT_EQ(A::splash, nullptr);

        Reference<RecordingGraphics> g = new RecordingGraphics();
        int outroFrames = 0, logoFrames = 0;
        for (int f = 0; f < 400 && shell.quits.empty(); ++f) {
            platform.loop.virtualClock().advance(0.060);
            g->clear();
            const bool inOutro = A::_currentView == defaultpkg::View::Outro;
            A::Instance->_paintFrame(g, 480, 320);
            if (!inOutro)
                continue;
            ++outroFrames;
            logoFrames += !g->ofKind(DrawKind::DrawImage).empty() &&
                          g->ofKind(DrawKind::DrawImage)[0].rect == kLogoBand;
        }
        EXPECT_EQ(shell.views, (std::vector<int>{defaultpkg::View::MainMenu, defaultpkg::View::LoadOutro,
                                                 defaultpkg::View::Outro}));
        EXPECT_EQ(shell.quits, (std::vector<int>{0}));
        EXPECT_GE(outroFrames * 60, 5000);
        EXPECT_LE(outroFrames * 60, 5000 + 3 * 60);
        // Every frame but the last, whose tick ends the program before anything is painted.
        EXPECT_EQ(logoFrames, outroFrames - 1);
    }
    A::graphics = nullptr;
    defaultpkg::StaticData::__clfinalize();
    host::ShellServices::install(nullptr);
}

} // namespace
