/*
 * Draws and measures text with FreeType. FreeTypeText starts the library once and opens one face
 * per distinct (point size, style) pair, keeping it for its own lifetime. Each FreeTypeFont
 * renders glyphs on first use and caches them per code point. measure and draw advance the same
 * unrounded pen by kerning plus unhinted advance, so a drawn run spans the measured width.
 */
#include "platform/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

namespace {

constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
// Slant of the synthesized italic, as x += kSlant × y.
constexpr double kSlant = 0.2;

// Coverage is width × rows bytes, row by row, with no padding.
struct Glyph {
    float advance; // pixels, unhinted
    int left;      // bitmap offset from the pen
    int top;       // rows above the baseline
    int width;
    int rows;
    std::vector<std::uint8_t> coverage;
};

class FreeTypeFont final : public SystemFont {
public:
    FreeTypeFont(FT_Face face, float pointSize, int style) : SystemFont(pointSize, style), face_(face) {
        // load sets 72 dpi, so one point is one pixel; 16 pt over 2048 units scales by 1/128,
        // making 1920 units 15 px.
        double scale = pointSize / face->units_per_EM;
        metrics_.ascender = static_cast<float>(face->ascender * scale);
        metrics_.descender = static_cast<float>(face->descender * scale);
        float lineHeight = static_cast<float>(face->height * scale);
        // descender is negative, so leading adds its magnitude back: height 2400, ascender 1920
        // and descender -480 units give leading 960.
        metrics_.leading = lineHeight - metrics_.ascender - metrics_.descender;
    }
    // Faces must be freed before the library, which is why ~FreeTypeText clears fonts_ first.
    ~FreeTypeFont() override { FT_Done_Face(face_); }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontMetrics& metrics() const { return metrics_; }

    // The returned reference points into a std::map node, so later inserts leave it valid.
    const Glyph& glyph(char32_t code) {
        auto found = glyphs_.find(code);
        if (found != glyphs_.end())
            return found->second;
        return glyphs_.emplace(code, load(code)).first->second;
    }

    // Kerning between two code points in pixels (0 when the font has no kern table).
    float kerning(char32_t left, char32_t right) {
        if (!FT_HAS_KERNING(face_))
            return 0;
        FT_Vector delta{};
        if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right),
                           FT_KERNING_UNFITTED, &delta) != 0)
            return 0;
        // The 26.6 value uses the size load set, so kerning is asked only after a glyph() call;
        // -128 is -2 px.
        return static_cast<float>(delta.x) / 64.0f;
    }

private:
    Glyph load(char32_t code) {
        Glyph glyph{};
        // Char size in 26.6 points at 72 dpi; 12.5 pt becomes 800.
        FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(pointSize * 64)), 72, 72);
        if (style == Text::ITALIC) {
            // 16.16 matrix with xy = 0.2 × 65536 (13107), so x grows by a fifth of y and glyphs
            // lean right above the baseline.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kSlant * 0x10000), 0, 0x10000};
            FT_Set_Transform(face_, &shear, nullptr);
        } else {
            FT_Set_Transform(face_, nullptr, nullptr);
        }
        FT_UInt index = FT_Get_Char_Index(face_, code);
        // NO_BITMAP makes the outline the source, so the shear applies; a failed load leaves a
        // zero glyph that takes no width.
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return glyph;
        FT_GlyphSlot slot = face_->glyph;
        // linearHoriAdvance is 16.16 pixels; 589824 is 9 px.
        glyph.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        // A render failure keeps the advance: the character takes space but draws nothing.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
        for (int row = 0; row < glyph.rows; ++row)
            std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                        glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
        return glyph;
    }

    FT_Face face_;
    FontMetrics metrics_{};
    std::map<char32_t, Glyph> glyphs_;
};

// UTF-16 units to code points; a lone surrogate stands for itself.
std::vector<char32_t> codePoints(const char16_t* text, int length) {
    // A pair D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a negative length yields
    // no code points.
    std::vector<char32_t> codes;
    codes.reserve(static_cast<std::size_t>(std::max(length, 0)));
    for (int i = 0; i < length; ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            codes.push_back(unit);
        }
    }
    return codes;
}

class FreeTypeText final : public Text {
public:
    FreeTypeText() {
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
    }
    ~FreeTypeText() override {
        fonts_.clear();
        if (library_)
            FT_Done_FreeType(library_);
    }
    FreeTypeText(const FreeTypeText&) = delete;
    FreeTypeText& operator=(const FreeTypeText&) = delete;

    const SystemFont* font(float pointSize, int style) override {
        // !(pointSize > 0) also rejects NaN; sizes are keyed by exact float, so 12 and 12.5 open
        // separate faces.
        if (!library_ || style < PLAIN || style > ITALIC || !(pointSize > 0))
            return nullptr;
        auto key = std::make_pair(pointSize, style);
        auto found = fonts_.find(key);
        if (found != fonts_.end())
            return found->second.get();
        std::string path =
            std::string(kFontDirectory) + (style == BOLD ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0)
            return nullptr;
        auto font = std::make_unique<FreeTypeFont>(face, pointSize, style);
        return fonts_.emplace(key, std::move(font)).first->second.get();
    }

    FontMetrics metrics(const SystemFont& font) override { return own(font).metrics(); }

    float measure(const SystemFont& font, const char16_t* text, int length) override {
        FreeTypeFont& face = own(font);
        std::vector<char32_t> codes = codePoints(text, length);
        float pen = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i > 0)
                pen += face.kerning(codes[i - 1], codes[i]);
            pen += face.glyph(codes[i]).advance;
        }
        return pen;
    }

    void draw(const SystemFont& font, const char16_t* text, int length, std::uint32_t argb,
              std::uint8_t* rgba, int width, int height, int stride) override {
        FreeTypeFont& face = own(font);
        std::vector<char32_t> codes = codePoints(text, length);
        // The rounded ascender puts the line's top at row 0; the pen is rounded per glyph but
        // summed unrounded, so errors don't pile up.
        int baseline = static_cast<int>(std::lround(face.metrics().ascender));
        float pen = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i > 0)
                pen += face.kerning(codes[i - 1], codes[i]);
            const Glyph& glyph = face.glyph(codes[i]);
            // glyph.top counts rows above the baseline, hence the subtraction.
            blend(glyph, static_cast<int>(std::lround(pen)) + glyph.left, baseline - glyph.top, argb, rgba,
                  width, height, stride);
            pen += glyph.advance;
        }
    }

private:
    static FreeTypeFont& own(const SystemFont& font) {
        // The font must be one this backend's font() returned; the cast reaches its cache and
        // metrics.
        return const_cast<FreeTypeFont&>(static_cast<const FreeTypeFont&>(font));
    }

    // Source-over of the glyph's coverage in the colour, premultiplied.
    static void blend(const Glyph& glyph, int x0, int y0, std::uint32_t argb, std::uint8_t* rgba, int width,
                      int height, int stride) {
        // argb's channels are scaled by a below, so the result is premultiplied.
        const std::uint32_t alpha = argb >> 24;
        const std::uint32_t channel[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
        for (int row = 0; row < glyph.rows; ++row) {
            int y = y0 + row;
            if (y < 0 || y >= height)
                continue;
            for (int column = 0; column < glyph.width; ++column) {
                int x = x0 + column;
                if (x < 0 || x >= width)
                    continue;
                std::uint32_t a =
                    glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column] * alpha;
                // Coverage 128 with alpha 255 gives a = 128.
                a = (a + 127) / 255; // coverage × colour alpha, 0-255
                if (a == 0)
                    continue;
                std::uint8_t* p =
                    rgba + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>((channel[c] * a + p[c] * (255 - a) + 127) / 255);
                // Alpha a = 128 over alpha 255 gives 128 + 127 = 255.
                p[3] = static_cast<std::uint8_t>(a + (p[3] * (255 - a) + 127) / 255);
            }
        }
    }

    FT_Library library_ = nullptr;
    std::map<std::pair<float, int>, std::unique_ptr<FreeTypeFont>> fonts_;
};

Text* installedText = nullptr;

} // namespace

Text& Text::current() {
    // Constructed on the first call even when another text system is installed.
    static FreeTypeText freeType;
    return installedText ? *installedText : freeType;
}

void Text::install(Text* text) {
    installedText = text;
}

} // namespace host
