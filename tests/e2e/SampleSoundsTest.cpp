// The sample bundle's sounds heard through the game's sound layer on the virtual
// audio output: every sound realises, the menu music fades in and settles at its
// level and loops without a gap; and krox --record-audio writes what was heard.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "platform/AudioFile.h"
#include "platform/Files.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"

namespace fs = std::filesystem;

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::AudioPlayer;
namespace Sound = defaultpkg::Sound;

const std::string kBundle = std::string(KROX_BINARY_DIR) + "/shell/bundle";

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

class SampleSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = std::make_unique<host::PosixFiles>(kBundle, documents.path().string());
        host::Files::install(files.get());
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        AppZEBKROX::_loadAudioData();
        // Every sound gets its player, as a load of every group would give it.
        for (int i = 0; i < Sound::COUNT; ++i)
            if (AppZEBKROX::_soundFiles[i])
                AppZEBKROX::_soundPlayers[i] = new AudioPlayer(AppZEBKROX::_soundFiles[i], nullptr);
    }
    void TearDown() override {
        defaultpkg::StaticData::__clfinalize();
        host::Files::install(&platform.files);
    }
    // Frames of 60 ms with the game's per-frame sound step; what was heard meanwhile.
    std::vector<std::int16_t> frames(int n) {
        std::vector<std::int16_t> heard;
        for (int i = 0; i < n; ++i) {
            auto part = platform.play(0.06);
            heard.insert(heard.end(), part.begin(), part.end());
            AppZEBKROX::_tickAudioCommands();
        }
        return heard;
    }

    testing_support::MediaPlatform platform;
    testaudio::TempDir documents;
    std::unique_ptr<host::PosixFiles> files;
};

TEST_F(SampleSoundsTest, EverySoundOfTheBundleRealises) {
    ASSERT_TRUE(AppZEBKROX::_soundsInitialized);
    for (int i = 0; i < Sound::COUNT; ++i) {
        ASSERT_NE(AppZEBKROX::_soundFiles[i], nullptr) << i;
        EXPECT_EQ(AppZEBKROX::_soundFiles[i]->_getType(), i >= Sound::MENU_MUSIC ? 1 : 0) << i;
        EXPECT_TRUE(AppZEBKROX::_soundPlayers[i]->_isProperlyInitialized()) << i;
    }
    // An effect is heard at once, at the effect level.
    AppZEBKROX::playSoundEffect(Sound::RING_BELL, 100);
    auto heard = frames(5);
    EXPECT_GT(rms(heard, 0, heard.size()), 300);
}

TEST_F(SampleSoundsTest, MenuMusicFadesInSettlesAtLevelThreeAndLoopsWithoutAGap) {
    AppZEBKROX::_soundsInitialized = true;
    AppZEBKROX::Instance->hook_playMenuMusic();
    frames(1); // the request becomes current on this frame's sound step
    auto player = AppZEBKROX::_soundPlayers[Sound::MENU_MUSIC];
    ASSERT_TRUE(player->isPlaying());
    // Ten seconds into a sixteen-second track: the fade has long ended at level 3.
    auto heard = frames(200);
    EXPECT_EQ(player->currentVolume, 60);
    const std::size_t second = 22050;
    EXPECT_GT(rms(heard, 2 * second, 4 * second), 4 * rms(heard, 0, second / 10));

    // What is heard is the file at 60 %: its loudest sample, scaled.
    auto file = host::AudioFile::open(kBundle + "/au31.ogg");
    ASSERT_TRUE(file);
    std::vector<std::int16_t> decoded(static_cast<std::size_t>(file->packetCount()));
    ASSERT_EQ(file->readPackets(0, static_cast<std::int32_t>(decoded.size()), decoded.data()),
              static_cast<std::int32_t>(decoded.size()));
    int fileLoudest = 0, heardLoudest = 0;
    for (std::int16_t s : decoded)
        fileLoudest = std::max(fileLoudest, std::abs(int{s}));
    for (std::size_t i = 2 * second; i < heard.size(); ++i)
        heardLoudest = std::max(heardLoudest, std::abs(int{heard[i]}));
    EXPECT_NEAR(heardLoudest, 0.6 * fileLoudest, 0.08 * fileLoudest);

    // Two loops later the same samples come again at the same distance: nothing was
    // inserted at the seams, and nothing went silent there.
    auto more = frames(534); // 32.04 s more
    heard.insert(heard.end(), more.begin(), more.end());
    const std::size_t period = decoded.size();
    std::size_t mismatches = 0;
    for (std::size_t i = 3 * second; i < 3 * second + period; ++i)
        mismatches += std::abs(heard[i] - heard[i + period]) > 1 ? 1 : 0;
    EXPECT_EQ(mismatches, 0u);
    for (std::size_t at = 2 * second; at + 220 < heard.size(); at += 220)
        ASSERT_GT(rms(heard, at, at + 220), 10) << "silence at " << double(at) / second << " s";
}

TEST(RecordAudioTest, KroxWritesTheWholeRunAsAWavFile) {
    testaudio::TempDir dir;
    const fs::path wav = dir / "run.wav";
    // The run's length is the script's: a quit at 1.14 s.
    std::ofstream(dir / "quit.txt") << "1.14 quit\n";
    const std::string command = std::string(KROX_BINARY_DIR) + "/shell/krox --headless --script " +
                                (dir / "quit.txt").string() + " --documents " + (dir / "documents").string() +
                                " --record-audio " + wav.string() + " > " + (dir / "out.txt").string() +
                                " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream out(dir / "out.txt");
    std::string printed((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(printed.find(wav.string()), std::string::npos) << printed;

    auto file = host::AudioFile::open(wav.string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->format().sampleRate, 22050);
    EXPECT_EQ(file->format().channels, 1);
    EXPECT_NEAR(static_cast<double>(file->packetCount()) / 22050, 1.14, 0.061);

    std::string refused;
    status = std::system((std::string(KROX_BINARY_DIR) + "/shell/krox --record-audio x.wav > " +
                          (dir / "refused.txt").string() + " 2>&1")
                             .c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
