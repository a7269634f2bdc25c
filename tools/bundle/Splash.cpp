#include "tools/bundle/Splash.h"

#include <sstream>
#include <vector>

#include "platform/PngWriter.h"
#include "platform/Text.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

std::u16string utf16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Reads a "quoted text" word group starting at words[i]; advances i past it.
std::string quoted(const Line& line, std::size_t& i) {
    if (i >= line.words.size() || line.words[i].front() != '"')
        line.fail("expected a \"quoted text\"");
    std::string text = line.words[i++];
    while (text.size() < 2 || text.back() != '"') {
        if (i >= line.words.size())
            line.fail("unterminated \"quoted text\"");
        text += " " + line.words[i++];
    }
    return text.substr(1, text.size() - 2);
}

void drawCentred(std::vector<std::uint8_t>& rgba, const std::string& text, float size, int centreY,
                 std::uint32_t argb, const Line& line) {
    host::Text& system = host::Text::current();
    const host::SystemFont* font = system.font(size, host::Text::BOLD);
    if (!font)
        line.fail("the system font is missing (fonts-dejavu-core)");
    std::u16string units = utf16(text);
    host::FontMetrics m = system.metrics(*font);
    int width = static_cast<int>(system.measure(*font, units.data(), static_cast<int>(units.size())) + 0.5f);
    int height = static_cast<int>(m.ascender - m.descender + 0.5f);
    int x = (kWidth - width) / 2;
    int y = centreY - height / 2;
    if (x < 0 || y < 0 || y + height > kHeight)
        line.fail("the text does not fit the 480 x 320 image");
    system.draw(*font, units.data(), static_cast<int>(units.size()), argb, rgba.data() + (y * kWidth + x) * 4,
                kWidth - x, kHeight - y, kWidth * 4);
}

} // namespace

void writeSplashes(const std::string& descriptionPath, const std::string& outDirectory) {
    for (const Line& line : readLines(descriptionPath)) {
        if (line.words.size() < 6)
            line.fail(
                "expected: <file.png> <top> <bottom> <text colour> <size> \"<title>\" [\"<subtitle>\"]");
        auto colour = [&](const std::string& w) { return static_cast<std::uint32_t>(parseNumber(line, w)); };
        std::uint32_t top = colour(line.words[1]), bottom = colour(line.words[2]);
        std::uint32_t ink = 0xFF000000u | colour(line.words[3]);
        float size = static_cast<float>(parseNumber(line, line.words[4]));
        std::size_t i = 5;
        std::string title = quoted(line, i);
        std::string subtitle = i < line.words.size() ? quoted(line, i) : std::string();
        if (i != line.words.size())
            line.fail("unexpected words after the texts");

        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            for (int c = 0; c < 3; ++c) {
                int shift = 16 - 8 * c;
                int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
                auto v = static_cast<std::uint8_t>(a + (b - a) * y / (kHeight - 1));
                for (int x = 0; x < kWidth; ++x)
                    rgba[(y * kWidth + x) * 4 + c] = v;
            }
            for (int x = 0; x < kWidth; ++x)
                rgba[(y * kWidth + x) * 4 + 3] = 0xFF;
        }
        drawCentred(rgba, title, size, subtitle.empty() ? kHeight / 2 : kHeight / 2 - 20, ink, line);
        if (!subtitle.empty())
            drawCentred(rgba, subtitle, size / 2.5f, kHeight / 2 + static_cast<int>(size * 0.6f), ink, line);
        std::string error;
        if (!host::writePng(outDirectory + "/" + line.words[0], kWidth, kHeight, rgba.data(), false, &error))
            line.fail(error);
    }
}

} // namespace bundle
