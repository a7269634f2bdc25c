/*
 * Image loading and texture upload for PNG pictures. A resource name or stream is checked for the
 * PNG signature and then read chunk by chunk into PngDecoder::Chunks, whose finish() decodes them.
 * A byte array goes straight to PngDecoder::decode. Both paths decode inside a HeapOwner IMAGES
 * scope. The decoded ARGB pixels stay with the Image: getTexture swaps them to RGBA and uploads
 * them once a GL context exists, and getRGB copies rows straight from them.
 */
#include "javax/microedition/lcdui/Image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/memory/HeapOwner.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/io/DataInputStream.h"
#include "java/lang/Class.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/PngDecoder.h"

using com::velmora::m3g::GL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::io::DataInputStream;
using java::io::InputStream;

namespace javax::microedition::lcdui {

namespace {

// A failed decode becomes a null image, and its error key and message are dropped here.
Reference<Image> imageOf(PngDecoder::Result result) {
    if (!result)
        return nullptr;
    return new Image(result.pixels, result.width, result.height);
}

// Chunk data is read from a stream in pieces of this size, so a length field that
// promises gigabytes costs no more than the bytes that really arrive.
constexpr int kPiece = 64 * 1024;
// The decoder uses no more than this of a PLTE, tRNS, IHDR or CgBI chunk.
constexpr int kSmallChunk = 1024;

// skip may move fewer bytes than asked, so it is repeated; a result of 0 or less counts as the end
// of data, which keeps a stalled stream from looping forever.
bool skipFully(DataInputStream& in, std::int64_t count) {
    while (count > 0) {
        long long skipped = in.skip(count);
        if (skipped <= 0)
            return false;
        count -= skipped;
    }
    return true;
}

// Reads one chunk's data into `chunks`, as PngDecoder::decode takes it from memory: a
// chunk cut short by the end of the data is not added, and false ends the file.
bool readChunk(DataInputStream& in, std::uint32_t type, std::int32_t length, PngDecoder::Chunks& chunks,
               ArrayReference<std::int8_t>& buffer) {
    // IHDR, PLTE, tRNS and CgBI keep their first bytes. Every other type except IDAT is skipped
    // without being read into memory.
    bool small = type == PngDecoder::IHDR || type == PngDecoder::PLTE || type == PngDecoder::tRNS ||
                 type == PngDecoder::CgBI;
    if (type != PngDecoder::IDAT && !small)
        return skipFully(in, length);
    // The buffer is created on the first kept chunk and reused for the rest of the stream.
    if (!buffer)
        buffer = ArrayReference<std::int8_t>::create(kPiece);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer->elements);
    if (small) {
        // A 768-byte PLTE is kept whole; a 5000-byte chunk keeps 1024 bytes and skips the other
        // 3976.
        std::int32_t kept = std::min(length, kSmallChunk);
        if ((kept > 0 && in.readFully(buffer, 0, kept) < 0) || !skipFully(in, length - kept))
            return false;
        // Passing false makes Chunks copy the bytes, because the next chunk overwrites buffer.
        chunks.add(type, bytes, static_cast<std::size_t>(kept), false);
        return true;
    }
    std::vector<std::uint8_t> data;
    // A 150000-byte IDAT arrives as 65536, 65536 and 18928 bytes, so data grows only as bytes
    // really come in.
    while (static_cast<std::int64_t>(data.size()) < length) {
        std::int32_t n = std::min<std::int32_t>(length - static_cast<std::int32_t>(data.size()), kPiece);
        if (in.readFully(buffer, 0, n) < 0)
            return false;
        data.insert(data.end(), bytes, bytes + n);
    }
    chunks.add(type, data.data(), data.size(), false);
    return true;
}

} // namespace

Image::Image(ArrayReference<int> pixels, int width, int height)
    : width(width), height(height), texture(0), hasAlpha_(false),
      textureScaleX(1.0f / static_cast<float>(textureSize(width))),
      textureScaleY(1.0f / static_cast<float>(textureSize(height))), pixels(pixels) {
    const auto* argb = reinterpret_cast<const std::uint32_t*>(pixels->elements);
    std::int64_t count = static_cast<std::int64_t>(width) * height;
    // A word below 0xFF000000 has an alpha byte under 0xFF; the scan stops at the first such
    // pixel.
    for (std::int64_t i = 0; i < count && !hasAlpha_; ++i)
        hasAlpha_ = argb[i] < 0xFF000000u;
}

Image::~Image() {
    GL::deleteTexture(texture);
    texture = 0;
}

// For n = 100 the loop goes 1, 2, 4 … 128.
int Image::textureSize(int n) {
    int size = 1;
    while (size < n)
        size <<= 1;
    return size;
}

unsigned int Image::getTexture() {
    // The texture is cached once made; before a context exists this returns 0, and a later call
    // uploads it.
    if (texture != 0 || !GL::hasContext())
        return texture;
    // R, G, B, A bytes in memory: the ARGB words with red and blue exchanged.
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint32_t> rgba(count);
    const auto* argb = reinterpret_cast<const std::uint32_t*>(pixels->elements);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = argb[i];
        // 0x80112233 becomes 0x80332211.
        rgba[i] = (c & 0xFF00FF00u) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);
    }
    // Only the width × height corner of the power-of-two texture receives pixels.
    texture = GL::createTexture(textureSize(width), textureSize(height));
    GL::uploadTexture(texture, 0, 0, width, height, rgba.data());
    return texture;
}

Reference<Image> Image::createImage(Reference<java::lang::String> name) {
    if (!name)
        return nullptr;
    return createImage(name->getClass()->getResourceAsStream(name));
}

Reference<Image> Image::createImage(Reference<InputStream> stream) {
    if (!stream)
        return nullptr;
    Reference<DataInputStream> data(new DataInputStream(stream));
    ArrayReference<std::int8_t> signature = ArrayReference<std::int8_t>::create(8);
    // A short read or a wrong signature gives null before any chunk is parsed.
    if (data->readFully(signature) < 0 || std::memcmp(signature->elements, PngDecoder::SIGNATURE, 8) != 0)
        return nullptr;
    return parsePNG(data);
}

Reference<Image> Image::createImage(ArrayReference<std::int8_t> data, int offset, int length) {
    // The subtraction form avoids overflow in offset + length: offset 5 with length 10 in a
    // 12-byte array tests 5 > 2, which gives null.
    if (!data || offset < 0 || length < 0 || offset > data->length - length)
        return nullptr;
    // The scope covers the decoder's allocations and the construction of the Image.
    const com::velmora::memory::HeapOwner::Scope images(com::velmora::memory::HeapOwner::IMAGES);
    return imageOf(PngDecoder::decode(reinterpret_cast<const std::uint8_t*>(data->elements) + offset,
                                      static_cast<std::size_t>(length)));
}

Reference<Image> Image::parsePNG(Reference<DataInputStream> dataStream) {
    if (!dataStream)
        return nullptr;
    const com::velmora::memory::HeapOwner::Scope images(com::velmora::memory::HeapOwner::IMAGES);
    PngDecoder::Chunks chunks;
    ArrayReference<std::int8_t> buffer;
    for (;;) {
        // The end of data reads as length -1; a length above 2^31 - 1 is corrupt.
        std::int32_t length = dataStream->readInt();
        if (length < 0)
            break;
        auto type = static_cast<std::uint32_t>(dataStream->readInt());
        if (type == PngDecoder::IEND)
            break;
        // A chunk cut short stops reading, and the chunks gathered so far still go to finish, as
        // decode does with data held in memory.
        if (!readChunk(*dataStream, type, length, chunks, buffer))
            break;
        dataStream->readInt(); // the CRC, not checked
    }
    // finish reports a missing header or too little image data as a failure, which gives null
    // here.
    return imageOf(chunks.finish());
}

Reference<Graphics> Image::getGraphics() {
    return nullptr;
}

int Image::getHeight() {
    return height;
}

int Image::getWidth() {
    return width;
}

void Image::getRGB(ArrayReference<int> rgbData, int offset, int scanLength, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    KROX_CHECK_NOT_NULL(rgbData.get());
    // The comparisons are written as subtractions so that x + w cannot overflow.
    bool inside = x >= 0 && y >= 0 && x <= width - w && y <= height - h;
    KROX_ASSERT(inside, "getRGB region outside the image");
    if (!rgbData || !inside)
        return;
    // scanLength may be negative, so the last row can come before the first. With offset 90,
    // scanLength −10 and h 4, the rows start at 90 and 60, and w 10 needs an array length of at
    // least 100.
    std::int64_t first = offset, last = offset + static_cast<std::int64_t>(h - 1) * scanLength;
    bool fits = std::min(first, last) >= 0 && std::max(first, last) + w <= rgbData->length;
    KROX_ASSERT(fits, "getRGB rows outside the array");
    if (!fits)
        return;
    for (int row = 0; row < h; ++row)
        std::memcpy(rgbData->elements + offset + static_cast<std::int64_t>(row) * scanLength,
                    pixels->elements + static_cast<std::int64_t>(y + row) * width + x,
                    sizeof(int) * static_cast<std::size_t>(w));
}

// Forwards to PngDecoder::ReverseFilter, which rebuilds the byte at data + x + row × stride in
// place.
std::uint8_t Image::ReverseFilter(int filterType, std::uint8_t* data, int x, int row, int bytesPerPixel,
                                  int stride) {
    return PngDecoder::ReverseFilter(filterType, data, x, row, bytesPerPixel, stride);
}

} // namespace javax::microedition::lcdui
