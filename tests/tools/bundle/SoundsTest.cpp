// The bundle's sounds: the source checks, the synthesiser's guarantees (length, peak,
// repeatability, seamless loops) and the files of the built sample bundle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "defaultpkg/Ids.h"
#include "platform/AudioFile.h"
#include "support/TempDirectory.h"
#include "tools/bundle/OggVorbis.h"
#include "tools/bundle/Sounds.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Synth.h"

namespace fs = std::filesystem;

namespace {

// The sample bundle in the build tree, which the last tests read.
const fs::path kBundle = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";

// One valid 0.1 s effect line is made for each id from 0 to 37 except `except`. Passing -1 gives
// all 38 ids, which is a complete file.
std::string allEffectsBut(int except) {
    std::string text;
    for (int id = 0; id < 38; ++id)
        if (id != except)
            text += std::to_string(id) + " effect once 1 0.1 tone len=0.1 freq=440\n";
    return text;
}

class SoundsTest : public testing::Test {
protected:
    // The error of reading `text` as sounds.txt, without the directory; "" when it reads.
    std::string errorOf(const std::string& text) {
        // The reader gets the written file's full path. Stripping the directory from the message
        // leaves comparable text such as "sounds.txt:1: ...".
        try {
            bundle::readSoundSources(dir.write("sounds.txt", text));
        } catch (const bundle::Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }

    static bundle::SoundRecipe recipe(const std::string& words, bool looped, double seconds) {
        bundle::Line line{"test", 1, {}};
        std::istringstream in(words);
        for (std::string w; in >> w;)
            line.words.push_back(w);
        bundle::SoundRecipe r;
        r.line = line;
        r.looped = looped;
        r.music = looped;
        r.seconds = seconds;
        bundle::parseRecipe(line, 0, r);
        return r;
    }

    static std::vector<std::int16_t> decode(const fs::path& path) {
        auto file = host::AudioFile::open(path.string());
        std::vector<std::int16_t> out;
        if (!file)
            return out;
        std::vector<std::int16_t> block(4096);
        // Reading continues from `at`, advancing by each count read, until a call returns zero or
        // less. A file that fails to open yields an empty vector.
        for (std::int64_t at = 0;;) {
            std::int32_t n = file->readPackets(at, 4096, block.data());
            if (n <= 0)
                break;
            out.insert(out.end(), block.begin(), block.begin() + n);
            at += n;
        }
        return out;
    }

    testing_support::TempDirectory dir{"sounds"};
};

TEST_F(SoundsTest, SourceErrorsNameTheLine) {
    const std::string good = "0 effect once 1 0.1 tone len=0.1 freq=440\n";
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"0 effect loop 1 0.5 tone len=0.5 freq=440", "sounds.txt:1: an effect must not loop"},
        {"0 effect once 1 1.5 tone len=1.5 freq=440", "sounds.txt:1: an effect lasts at most 1.2 s"},
        {"0 effect once 1 0.1 tone len=0.1 freq=440\n0 effect once 1 0.1 tone len=0.1 freq=440",
         "sounds.txt:2: sound 0 is given twice"},
        {"38 effect once 1 0.1 tone len=0.1 freq=440", "sounds.txt:1: sound id 38 is outside 0-37"},
        {"NOPE effect once 1 0.1 tone len=0.1 freq=440", "sounds.txt:1: unknown Sound \"NOPE\""},
        {"0 noise once 1 0.1 tone len=0.1 freq=440", "sounds.txt:1: expected effect or music"},
        {"0 effect once 300 0.1 tone len=0.1 freq=440", "sounds.txt:1: the priority must be 0-255"},
        {"0 effect once 1 0 tone len=0.1 freq=440", "sounds.txt:1: \"0\" is not a length"},
        {"0 effect once 1 0.1 buzz len=0.1", "sounds.txt:1: unknown layer \"buzz\""},
        {"0 effect once 1 0.1 tone len=0.1 pitch=4", "sounds.txt:1: a tone layer has no \"pitch\""},
        {"0 effect once 1 0.1 tone len=0.1", "sounds.txt:1: a tone needs freq= or from= and to="},
        {"0 effect once 1 0.1 tone len=0.2 freq=440", "sounds.txt:1: a tone layer ends after the sound"},
        {"0 effect once 1 0.1 tone len=0.1 freq=440 wave=noise", "sounds.txt:1: wave=noise: expected sine"},
        {"0 effect once 1 0.1 tone len=0.1 freq=99999", "sounds.txt:1: freq=99999: outside"},
        {"0 effect once 1 0.1 tone len=0.1 freq=4x0", "sounds.txt:1: freq=4x0: not a number"},
        {"0 effect once 1 0.1", "sounds.txt:1: expected: <id>"},
        {"0 effect once 1 0.1 seed=1", "sounds.txt:1: the recipe has no layer"},
        {"0 effect once 1 0.1 seed=1 tone", "sounds.txt:1: a tone layer needs len="},
        {"31 music loop 2 9 tempo=120 key=A2 pad", "sounds.txt:1: at this tempo"},
        {"31 music loop 2 16 tempo=120 pad", "sounds.txt:1: pitched voices need key="},
        {"31 music loop 2 16 kick", "sounds.txt:1: drums and voices need tempo="},
        {"31 music loop 2 16 tempo=120 key=H2 pad", "sounds.txt:1: key=H2: expected a note"},
        {"31 music loop 2 16 tempo=120 key=A2 chords=1,9 pad", "sounds.txt:1: chords=1,9: expected scale"},
        {"31 music loop 2 16 tempo=120 kick pattern=x-x-", "sounds.txt:1: pattern=x-x-: expected"},
        {"31 music loop 2 16 tempo=120 beat=4 kick", "sounds.txt:1: unknown setting \"beat\""},
    };
    // rfind(error, 0) == 0 holds only when the message starts with the table's text, so each case
    // gives just a prefix. The full message is printed on failure.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.line + "\n").rfind(c.error, 0), 0u)
            << c.line << "\n-> " << errorOf(c.line + "\n");
    // With only id 0 given, the message lists every other id in ascending order.
    EXPECT_EQ(errorOf(good),
              "sounds.txt: no line for sound 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "
              "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, "
              "37 (every id 0-37 needs one)");
    // All 38 ids present reads cleanly. Dropping one, such as 17, names just that id.
    EXPECT_EQ(errorOf(allEffectsBut(-1)), "");
    EXPECT_EQ(errorOf(allEffectsBut(17)).rfind("sounds.txt: no line for sound 17 ", 0), 0u);
}

TEST_F(SoundsTest, TheDescriptorFileListsEverySoundWithItsOwnAudioFile) {
    auto sources = bundle::readSoundSources(
        dir.write("sounds.txt", allEffectsBut(31) + "MENU_MUSIC music loop 2 2 tempo=120 key=A2 pad\n"));
    std::vector<std::uint8_t> audio = bundle::soundDescriptorFile(sources);
    // A 4-byte header is followed by 7 bytes for each of 38 sounds: 4 + 266 = 270. Byte 3 holds
    // the count.
    ASSERT_EQ(audio.size(), 4u + 38 * 7);
    EXPECT_EQ(audio[3], 38);
    // present, looped, type, file type, priority, manipulable, audio object
    EXPECT_EQ(std::vector<std::uint8_t>(audio.begin() + 4, audio.begin() + 11),
              (std::vector<std::uint8_t>{1, 0, 0, 2, 1, 1, 0}));
    // Sound 31's record starts at 4 + 31 x 7 = 221. Being music, it is marked looped and refers to
    // an audio object numbered 31.
    const std::size_t music = 4 + 31 * 7;
    EXPECT_EQ(std::vector<std::uint8_t>(audio.begin() + music, audio.begin() + music + 7),
              (std::vector<std::uint8_t>{1, 1, 1, 4, 2, 1, 31}));
    // The music id gets an .ogg file and an effect id gets a .wav file, each named after its id.
    EXPECT_EQ(bundle::soundFileName(sources[31]), "au31.ogg");
    EXPECT_EQ(bundle::soundFileName(sources[30]), "au30.wav");
}

TEST_F(SoundsTest, SynthesisHasItsLengthAndPeakRepeatsExactlyAndLoopsWithoutASeam) {
    auto effect =
        recipe("seed=3 noise len=0.3 lp=2000 tone at=0.1 len=0.2 from=300 to=90 wave=saw", false, 0.3);
    auto a = bundle::synthesize(effect, bundle::kEffectPeak);
    EXPECT_EQ(a, bundle::synthesize(effect, bundle::kEffectPeak));
    // A 0.3 s recipe at 22,050 samples a second gives 0.3 x 22050 = 6615 samples.
    ASSERT_EQ(a.size(), 6615u);
    int peak = 0;
    for (std::int16_t s : a)
        peak = std::max(peak, std::abs(int{s}));
    EXPECT_EQ(peak, 16384);                 // -6 dBFS
    EXPECT_LT(std::abs(int{a.back()}), 64); // an effect ends on silence

    // Something that rings past the end of a loop comes back at its start: the last
    // sample leads into the first as smoothly as any neighbours inside the loop.
    auto loop = recipe("seed=5 tempo=120 key=A2 chords=1,4 pad bass lead kick pattern=.......X", true, 4);
    auto m = bundle::synthesize(loop, bundle::kMusicPeak);
    // A 4 s loop gives 4 x 22050 = 88200 samples.
    ASSERT_EQ(m.size(), 88200u);
    // The largest jump between neighbouring samples is the bar for the seam check. The wrap from
    // the last sample back to the first may jump no further than any step inside the loop.
    int largestStep = 0;
    for (std::size_t i = 1; i < m.size(); ++i)
        largestStep = std::max(largestStep, std::abs(m[i] - m[i - 1]));
    EXPECT_LE(std::abs(m.front() - m.back()), largestStep);
    EXPECT_GT(std::abs(int{m.front()}) + std::abs(int{m[1]}), 0); // the kick's ring continues at the start

    // The crowd layer's loop is held to the same seam rule.
    auto crowd = bundle::synthesize(recipe("seed=7 crowd cheers=2", true, 2), bundle::kMusicPeak);
    int crowdStep = 0;
    for (std::size_t i = 1; i < crowd.size(); ++i)
        crowdStep = std::max(crowdStep, std::abs(crowd[i] - crowd[i - 1]));
    EXPECT_LE(std::abs(crowd.front() - crowd.back()), crowdStep);

    // The encoder gives the same bytes for the same samples, and exactly the samples back.
    auto ogg = bundle::encodeOggVorbis(m, 1, 22050, 0.4f, 99);
    // Encoding the same samples twice must give identical bytes.
    EXPECT_EQ(ogg, bundle::encodeOggVorbis(m, 1, 22050, 0.4f, 99));
    // Decoding must give back exactly as many samples as were encoded.
    EXPECT_EQ(decode(dir.write("m.ogg", std::string(ogg.begin(), ogg.end()))).size(), m.size());
    std::string error;
    // A channel count of 3 gives an empty result and an error text naming the count.
    EXPECT_TRUE(bundle::encodeOggVorbis(m, 3, 22050, 0.4f, 1, &error).empty());
    EXPECT_NE(error.find("3 channel(s)"), std::string::npos);
}

TEST_F(SoundsTest, TheSampleBundleHoldsEverySoundAtItsListedLength) {
    auto sources = bundle::readSoundSources(std::string(KROX_SOURCE_DIR) + "/data/sounds.txt");
    std::ifstream in(kBundle / "audio", std::ios::binary);
    std::vector<std::uint8_t> audio((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(audio, bundle::soundDescriptorFile(sources));
    for (const bundle::SoundSource& s : sources) {
        SCOPED_TRACE(bundle::soundFileName(s));
        const fs::path path = kBundle / bundle::soundFileName(s);
        // The length rounds to the nearest sample; for example, 1.2 s gives 26460.
        const auto expected = static_cast<std::size_t>(s.recipe.seconds * 22050 + 0.5);
        std::vector<std::int16_t> samples = decode(path);
        EXPECT_EQ(samples.size(), expected);
        // Ids from MENU_MUSIC upwards are looped music with priority 2. Every id below it is a
        // one-shot effect with priority 1.
        EXPECT_EQ(s.recipe.music, s.id >= defaultpkg::Sound::MENU_MUSIC);
        EXPECT_EQ(s.recipe.looped, s.recipe.music);
        EXPECT_EQ(s.priority, s.recipe.music ? 2 : 1);
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        // 44 bytes covers the whole WAV header, and also the Ogg serial at bytes 14-17.
        ASSERT_GE(bytes.size(), 44u);
        if (s.recipe.music) {
            // Ogg pages carry the fixed serial at bytes 14-17.
            const std::uint32_t serial =
                bytes[14] | bytes[15] << 8 | bytes[16] << 16 | std::uint32_t{bytes[17]} << 24;
            EXPECT_EQ(serial, static_cast<std::uint32_t>(bundle::kOggSerialBase + s.id));
            continue;
        }
        // RIFF, a 16-byte fmt chunk of 16-bit PCM mono at 22,050 Hz, the data, nothing else.
        const std::uint8_t header[] = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                                       't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x22, 0x56, 0,   0,
                                       0x44, 0xAC, 0,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
        for (std::size_t i = 0; i < sizeof header; ++i) {
            if (i < 4 || i > 7) { // the RIFF size follows from the data size
                EXPECT_EQ(bytes[i], header[i]) << i;
            }
        }
        // The data chunk's size sits little-endian at bytes 40-43. At 2 bytes per sample it must
        // be twice the sample count, and the file must hold nothing past the data.
        const std::uint32_t data =
            bytes[40] | bytes[41] << 8 | bytes[42] << 16 | std::uint32_t{bytes[43]} << 24;
        EXPECT_EQ(data, expected * 2);
        EXPECT_EQ(bytes.size(), 44 + data);
        // Each effect's peak must lie above 8000 and at most 16384.
        int peak = 0;
        for (std::int16_t v : samples)
            peak = std::max(peak, std::abs(int{v}));
        EXPECT_LE(peak, 16384);
        EXPECT_GT(peak, 8000);
    }
}

// The seeds of the audio fuzz targets are inputs each reader takes whole: a seed that
// a reader refused would leave its target mutating nothing but refusals.
TEST_F(SoundsTest, TheFuzzSeedsOpenWholeInTheRuntimesReaders) {
    const std::vector<bundle::SoundSeed> seeds =
        bundle::soundFuzzSeeds(std::string(KROX_SOURCE_DIR) + "/data/sounds.txt");
    for (const bundle::SoundSeed& seed : seeds) {
        // Each seed is written under its own file name in the test directory so the runtime reader
        // opens it as a real file.
        const fs::path path = dir.path() / fs::path(seed.path).filename();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.bytes.data()),
                   static_cast<std::streamsize>(seed.bytes.size()));
        std::string error;
        std::unique_ptr<host::AudioFile> file = host::AudioFile::open(path.string(), &error);
        ASSERT_NE(file, nullptr) << seed.path << ": " << error;
        EXPECT_EQ(file->damage(), "") << seed.path;
        // The block holds 4096 frames of two channels. The first read must return some samples.
        std::vector<std::int16_t> block(2 * 4096); // stereo
        EXPECT_GT(file->readPackets(0, 4096, block.data()), 0) << seed.path;
        EXPECT_LE(seed.bytes.size(), 8192u) << seed.path; // small seeds keep the targets fast
    }
    // The data file must produce exactly six seeds.
    EXPECT_EQ(seeds.size(), 6u);
}

} // namespace
