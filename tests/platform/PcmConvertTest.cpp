/*
 * Tests resample and toMono against generated sine waves. Changing the sample rate must keep a
 * signal's length in time, its pitch and its level, must damp content above the new Nyquist
 * frequency, and must leave samples unchanged when the rates are equal. toMono averages
 * interleaved channels.
 */
#include "platform/PcmConvert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/AudioFixtures.h"

namespace {

// Root-mean-square level, used to compare loudness before and after conversion.
double rms(const std::vector<std::int16_t>& v) {
    double sum = 0;
    for (std::int16_t s : v)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(v.size()));
}

TEST(PcmConvertTest, ChangesRateKeepingLengthInTimeAndPitch) {
    struct Case {
        double from, to, frequency;
    };
    for (Case c : {Case{44100, 22050, 1000}, Case{11025, 22050, 440}, Case{48000, 22050, 3000},
                   Case{8000, 22050, 700}}) {
        // One second at the source rate is c.from samples, so one second at 22050 Hz must come out
        // as exactly 22050 samples, with the tone within 1 Hz.
        auto in = testaudio::sine(c.frequency, c.from, 1, static_cast<std::size_t>(c.from)); // one second
        auto out = host::pcm::resample(in.data(), in.size(), c.from, c.to);
        EXPECT_EQ(out.size(), 22050u) << c.from;
        EXPECT_NEAR(testaudio::dominantFrequency(out, c.to), c.frequency, 1) << c.from;
        EXPECT_NEAR(rms(out), rms(in), rms(in) * 0.1) << c.from; // well below the new Nyquist: level kept
    }
    std::vector<std::int16_t> same = {1, -2, 3};
    EXPECT_EQ(host::pcm::resample(same.data(), 3, 22050, 22050), same);
    EXPECT_TRUE(host::pcm::resample(nullptr, 0, 44100, 22050).empty());
}

TEST(PcmConvertTest, LoweringTheRateDampsWhatWouldFoldBack) {
    // 15 kHz cannot exist at 22.05 kHz; without a filter it would come back at 7.05 kHz.
    auto in = testaudio::sine(15000, 44100, 1, 44100);
    auto out = host::pcm::resample(in.data(), in.size(), 44100, 22050);
    EXPECT_LT(rms(out), rms(in) * 0.3);
}

TEST(PcmConvertTest, DownmixAveragesChannels) {
    std::vector<std::int16_t> stereo = {100, 300, -32768, -32768, 32767, -32767};
    // Three stereo frames: (100 + 300) / 2 = 200; two -32768 values give -32768 without wrapping,
    // so the sum must be done wider than 16 bits; and 32767 with -32767 gives 0.
    EXPECT_EQ(host::pcm::toMono(stereo.data(), 3, 2), (std::vector<std::int16_t>{200, -32768, 0}));
}

} // namespace
