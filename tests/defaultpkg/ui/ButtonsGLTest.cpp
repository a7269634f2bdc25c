// The touch widgets painted by the game's code with the built sample bundle on the
// headless screen under scripted touches, as three pages stacked into
// widgets-buttons.png (kept under $KROX_KEEP_FRAMES): the centre button up and held,
// the stacked soft keys, the corner icon keys lit and unlit, the section header over
// a text panel with both page arrows (and with none), and the tap flash. The pixels
// that show a state are checked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "platform/Text.h"
#include "support/PointerScript.h"
#include "support/SampleGameGLTest.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
using java::lang::String;
namespace element = defaultpkg::element;
using A = AppZEBKROX;

constexpr defaultpkg::PackedElement kCentre = element::pack(146, 284, 188, 32);
// The sectioned text screen's panel and page arrows.
constexpr defaultpkg::PackedElement kPanel = element::pack(32, 64, 416, 204);
constexpr defaultpkg::PackedElement kPanelUp = element::pack(231, 130, 26, 18);
constexpr defaultpkg::PackedElement kPanelDown = element::pack(231, 248, 26, 16);

class ButtonsGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::joystickPointerIndex = -1;
        touch.emplace(platform.loop);
    }
    void TearDown() override {
        touch.reset();
        SampleGameGLTest::TearDown();
    }

    // Paints one frame; `keep` adds it below the pages of the sheet.
    template <class Paint> host::Frame paint(Paint paintFrame, bool keep = true) {
        A::prePaint(surface);
        A::useItem(kBackground);
        paintFrame();
        host::Frame f = frame();
        if (keep) {
            sheet.width = f.width;
            sheet.height += f.height;
            sheet.rgba.insert(sheet.rgba.end(), f.rgba.begin(), f.rgba.end());
        }
        A::graphics = nullptr;
        return f;
    }

    // The top row of pure white (the icons' ink) in columns x0 .. x1 of the key row.
    static int inkTop(const host::Frame& f, int x0, int x1) {
        for (int y = 284; y < 316; ++y)
            for (int x = x0; x <= x1; ++x)
                if ((f.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    return y;
        return -1;
    }

    static int brightness(const host::Frame& f, int x, int y) {
        std::uint32_t p = f.pixel(x, y);
        return static_cast<int>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
    }

    testing_support::VirtualPlatform platform;
    std::optional<testing_support::PointerScript> touch;
    host::Frame sheet;
};

TEST_F(ButtonsGLTest, WidgetsUnderTouches) {
    auto keys = [] {
        A::paintPointerIcon(2, 37, 11, true);
        A::paintPointerIcon(23, 37, 17, false);
    };
    auto header = [] { A::paintSectionHeader(new String(u"Exhibition"), 1, 3); };
    // Text box 3 on the panel under the header: a long text on its second page shows
    // both arrows, a short one none.
    A::_initTextBoxSupport();
    com::velmora::memory::Reference<defaultpkg::TextBox> box = A::_textBoxes[3];
    auto panel = [&box](bool long_) {
        std::u16string text;
        for (int i = 0; i < (long_ ? 30 : 1); ++i)
            text += u"A line of the rules.|";
        box->_setText(new String(text.c_str(), static_cast<std::int32_t>(text.size())));
        if (long_)
            box->nextPage();
        A::paintTextBox(box, kPanel, kPanelUp, kPanelDown, false);
    };

    // Page 1: everything up.
    host::Frame up = paint([&] {
        panel(true);
        header();
        keys();
        A::paintButton(kCentre, 20, new String(u"Continue"));
    });

    // Page 2: the stacked soft keys with the first entry held, both icon keys lit by
    // two more fingers.
    touch->press(240, 266, 0).press(36, 300, 1).press(443, 300, 2).frame();
    host::Frame lit = paint([&] {
        header();
        keys();
        A::paintSoftkeysAsList(new String(u"Play"), new String(u"Back"), 20, 2);
    });
    touch->release(240, 266, 0).release(36, 300, 1).release(443, 300, 2).frames(2);

    // Page 3: the centre button held, and the flash of a tap that ended three ticks
    // before.
    touch->press(240, 150).frame();
    A::paintPointerFlash();
    touch->release(240, 150).frame();
    A::paintPointerFlash();
    const int tapTick = A::tickNumber;
    touch->frame();
    touch->press(200, 300).frame();
    A::tickNumber = tapTick + 3;
    host::Frame held = paint([&] {
        panel(false);
        header();
        A::paintButton(kCentre, 20, new String(u"Continue"));
        A::paintPointerFlash();
    });

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        sheet.writePng(std::string(directory) + "/widgets-buttons.png");

    // The held face differs from the face up inside the pattern area, left of the label.
    int differing = 0;
    for (int y = 288; y < 310; ++y)
        differing += (up.pixel(160, y) & 0xFFFFFF) != (held.pixel(160, y) & 0xFFFFFF);
    EXPECT_GT(differing, 10) << "the pressed face";
    // The page arrows of the long text, not of the short one.
    for (int y : {139, 256})
        EXPECT_NE(up.pixel(244, y) & 0xFFFFFF, held.pixel(244, y) & 0xFFFFFF) << "the arrow at y " << y;
    EXPECT_EQ(up.pixel(400, 200) & 0xFFFFFF, held.pixel(400, 200) & 0xFFFFFF) << "the same panel";
    // Lit icons are drawn 2 px higher.
    int unlitLeft = inkTop(up, 6, 66), litLeft = inkTop(lit, 6, 66);
    int unlitRight = inkTop(up, 413, 473), litRight = inkTop(lit, 413, 473);
    ASSERT_GT(unlitLeft, 0);
    ASSERT_GT(unlitRight, 0);
    EXPECT_EQ(litLeft, unlitLeft - 2);
    EXPECT_EQ(litRight, unlitRight - 2);
    // The stacked pair fills both rows; the centre button alone only the lower one.
    // (Row 280: below the panel's shadow.)
    EXPECT_NE(lit.pixel(160, 280) & 0xFFFFFF, static_cast<std::uint32_t>(kBackground));
    EXPECT_TRUE(near(up, 160, 280, kBackground));

    // The tap flash on the ticks after the tap, brighter each time, gone on the fourth.
    int previous = brightness(paint([] {}, false), 249, 150);
    for (int n = 1; n <= 4; ++n) {
        A::tickNumber = tapTick + n;
        int now = brightness(paint([] { A::paintPointerFlash(); }, false), 249, 150);
        if (n <= 3)
            EXPECT_GT(now, previous) << "tick " << n;
        else
            EXPECT_TRUE(near(paint([] { A::paintPointerFlash(); }, false), 249, 150, kBackground))
                << "tick 4";
        previous = now;
    }
}

} // namespace
