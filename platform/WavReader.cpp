/*
 * Reads the layout of a RIFF WAVE file through a callback that copies bytes at an offset, so a
 * file and an in-memory buffer share one parser, and turns its samples into 16-bit integers.
 * parseWav walks the chunks from offset 12, lets each fmt chunk replace the format, and stops at
 * the first data chunk. Truncated data or trailing bytes are recorded as damage rather than
 * failing. convertWavFrames then takes the format parseWav produced.
 */
#include "platform/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace host {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

std::uint32_t le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8);
}
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool fail(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// Reads only tag, channels, rate and bits; byte rate and block align are not checked, and the
// sample width is bits rounded up to bytes, so 12 bits gives 2.
bool readFormat(const std::uint8_t* fmt, std::uint32_t size, WavFormat& format, std::string& error) {
    if (size < 16)
        return fail(error, "fmt chunk shorter than 16 bytes");
    int tag = static_cast<int>(le16(fmt));
    int channels = static_cast<int>(le16(fmt + 2));
    std::uint32_t rate = le32(fmt + 4);
    int bits = static_cast<int>(le16(fmt + 14));
    if (tag == kFormatExtensible) {
        if (size < 40)
            return fail(error, "extensible fmt chunk shorter than 40 bytes");
        tag = static_cast<int>(le16(fmt + 24)); // the sub-format GUID starts with the plain tag
    }
    if (tag != kFormatPcm && tag != kFormatFloat)
        return fail(error, "compressed WAV encodings are not supported");
    if (channels < 1 || rate == 0)
        return fail(error, "fmt chunk without channels or sample rate");
    int bytes = (bits + 7) / 8;
    bool ok = tag == kFormatPcm ? bytes >= 1 && bytes <= 4 : bytes == 4 || bytes == 8;
    if (!ok)
        return fail(error, "unsupported bits per sample");
    format.encoding = tag == kFormatPcm ? WavFormat::Encoding::Integer : WavFormat::Encoding::Float;
    format.channels = channels;
    format.sampleRate = rate;
    format.bytesPerSample = bytes;
    return true;
}

} // namespace

bool parseWav(const WavByteReader& read, std::uint64_t fileSize, WavLayout& layout, std::string& error) {
    std::uint8_t header[12];
    if (fileSize < 12 || read(0, header, 12) != 12)
        return fail(error, "file too short for a RIFF header");
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    WavFormat format; // without a "fmt " chunk: 8-bit mono at the mixer's rate
    std::uint64_t offset = 12;
    // Fewer than 8 bytes left, or a short read, ends the walk with no data chunk.
    while (offset + 8 <= fileSize) {
        std::uint8_t chunk[8];
        if (read(offset, chunk, 8) != 8)
            break;
        std::uint32_t size = le32(chunk + 4);
        std::uint64_t content = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmt[40] = {};
            // Reads at most 40 bytes; a longer chunk's rest is skipped by the offset step, while
            // readFormat still sees the declared size.
            std::size_t want = std::min<std::uint32_t>(size, sizeof fmt);
            if (content + want > fileSize || read(content, fmt, want) != want)
                return fail(error, "fmt chunk cut short");
            if (!readFormat(fmt, size, format, error))
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Clamped to what the file holds: a declared 1000 with 600 bytes left reads 600 and
            // reports 400 bytes missing.
            std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - content);
            layout.format = format;
            layout.dataOffset = content;
            // A partial last frame is dropped: 1001 bytes of 16-bit stereo give 250 frames.
            layout.frames = bytes / static_cast<std::uint64_t>(format.frameBytes());
            if (layout.frames == 0)
                return fail(error, "no samples");
            // The RIFF chunk holds the whole file, its last chunk padded to an even size.
            const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(le32(header + 4));
            // Only one damage is reported, truncation first; one pad byte after an odd RIFF end is
            // allowed, so riff size 1001 ends at 1009 and a 1011-byte file reports 2 extra bytes.
            if (bytes < size)
                layout.damage =
                    "its data ends " + std::to_string(size - bytes) + " bytes before its chunk does";
            else if (fileSize > riffEnd + (riffEnd & 1))
                layout.damage = std::to_string(fileSize - riffEnd) + " bytes follow its RIFF chunk";
            return true;
        }
        // Chunks are padded to even sizes: a 7-byte chunk's successor starts 8 bytes after its
        // content.
        offset = content + size + (size & 1);
    }
    return fail(error, "no data chunk");
}

bool parseWav(const std::uint8_t* bytes, std::size_t size, WavLayout& layout, std::string& error) {
    // Copies what lies inside the buffer and returns the short count, 0 past its end.
    auto read = [&](std::uint64_t offset, void* dst, std::size_t n) -> std::size_t {
        if (offset >= size)
            return 0;
        std::size_t k = std::min<std::uint64_t>(n, size - offset);
        std::memcpy(dst, bytes + offset, k);
        return k;
    };
    return parseWav(read, size, layout, error);
}

void convertWavFrames(const WavFormat& format, const std::uint8_t* src, std::size_t frames,
                      std::int16_t* dst) {
    std::size_t count = frames * static_cast<std::size_t>(format.channels);
    const int width = format.bytesPerSample;
    if (format.encoding == WavFormat::Encoding::Float) {
        for (std::size_t i = 0; i < count; ++i, src += width) {
            double v;
            if (width == 4) {
                float f;
                std::memcpy(&f, src, 4); // IEEE little-endian, as on every host we build for
                v = f;
            } else {
                std::memcpy(&v, src, 8);
            }
            // NaN becomes 0; 0.5 gives 16384, and 1.0 gives 32768, clamped to 32767.
            v = std::isnan(v) ? 0.0 : std::clamp(v * 32768.0, -32768.0, 32767.0);
            dst[i] = static_cast<std::int16_t>(std::lround(v));
        }
        return;
    }
    // 24-bit bytes 00 00 80 give 0x8000, which is -32768.
    for (std::size_t i = 0; i < count; ++i, src += width) {
        // 8-bit samples are unsigned around 128: 0 gives -32768 and 255 gives 32512.
        if (width == 1)
            dst[i] = static_cast<std::int16_t>((src[0] - 128) * 256);
        else // the two most significant bytes of a little-endian value
            dst[i] = static_cast<std::int16_t>(src[width - 2] | src[width - 1] << 8);
    }
}

} // namespace host
