/*
 * Tests font selection and metrics, first against a fake text backend and then against the real
 * one. FixedTextTest installs FixedText through host::Text::install for each case and removes it
 * in TearDown, so Font resolves its system font and measures runs through the fake. The fake
 * answers every run with 7.5 per character, so the int truncation in Font shows in the results.
 * The last test uses no fixture and checks real glyph widths and drawing into a guarded bitmap.
 */
#include "javax/microedition/lcdui/Font.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "java/lang/String.h"
#include "javax/microedition/lcdui/FontUtils.h"
#include "platform/Text.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::FontUtils;

namespace {

// Fixed metrics; every unit is 7.5 pixels wide, so truncation shows.
class FixedText final : public host::Text {
public:
    // Styles outside PLAIN..ITALIC yield null, which Font keeps as a missing system font. Each
    // (pointSize, style) pair is created once and cached, so repeated requests return the same
    // pointer; MetricsAreTruncatedRunMeasures relies on this when it compares two default fonts.
    const host::SystemFont* font(float pointSize, int style) override {
        if (style < PLAIN || style > ITALIC)
            return nullptr;
        auto& slot = fonts[{pointSize, style}];
        if (!slot)
            slot = std::make_unique<host::SystemFont>(pointSize, style);
        return slot.get();
    }
    // Ascent 14.2, descent −3.9 and leading 0; Font derives height 10 and baseline 14 from these
    // by truncation.
    host::FontMetrics metrics(const host::SystemFont&) override { return {14.2f, -3.9f, 0.0f}; }
    // Counts calls and records the run length, so a test can tell one measure of a whole run from
    // several per-character measures.
    float measure(const host::SystemFont&, const char16_t*, int length) override {
        ++measures;
        lastLength = length;
        return 7.5f * static_cast<float>(length);
    }
    void draw(const host::SystemFont&, const char16_t*, int, std::uint32_t, std::uint8_t*, int, int,
              int) override {}

    // unique_ptr keeps each font's address fixed while the map grows, so pointers handed out
    // earlier stay valid.
    std::map<std::pair<float, int>, std::unique_ptr<host::SystemFont>> fonts;
    int measures = 0;
    int lastLength = -1;
};

class FixedTextTest : public ::testing::Test {
protected:
    // The fake is installed before each test and uninstalled after, so the global never points at
    // a destroyed fixture member.
    void SetUp() override { host::Text::install(&text); }
    void TearDown() override { host::Text::install(nullptr); }
    FixedText text;
};

TEST_F(FixedTextTest, SizesAndStylesChooseTheSystemFont) {
    struct Case {
        int style, size;
        float points;
        int systemStyle;
    } cases[] = {
        {Font::STYLE_BOLD, Font::SIZE_SMALL, 12, host::Text::BOLD},
        {Font::STYLE_PLAIN, Font::SIZE_MEDIUM, 18, host::Text::PLAIN},
        {Font::STYLE_ITALIC, Font::SIZE_LARGE, 22, host::Text::ITALIC},
        {Font::STYLE_PLAIN, 5, 22, host::Text::PLAIN},
    };
    // Small maps to 12 points, medium to 18 and large to 22; an unrecognised size such as 5 also
    // gets 22.
    for (const Case& c : cases) {
        Reference<Font> f = Font::getFont(Font::FACE_PROPORTIONAL, c.style, c.size);
        ASSERT_NE(f->systemFont, nullptr);
        EXPECT_EQ(f->systemFont->pointSize, c.points);
        EXPECT_EQ(f->systemFont->style, c.systemStyle);
        EXPECT_EQ(f->getFace(), Font::FACE_PROPORTIONAL);
        EXPECT_EQ(f->getBaselinePosition(), 0);
    }
    // Bold and italic together, or underlined: no system font, and every measure 0.
    for (int style : {Font::STYLE_BOLD | Font::STYLE_ITALIC, Font::STYLE_UNDERLINED}) {
        // Face 0 and size 0; only the unsupported style matters here.
        Reference<Font> f = Font::getFont(0, style, 0);
        EXPECT_EQ(f->systemFont, nullptr);
        EXPECT_EQ(f->charWidth(u'x'), 0);
        EXPECT_EQ(f->getHeight(), 0);
        EXPECT_EQ(FontUtils::getBaseLine(f.get()), 0);
    }
}

TEST_F(FixedTextTest, MetricsAreTruncatedRunMeasures) {
    Reference<Font> a = Font::getDefaultFont(), b = Font::getDefaultFont();
    // getDefaultFont builds a new Font on each call, but both share the cached system font.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->systemFont, b->systemFont);
    EXPECT_EQ(a->getHeight(), 10); // (int)(14.2 − 3.9 + 0.0)
    EXPECT_EQ(FontUtils::getBaseLine(a.get()), 14);
    EXPECT_EQ(a->charWidth(u'W'), 7);

    Reference<String> s(new String(u"abcdef"));
    text.measures = 0;
    EXPECT_EQ(a->substringWidth(s, 1, 3), 22); // one run of 3: 22.5, not 3 × 7
    EXPECT_EQ(text.measures, 1);
    EXPECT_EQ(text.lastLength, 3);
    // Six characters: 6 × 7.5 = 45, exact, so nothing is lost to truncation.
    EXPECT_EQ(a->stringWidth(s), 45);
    // A zero length gives 0.
    EXPECT_EQ(a->substringWidth(s, 2, 0), 0);

    ArrayReference<char16_t> chars = ArrayReference<char16_t>::create(5);
    // Four characters from offset 1: 4 × 7.5 = 30. The fake ignores the character values, so the
    // array contents do not matter.
    EXPECT_EQ(a->charsWidth(chars, 1, 4), 30);
}

// The real backend: DejaVu Sans through FreeType.
TEST(FreeTypeTextTest, MeasuresAndDrawsDejaVuSans) {
    Reference<Font> plain = Font::getFont(0, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    Reference<Font> bold = Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_MEDIUM);
    Reference<Font> italic = Font::getFont(0, Font::STYLE_ITALIC, Font::SIZE_MEDIUM);
    Reference<Font> small = Font::getFont(0, Font::STYLE_PLAIN, Font::SIZE_SMALL);
    // The message names the package to install when the system font is missing.
    ASSERT_NE(plain->systemFont, nullptr) << "DejaVu Sans (fonts-dejavu-core) missing";
    ASSERT_NE(bold->systemFont, nullptr);
    ASSERT_NE(italic->systemFont, nullptr);

    Reference<String> hello(new String(u"Hello, world"));
    int width = plain->stringWidth(hello);
    // Bounds rather than exact widths, since the advances depend on the installed font file.
    EXPECT_GT(width, 80);
    EXPECT_LT(width, 130);
    EXPECT_GT(bold->stringWidth(hello), width);
    EXPECT_LT(small->stringWidth(hello), width);
    // A single-character width equals the measure of a one-character run.
    EXPECT_EQ(plain->charWidth(u' '), FontUtils::measure(plain.get(), u" ", 1));
    // The line height of an 18-point font, and the baseline inside it.
    EXPECT_GE(plain->getHeight(), 18);
    EXPECT_LE(plain->getHeight(), 24);
    EXPECT_GT(FontUtils::getBaseLine(plain.get()), 12);
    EXPECT_LT(FontUtils::getBaseLine(plain.get()), plain->getHeight());

    // Drawn into a bitmap of the measured size: opaque ink, transparent elsewhere,
    // premultiplied, and nothing outside the bitmap (ASan watches the guard rows).
    int w = width, h = plain->getHeight();
    // Allocates h + 2 rows of w × 4 bytes, all 0x5A; the first and last rows act as guards.
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * 4 * (h + 2), 0x5A);
    // Clears only the inner h rows, which are the drawing target.
    std::fill(bitmap.begin() + w * 4, bitmap.end() - w * 4, 0);
    // The target starts one row in, with stride w × 4. The ARGB colour 0xFF3366CC should land as
    // bytes 0x33, 0x66, 0xCC, 0xFF.
    FontUtils::draw(plain.get(), u"Hello, world", 12, 0xFF3366CC, bitmap.data() + w * 4, w, h, w * 4);
    int ink = 0;
    for (int i = w * 4; i < w * 4 * (h + 1); i += 4) {
        std::uint8_t a = bitmap[static_cast<std::size_t>(i) + 3];
        ink += a == 255;
        // The pixels are premultiplied, so no colour byte may exceed its alpha.
        EXPECT_LE(bitmap[static_cast<std::size_t>(i)], a);
        if (a == 255) {
            EXPECT_EQ(bitmap[static_cast<std::size_t>(i)], 0x33);
            EXPECT_EQ(bitmap[static_cast<std::size_t>(i) + 2], 0xCC);
        }
    }
    // At least 40 fully opaque pixels, so the text was actually drawn.
    EXPECT_GT(ink, 40);
    // Both guard rows must still hold 0x5A in every byte.
    for (int i = 0; i < w * 4; ++i) {
        EXPECT_EQ(bitmap[static_cast<std::size_t>(i)], 0x5A);
        EXPECT_EQ(bitmap[bitmap.size() - 1 - static_cast<std::size_t>(i)], 0x5A);
    }
    // Drawing far outside a tiny bitmap writes nothing and does not fault.
    std::uint8_t tiny[4] = {};
    // A 1 × 1 bitmap with a 4-byte stride, far smaller than four wide glyphs.
    FontUtils::draw(plain.get(), u"WWWW", 4, 0xFFFFFFFF, tiny, 1, 1, 4);
}

} // namespace
