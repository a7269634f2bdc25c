// Outfits, the game's sprites: the outfit file "/outfits" read once into the outfit
// records, image specs and palettes, and the outfit-image kind of the progressive
// loader, which brings the images of the wanted outfits in from "/images" one per
// step, recolouring a PNG's palette in place when its spec names one.
//
// The outfit file is checked as it is read: a count running past its end, an image
// spec out of data-index order, an outfit naming a spec or palette that does not
// exist are reported on the error stream and leave the game with no outfits at all,
// so that nothing later reads out of bounds; every reader of the records copes with
// a missing record or image. The image file is read front to back by one stream; a
// PNG that cannot be read or decoded leaves its image empty, reported, and the pass
// goes on.
//
// [SECTION] Reporting
// [SECTION] The outfit file
// [SECTION] Lookups
// [SECTION] The image kind of the loader
// [SECTION] PNG bytes in resourceBuffer

#include <string>

#include "com/velmora/memory/Checks.h"
#include "com/velmora/memory/HeapOwner.h"
#include "defaultpkg/content/ContentLocal.h"
#include "java/io/PrintStream.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

using java::io::DataInputStream;
using javax::microedition::lcdui::Image;

namespace {

std::string number(std::int64_t n) {
    return std::to_string(n);
}

// Reads of the outfit file that notice its end: after the first short read every
// later one gives 0 and `ended` stays set.
struct FileReader {
    DataInputStream& in;
    bool ended = false;

    std::int32_t u8() {
        int b = in.read();
        if (b < 0)
            ended = true;
        return b < 0 ? 0 : b;
    }
    std::int32_t u16() {
        std::int32_t high = u8();
        return (high << 8) | u8();
    }
    AppZEBKROX::Array<std::int8_t> bytes(std::int32_t n) {
        auto array = AppZEBKROX::Array<std::int8_t>::create(n);
        if (n > 0 && !ended && in.readFully(array, 0, n) < 0)
            ended = true;
        return array;
    }
};

std::int32_t be16(const std::int8_t* b) {
    return (static_cast<std::uint8_t>(b[0]) << 8) | static_cast<std::uint8_t>(b[1]);
}

std::int32_t be32(const std::int8_t* b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[0])) << 24 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[1])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[2])) << 8 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[3])));
}

constexpr std::int32_t PLTE = 0x504C5445;
constexpr std::int32_t IEND = 0x49454E44;

} // namespace

// [SECTION] The outfit file

void AppZEBKROX::_initOutfitSupport() {
    // Until the file has been read whole and found sound, the game has no outfits.
    _outfitsShortData = Array<Array<std::int16_t>>::create(OUTFIT_SLOTS);
    _outfitImageSpecCount = 0;
    _outfitImageSpecs = Array<Array<std::int8_t>>::create(0);
    _outfitImagesToLoad = Array<std::int8_t>::create(0);
    _outfitImages = Array<Ref<Image>>::create(0);
    _palettes = Array<Array<std::int8_t>>::create(0);
    _trnsChunks = Array<Array<std::int8_t>>::create(0);

    const std::string file = "/outfits";
    Ref<DataInputStream> stream = openResourceStream(getResourceFile(_DEFAULT_OUTFIT_RESOURCE));
    if (stream == nullptr) {
        reportProblem(file + " is missing: the game runs without sprites");
        return;
    }
    FileReader in{*stream};
    std::string fault;

    in.bytes(3);
    std::int32_t specCount = in.u16();
    auto specs = Array<Array<std::int8_t>>::create(specCount);
    for (std::int32_t i = 0; i < specCount && !in.ended; ++i) {
        Array<std::int8_t> spec = Array<std::int8_t>::create(5);
        for (std::int32_t b = 2; b < 5; ++b)
            spec[b] = static_cast<std::int8_t>(in.u8());
        specs[i] = spec;
        std::int32_t d = be16(spec->elements + 3);
        std::int32_t previous = i == 0 ? 0 : be16(specs[i - 1]->elements + 3);
        if (fault.empty() && (i == 0 ? d != 0 : d != previous && d != previous + 1))
            fault = "image spec " + number(i) + " has data index " + number(d) + " after " + number(previous);
    }

    std::int32_t outfitCount = in.u16();
    in.u8();
    auto records = Array<Array<std::int16_t>>::create(OUTFIT_SLOTS);
    for (std::int32_t n = 0; n < outfitCount && !in.ended; ++n) {
        Array<std::int8_t> header = in.bytes(14);
        std::int32_t frames = in.u16();
        Array<std::int8_t> frameBytes = in.bytes(frames * 8);
        std::int32_t images = in.u16();
        Array<std::int8_t> imageBytes = in.bytes(images * 2);
        if (n >= OUTFIT_SLOTS)
            continue; // reported below, once the file has been read
        auto record = Array<std::int16_t>::create(4 * frames + images + 9);
        for (std::int32_t i = 0; i < 7; ++i)
            record[i] = static_cast<std::int16_t>(be16(header->elements + 2 * i));
        record[7] = static_cast<std::int16_t>(frames);
        for (std::int32_t i = 0; i < 4 * frames; ++i)
            record[8 + i] = static_cast<std::int16_t>(be16(frameBytes->elements + 2 * i));
        record[8 + 4 * frames] = static_cast<std::int16_t>(images);
        for (std::int32_t m = 0; m < images; ++m) {
            std::int32_t spec = be16(imageBytes->elements + 2 * m);
            record[9 + 4 * frames + m] = static_cast<std::int16_t>(spec);
            if (fault.empty() && spec >= specCount)
                fault =
                    "outfit " + number(n) + " lists image spec " + number(spec) + " of " + number(specCount);
        }
        records[n] = record;
    }

    std::int32_t paletteCount = in.u16();
    auto palettes = Array<Array<std::int8_t>>::create(paletteCount);
    auto transparencies = Array<Array<std::int8_t>>::create(paletteCount);
    for (std::int32_t p = 0; p < paletteCount && !in.ended; ++p) {
        std::int32_t colours = in.u16();
        palettes[p] = in.bytes(3 * colours);
        std::int32_t t = in.u16();
        if (t > 0)
            transparencies[p] = in.bytes(t);
    }
    const std::int32_t unread = stream->available();
    stream->close();

    if (in.ended)
        fault = "it ends before its counts say";
    for (std::int32_t n = 0; n < OUTFIT_SLOTS && fault.empty(); ++n) {
        std::int32_t q = records[n] == nullptr ? OWN_PALETTE : records[n][0] & 0xFFFF;
        if (q != OWN_PALETTE && q >= paletteCount)
            fault = "outfit " + number(n) + " names palette " + number(q) + " of " + number(paletteCount);
    }
    if (!fault.empty()) {
        reportProblem(file + " is refused (" + fault + "): the game runs without sprites");
        return;
    }
    if (outfitCount > OUTFIT_SLOTS)
        reportProblem(file + " holds " + number(outfitCount) + " outfits; those past " +
                      number(OUTFIT_SLOTS) + " are ignored");
    if (unread > 0)
        reportProblem(file + " has " + number(unread) + " bytes after its last palette; they are not read");

    // Each spec takes the palette of the last outfit in file order that lists it.
    for (std::int32_t n = 0; n < OUTFIT_SLOTS; ++n) {
        const Array<std::int16_t>& record = records[n];
        if (record == nullptr)
            continue;
        std::int32_t frames = record[7] & 0xFFFF;
        std::int32_t images = record[8 + 4 * frames] & 0xFFFF;
        for (std::int32_t m = 0; m < images; ++m) {
            Array<std::int8_t>& spec = specs[record[9 + 4 * frames + m] & 0xFFFF];
            spec[0] = static_cast<std::int8_t>(record[0] >> 8);
            spec[1] = static_cast<std::int8_t>(record[0]);
        }
    }

    _outfitsShortData = records;
    _outfitImageSpecCount = specCount;
    _outfitImageSpecs = specs;
    _outfitImagesToLoad = Array<std::int8_t>::create(specCount);
    _outfitImages = Array<Ref<Image>>::create(specCount);
    _palettes = palettes;
    _trnsChunks = transparencies;
}

// [SECTION] Lookups

std::int32_t AppZEBKROX::_imageSpecReferenceCount(std::int32_t outfit) {
    if (_outfitsShortData == nullptr || outfit < 0 || outfit >= _outfitsShortData->length)
        return 0;
    const Array<std::int16_t>& record = _outfitsShortData[outfit];
    if (record == nullptr)
        return 0;
    return record[8 + 4 * (record[7] & 0xFFFF)] & 0xFFFF;
}

std::int32_t AppZEBKROX::_outfitImageDataIndex(std::int32_t spec) {
    return be16(_outfitImageSpecs[spec]->elements + 3);
}

AppZEBKROX::Ref<Image> AppZEBKROX::getOutfitImage(std::int32_t outfit, std::int32_t k) {
    std::int32_t images = _imageSpecReferenceCount(outfit);
    if (images == 0)
        return nullptr;
    const Array<std::int16_t>& record = _outfitsShortData[outfit];
    std::int32_t m = k % images; // the remainder keeps k's sign, and callers pass k >= 0
    if (m < 0)
        return nullptr;
    std::int32_t spec = record[9 + 4 * (record[7] & 0xFFFF) + m] & 0xFFFF;
    return spec < _outfitImages->length ? _outfitImages[spec] : nullptr;
}

// [SECTION] The image kind of the loader

std::int32_t AppZEBKROX::_prepareOutfitResourceLoading() {
    std::int32_t specs = _outfitImageSpecCount;
    for (std::int32_t i = 0; i < specs; ++i)
        _outfitImagesToLoad[i] = 0;
    for (std::int32_t n = 0; n < OUTFIT_SLOTS && _outfitsShortData != nullptr; ++n) {
        const Array<std::int16_t>& record = _outfitsShortData[n];
        if (record == nullptr)
            continue;
        bool wanted = haveSameGroups(readDatabase(Table::OUTFIT_GROUPS, n, 0), _resourceGroupsToLoadLoader);
        for (std::int32_t i = 0;
             !wanted && _additionalOutfitsToLoad != nullptr && i < _additionalOutfitsToLoad->length; ++i)
            wanted = _additionalOutfitsToLoad[i] == n;
        if (!wanted)
            continue;
        std::int32_t frames = record[7] & 0xFFFF;
        std::int32_t images = record[8 + 4 * frames] & 0xFFFF;
        for (std::int32_t m = 0; m < images; ++m)
            _outfitImagesToLoad[record[9 + 4 * frames + m] & 0xFFFF] = 1;
    }
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < specs; ++i) {
        if (_outfitImagesToLoad[i] == 0)
            _outfitImages[i] = nullptr; // released before anything loads
        else if (_outfitImages[i] == nullptr)
            ++count;
    }
    _nextResourceToLoad = 0;
    _shouldSkipOutfitImageData = true;
    _hasCachedImageData = false;
    _outfitImageFileFailed = false;
    return count;
}

bool AppZEBKROX::_loadNextImage() {
    const com::velmora::memory::HeapOwner::Scope images(com::velmora::memory::HeapOwner::IMAGES);
    while (_nextResourceToLoad < _outfitImageSpecCount) {
        if (_loadNextImageImpl())
            break;
    }
    if (_nextResourceToLoad < _outfitImageSpecCount)
        return false;
    // Once a game, after a whole pass: the file should end with its last image.
    if (_resourceStream != nullptr && !_outfitImageFileFailed && firstCheckOf("/images")) {
        const std::int32_t last = _outfitImageDataIndex(_outfitImageSpecCount - 1);
        const std::int32_t length = _shouldSkipOutfitImageData ? _readOutfitImageDataSize() : 0;
        if (length < 0 || _resourceStream->skipBytes(length) != length)
            reportProblem("/images ends inside image " + number(last));
        else if (const std::int32_t unread = _resourceStream->available(); unread > 0)
            reportProblem("/images has " + number(unread) + " bytes after its last image; they are not read");
    }
    if (_resourceStream != nullptr)
        _resourceStream->close();
    _resourceStream = nullptr;
    return true;
}

bool AppZEBKROX::_loadNextImageImpl() {
    if (_resourceStream == nullptr && !_outfitImageFileFailed) {
        _resourceStream = openResourceStream(getResourceFile(_DEFAULT_OUTFIT_PIXEL_DATA_RESOURCE));
        if (_resourceStream == nullptr) {
            _outfitImageFileFailed = true;
            reportProblemOnce("/images is missing: outfit images stay empty");
        } else if (_resourceStream->skipBytes(5) != 5) {
            _outfitImageFileFailed = true;
            reportProblemOnce("/images ends before its first image");
        }
    }
    std::int32_t cursor = _nextResourceToLoad;
    std::int32_t d = _outfitImageDataIndex(cursor);
    bool samePng = cursor > 0 && _outfitImageDataIndex(cursor - 1) == d;
    if (cursor > 0 && !samePng) {
        _hasCachedImageData = false;
        if (_shouldSkipOutfitImageData && !_outfitImageFileFailed) {
            std::int32_t length = _readOutfitImageDataSize();
            if (length < 0 || _resourceStream->skipBytes(length) != length) {
                _outfitImageFileFailed = true;
                reportProblemOnce("/images ends inside image " + number(d - 1));
            }
        }
        _shouldSkipOutfitImageData = true;
    }
    // resourceBuffer holds PNG d exactly while _hasCachedImageData is set, since moving
    // to another PNG clears it, so the flag and samePng are the whole reuse test. Asking
    // _hasAlreadyLoadedImageData as well (an earlier spec of this PNG loaded) adds
    // nothing but a fault: after a PNG that did not decode, it would read the next PNG's
    // bytes as this one's.
    bool reuse = _hasCachedImageData && samePng;
    bool loaded = false;
    if (_outfitImagesToLoad[cursor] == 1 && _outfitImages[cursor] == nullptr) {
        _shouldSkipOutfitImageData = false;
        _outfitImages[cursor] = _loadOutfitImageData(reuse);
        loaded = true;
    }
    _nextResourceToLoad = cursor + 1;
    return loaded;
}

bool AppZEBKROX::_hasAlreadyLoadedImageData(std::int32_t dataIndex, std::int32_t spec) {
    if (!_hasCachedImageData)
        return false;
    for (std::int32_t p = spec - 1; p >= 0; --p) {
        if (_outfitImageDataIndex(p) != dataIndex)
            return false;
        if (_outfitImages[p] != nullptr)
            return true;
    }
    return false;
}

AppZEBKROX::Ref<Image> AppZEBKROX::_loadOutfitImageData(bool reuse) {
    Ref<Image> image = _loadPngImage(reuse);
    progressBar[1] += 1;
    return image;
}

std::int32_t AppZEBKROX::_readOutfitImageDataSize() {
    if (_resourceStream == nullptr)
        return -1;
    int high = _resourceStream->read();
    int low = _resourceStream->read();
    if (high < 0 || low < 0)
        return -1;
    return (high << 8) | low;
}

// [SECTION] PNG bytes in resourceBuffer

AppZEBKROX::Ref<Image> AppZEBKROX::_loadPngImage(bool reuse) {
    std::int32_t cursor = _nextResourceToLoad;
    std::int32_t d = _outfitImageDataIndex(cursor);
    std::int32_t q = be16(_outfitImageSpecs[cursor]->elements);
    if (reuse) {
        // Every spec starts from the PNG's own colours.
        if (_pngPaletteChunkCache != nullptr) {
            std::int32_t at = _pngPaletteChunkPosition + 8;
            for (std::int32_t i = 0; i < _pngPaletteChunkCache->length; ++i)
                resourceBuffer[at + i] = _pngPaletteChunkCache[i];
        }
    } else {
        if (_outfitImageFileFailed)
            return nullptr;
        std::int32_t length = _readOutfitImageDataSize();
        if (length < 0 || _readFully(_resourceStream, resourceBuffer, 0, length) < 0) {
            _outfitImageFileFailed = true;
            reportProblemOnce("/images ends inside image " + number(d));
            return nullptr;
        }
        _pngImageSizeCache = length;
        _hasCachedImageData = true;
        // The PNG's own PLTE chunk is saved whatever this spec does with it, so that a
        // later spec of the same PNG starts from the PNG's own colours.
        _pngPaletteChunkCache = nullptr;
        _pngPaletteChunkPosition = -1;
        if (q == OWN_PALETTE) {
            for (std::int32_t at = _readSignature(0); at < _pngImageSizeCache && !_endOfPNG(at);)
                at = _readNextChunk(false, at, nullptr);
        }
    }
    if (q != OWN_PALETTE) {
        Array<std::int8_t> palette = _palettes[q];
        for (std::int32_t at = _readSignature(0); at < _pngImageSizeCache && !_endOfPNG(at);)
            at = _readNextChunk(reuse, at, palette);
        if (_pngPaletteChunkPosition < 0)
            reportProblem("image " + number(d) + " of /images has no palette to recolour: spec " +
                          number(cursor) + " keeps its own colours");
    }
    Ref<Image> image = _createImageFromPngData(resourceBuffer, _pngImageSizeCache);
    if (image == nullptr)
        reportProblemOnce("image " + number(d) + " of /images (spec " + number(cursor) + ") does not decode");
    return image;
}

std::int32_t AppZEBKROX::_readSignature(std::int32_t position) {
    return position + 8;
}

bool AppZEBKROX::_endOfPNG(std::int32_t position) {
    // A chunk whose type lies past the PNG's bytes ends it as well.
    if (position < 0 || position > _pngImageSizeCache - 8)
        return true;
    return be32(resourceBuffer->elements + position + 4) == IEND;
}

std::int32_t AppZEBKROX::_readNextChunk(bool reuse, std::int32_t position, Array<std::int8_t> palette) {
    std::int8_t* png = resourceBuffer->elements;
    std::int64_t n = static_cast<std::uint32_t>(be32(png + position));
    if (n > _pngImageSizeCache - position - 12)
        return _pngImageSizeCache; // a chunk running past the PNG: nothing more to find
    std::int32_t length = static_cast<std::int32_t>(n);
    std::int32_t next = position + length + 12;
    if (be32(png + position + 4) != PLTE)
        return next;
    if (!reuse) {
        _pngPaletteChunkCache = Array<std::int8_t>::create(length + 4);
        for (std::int32_t i = 0; i < length + 4; ++i)
            _pngPaletteChunkCache[i] = png[position + 8 + i];
        _pngPaletteChunkPosition = position;
    }
    if (palette == nullptr)
        return next;
    std::int32_t copied = length;
    if (palette->length < length) {
        copied = palette->length;
        reportProblem("a palette of " + number(palette->length / 3) + " colours recolours image " +
                      number(_outfitImageDataIndex(_nextResourceToLoad)) + " of /images, which has " +
                      number(length / 3) + ": the rest keep their own colours");
    }
    for (std::int32_t i = 0; i < copied; ++i)
        png[position + 8 + i] = palette[i];
    auto crc = static_cast<std::uint32_t>(calculateCRC(resourceBuffer, position + 4, length + 4));
    png[position + 8 + length] = static_cast<std::int8_t>(crc >> 24);
    png[position + 9 + length] = static_cast<std::int8_t>(crc >> 16);
    png[position + 10 + length] = static_cast<std::int8_t>(crc >> 8);
    png[position + 11 + length] = static_cast<std::int8_t>(crc);
    return next;
}

} // namespace defaultpkg
