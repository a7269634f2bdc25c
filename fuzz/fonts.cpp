// The font file from outside: reading it must stay within the file's bytes, the eight
// slots and the 64-entry blocks whatever the file holds, and every slot must then
// measure and draw any text without reading past its tables. Input: the font file.
// Text is drawn on a small software surface; the glyph outfits are absent, so bitmap
// glyphs draw nothing, and characters without a glyph draw their red boxes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "fuzz/Game.h"
#include "fuzz/Resources.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Graphics.h"

using defaultpkg::AppZEBKROX;
using fuzz_support::writeResource;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::vector<std::uint32_t> pixels(64 * 32);
    static AppZEBKROX::Ref<javax::microedition::lcdui::Graphics> g = [] {
        fuzz_support::initializeGameStatics();
        AppZEBKROX::Instance = new AppZEBKROX();
        return AppZEBKROX::Ref<javax::microedition::lcdui::Graphics>(
            new javax::microedition::lcdui::Graphics(pixels.data(), 64, 32, 32, false));
    }();
    for (std::int32_t slot = 0; slot < AppZEBKROX::FONT_SLOTS; ++slot) {
        AppZEBKROX::_fonts[slot] = nullptr;
        AppZEBKROX::_systemFonts[slot] = nullptr;
    }
    AppZEBKROX::_initPlatformBasicData();
    writeResource("fnt", data, size);
    AppZEBKROX::_initFontSupport();

    // Characters of every block the maps could name, markup, and the invisible breaks.
    static const char16_t text[] = u"Ab {t}|z\u00AD\u200B\u00E9\u0400\uFFFF~ !";
    AppZEBKROX::Ref<java::lang::String> s = new java::lang::String(text);
    volatile std::int32_t sink = 0;
    for (std::int32_t slot = -1; slot <= AppZEBKROX::FONT_SLOTS; ++slot) {
        for (char16_t c : text)
            sink = sink + AppZEBKROX::charWidth(slot, c) + AppZEBKROX::charSpacing(slot, c);
        sink = sink + AppZEBKROX::stringWidth(slot, s) + AppZEBKROX::getFontHeight(slot) +
               AppZEBKROX::getBaselinePosition(slot);
        for (std::int32_t field = 0; field < 16; ++field)
            sink = sink + AppZEBKROX::getFontData(slot, field);
        for (std::int32_t anchor : {0, 1 | 16, 8 | 32, 4 | 2, 64})
            AppZEBKROX::drawString(slot, g, s, 32, 16, anchor);
    }
    for (int step = 0; step < 9 && (step == 0 || AppZEBKROX::_fontToCheck != -1); ++step)
        AppZEBKROX::_checkBitmapFonts();
    if (AppZEBKROX::_fontToCheck != -1)
        __builtin_trap(); // the check visits at most the eight slots
    return 0;
}
