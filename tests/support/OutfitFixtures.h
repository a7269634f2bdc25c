#pragma once
// Outfits for painter tests, written straight into the game's outfit tables
// (AppZEBKROX::_outfitsShortData and _outfitImages) without the outfit files.
//
//     testing_support::resetOutfits();
//     testing_support::OutfitBuilder().anchor(3).image(16, 16, 0xFFFF0000).install(40);
//     testing_support::OutfitBuilder().duration(0x85).image(8, 8).image(8, 8)
//         .frame(0).frame(1).install(41);
//
// An outfit's record follows the data layer's layout: [1] anchor, [2] frame duration
// code, [3]/[4] offset, [5]/[6] tile size, [7] frame count, four entries per frame
// (image reference, transform, dx, dy), then the image count and the image indices.
// Images are solid rectangles of one colour. drawnOutfits tells which of these images a
// RecordingGraphics drew, as (outfit, image index) with where and under which clip.

#include <cstdint>
#include <vector>

#include "support/RecordingGraphics.h"

namespace testing_support {

// Fresh, empty outfit tables: 112 outfit ids and `imageSlots` image slots.
void resetOutfits(int imageSlots = 256);

// Writes a record as it stands (for malformed outfits); entries are the shorts.
void installOutfitRecord(int id, const std::vector<std::int16_t>& record);

class OutfitBuilder {
public:
    OutfitBuilder& anchor(int bits);
    // Bit 0x80: (code & 0x7F) x 10 ms; otherwise (code & 0x7F) ms.
    OutfitBuilder& duration(int code);
    OutfitBuilder& offset(int x, int y);
    OutfitBuilder& tile(int w, int h);
    OutfitBuilder& frame(int imageReference, int transform = 0, int dx = 0, int dy = 0);
    OutfitBuilder& image(int w, int h, std::uint32_t argb = 0xFFFFFFFF);
    // An image that is listed but not loaded (its slot stays empty).
    OutfitBuilder& unloadedImage();

    // Writes outfit `id` and its images into the next free image slots; returns the
    // slot of its first image.
    int install(int id) const;

private:
    struct Image {
        int w = 0, h = 0;
        std::uint32_t argb = 0;
        bool loaded = true;
    };
    struct Frame {
        int image, transform, dx, dy;
    };
    int anchor_ = 0, duration_ = 0, offsetX_ = 0, offsetY_ = 0, tileW_ = 0, tileH_ = 0;
    std::vector<Frame> frames_;
    std::vector<Image> images_;
};

// One installed outfit image as drawn: its outfit, its index among the outfit's
// images (the time argument of an outfit without frames), and where.
struct DrawnOutfit {
    int outfit = -1;
    int index = -1;
    ScreenRect rect;
    ScreenRect clip;
};

// The images of installed outfits that `g` recorded, in order; only those of `outfit`
// when it is given.
std::vector<DrawnOutfit> drawnOutfits(const RecordingGraphics& g, int outfit = -1);
// The installed outfit whose image the call drew, or -1.
int outfitOf(const DrawCall& call);

} // namespace testing_support
