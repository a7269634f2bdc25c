/*
 * Draws each splash image described by one line of the description file and writes it as a PNG.
 * The line's fields are checked, the size against splashLimit, and then a vertical gradient fills
 * the canvas. An emblem, a function telling whether a point of [-1, 1] x [-1, 1] is inked, is
 * sampled 4 x 4 times per pixel by drawEmblem and blended in by the fraction of hits. An optional
 * title is measured and drawn through host::Text, beside the emblem or under it depending on the
 * height. Every error names the description line.
 */
#include "tools/bundle/Splash.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/PngWriter.h"
#include "platform/Text.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

// 4 x 4 = 16 samples per pixel, so coverage moves in steps of 1/16.
constexpr int kSupersample = 4;

std::u16string utf16(const std::string& ascii) {
    // Each byte becomes one UTF-16 unit as it is, which maps ASCII text one to one.
    return std::u16string(ascii.begin(), ascii.end());
}

// Reads a "quoted text" word group starting at words[i]; advances i past it.
std::string quoted(const Line& line, std::size_t& i) {
    // readLines splits a title at spaces, so it is joined back with single spaces: the words
    // "\"Big" and "Show\"" give "Big Show".
    if (i >= line.words.size() || line.words[i].front() != '"')
        line.fail("expected a \"quoted text\"");
    std::string text = line.words[i++];
    // A word that is just '"' has size 1, so it opens the title without closing it.
    while (text.size() < 2 || text.back() != '"') {
        if (i >= line.words.size())
            line.fail("unterminated \"quoted text\"");
        text += " " + line.words[i++];
    }
    return text.substr(1, text.size() - 2);
}

struct Canvas {
    int width, height;
    // Rows top to bottom, 4 bytes per pixel in RGBA order; resized only after the line's checks
    // pass.
    std::vector<std::uint8_t> rgba;

    // ink over the pixel with coverage 0..1.
    void blend(int x, int y, std::uint32_t ink, float coverage) {
        // Ink is 0xRRGGBB: channel c reads bits 16 - 8c, red first. Alpha is left alone. For
        // example ink 0xFF over 0x00 at coverage 0.5 gives lround(127.5) = 128.
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c) {
            float v = static_cast<float>((ink >> (16 - 8 * c)) & 0xFF);
            p[c] = static_cast<std::uint8_t>(std::lround(p[c] + (v - p[c]) * coverage));
        }
    }
};

// The emblems, as whether a point of the square [-1, 1] x [-1, 1] is inked.
bool rings(float x, float y) {
    float r = std::sqrt(x * x + y * y);
    // Three bands by distance from the centre: an outer ring from 0.76 to 1, a middle ring from
    // 0.42 to 0.6, and a disc up to 0.2.
    return (r >= 0.76f && r <= 1.0f) || (r >= 0.42f && r <= 0.6f) || r <= 0.2f;
}

bool diamond(float x, float y) {
    // L1 distance, so the shapes are diamonds: a frame from 0.8 to 1 around a solid diamond up to
    // 0.5.
    float d = std::fabs(x) + std::fabs(y);
    return (d >= 0.8f && d <= 1.0f) || d <= 0.5f;
}

bool bars(float x, float y) {
    // Three bars at x = -0.62, 0 and 0.62 on the middle row, each 0.38 wide; the 0.35y term slants
    // them, so at y = 0.9 the middle bar is centred at x = -0.315.
    if (std::fabs(y) > 0.9f)
        return false;
    for (int k = -1; k <= 1; ++k)
        if (std::fabs(x - 0.62f * static_cast<float>(k) + 0.35f * y) < 0.19f)
            return true;
    return false;
}

bool star(float x, float y) {
    // A five-pointed star, point up: even-odd test against its ten corners.
    constexpr int kCorners = 10;
    float px[kCorners], py[kCorners];
    for (int i = 0; i < kCorners; ++i) {
        // Corners alternate between radius 1 at even i and 0.42 at odd i, stepping by pi/5 from
        // -pi/2. In the canvas y grows downward, so corner 0 is the top point, and +0.08 lowers
        // the whole star.
        float r = i % 2 == 0 ? 1.0f : 0.42f;
        float a = static_cast<float>(M_PI) * (static_cast<float>(i) / 5.0f - 0.5f);
        px[i] = r * std::cos(a);
        py[i] = r * std::sin(a) + 0.08f;
    }
    bool inside = false;
    // The ray test flips once for each edge crossed to the right of the point. The straddle test
    // skips horizontal edges, so the division never has a zero denominator.
    for (int i = 0, j = kCorners - 1; i < kCorners; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    return inside;
}

using Emblem = bool (*)(float, float);

Emblem emblemNamed(const Line& line, const std::string& name) {
    if (name == "rings")
        return rings;
    if (name == "diamond")
        return diamond;
    if (name == "bars")
        return bars;
    if (name == "star")
        return star;
    line.fail("unknown emblem " + name + " (rings, diamond, bars or star)");
}

// The emblem in the square of side `size` with its top-left corner at (left, top),
// anti-aliased.
void drawEmblem(Canvas& canvas, Emblem emblem, int left, int top, int size, std::uint32_t ink) {
    // Clipped to the canvas, so an emblem partly outside it is drawn only where it overlaps.
    for (int y = std::max(top, 0); y < std::min(top + size, canvas.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + size, canvas.width); ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    // Each sample sits at the centre of its sub-cell and is mapped to [-1, 1]; for
                    // size 100, pixel 0 and sample 0 give 0.125 / 100 * 2 - 1 = -0.9975.
                    float ux =
                        (static_cast<float>(x - left) + (static_cast<float>(sx) + 0.5f) / kSupersample) /
                            static_cast<float>(size) * 2.0f -
                        1.0f;
                    float uy =
                        (static_cast<float>(y - top) + (static_cast<float>(sy) + 0.5f) / kSupersample) /
                            static_cast<float>(size) * 2.0f -
                        1.0f;
                    hits += emblem(ux, uy);
                }
            }
            // Pixels with no hit stay untouched; 16 hits replace the colour with the ink.
            if (hits > 0)
                canvas.blend(x, y, ink, static_cast<float>(hits) / (kSupersample * kSupersample));
        }
    }
}

struct TextRun {
    const host::SystemFont* font;
    std::u16string units;
    int width, height;
};

// Bold system font at the line's point size; the width and the ascender-minus-descender height are
// rounded to whole pixels.
TextRun measureText(const std::string& text, float size, const Line& line) {
    host::Text& system = host::Text::current();
    const host::SystemFont* font = system.font(size, host::Text::BOLD);
    if (!font)
        line.fail("the system font is missing (fonts-dejavu-core)");
    std::u16string units = utf16(text);
    host::FontMetrics m = system.metrics(*font);
    int width = static_cast<int>(system.measure(*font, units.data(), static_cast<int>(units.size())) + 0.5f);
    int height = static_cast<int>(m.ascender - m.descender + 0.5f);
    return {font, units, width, height};
}

void drawText(Canvas& canvas, const TextRun& run, int x, int y, std::uint32_t ink, const Line& line) {
    // A title overrunning any edge fails the line instead of being clipped.
    if (x < 0 || y < 0 || x + run.width > canvas.width || y + run.height > canvas.height)
        line.fail("the title does not fit the image");
    // The ink gets full alpha; the target is the run's top-left pixel, bounded by the rest of the
    // canvas, with a row stride in bytes.
    host::Text::current().draw(*run.font, run.units.data(), static_cast<int>(run.units.size()),
                               0xFF000000u | ink,
                               canvas.rgba.data() + (static_cast<std::size_t>(y) * canvas.width + x) * 4,
                               canvas.width - x, canvas.height - y, canvas.width * 4);
}

} // namespace

// Matched on the exact file name; any other name gets 480 x 320.
SplashLimit splashLimit(const std::string& file) {
    // The publisher's image is also the outro's logo, shown in a band 74 pixels high.
    if (file == "splash-zeb.png")
        return {480, 74};
    // Window systems take icons up to 256 x 256.
    if (file == "icon.png")
        return {256, 256};
    return {480, 320};
}

void writeSplashes(const std::string& descriptionPath, const std::string& outDirectory) {
    for (const Line& line : readLines(descriptionPath)) {
        // Seven words without a title, or nine or more with the point size and a title of one or
        // more words; eight is rejected.
        if (line.words.size() != 7 && line.words.size() < 9)
            line.fail(
                "expected: <file.png> <width> <height> <top> <bottom> <ink> <emblem> [<size> \"<title>\"]");
        const std::string& file = line.words[0];
        auto number = [&](std::size_t i) { return static_cast<int>(parseNumber(line, line.words[i])); };
        Canvas canvas{number(1), number(2), {}};
        SplashLimit limit = splashLimit(file);
        if (canvas.width < 1 || canvas.height < 1 || canvas.width > limit.width ||
            canvas.height > limit.height)
            line.fail(file + " must be from 1 x 1 to " + std::to_string(limit.width) + " x " +
                      std::to_string(limit.height) + " pixels");
        // Only the low 24 bits are read by the gradient and by blend.
        auto colour = [&](std::size_t i) {
            return static_cast<std::uint32_t>(parseNumber(line, line.words[i]));
        };
        std::uint32_t top = colour(3), bottom = colour(4), ink = colour(5);
        Emblem emblem = emblemNamed(line, line.words[6]);
        std::string title;
        float size = 0;
        if (line.words.size() > 7) {
            size = static_cast<float>(parseNumber(line, line.words[7]));
            std::size_t i = 8;
            title = quoted(line, i);
            if (i != line.words.size())
                line.fail("unexpected words after the title");
        }

        // Each channel goes linearly from top to bottom, truncating. Top 0 and bottom 255 over 256
        // rows give 255 * 128 / 255 = 128 at row 128. A one-row image divides by 1 and gets the
        // top colour.
        canvas.rgba.resize(static_cast<std::size_t>(canvas.width) * canvas.height * 4);
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                std::uint8_t* p = &canvas.rgba[(static_cast<std::size_t>(y) * canvas.width + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    int shift = 16 - 8 * c;
                    int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
                    p[c] = static_cast<std::uint8_t>(a + (b - a) * y / std::max(canvas.height - 1, 1));
                }
                p[3] = 0xFF;
            }
        }

        if (title.empty()) {
            // The emblem alone takes 70% of the shorter side, centred: 480 x 320 gives side 224 at
            // (128, 48).
            int side = std::min(canvas.width, canvas.height) * 7 / 10;
            drawEmblem(canvas, emblem, (canvas.width - side) / 2, (canvas.height - side) / 2, side, ink);
        } else if (canvas.height < 120) {
            // A band: the emblem left of the title, the pair centred.
            TextRun run = measureText(title, size, line);
            // The emblem leaves 8 pixels above and below, with a third of its side as the gap;
            // height 74 gives side 58 and gap 19.
            int side = canvas.height - 16;
            int gap = side / 3;
            int left = (canvas.width - side - gap - run.width) / 2;
            drawEmblem(canvas, emblem, left, (canvas.height - side) / 2, side, ink);
            drawText(canvas, run, left + side + gap, (canvas.height - run.height) / 2, ink, line);
        } else {
            // The emblem above the title.
            TextRun run = measureText(title, size, line);
            // The emblem takes 45% of the shorter side with side/8 before the text, and the whole
            // block is centred vertically: 480 x 320 gives side 144 and a gap of 18.
            int side = std::min(canvas.width, canvas.height) * 9 / 20;
            int block = side + side / 8 + run.height;
            int emblemTop = (canvas.height - block) / 2;
            drawEmblem(canvas, emblem, (canvas.width - side) / 2, emblemTop, side, ink);
            drawText(canvas, run, (canvas.width - run.width) / 2, emblemTop + side + side / 8, ink, line);
        }
        std::string error;
        // A failed write comes back as text in `error` and is reported against this description
        // line.
        if (!host::writePng(outDirectory + "/" + file, canvas.width, canvas.height, canvas.rgba.data(), false,
                            &error))
            line.fail(error);
    }
}

} // namespace bundle
