/*
 * Tests the WAV reader in two steps. parseWav walks the RIFF chunks into a WavLayout, giving the
 * format, data offset, frame count and a damage note, or fails with an error string.
 * convertWavFrames then turns the frames at that offset into 16-bit samples. The files are built
 * in memory from the fixture helpers riff, chunk and fmtContent, so each case states its exact
 * bytes. The cases cover every accepted encoding, chunk walking with pads and defaults, files that
 * parse but are damaged, and the exact reason given for each rejected file.
 */
#include "platform/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/AudioFixtures.h"

namespace {

using host::WavFormat;
using host::WavLayout;
using testaudio::chunk;
using testaudio::fmtContent;
using testaudio::riff;
using Bytes = std::vector<std::uint8_t>;

// Expects the parse to succeed, then sizes the output as frames times channels, because
// convertWavFrames writes interleaved samples for every channel. The layout comes back through the
// reference so callers can check it too.
std::vector<std::int16_t> decode(const Bytes& file, WavLayout& layout) {
    std::string error;
    EXPECT_TRUE(host::parseWav(file.data(), file.size(), layout, error)) << error;
    std::vector<std::int16_t> out(layout.frames * static_cast<std::size_t>(layout.format.channels));
    host::convertWavFrames(layout.format, file.data() + layout.dataOffset, layout.frames, out.data());
    return out;
}

// Writes each value as `width` little-endian bytes and drops the higher ones: le({0x123456}, 3)
// gives 56 34 12.
Bytes le(std::initializer_list<std::uint32_t> values, int width) {
    Bytes out;
    for (std::uint32_t v : values)
        for (int i = 0; i < width; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

// Copies the floats' bytes as they sit in memory, so the chunk follows the host's byte order.
Bytes floats(std::initializer_list<float> values) {
    Bytes out(values.size() * 4);
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

TEST(WavReaderTest, ConvertsEveryEncodingTo16Bits) {
    struct Case {
        const char* name;
        Bytes fmt;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    Bytes extensible = fmtContent(0xFFFE, 1, 8000, 16);
    extensible.insert(extensible.end(),
                      {22, 0, 16, 0, 4, 0, 0, 0, 1, 0}); // cbSize, valid bits, mask, GUID tag
    // The fmt chunk grows to 40 bytes: 16 base bytes, 2 for cbSize and the 22 that cbSize
    // announces. The GUID's remaining bytes stay zero.
    extensible.resize(40, 0);
    // Each width keeps its top 16 bits. 8-bit is unsigned around 128, so 255 gives 127 * 256.
    // 24-bit 0x123456 keeps 0x1234. Floats scale by 32768 and clamp, so 0.5 gives 16384 and 2.0
    // gives 32767. 12 bits stored in 16 pass through unchanged.
    const Case cases[] = {
        {"8-bit", fmtContent(1, 1, 8000, 8), {128, 255, 0}, {0, 127 * 256, -128 * 256}},
        {"16-bit", fmtContent(1, 1, 8000, 16), le({0x1234, 0xFFFF, 0x8000}, 2), {0x1234, -1, -32768}},
        {"24-bit", fmtContent(1, 1, 8000, 24), le({0x123456, 0x800000}, 3), {0x1234, -32768}},
        {"32-bit", fmtContent(1, 1, 8000, 32), le({0x12345678, 0xFFFF0000}, 4), {0x1234, -1}},
        {"12 bits in 16", fmtContent(1, 1, 8000, 12), le({0x1230}, 2), {0x1230}},
        {"float", fmtContent(3, 1, 8000, 32), floats({0.5f, -1.0f, 2.0f}), {16384, -32768, 32767}},
        {"extensible", extensible, le({0x4321}, 2), {0x4321}},
    };
    for (const Case& c : cases) {
        WavLayout layout;
        EXPECT_EQ(decode(riff({chunk("fmt ", c.fmt), chunk("data", c.data)}), layout), c.expected) << c.name;
        EXPECT_EQ(layout.format.sampleRate, 8000) << c.name;
    }
}

TEST(WavReaderTest, WalksChunksWithPadsAndLongFormats) {
    // An 18-byte fmt (with cbSize), an odd LIST chunk with its pad, stereo data.
    Bytes fmt = fmtContent(1, 2, 44100, 16);
    // A zero cbSize makes the fmt chunk 18 bytes long, which the reader must step over, not
    // reject.
    fmt.insert(fmt.end(), {0, 0});
    Bytes file =
        riff({chunk("fmt ", fmt), chunk("LIST", {'a', 'b', 'c'}), chunk("data", le({1, 2, 3, 4}, 2))});
    WavLayout layout;
    EXPECT_EQ(decode(file, layout), (std::vector<std::int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(layout.format.channels, 2);
    EXPECT_EQ(layout.format.sampleRate, 44100);
    // Four 16-bit samples over two channels make two frames.
    EXPECT_EQ(layout.frames, 2u);

    // No fmt chunk: 8-bit mono at 22,050 Hz.
    decode(riff({chunk("data", {128, 129})}), layout);
    EXPECT_EQ(layout.format.bytesPerSample, 1);
    EXPECT_EQ(layout.format.sampleRate, 22050);

    // A data chunk that claims more than the file holds is cut to whole frames.
    Bytes cut = riff({chunk("fmt ", fmtContent(1, 2, 8000, 16)), chunk("data", le({5, 6, 7}, 2))});
    // The data chunk's size field starts 10 bytes from the end, because 4 size bytes are followed
    // by 6 sample bytes. It now claims 255 bytes, but only 6 are present, and they hold one 4-byte
    // stereo frame, so the trailing 7 is dropped.
    cut[cut.size() - 10] = 0xFF; // the data chunk's size, low byte
    EXPECT_EQ(decode(cut, layout), (std::vector<std::int16_t>{5, 6}));
}

// A file that plays but is not whole says what is wrong; a whole one says nothing.
TEST(WavReaderTest, NamesTheDamageOfAFileThatStillPlays) {
    const Bytes whole = riff({chunk("fmt ", fmtContent(1, 1, 8000, 16)), chunk("data", le({5, 6, 7}, 2))});
    // `cut` loses the last 2 sample bytes while its chunk still claims 6. `longer` has 3 bytes
    // after the RIFF chunk. `odd` has 3 data bytes plus a pad byte, which counts as whole.
    Bytes cut(whole.begin(), whole.end() - 2);
    Bytes longer = whole;
    longer.insert(longer.end(), {0, 0, 0});
    const Bytes odd = riff({chunk("fmt ", fmtContent(1, 1, 8000, 8)), chunk("data", {1, 2, 3})}); // padded
    const std::pair<const char*, Bytes> cases[] = {
        {"", whole},
        {"", odd},
        {"its data ends 2 bytes before its chunk does", cut},
        {"3 bytes follow its RIFF chunk", longer},
    };
    // Every case must still parse; an empty damage string marks a whole file.
    for (const auto& [damage, file] : cases) {
        WavLayout layout;
        std::string error;
        EXPECT_TRUE(host::parseWav(file.data(), file.size(), layout, error)) << damage << error;
        EXPECT_EQ(layout.damage, damage);
    }
}

// Each error must match word for word. Data {7} is one byte, less than one 16-bit frame, so it has
// no samples. truncatedFmt drops 4 bytes of a 16-byte fmt chunk, so its header claims more than
// the file holds.
TEST(WavReaderTest, RejectsMalformedFilesWithAReason) {
    Bytes pcm = fmtContent(1, 1, 8000, 16);
    Bytes adpcm = fmtContent(2, 1, 8000, 4);
    Bytes noChannels = fmtContent(1, 0, 8000, 16);
    Bytes noRate = fmtContent(1, 1, 0, 16);
    Bytes wide = fmtContent(1, 1, 8000, 40);
    Bytes notRiff = riff({chunk("data", {1})});
    // Spoiling the first byte of the RIFF tag is enough to be rejected.
    notRiff[0] = 'X';
    Bytes fullFmt = riff({chunk("fmt ", pcm)});
    Bytes truncatedFmt(fullFmt.begin(), fullFmt.end() - 4);
    const std::pair<const char*, Bytes> cases[] = {
        {"file too short for a RIFF header", Bytes{'R', 'I', 'F', 'F'}},
        {"not a RIFF WAVE file", notRiff},
        {"no data chunk", riff({chunk("fmt ", pcm)})},
        {"no data chunk", riff({})},
        {"no samples", riff({chunk("fmt ", pcm), chunk("data", {})})},
        {"no samples", riff({chunk("fmt ", pcm), chunk("data", {7})})},
        {"fmt chunk shorter than 16 bytes", riff({chunk("fmt ", Bytes(pcm.begin(), pcm.begin() + 14))})},
        {"fmt chunk cut short", truncatedFmt},
        {"compressed WAV encodings are not supported", riff({chunk("fmt ", adpcm), chunk("data", {1, 2})})},
        {"fmt chunk without channels or sample rate",
         riff({chunk("fmt ", noChannels), chunk("data", {1, 2})})},
        {"fmt chunk without channels or sample rate", riff({chunk("fmt ", noRate), chunk("data", {1, 2})})},
        {"unsupported bits per sample", riff({chunk("fmt ", wide), chunk("data", {1, 2})})},
    };
    for (const auto& [reason, file] : cases) {
        WavLayout layout;
        std::string error;
        EXPECT_FALSE(host::parseWav(file.data(), file.size(), layout, error)) << reason;
        EXPECT_EQ(error, reason);
    }
}

} // namespace
