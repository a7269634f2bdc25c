/*
 * Tests that AudioFile opens WAV, Ogg, MP3 and MIDI files, reports their format, and decodes them
 * to interleaved 16-bit frames through readPackets. Each test writes its inputs into a TempDir
 * with the testaudio fixtures, opens them with AudioFile::open, and pulls the audio with readAll.
 * Decoded audio is checked by its length, by reading it again from packet 0 or from a later
 * packet, and by its dominant frequency after it is mixed to mono and resampled to 22,050 Hz.
 * Damaged Ogg files must open and describe the damage through damage(); other broken inputs must
 * fail with a non-empty error string.
 */
#include "platform/AudioFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/PcmConvert.h"
#include "support/AudioFixtures.h"

namespace {

using host::AudioFile;

// Reads blocks of up to 4000 packets from start until readPackets returns 0, so the result holds
// every frame from start to the end. The block has room for 4000 frames of at most two channels.
// With start 3000 on a 22050-frame mono file, four reads return 4000 each, a fifth returns 3050,
// and a sixth returns 0, giving 19050 samples.
std::vector<std::int16_t> readAll(AudioFile& file, std::int64_t start = 0) {
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> block(4000 * 2);
    for (std::int64_t at = start;;) {
        std::int32_t n = file.readPackets(at, 4000, block.data());
        if (n == 0)
            return all;
        // Only the first n frames in the block are valid, because a read near the end returns
        // fewer than 4000.
        all.insert(all.end(), block.begin(), block.begin() + n * file.format().channels);
        // One packet is one frame, so the next read begins right after the frames just returned.
        at += n;
    }
}

// Decoded, mixed down and brought to the mixer's 22,050 Hz.
std::vector<std::int16_t> atMixerRate(AudioFile& file, const std::vector<std::int16_t>& samples) {
    // One second of 44.1 kHz stereo has 88200 samples. It mixes to 44100 mono samples and
    // resamples to about 22050 samples.
    auto mono = testaudio::mono(samples, file.format().channels);
    return host::pcm::resample(mono.data(), mono.size(), file.format().sampleRate, 22050);
}

TEST(AudioFileTest, DecodesEachTypeToTheRightLengthAndPitch) {
    testaudio::TempDir dir;
    auto tone = testaudio::sine(1000, 44100, 2, 44100); // 1 s of 1 kHz, stereo
    auto low = testaudio::sine(600, 22050, 1, 11025);   // 0.5 s of 600 Hz, mono
    ASSERT_TRUE(testaudio::writeFile(dir / "a.wav", testaudio::wav16(tone, 2, 44100)));
    ASSERT_TRUE(testaudio::writeOgg(dir / "a.ogg", tone, 2, 44100));
    ASSERT_TRUE(testaudio::writeMp3(dir / "a.mp3", tone, 2, 44100));
    ASSERT_TRUE(testaudio::writeMp3(dir / "b.mp3", low, 1, 22050));
    // MIDI note 69 is A at 440 Hz. The MIDI case therefore expects 440 below, not the 1 kHz of the
    // sampled files.
    ASSERT_TRUE(testaudio::writeFile(dir / "a.mid", testaudio::midiNote(69, 1.0)));
    struct Case {
        const char* name;
        int channels;
        double rate;
        std::int64_t frames; // at the file's rate
        std::int64_t tolerance;
        double frequency;
    };
    // Frame counts are at each file's own rate. a.wav's 44100 frames become about 22050 mixer
    // frames, while b.mp3's 11025 frames at 22050 Hz stay 11025.
    const Case cases[] = {
        {"a.wav", 2, 44100, 44100, 0, 1000},   {"a.ogg", 2, 44100, 44100, 0, 1000},
        {"a.mp3", 2, 44100, 44100, 0, 1000},   {"b.mp3", 1, 22050, 11025, 0, 600},
        {"a.mid", 2, 44100, 44100, 2205, 440}, // the song ends with its note
    };
    for (const Case& c : cases) {
        std::string error;
        auto file = AudioFile::open(dir / c.name, &error);
        ASSERT_NE(file, nullptr) << c.name << ": " << error;
        EXPECT_EQ(file->format().channels, c.channels) << c.name;
        EXPECT_EQ(file->format().sampleRate, c.rate) << c.name;
        // A packet is one frame of 16-bit samples: 4 bytes for stereo and 2 bytes for mono.
        EXPECT_EQ(file->bytesPerPacket(), 2 * c.channels) << c.name;
        auto samples = readAll(*file);
        auto frames = static_cast<std::int64_t>(samples.size()) / c.channels;
        EXPECT_NEAR(frames, c.frames, c.tolerance) << c.name;
        // packetCount is compared only where the decoded length must be exact. The MIDI case
        // allows a 2205-frame (50 ms) tail, so its packetCount is not checked.
        if (c.tolerance == 0) {
            EXPECT_EQ(file->packetCount(), c.frames) << c.name;
        }
        auto mixed = atMixerRate(*file, samples);
        // Resampling must keep the duration. For example, 44100 frames at 44100 Hz must give 22050
        // mixer samples, within one sample.
        EXPECT_NEAR(static_cast<double>(mixed.size()), static_cast<double>(frames) * 22050 / c.rate, 1)
            << c.name;
        EXPECT_NEAR(testaudio::dominantFrequency(mixed, 22050), c.frequency, 3) << c.name;
    }
}

TEST(AudioFileTest, ReadsFromAnyPacketAndAgainFromTheStart) {
    testaudio::TempDir dir;
    auto tone = testaudio::sine(440, 22050, 1, 22050);
    ASSERT_TRUE(testaudio::writeFile(dir / "s.wav", testaudio::wav16(tone, 1, 22050)));
    ASSERT_TRUE(testaudio::writeOgg(dir / "s.ogg", tone, 1, 22050));
    ASSERT_TRUE(testaudio::writeMp3(dir / "s.mp3", tone, 1, 22050));
    ASSERT_TRUE(testaudio::writeFile(dir / "s.mid", testaudio::midiNote(60, 0.25)));
    // MP3 decoding may round a sample differently after a seek.
    const std::pair<const char*, int> files[] = {{"s.wav", 0}, {"s.ogg", 0}, {"s.mp3", 2}, {"s.mid", -1}};
    // Returns the largest absolute difference over the first n samples. The int16 values are
    // promoted to int before subtracting, so the difference cannot wrap.
    auto maxDifference = [](auto a, auto b, std::size_t n) {
        int most = 0;
        for (std::size_t i = 0; i < n; ++i)
            most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    };
    for (const auto& [name, tolerance] : files) {
        auto file = AudioFile::open(dir / name);
        ASSERT_NE(file, nullptr) << name;
        auto whole = readAll(*file);
        ASSERT_GT(whole.size(), 5000u) << name;
        auto again = readAll(*file); // back to packet 0 after the end: how a loop restarts
        ASSERT_EQ(again.size(), whole.size()) << name;
        if (tolerance < 0)
            continue; // the synthesizer's effects need not repeat sample for sample
        EXPECT_LE(maxDifference(again.begin(), whole.begin(), whole.size()), tolerance) << name;
        // On these mono files, starting at packet 3000 must drop exactly 3000 samples: 22050 −
        // 3000 = 19050 remain.
        auto tail = readAll(*file, 3000);
        ASSERT_EQ(tail.size(), whole.size() - 3000u * static_cast<std::size_t>(file->format().channels))
            << name;
        EXPECT_LE(maxDifference(tail.begin(), whole.begin() + 3000, tail.size()), tolerance) << name;
    }
}

// An Ogg file that still opens but lost bytes, or gained some, plays what it holds and
// says what is wrong with its pages.
TEST(AudioFileTest, DamagedOggFilesOpenAndSayWhatIsWrong) {
    // Makes one good five-second Ogg file and derives three damaged copies from it: one truncated,
    // one with a flipped byte, and one with trailing zeros.
    testaudio::TempDir dir;
    ASSERT_TRUE(testaudio::writeOgg(dir / "whole.ogg", testaudio::sine(440, 22050, 1, 5 * 22050), 1, 22050));
    std::ifstream in(dir / "whole.ogg", std::ios::binary);
    const std::vector<std::uint8_t> ogg((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> flipped = ogg;
    flipped[ogg.size() / 2] ^= 0xFF; // a page whose checksum no longer holds
    std::vector<std::uint8_t> longer = ogg;
    // The 1000 trailing zero bytes must be reported with that exact count.
    longer.insert(longer.end(), 1000, 0);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* damage;
        bool plays; // what comes before the damage (the decoder may end at a lost page)
    } cases[] = {
        {ogg, "", true},
        {std::vector<std::uint8_t>(ogg.begin(), ogg.end() - 10), "it ends inside a page", true},
        {flipped, "bytes are not in a whole page", false},
        {longer, "1000 bytes are not in a whole page", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testaudio::writeFile(dir / "test.ogg", c.bytes));
        std::string error;
        std::unique_ptr<AudioFile> file = AudioFile::open(dir / "test.ogg", &error);
        ASSERT_NE(file, nullptr) << c.damage << error;
        // An empty damage text marks the undamaged file, whose damage() must be empty. For each
        // damaged copy, the report must contain the expected phrase.
        if (*c.damage == 0)
            EXPECT_EQ(file->damage(), "");
        else
            EXPECT_NE(file->damage().find(c.damage), std::string::npos) << file->damage();
        // The flipped copy is not required to play, since decoding may stop at the bad page.
        if (c.plays) {
            EXPECT_FALSE(readAll(*file).empty()) << c.damage;
        }
    }
}

TEST(AudioFileTest, MissingEmptyAndBrokenFilesDoNotOpen) {
    testaudio::TempDir dir;
    auto tone = testaudio::sine(440, 22050, 1, 4410);
    ASSERT_TRUE(testaudio::writeOgg(dir / "whole.ogg", tone, 1, 22050));
    std::ifstream in(dir / "whole.ogg", std::ios::binary);
    std::vector<std::uint8_t> ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"empty.wav", {}},
        {"text.mp3", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"nodata.wav", testaudio::riff({testaudio::chunk("fmt ", testaudio::fmtContent(1, 1, 8000, 16))})},
        {"cut.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 40)},
        {"junk.mp3", {0xFF, 0xFB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"cut.mid", {'M', 'T', 'h', 'd', 0, 0}},
        // A text event claiming 256 MB in an 8-byte track: refused before the synthesizer
        // would allocate it.
        {"long-meta.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0,    0, 0,    1,    0,    96,   'M',
                           'T', 'r', 'k', 0,   0, 0, 8, 0, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0x7F, 0}},
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(testaudio::writeFile(dir / name, bytes));
        std::string error;
        EXPECT_EQ(AudioFile::open(dir / name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
        // Only this case checks the exact wording of the error. The other cases need just a
        // non-empty message.
        if (std::string(name) == "long-meta.mid") {
            EXPECT_EQ(error, "not a readable MIDI file: an event runs past the end of its track");
        }
    }
    std::string error;
    // A path that does not exist fails before any format is tried, and the error says so.
    EXPECT_EQ(AudioFile::open(dir / "absent.ogg", &error), nullptr);
    EXPECT_EQ(error, "cannot open file");
}

} // namespace
