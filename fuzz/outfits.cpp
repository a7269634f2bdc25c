// The outfit file and the image file from outside: reading "/outfits" and a whole
// image pass over "/images" must stay within their bytes whatever they hold, leave
// every image slot loaded or empty, and end. Input: a 2-byte little-endian length of
// the outfit file, the outfit file, then the rest is the image file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "fuzz/Game.h"
#include "fuzz/Resources.h"
#include "javax/microedition/lcdui/Image.h"
#include "platform/Files.h"

using defaultpkg::AppZEBKROX;
using fuzz_support::writeResource;

namespace {

// A database whose table 6 (the outfit groups) has a row for every outfit.
void writeDatabase() {
    std::string meta = "HDR";
    meta += static_cast<char>(7); // base tables
    meta += static_cast<char>(0); // game tables
    for (int t = 0; t < 7; ++t)
        meta += std::string{1, 1, 0, static_cast<char>(t == 6 ? 112 : 1)}; // one column, width 1
    meta += std::string(7, '\0');
    std::string db = "HDRX";
    for (int t = 0; t < 7; ++t) {
        int rows = t == 6 ? 112 : 1;
        db += std::string{0, static_cast<char>(rows)} + std::string(rows, '\0');
    }
    writeResource("dbmeta", meta);
    writeResource("db", db);
}

volatile int sink; // keeps the lookups

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        writeDatabase();
        AppZEBKROX::_initializeDatabase();
        AppZEBKROX::_additionalOutfitsToLoad =
            AppZEBKROX::Array<std::int32_t>::create(AppZEBKROX::OUTFIT_SLOTS);
        for (std::int32_t n = 0; n < AppZEBKROX::OUTFIT_SLOTS; ++n)
            AppZEBKROX::_additionalOutfitsToLoad[n] = n;
        return true;
    }();
    (void)initialized;
    if (size < 2)
        return 0;
    std::size_t outfitsLength = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    writeResource("outfits", data + 2, outfitsLength);
    writeResource("images", data + 2 + outfitsLength, size - 2 - outfitsLength);

    AppZEBKROX::_initOutfitSupport();
    if (AppZEBKROX::_prepareOutfitResourceLoading() > 0)
        while (!AppZEBKROX::_loadNextImage()) {
        }
    int found = 0;
    for (std::int32_t n = 0; n < AppZEBKROX::OUTFIT_SLOTS; ++n)
        for (std::int32_t k = 0; k < 3; ++k)
            found += AppZEBKROX::getOutfitImage(n, k) != nullptr;
    sink = found;
    return 0;
}
