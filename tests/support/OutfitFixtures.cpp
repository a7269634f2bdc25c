/*
 * Writes outfit records and solid-colour images straight into the game's outfit tables, and maps
 * each installed image back to its outfit so recorded draws can be inspected. resetOutfits
 * replaces both tables and clears the image counter and the owner map, so it has to run before any
 * install. install lays the builder's settings out as a short record and gives each listed image
 * the next image slot. It registers the loaded images in the owner map, which drawnOutfits and
 * outfitOf read.
 */
#include "support/OutfitFixtures.h"

#include <map>
#include <utility>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Image.h"

namespace testing_support {

using com::velmora::memory::ArrayReference;
using defaultpkg::AppZEBKROX;

namespace {
constexpr int kOutfitIds = 112;
// The next free image slot, shared by every builder until resetOutfits sets it back to 0.
int nextImageSlot = 0;
// Which outfit and which of its images each installed image is.
std::map<const javax::microedition::lcdui::Image*, std::pair<int, int>> owners;
} // namespace

void resetOutfits(int imageSlots) {
    // Fresh tables drop every earlier outfit and image; clearing owners as well keeps an old image
    // from being attributed to a new outfit.
    AppZEBKROX::_outfitsShortData = ArrayReference<ArrayReference<std::int16_t>>::create(kOutfitIds);
    AppZEBKROX::_outfitImages =
        ArrayReference<com::velmora::memory::Reference<javax::microedition::lcdui::Image>>::create(
            imageSlots);
    nextImageSlot = 0;
    owners.clear();
}

void installOutfitRecord(int id, const std::vector<std::int16_t>& record) {
    // Copies the shorts into a new game array of the same length and stores it under id, replacing
    // any earlier record.
    auto array = ArrayReference<std::int16_t>::create(static_cast<std::int32_t>(record.size()));
    for (std::size_t i = 0; i < record.size(); ++i)
        array[static_cast<std::int32_t>(i)] = record[i];
    AppZEBKROX::_outfitsShortData[id] = array;
}

OutfitBuilder& OutfitBuilder::anchor(int bits) {
    anchor_ = bits;
    return *this;
}
OutfitBuilder& OutfitBuilder::duration(int code) {
    duration_ = code;
    return *this;
}
OutfitBuilder& OutfitBuilder::offset(int x, int y) {
    offsetX_ = x;
    offsetY_ = y;
    return *this;
}
OutfitBuilder& OutfitBuilder::tile(int w, int h) {
    tileW_ = w;
    tileH_ = h;
    return *this;
}
OutfitBuilder& OutfitBuilder::frame(int imageReference, int transform, int dx, int dy) {
    frames_.push_back({imageReference, transform, dx, dy});
    return *this;
}
OutfitBuilder& OutfitBuilder::image(int w, int h, std::uint32_t argb) {
    images_.push_back({w, h, argb, true});
    return *this;
}
OutfitBuilder& OutfitBuilder::unloadedImage() {
    images_.push_back({0, 0, 0, false});
    return *this;
}

int OutfitBuilder::install(int id) const {
    // Entry 0 stays 0 and the seven header entries follow. For example, two frames and two images
    // give 8 + 2×4 + 1 + 2 = 19 shorts.
    std::vector<std::int16_t> record = {0,
                                        static_cast<std::int16_t>(anchor_),
                                        static_cast<std::int16_t>(duration_),
                                        static_cast<std::int16_t>(offsetX_),
                                        static_cast<std::int16_t>(offsetY_),
                                        static_cast<std::int16_t>(tileW_),
                                        static_cast<std::int16_t>(tileH_),
                                        static_cast<std::int16_t>(frames_.size())};
    for (const Frame& f : frames_) {
        record.push_back(static_cast<std::int16_t>(f.image));
        record.push_back(static_cast<std::int16_t>(f.transform));
        record.push_back(static_cast<std::int16_t>(f.dx));
        record.push_back(static_cast<std::int16_t>(f.dy));
    }
    record.push_back(static_cast<std::int16_t>(images_.size()));
    // first is the slot of the outfit's first listed image even if that image is unloaded; with no
    // images it is just the current counter, left unused.
    int first = nextImageSlot;
    int index = 0;
    for (const Image& image : images_) {
        int slot = nextImageSlot++;
        record.push_back(static_cast<std::int16_t>(slot));
        // An unloaded image still takes a slot and appears in the record, but its slot stays empty
        // and owners never learns of it.
        if (!image.loaded)
            continue;
        // Every pixel gets the same ARGB value, so the image is a solid w × h rectangle.
        auto pixels = ArrayReference<int>::create(image.w * image.h);
        for (int& p : *pixels.get())
            p = static_cast<int>(image.argb);
        AppZEBKROX::_outfitImages[slot] = new javax::microedition::lcdui::Image(pixels, image.w, image.h);
        // index counts loaded images only: for unloadedImage().image(1, 1), the loaded image is
        // recorded as index 0.
        owners[AppZEBKROX::_outfitImages[slot].get()] = {id, index++};
    }
    installOutfitRecord(id, record);
    return first;
}

// Walks the recording in order and keeps image and region draws whose image is in owners, only
// those of `outfit` when it is >= 0.
std::vector<DrawnOutfit> drawnOutfits(const RecordingGraphics& g, int outfit) {
    std::vector<DrawnOutfit> out;
    for (const DrawCall& c : g.calls) {
        if (c.kind != DrawKind::DrawImage && c.kind != DrawKind::DrawRegion)
            continue;
        auto it = owners.find(c.image.get());
        if (it == owners.end() || (outfit >= 0 && it->second.first != outfit))
            continue;
        out.push_back({it->second.first, it->second.second, c.rect, c.clip});
    }
    return out;
}

// The same lookup as drawnOutfits for one call: -1 for calls that draw no image and for images
// that install did not create.
int outfitOf(const DrawCall& call) {
    if (call.kind != DrawKind::DrawImage && call.kind != DrawKind::DrawRegion)
        return -1;
    auto it = owners.find(call.image.get());
    return it == owners.end() ? -1 : it->second.first;
}

} // namespace testing_support
