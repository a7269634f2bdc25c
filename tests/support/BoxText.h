#pragma once
// A text system with fixed metrics for placement tests: every UTF-16 unit is 10
// pixels wide; a line is 16 pixels high with its baseline 12 pixels below its top
// (ascender 12, descender -4, leading 8); each unit is drawn as a solid box over
// columns 1-8 and rows 2-13 of its cell, so where text lands can be read from pixels.

#include <algorithm>
#include <cstdint>

#include "platform/Text.h"

namespace krox::test {

class BoxText final : public host::Text {
public:
    static constexpr int kAdvance = 10;
    static constexpr int kHeight = 16;
    static constexpr int kInkLeft = 1, kInkRight = 9, kInkTop = 2, kInkBottom = 14;

    const host::SystemFont* font(float pointSize, int style) override {
        return style == PLAIN || style == BOLD || style == ITALIC ? &font_ : nullptr;
    }
    host::FontMetrics metrics(const host::SystemFont&) override { return {12.0f, -4.0f, 8.0f}; }
    float measure(const host::SystemFont&, const char16_t*, int length) override {
        return static_cast<float>(kAdvance * std::max(length, 0));
    }
    void draw(const host::SystemFont&, const char16_t*, int length, std::uint32_t argb, std::uint8_t* rgba,
              int width, int height, int stride) override {
        unsigned a = argb >> 24;
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(((argb >> 16) & 0xFF) * a / 255),
                                       static_cast<std::uint8_t>(((argb >> 8) & 0xFF) * a / 255),
                                       static_cast<std::uint8_t>((argb & 0xFF) * a / 255),
                                       static_cast<std::uint8_t>(a)};
        for (int k = 0; k < length; ++k)
            for (int y = kInkTop; y < std::min(kInkBottom, height); ++y)
                for (int x = k * kAdvance + kInkLeft; x < std::min(k * kAdvance + kInkRight, width); ++x)
                    std::copy(pixel, pixel + 4, rgba + y * stride + x * 4);
    }

private:
    host::SystemFont font_{18.0f, PLAIN};
};

} // namespace krox::test
