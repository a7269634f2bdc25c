// The sample bundle's fonts on the real screen surface: every slot's text against a
// golden image, and a centred label whose ink sits in the middle of its frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "support/Golden.h"
#include "support/SampleGameGLTest.h"
#include "support/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using javax::microedition::lcdui::Graphics;
using krox::test::str;
using A = AppZEBKROX;
namespace element = defaultpkg::element;

// SetUp passes this background colour to useItem after prePaint has bound the surface.
constexpr int BACKGROUND = 0x1B2A44;

class FontsGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::prePaint(surface);
        A::useItem(BACKGROUND);
    }

    // When KROX_KEEP_FRAMES names a directory, the frame is also written there as a PNG named
    // after its golden image. The frame is returned either way.
    host::Frame keptFrame(const char* name) {
        host::Frame f = frame();
        if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
            f.writePng(std::string(directory) + "/" + name + ".png");
        return f;
    }
};

TEST_F(FontsGLTest, EverySlotDrawsItsSampleText) {
    struct Line {
        int slot;
        const char16_t* text;
    };
    const Line lines[] = {
        {0, u"BRAXO VS. TULVAN 0123456789"},
        {0, u"Pack my box with jugs!"},
        {1, u"Sphinx of black quartz, judge my vow."},
        {2, u"The quick brown fox jumps over the lazy dog. 0123456789"},
        {2, u"(%)+-=/:;<>?@[]_{|}~ \\ \"Quoted\" 'single' #1 & $2 *^`"},
        {4, u"Slot 4 is slot 1 again: Quick match"},
        {7, u"Page 2 of 5 - Speaker: Keep your guard up!"},
        {6, u"Platform light: how vexingly quick daft zebras jump"},
        // Slots 3 and 5 are dark text for light bars.
        {3, u"Loading... 42% Jackdaws love my big sphinx"},
        {5, u"Platform dark: waltz, bad nymph, for quick jigs vex"},
    };
    // Each line moves y down by its font height plus 4. The check after the loop makes sure every
    // line fits on the 320-pixel screen the golden image covers.
    int y = 4;
    for (const Line& line : lines) {
        // Before the first slot-3 line, the rest of the screen is filled light grey with a 4-pixel
        // margin, so the dark slots 3 and 5 are drawn on light ground.
        if (line.slot == 3) {
            A::setColor(A::graphics, 0xF4F4F4);
            A::fillRect(A::graphics, 0, y, 480, 320 - y);
            y += 4;
        }
        A::drawString(line.slot, str(line.text), 6, y, Graphics::TOP | Graphics::LEFT);
        y += A::getFontHeight(line.slot) + 4;
    }
    EXPECT_LE(y, 320);
    EXPECT_TRUE(testing_support::matchesGolden(keptFrame("fonts-every-slot"), "fonts-every-slot"));
}

TEST_F(FontsGLTest, ACentredLabelHasItsInkInTheMiddleOfItsFrame) {
    struct Label {
        int slot;
        const char16_t* text;
    };
    const Label labels[] = {{1, u"Exhibition"}, {1, u"Career"}, {0, u"BRAXO"}, {0, u"CONTENDER"}};
    // 122 + 236 + 122 = 480, so the frames are centred across the screen. Each frame is 40 high
    // and the frames start 60 apart.
    const int frameX = 122, frameW = 236, frameH = 40;
    for (int i = 0; i < 4; ++i) {
        const int frameY = 20 + i * 60;
        A::_if(element::pack(frameX, frameY, frameW, frameH), 0, 0);
        A::useItem(0x000000);
        A::drawItemName(labels[i].slot, str(labels[i].text), Graphics::HCENTER | Graphics::VCENTER);
        A::_endIf();
    }
    host::Frame f = keptFrame("fonts-centred-labels");
    for (int i = 0; i < 4; ++i) {
        const int frameY = 20 + i * 60;
        int top = -1, bottom = -1;
        // Any non-zero RGB counts as ink, so this relies on the frame being black wherever nothing
        // was drawn.
        for (int y = frameY; y < frameY + frameH; ++y)
            for (int x = frameX; x < frameX + frameW; ++x)
                if ((f.pixel(x, y) & 0xFFFFFF) != 0) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        ASSERT_GE(top, 0) << "no ink for label " << i;
        // The rows above the ink and below it differ by at most 2: the middle within 1 pixel.
        int above = top - frameY, below = frameY + frameH - 1 - bottom;
        EXPECT_LE(std::abs(above - below), 2)
            << "label " << i << ": " << above << " rows above, " << below << " below";
    }
}

} // namespace
