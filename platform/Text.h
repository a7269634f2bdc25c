#pragma once
// System-font text: the fonts the phone's text system offers, their metrics, the
// laid-out width of a run of UTF-16 text, and a run drawn into an RGBA bitmap.
//
// FreeTypeText is the backend for the window and the headless game alike: DejaVu
// Sans (fonts-dejavu-core), regular and bold, with italic slanted from the regular
// outlines. Sizes are in points, one point per pixel of the 480 × 320 screen. Tests
// may install a backend of their own with fixed metrics.
//
// Fonts are owned by the text system and live as long as it does; callers hold plain
// pointers. Runs are measured and drawn whole, so kerning counts as laid out.

#include <cstdint>

namespace host {

// A font of the text system. Backends derive their own.
class SystemFont {
public:
    SystemFont(float pointSize, int style) : pointSize(pointSize), style(style) {}
    virtual ~SystemFont() = default;
    const float pointSize;
    const int style; // Text::PLAIN, BOLD or ITALIC
};

struct FontMetrics {
    float ascender;  // baseline to the top of the line, positive
    float descender; // baseline to the bottom of the line, negative
    // What the text system adds to ascender + descender to give a line's height: the
    // line gap plus the descent counted back in, so the three sum to the line height.
    float leading;
};

class Text {
public:
    static constexpr int PLAIN = 0;
    static constexpr int BOLD = 1;
    static constexpr int ITALIC = 2;

    virtual ~Text() = default;

    // The font of that size and style, or null for another style or a missing font file.
    virtual const SystemFont* font(float pointSize, int style) = 0;
    virtual FontMetrics metrics(const SystemFont& font) = 0;
    // Width in pixels of `length` UTF-16 units laid out as one run.
    virtual float measure(const SystemFont& font, const char16_t* text, int length) = 0;
    // Draws the run with the top of its line at row 0 and its pen starting at column 0
    // into `rgba` (width × height pixels, `stride` bytes per row, bytes R, G, B, A in
    // memory, alpha premultiplied), source-over in the colour 0xAARRGGBB. Nothing is
    // drawn outside the bitmap.
    virtual void draw(const SystemFont& font, const char16_t* text, int length, std::uint32_t argb,
                      std::uint8_t* rgba, int width, int height, int stride) = 0;

    // The text system the runtime uses: FreeTypeText unless another is installed.
    static Text& current();
    // Installs a text system (not owned); nullptr goes back to FreeTypeText.
    static void install(Text* text);
};

} // namespace host
