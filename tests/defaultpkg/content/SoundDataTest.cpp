// The sound descriptors read from "/audio" (well-formed files and a table of bad
// ones) and the loader's sound kind: players made and dropped with the requested
// resource groups.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "com/velmora/platform/media/BufferPlayer.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "support/AudioFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::AudioFile;
using defaultpkg::AudioPlayer;
using javax::microedition::media::Player;
namespace Sound = defaultpkg::Sound;

using Bytes = std::vector<int>;

// "/audio": three header bytes, the count, then the record bytes.
std::string audioFile(int count, const Bytes& records) {
    // Each value is cast to one byte, so a count up to 127 stays positive. The file is the 4
    // leading bytes plus the records: audioFile(0, record(0)) is 11 bytes, 7 of them after the
    // count.
    std::string out = {'\x01', '\x02', '\x03', static_cast<char>(count)};
    for (int b : records)
        out.push_back(static_cast<char>(b));
    return out;
}

// A present record: looped, type, file type, priority, manipulable, audio object.
Bytes record(int audioObject, int type = 0, int looped = 0, int fileType = 2) {
    // Seven bytes, starting with a leading 1 that marks the sound as present; a lone 0 byte
    // instead marks an absent sound. An audio object equal to the sound's own id means its own
    // file. -1 also means its own file, but the record must then be followed by four more bytes.
    return {1, looped, type, fileType, 1, 1, audioObject};
}

// Takes the left side by value and appends, so test byte lists can be chained without changing any
// operand.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SoundDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader state (_soundFiles, _soundsInitialized, stream counters) is static, so each
        // test starts from a fresh initialization and TearDown finalizes it again.
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // Loads `bytes` as "/audio" (nothing when null) and returns what went to stderr.
    std::string load(const std::string* bytes) {
        // With null no resource is added, but a fixture that already added "audio" keeps it; the
        // missing-file case removes it explicitly.
        if (bytes)
            platform.addResource("audio", *bytes);
        // Stderr is captured only around the load, so the returned text holds just the loader's
        // diagnostics.
        testing::internal::CaptureStderr();
        AppZEBKROX::_loadAudioData();
        return testing::internal::GetCapturedStderr();
    }
    std::string load(const std::string& bytes) { return load(&bytes); }

    // The sound ids whose slot holds something.
    template <class T> static std::set<int> filled(const ArrayReference<Reference<T>>& slots) {
        std::set<int> ids;
        // Indices run over the whole array, so an id in the result is a slot number, not a count.
        for (int i = 0; i < slots->length; ++i)
            if (slots[i])
                ids.insert(i);
        return ids;
    }
    static std::set<int> described() { return filled(AppZEBKROX::_soundFiles); }
    static Reference<AudioFile> file(int id) { return AppZEBKROX::_soundFiles[id]; }

    testing_support::MediaPlatform platform;
};

TEST_F(SoundDataTest, RecordsBecomeDescriptorsWithTheirOffsets) {
    // Sound 0 absent; 1 with a file of its own and 4 extra bytes; 2 its own; 3 plays 1's
    // file; 4 absent.
    EXPECT_EQ(load(audioFile(5, Bytes{0} + record(-1, 1, 1, 4) + Bytes{9, 9, 9, 9} + record(2) + record(1) +
                                    Bytes{0})),
              "");
    EXPECT_TRUE(AppZEBKROX::_soundsInitialized);
    EXPECT_EQ(described(), (std::set<int>{1, 2, 3}));
    // Offset 16 traced: 4 leading bytes + 1 byte for absent sound 0 + 7 record bytes + the 4 bytes
    // after an audio object of -1.
    EXPECT_EQ(file(1)->_getOffset(), 16);
    EXPECT_EQ(file(1)->_getAudioObjectIdx(), 1);
    EXPECT_EQ(file(1)->_getType(), 1);
    EXPECT_EQ(file(1)->_getFileType(), 4);
    EXPECT_TRUE(file(1)->_isLooped());
    EXPECT_TRUE(file(1)->_isManipulable());
    EXPECT_EQ(file(1)->_getPriority(), 1);
    EXPECT_EQ(file(1)->_getSoundId(), 1);
    // Sound 2's record follows at 16 and takes 7 bytes; with no extra bytes its offset is 16 + 7 =
    // 23.
    EXPECT_EQ(file(2)->_getOffset(), 23);
    EXPECT_EQ(file(3)->_getAudioObjectIdx(), 1);
    // Sound 3 names sound 1 as audio object, so it takes sound 1's file offset, while type and
    // looped still come from its own record.
    EXPECT_EQ(file(3)->_getOffset(), 16); // the audio object's
    EXPECT_EQ(file(3)->_getType(), 0);    // its own kind
    EXPECT_FALSE(file(3)->_isLooped());

    // Loaded once: a second call reads nothing.
    load(audioFile(1, record(0)));
    // _soundsInitialized is already true, so the second call leaves the descriptors from the first
    // file in place.
    EXPECT_EQ(described(), (std::set<int>{1, 2, 3}));
}

TEST_F(SoundDataTest, AnAbsentRecordThenAPresentOne) {
    // Audio object 1 is sound 1's own id: offset 4 + 1 + 7 = 12. With -1 the four extra bytes
    // follow, so the offset is 16.
    for (auto [audioObject, offset] : {std::pair{1, 12}, std::pair{-1, 16}}) {
        // Both flag and slot are reset, or the guard against a second load would skip this
        // iteration.
        AppZEBKROX::_soundsInitialized = false;
        AppZEBKROX::_soundFiles[1] = nullptr;
        Bytes bytes = Bytes{0} + record(audioObject);
        if (audioObject == -1)
            bytes = bytes + Bytes{0, 0, 0, 0};
        load(audioFile(2, bytes));
        EXPECT_EQ(described(), (std::set<int>{1}));
        EXPECT_EQ(file(1)->_getOffset(), offset);
    }
    AppZEBKROX::_soundsInitialized = false;
    AppZEBKROX::_soundFiles[1] = nullptr;
    // A count of 0 with a whole record behind it: nothing is described, the 7 trailing bytes are
    // reported, and loading still counts as done.
    EXPECT_EQ(load(audioFile(0, record(0))),
              "krox: sound descriptor file /audio has 7 bytes after its 0 records; they are not read\n");
    EXPECT_EQ(described(), std::set<int>{});
    EXPECT_TRUE(AppZEBKROX::_soundsInitialized);
}

TEST_F(SoundDataTest, BadFilesKeepWhatIsSoundAndSayWhy) {
    // Forty records with valid audio objects: only the count is wrong in the first case.
    Bytes forty;
    for (int i = 0; i < 40; ++i)
        forty = forty + record(i);
    std::set<int> all;
    // Only ids 0 to 37 survive a count of 40, matching the message about the first 38.
    for (int i = 0; i < 38; ++i)
        all.insert(i);
    const struct {
        const char* what;
        std::string bytes;
        std::set<int> kept;
        const char* error;
    } cases[] = {
        {"count above 38", audioFile(40, forty), all, "lists 40 sounds; only the first 38 are read"},
        {"a later audio object",
         audioFile(2, record(1) + record(1)),
         {1},
         "gives sound 0 the file of sound 1"},
        {"an absent audio object",
         audioFile(3, Bytes{0} + record(0) + record(2)),
         {2},
         "gives sound 1 the file of sound 0"},
        {"a negative audio object",
         audioFile(2, record(0) + record(-5)),
         {0},
         "gives sound 1 the file of sound -5"},
        {"an audio object past 37",
         audioFile(2, record(0) + record(100)),
         {0},
         "gives sound 1 the file of sound 100"},
        {"cut inside a record",
         audioFile(5, record(0) + record(1) + record(2) + Bytes{1, 0, 0}),
         {0, 1, 2},
         "ends inside the record of sound 3"},
        {"cut before a record", audioFile(3, record(0)), {0}, "ends inside the record of sound 1"},
        {"cut inside the extra bytes",
         audioFile(2, record(0) + record(-1) + Bytes{0, 0}),
         {0},
         "ends inside the record of sound 1"},
        {"cut before the count", std::string("\x01\x02", 2), {}, "ends before its record count"},
    };
    // Each case clears every slot and the flag, because a load on an initialized state reads
    // nothing.
    for (const auto& c : cases) {
        for (int i = 0; i < Sound::COUNT; ++i)
            AppZEBKROX::_soundFiles[i] = nullptr;
        AppZEBKROX::_soundsInitialized = false;
        std::string said = load(c.bytes);
        // Only the faulty sound is dropped, along with what follows a cut. A reference to a later,
        // absent, negative or out-of-range sound loses just the referring sound. A cut file keeps
        // the records that were complete; sound 1 with -1 and only 2 of its 4 extra bytes is lost.
        EXPECT_EQ(described(), c.kept) << c.what;
        EXPECT_TRUE(AppZEBKROX::_soundsInitialized) << c.what;
        // The message starts with the fixed prefix and names the fault, and each bad file yields
        // exactly one line, checked on the next line.
        EXPECT_NE(said.find(std::string("krox: sound descriptor file /audio ") + c.error), std::string::npos)
            << c.what << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    }
    AppZEBKROX::_soundsInitialized = false;
    // Earlier loads in this test added "/audio", so the bundle copy is removed to reach the
    // missing-file branch.
    platform.files.remove(platform.files.bundleDirectory() + "/audio");
    EXPECT_NE(load(nullptr).find("/audio is missing"), std::string::npos);
    EXPECT_TRUE(AppZEBKROX::_soundsInitialized);
}

TEST_F(SoundDataTest, TheSoundDataStreamOpensOnceAndClosesForGood) {
    platform.addResource("audio", audioFile(0, {}));
    // The first open of a pass starts the resource counter at 0.
    AppZEBKROX::_openSoundDataStreamIfNeeded();
    auto stream = AppZEBKROX::_resourceStream;
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(AppZEBKROX::_nextResourceToLoad, 0);
    AppZEBKROX::_nextResourceToLoad = 5;
    AppZEBKROX::_alreadySkippedBytes = 3;
    // Counters are set to odd values to prove that an open while a stream exists resets nothing.
    AppZEBKROX::_openSoundDataStreamIfNeeded(); // already open: stream and counters stay
    EXPECT_EQ(AppZEBKROX::_resourceStream, stream);
    EXPECT_EQ(AppZEBKROX::_nextResourceToLoad, 5);
    EXPECT_EQ(AppZEBKROX::_alreadySkippedBytes, 3);
    AppZEBKROX::_closeSoundDataStreamIfExists();
    EXPECT_EQ(AppZEBKROX::_resourceStream, nullptr);
    // Closing again with no stream open is allowed.
    AppZEBKROX::_closeSoundDataStreamIfExists();

    // Without the file the pass still moves on: the stream only marks it as started.
    platform.files.remove(platform.files.bundleDirectory() + "/audio");
    // Even with no file, open produces a non-null stream, so a pass driven by open/step does not
    // stall on the missing file.
    AppZEBKROX::_openSoundDataStreamIfNeeded();
    EXPECT_NE(AppZEBKROX::_resourceStream, nullptr);
    AppZEBKROX::_nextResourceToLoad = 7;
    // Here too a second open leaves the counter alone.
    AppZEBKROX::_openSoundDataStreamIfNeeded();
    EXPECT_EQ(AppZEBKROX::_nextResourceToLoad, 7);
}

// The loader's sound kind over a database whose table 7 puts sounds 0-9 in group 1,
// 10-19 in group 2 and 20-37 in group 3, and whose table 8 gives group g the bit g - 1.
class SoundLoadingTest : public SoundDataTest {
protected:
    // Tables 0 to 8 are all created, and only SOUNDS and RESOURCE_GROUPS get rows. Group rows are
    // 6 bytes each, in order for groups 0 to 3. Byte 0 holds bit g - 1 for group g; group 0 has no
    // bit.
    void SetUp() override {
        SoundDataTest::SetUp();
        testing_support::DatabaseFiles db;
        for (int t = 0; t < 9; ++t) {
            std::vector<std::vector<std::int32_t>> rows;
            if (t == defaultpkg::Table::SOUNDS)
                for (int id = 0; id < 38; ++id)
                    rows.push_back({id < 10 ? 1 : id < 20 ? 2 : 3});
            if (t == defaultpkg::Table::RESOURCE_GROUPS)
                for (int group = 0; group < 4; ++group)
                    for (int byte = 0; byte < 6; ++byte)
                        rows.push_back({byte == 0 && group > 0 ? 1 << (group - 1) : 0});
            db.addBaseTable({1}, rows);
        }
        db.install(platform);
        // The database must open before the loader can map sound ids to groups.
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        platform.addResource("audio", audioFile(0, {}));
        // Marks descriptors as loaded, so the empty "/audio" is never parsed and the descriptors
        // set below stay.
        AppZEBKROX::_soundsInitialized = true;
        // Sounds 0, 1, 10, 31 and 32 have files; 2 has none; 5 plays 0's file.
        for (int id : {0, 1, 2, 5, 10, 31, 32}) {
            const bool music = id >= 31;
            // Ids 31 and 32 are made as looped music of type 1, the others as effects. Sound 5
            // names 0 as its audio object, and every other sound names itself.
            AppZEBKROX::_soundFiles[id] =
                new AudioFile(id, music ? 1 : 0, 2, 1, music, true, id == 5 ? 0 : id, 0);
            // Sound 2 gets no file so its load fails, and sound 5 needs none since it plays sound
            // 0's file. Each WAV is 2205 samples at 22050 Hz, 0.1 s.
            if (id != 2 && id != 5)
                platform.addResource("au" + std::to_string(id) + ".wav",
                                     testaudio::wav16(testaudio::sine(440, 22050, 1, 2205), 1, 22050));
        }
    }

    // A request for the groups whose bits are given.
    static void request(int bits) {
        // A negative value stands for no request at all: the loader sees a null mask.
        if (bits < 0) {
            AppZEBKROX::_resourceGroupsToLoadLoader = nullptr;
            return;
        }
        // Six bytes, like one row of table 8, with only byte 0 set.
        auto mask = ArrayReference<std::int8_t>::create(6);
        mask[0] = static_cast<std::int8_t>(bits);
        AppZEBKROX::_resourceGroupsToLoadLoader = mask;
    }
    // A whole sound pass as the loader runs it: the number of steps.
    static int pass() {
        int steps = 0;
        bool done = false;
        // The step cap ends the loop if _loadNextSound never reports done.
        while (!done && steps < 100) {
            // Open is called before every step, as the loader does; it is a no-op once the stream
            // exists.
            AppZEBKROX::_openSoundDataStreamIfNeeded();
            done = AppZEBKROX::_loadNextSound();
            ++steps;
        }
        return steps;
    }
    static std::set<int> loaded() { return filled(AppZEBKROX::_soundPlayers); }
    static Reference<AudioPlayer> slot(int id) { return AppZEBKROX::_soundPlayers[id]; }
};

TEST_F(SoundLoadingTest, APassMakesOnePlayerPerWantedSoundAndCountsEachOnce) {
    request(1 | 4); // groups 1 and 3
    AppZEBKROX::progressBar[1] = 0;
    // Bits 1|4 select groups 1 and 3, i.e. ids 0-9 and 20-37. Of the described ids that gives 0,
    // 1, 2, 5, 31 and 32; 10 is in group 2.
    EXPECT_EQ(AppZEBKROX::_prepareSoundResourceLoading(), 6); // 0, 1, 2, 5, 31, 32
    // One step per sound id, 0 to 37, and a pass ends with the stream closed.
    EXPECT_EQ(pass(), 38);
    // Each wanted sound advances the progress bar once, including sound 2 whose file is missing.
    EXPECT_EQ(AppZEBKROX::progressBar[1], 6);
    EXPECT_EQ(AppZEBKROX::_resourceStream, nullptr);
    // Sound 2's file is missing: it stays without player, silently never played.
    EXPECT_EQ(loaded(), (std::set<int>{0, 1, 5, 31, 32}));
    // Sound 5's player buffers sound 0's file, since its audio object is 0.
    auto* shared = dynamic_cast<com::velmora::platform::media::BufferPlayer*>(slot(5)->player.get());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(krox::test::units(shared->name), u"/au0.wav");
    // A freshly loaded sound has a single player and no chain yet.
    EXPECT_EQ(slot(5)->getNextPlayer(), nullptr);

    // The same request again: nothing is made anew, and the pass still counts.
    Reference<AudioPlayer> first = slot(0);
    AppZEBKROX::progressBar[1] = 0;
    EXPECT_EQ(AppZEBKROX::_prepareSoundResourceLoading(), 6);
    EXPECT_EQ(pass(), 38);
    EXPECT_EQ(AppZEBKROX::progressBar[1], 6);
    // Players already present are kept as the same objects, not rebuilt.
    EXPECT_EQ(slot(0), first);
}

TEST_F(SoundLoadingTest, PrepareDropsWholeChainsAndForgetsTheirMusic) {
    request(1 | 2 | 4);
    AppZEBKROX::_prepareSoundResourceLoading();
    pass();
    ASSERT_EQ(loaded(), (std::set<int>{0, 1, 5, 10, 31, 32}));
    // The three plays overlap within the 0.1 s clip, so sound 1 gets a chain of three players.
    AppZEBKROX::playSoundEffect(1, 100);
    AppZEBKROX::playSoundEffect(1, 100);
    AppZEBKROX::playSoundEffect(1, 100);
    std::vector<Reference<Player>> chain;
    for (auto p = slot(1); p; p = p->getNextPlayer())
        chain.push_back(p->player);
    ASSERT_EQ(chain.size(), 3u);
    // Both tracks are in group 3, which the next request leaves out.
    AppZEBKROX::_currentMusic = 31;
    AppZEBKROX::_nextMusic = 32;
    // A player in a slot without descriptor goes too.
    AppZEBKROX::_soundPlayers[20] = new AudioPlayer(AppZEBKROX::_soundFiles[0], nullptr);

    request(2); // only group 2: sound 10
    // Only group 2 is wanted, and sound 10 is the one described sound in it. Every player of
    // sounds 0, 1, 5, 31, 32 and slot 20 is dropped, and each player of sound 1's chain ends
    // CLOSED.
    EXPECT_EQ(AppZEBKROX::_prepareSoundResourceLoading(), 1);
    EXPECT_EQ(loaded(), (std::set<int>{10}));
    for (const auto& p : chain)
        EXPECT_EQ(p->getState(), Player::CLOSED);
    // Music ids whose players were dropped are reset to -1.
    EXPECT_EQ(AppZEBKROX::_currentMusic, -1);
    EXPECT_EQ(AppZEBKROX::_nextMusic, -1);

    // A request that wants nothing drops everything and counts nothing.
    AppZEBKROX::_currentMusic = 10;
    request(-1);
    EXPECT_EQ(AppZEBKROX::_prepareSoundResourceLoading(), 0);
    EXPECT_EQ(loaded(), std::set<int>{});
    EXPECT_EQ(AppZEBKROX::_currentMusic, -1);
}

} // namespace
