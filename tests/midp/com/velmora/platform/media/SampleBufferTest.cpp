/*
 * Checks decoding of in-memory WAV bytes into SampleBuffer's signed 8-bit mono samples at 22,050
 * Hz. It also checks conversion from other rates and channel counts, and refusal of unplayable
 * files with an exact reason string. Buffers are reference counted, so they are freed through
 * release rather than delete.
 */
#include "com/velmora/platform/media/SampleBuffer.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/AudioFixtures.h"

namespace {

using com::velmora::platform::media::SampleBuffer;

// unique_ptr's default delete would bypass the share count, so this deleter calls release instead.
struct Release {
    void operator()(SampleBuffer* b) const { b->release(); }
};
using Samples = std::unique_ptr<SampleBuffer, Release>;

Samples decode(const std::vector<std::uint8_t>& file, std::string* error = nullptr) {
    return Samples(SampleBuffer::fromWav(file.data(), file.size(), error));
}

// Multiplies each 8-bit sample by 256 to return to 16-bit scale, for example 0x12 becomes 4608,
// before measuring frequency.
std::vector<std::int16_t> widened(const SampleBuffer& b) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(b.sampleCount));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(b.data[i] * 256);
    return out;
}

// For 8-bit data, 128 maps to 0, 255 to 127 and 0 to -128. For 16-bit, 0x1234 keeps 0x12 and -1
// (0xFFFF) keeps 0xFF, which is -1. With no fmt chunk, 130 is read as 8-bit, giving 2.
TEST(SampleBufferTest, MixerFormatFilesKeepTheirBytes) {
    using testaudio::chunk;
    using testaudio::fmtContent;
    using testaudio::riff;
    // 8-bit: b - 128. 16-bit: the high byte of each value.
    auto eight = decode(riff({chunk("fmt ", fmtContent(1, 1, 22050, 8)), chunk("data", {128, 255, 0})}));
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->shareCount, 1);
    EXPECT_EQ(std::vector<std::int8_t>(eight->data.get(), eight->data.get() + eight->sampleCount),
              (std::vector<std::int8_t>{0, 127, -128}));
    auto sixteen = decode(testaudio::wav16({0x1234, -1, -32768, 0x7FFF}, 1, 22050));
    ASSERT_NE(sixteen, nullptr);
    EXPECT_EQ(std::vector<std::int8_t>(sixteen->data.get(), sixteen->data.get() + sixteen->sampleCount),
              (std::vector<std::int8_t>{0x12, -1, -128, 127}));
    // A LIST chunk before the data, and no fmt at all: 8-bit.
    auto listed = decode(riff({chunk("LIST", {1, 2, 3}), chunk("data", {130})}));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->data[0], 2);
}

// Half a second at any rate or channel count should give about 11,025 mono samples at 22,050 Hz,
// with the tone's pitch kept within 2 Hz.
TEST(SampleBufferTest, OtherRatesAndChannelsAreConvertedNotPlayedAtTheWrongSpeed) {
    struct Case {
        std::uint32_t rate;
        int channels;
        double frequency;
    };
    for (Case c : {Case{44100, 2, 1000}, Case{11025, 1, 500}, Case{48000, 1, 2000}, Case{22050, 2, 800}}) {
        auto tone = testaudio::sine(c.frequency, c.rate, c.channels, c.rate / 2, 0.8); // half a second
        auto b = decode(testaudio::wav16(tone, c.channels, c.rate));
        ASSERT_NE(b, nullptr) << c.rate;
        EXPECT_NEAR(b->sampleCount, 11025, 1) << c.rate;
        EXPECT_NEAR(testaudio::dominantFrequency(widened(*b), 22050), c.frequency, 2) << c.rate;
    }
}

// At 1 Hz, 4000 samples last 4000 s, which would be 88,200,000 samples at 22,050 Hz, so this file
// is refused. Each error string must match its case name exactly.
TEST(SampleBufferTest, UnplayableFilesGiveNoBuffer) {
    using testaudio::chunk;
    using testaudio::fmtContent;
    using testaudio::riff;
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"no data chunk", riff({chunk("fmt ", fmtContent(1, 1, 22050, 16))})},
        {"no samples", riff({chunk("fmt ", fmtContent(1, 1, 22050, 16)), chunk("data", {})})},
        {"sound too long",
         riff({chunk("fmt ", fmtContent(1, 1, 1, 8)), chunk("data", std::vector<std::uint8_t>(4000))})},
        {"file too short for a RIFF header", {}},
    };
    for (const auto& [reason, file] : cases) {
        std::string error;
        EXPECT_EQ(decode(file, &error), nullptr) << reason;
        EXPECT_EQ(error, reason);
    }
}

} // namespace
