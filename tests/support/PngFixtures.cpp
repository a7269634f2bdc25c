/*
 * Makes PNG files with libpng for decoder tests and decodes files with libpng as a reference.
 * encodePng writes into a byte vector through a write callback. randomSamples fills a buffer of
 * exactly the size encodePng reads. decodeWithLibpng reads from memory through a bounds-checked
 * callback and returns the header fields, plus 0xAARRGGBB pixels for the formats it converts.
 * libpng errors jump back to setjmp points that free the structs and return an empty or failed
 * result.
 */
#include "support/PngFixtures.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <iterator>
#include <random>

namespace krox::test {

namespace {

// Samples per pixel; grey and palette fall to the default of 1.
int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    default:
        return 1;
    }
}

// Rounded up to whole bytes: a 5-pixel 1-bit grey row is (5×1×1+7)/8 = 1 byte, and a 3-pixel
// 16-bit RGB row is (3×3×16+7)/8 = 18.
std::size_t rowBytesOf(const PngSpec& spec) {
    return (static_cast<std::size_t>(spec.width) * channelsOf(spec.colourType) * spec.bitDepth + 7) / 8;
}

// Write callback: appends each piece libpng produces to the vector passed as the io pointer; no
// flush callback is set.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // Reading beyond the data raises a libpng error, which lands in decodeWithLibpng's setjmp
    // branch; at never exceeds size, so size - at cannot wrap.
    if (length > reader->size - reader->at)
        png_error(png, "read past the end of the data");
    std::copy_n(reader->data + reader->at, length, out);
    reader->at += length;
}

void quietWarning(png_structp, png_const_charp) {}

} // namespace

std::vector<std::uint8_t> encodePng(const PngSpec& spec, const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    png_infop info = png_create_info_struct(png);
    // Any libpng error while encoding jumps here; the partial output is dropped and an empty
    // vector returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height),
                 spec.bitDepth, spec.colourType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        // Three bytes per entry; one or two trailing bytes are ignored.
        std::vector<png_color> colours(spec.palette.size() / 3);
        for (std::size_t i = 0; i < colours.size(); ++i)
            colours[i] = {spec.palette[3 * i], spec.palette[3 * i + 1], spec.palette[3 * i + 2]};
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    }
    if (!spec.trns.empty()) {
        // For palette images tRNS is one alpha byte per entry; otherwise it is read as big-endian
        // 16-bit values, one grey or red, green and blue.
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
        } else {
            png_color_16 key{};
            auto sample = [&](std::size_t i) {
                return static_cast<png_uint_16>(spec.trns[2 * i] << 8 | spec.trns[2 * i + 1]);
            };
            if (spec.colourType == PNG_COLOR_TYPE_GRAY) {
                key.gray = sample(0);
            } else {
                key.red = sample(0);
                key.green = sample(1);
                key.blue = sample(2);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    if (spec.filters)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filters);
    // libpng emits IDAT chunks of at most the compression buffer size, so a small idatSize spreads
    // the image data over many chunks.
    if (spec.idatSize)
        png_set_compression_buffer_size(png, spec.idatSize);
    png_write_info(png, info);
    std::size_t rowBytes = rowBytesOf(spec);
    // Rows point into samples every rowBytes, so samples must hold at least height × rowBytes
    // bytes.
    std::vector<png_bytep> rows(static_cast<std::size_t>(spec.height));
    for (int y = 0; y < spec.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(samples.data() + rowBytes * y);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> randomSamples(const PngSpec& spec, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> samples(rowBytesOf(spec) * static_cast<std::size_t>(spec.height));
    int entries = static_cast<int>(spec.palette.size() / 3);
    // Runs of repeated values make every filter worth choosing.
    std::uint8_t last = 0;
    for (auto& s : samples) {
        // One draw in four keeps the previous value, which makes runs; otherwise a new random byte
        // is taken.
        if (random() % 4 != 0)
            last = static_cast<std::uint8_t>(random());
        s = last;
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE)
            s = spec.bitDepth == 8 && entries > 0 ? static_cast<std::uint8_t>(s % entries) : 0;
    }
    return samples;
}

LibpngImage decodeWithLibpng(const std::uint8_t* data, std::size_t size) {
    LibpngImage image;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &image.error,
        [](png_structp p, png_const_charp message) {
            *static_cast<std::string*>(png_get_error_ptr(p)) = message;
            png_longjmp(p, 1);
        },
        quietWarning);
    png_infop info = png_create_info_struct(png);
    Reader reader{data, size, 0};
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    // A failure keeps the header fields read so far and the message, with ok false and no pixels.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image.ok = false;
        image.argb.clear();
        return image;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    // Bad CRCs in critical and ancillary chunks alike are ignored and the data is used.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.bitDepth = png_get_bit_depth(png, info);
    image.colourType = png_get_color_type(png, info);
    image.interlace = png_get_interlace_type(png, info);
    // Only 8-bit non-interlaced RGB, palette and RGBA are converted; other files are still read in
    // full, ending with ok true and argb empty.
    bool supported = image.bitDepth == 8 && image.interlace == PNG_INTERLACE_NONE &&
                     (image.colourType == 2 || image.colourType == 3 || image.colourType == 6);
    if (supported) {
        if (image.colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        // After palette expansion and tRNS-to-alpha, the 0xFF filler makes every converted format
        // 4 bytes per pixel, which the packing loop below relies on.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    rgba.resize(rowBytes * static_cast<std::size_t>(image.height));
    rows.resize(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = rgba.data() + rowBytes * y;
    png_read_image(png, rows.data());
    if (supported) {
        image.argb.resize(static_cast<std::size_t>(image.width) * image.height);
        for (std::size_t i = 0; i < image.argb.size(); ++i) {
            const std::uint8_t* p = rgba.data() + 4 * i;
            // Alpha moves to the top byte: bytes 10 20 30 FF become 0xFF102030.
            image.argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                            static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    }
    image.ok = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    // A missing or unreadable file yields an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string goPngTestData() {
    return "/usr/share/go-1.19/src/image/png/testdata";
}

} // namespace krox::test
