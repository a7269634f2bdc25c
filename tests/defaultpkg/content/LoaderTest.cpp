// The progressive loader on the virtual clock: states, the one-second minimum, the
// wait for silence, time slices, the order of the kinds, completion triggers; custom
// resources and their two passes; the groups loading views add.
//
// The fixture's database: strings 0-3 in group STRINGS, sounds 0 and 1 in group
// SOUNDS, custom resource i in group CUSTOM + i, and group g's mask in table 8 as
// given below. Custom-resource calls are recorded by the game object; the strings and
// sounds are the real kinds over a small string file and two short WAV sounds.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "java/lang/System.h"
#include "support/AudioFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/MediaPlatform.h"
#include "tools/bundle/Strings.h"

namespace {

using com::velmora::memory::ArrayReference;
using defaultpkg::AppZEBKROX;
using defaultpkg::AudioFile;
using defaultpkg::AudioPlayer;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;

using Mask = ArrayReference<std::int8_t>;

// Group ids used in the fixture's database tables. The custom resource with id i belongs to group
// CUSTOM + i.
constexpr int NOTHING = 0, STRINGS = 1, SOUNDS = 2, RESIDENT = 3, CUSTOM = 10;
// Four strings are loaded, and there are 22 custom resource ids, so the groups run from 0 to 31.
constexpr int STRING_COUNT = 4, CUSTOM_COUNT = 22;

// One bit per group: STRINGS bit 0, SOUNDS bit 1, RESIDENT both, CUSTOM + i bit 8 + i.
std::vector<int> maskBits(int group) {
    // Any other group, NOTHING included, gets an empty mask.
    if (group == STRINGS)
        return {0};
    if (group == SOUNDS)
        return {1};
    if (group == RESIDENT)
        return {0, 1};
    if (group >= CUSTOM && group < CUSTOM + CUSTOM_COUNT)
        return {8 + group - CUSTOM};
    return {};
}

// The game with recording custom-resource dispatchers.
class LoaderGame : public AppZEBKROX {
public:
    // Calls the base dispatcher and logs "H" or "L" with the id. A "-" is added when the
    // dispatcher refuses the id.
    bool _loadHighPriorityCustomResource(std::int32_t id) override {
        return record("H", id, AppZEBKROX::_loadHighPriorityCustomResource(id));
    }
    bool _loadLowPriorityCustomResource(std::int32_t id) override {
        return record("L", id, AppZEBKROX::_loadLowPriorityCustomResource(id));
    }
    // Ids 9 and 10 as one-step actions (the arena loaders have tests of their own), id
    // 11 as a model load of `characterSteps` steps.
    void execute_loadEngine() override {}
    void execute_loadStage() override {}
    // Asks for a reload until it has run characterSteps times. The loader then repeats the same
    // id, which is why 11 appears three times in the log when characterSteps is 3.
    void execute_loadCharacter1() override {
        if (++characterCalls < characterSteps)
            _forceCustomResourceReload = true;
    }
    void execute_storeOptions() override {
        // The flag set here is what the loader turns into the LOADED_AFTER_FAILED_SAVE trigger.
        if (failSave)
            saveFailed = true;
    }

    std::vector<std::string> log; // "H11", "L0", "H0-" for a refused id
    // What was loaded when each action ran: strings, sound players.
    std::vector<std::pair<int, int>> seen;
    // Runs inside each handled action. The tests use it to move the clock and give a step its
    // length.
    std::function<void()> onAction;
    int characterSteps = 1, characterCalls = 0;
    bool failSave = false;

private:
    // Only handled ids record what was loaded and run onAction; refused ids only add a log entry.
    bool record(const char* pass, std::int32_t id, bool handled) {
        log.push_back(pass + std::to_string(id) + (handled ? "" : "-"));
        if (handled) {
            int strings = 0, sounds = 0;
            for (int i = 0; i < STRING_COUNT; ++i)
                strings += getString(i) != nullptr;
            for (int i = 0; i < 2; ++i)
                sounds += _soundPlayers[i] != nullptr;
            seen.push_back({strings, sounds});
            if (onAction)
                onAction();
        }
        return handled;
    }
};

class LoaderTest : public ::testing::Test {
protected:
    // String ids below 4 go in STRINGS and the rest in NOTHING. Sounds 0 and 1 go in SOUNDS.
    // Custom id i goes in group CUSTOM + i. The outfit table has 112 rows, all in NOTHING.
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        game = new LoaderGame();
        AppZEBKROX::Instance = game;
        using Rows = std::vector<std::vector<std::int32_t>>;
        Rows stringGroups, sounds, custom;
        for (int id = 0; id < AppZEBKROX::LOADED_STRING_COUNT; ++id)
            stringGroups.push_back({id < STRING_COUNT ? STRINGS : NOTHING});
        for (int id = 0; id < defaultpkg::Sound::COUNT; ++id)
            sounds.push_back({id < 2 ? SOUNDS : NOTHING});
        for (int id = 0; id < CUSTOM_COUNT; ++id)
            custom.push_back({CUSTOM + id});
        std::vector<std::uint64_t> masks;
        // One mask per group from 0 to 31, so group 32 lies past the end of the table.
        for (int group = 0; group < CUSTOM + CUSTOM_COUNT; ++group) {
            masks.push_back(0);
            for (int bit : maskBits(group))
                masks.back() |= std::uint64_t{1} << bit;
        }
        testing_support::DatabaseFiles db;
        db.addResourceTables(10, {{defaultpkg::Table::STRING_GROUPS, stringGroups},
                                  {defaultpkg::Table::OUTFIT_GROUPS, Rows(112, {NOTHING})},
                                  {defaultpkg::Table::SOUNDS, sounds},
                                  {defaultpkg::Table::CUSTOM_RESOURCES, custom},
                                  {defaultpkg::Table::RESOURCE_GROUPS, db.groupMaskRows(masks)}});
        db.install(platform);
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());

        std::vector<bundle::StringFileEntry> strings;
        for (int id = 0; id < STRING_COUNT; ++id)
            strings.push_back({id, "s" + std::to_string(id)});
        // The string file holds the texts "s0" to "s3" for ids 0 to 3.
        std::vector<std::uint8_t> file = bundle::packStringFile(strings);
        platform.addResource("kroxen", std::string(file.begin(), file.end()));
        AppZEBKROX::_initStringSupport();

        platform.addResource("audio", std::string{'\x01', '\x02', '\x03', '\x00'});
        // Sounds are marked initialised, and both sound files are built here instead of being
        // read. Each is backed by one second of 440 Hz sine at 22050 Hz.
        AppZEBKROX::_soundsInitialized = true;
        for (int id = 0; id < 2; ++id) {
            AppZEBKROX::_soundFiles[id] = new AudioFile(id, 0, AudioFile::FILE_WAV, 1, false, true, id, 0);
            platform.addResource("au" + std::to_string(id) + ".wav",
                                 testaudio::wav16(testaudio::sine(440, 22050, 1, 22050), 1, 22050));
        }
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // The OR of the groups' masks.
    static Mask request(std::initializer_list<int> groups) {
        // Starts from NOTHING's mask and ORs in each group's six bytes, 48 bits.
        Mask mask = AppZEBKROX::readResourceGroupFromDatabase(NOTHING);
        for (int g : groups) {
            Mask m = AppZEBKROX::readResourceGroupFromDatabase(g);
            for (int i = 0; i < 6; ++i)
                mask[i] = static_cast<std::int8_t>(mask[i] | m[i]);
        }
        return mask;
    }
    static Mask customResources(std::initializer_list<int> ids, std::initializer_list<int> groups = {}) {
        Mask mask = request(groups);
        for (int id : ids) {
            // Adds the group of each custom id. For example, id 11 adds group 21, which is bit 19.
            Mask m = AppZEBKROX::readResourceGroupFromDatabase(CUSTOM + id);
            for (int i = 0; i < 6; ++i)
                mask[i] = static_cast<std::int8_t>(mask[i] | m[i]);
        }
        return mask;
    }
    void advance(int ms) { platform.loop.virtualClock().advance(ms / 1000.0); }
    // Loader calls one frame (60 ms) apart until the load completes: how many it took.
    int frames(const Mask& groups, int limit = 200) {
        // Calls once per 60 ms frame and returns the number of calls, or -1 if the load does not
        // complete within the limit. No advance follows the completing call.
        for (int n = 1; n <= limit; ++n) {
            if (AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr))
                return n;
            advance(60);
        }
        return -1;
    }
    static int loadedStrings() {
        int n = 0;
        for (int i = 0; i < STRING_COUNT; ++i)
            n += AppZEBKROX::getString(i) != nullptr;
        return n;
    }

    testing_support::MediaPlatform platform;
    LoaderGame* game = nullptr;
};

// ---------------------------------------------------------------------------
// [SECTION] States, timing and completion
// ---------------------------------------------------------------------------

TEST_F(LoaderTest, ALoadTakesThreeCallsAndASecondFromItsStartTick) {
    // The first call leaves the loader in state 2. The second sets progressBar[0] to the total.
    // The frames helper then counts the rest.
    const struct {
        const char* what;
        Mask groups;
        int total; // progressBar[0] after the prepare state
        int frames;
    } cases[] = {
        // Calls at 0, 60, ... 1020 ms: the first at or past 1000 ms completes.
        {"nothing to load: a total of 100, caught up by elapsed time", request({NOTHING}), 100, 18},
        {"strings and sounds", request({RESIDENT}), STRING_COUNT + 2, 18},
        // The strings are loaded already: only the sounds count again.
        {"strings, sounds and two custom resources", customResources({0, 11}, {RESIDENT}), 2 + 2, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset so that the LOADED trigger must come from this load.
        AppZEBKROX::_lastTrigger = Trigger::NONE;
        EXPECT_FALSE(AppZEBKROX::tickLoadingWithAdditionalOutfits(c.groups, nullptr));
        EXPECT_EQ(AppZEBKROX::_resourceLoadingState, 2);
        const std::int64_t start = AppZEBKROX::_groupsLoadStartTime;
        advance(60);
        EXPECT_FALSE(AppZEBKROX::tickLoadingWithAdditionalOutfits(c.groups, nullptr));
        EXPECT_EQ(AppZEBKROX::progressBar[0], c.total);
        advance(60);
        // There are 18 calls in all, at 0 to 1020 ms. Two were made already, so frames must return
        // 16.
        EXPECT_EQ(frames(c.groups), c.frames - 2);
        const std::int64_t elapsed = java::lang::System::currentTimeMillis() - start;
        // The load completes on the first call at or past one second after its start tick.
        EXPECT_TRUE(elapsed >= 1000 && elapsed < 1060) << elapsed;
        EXPECT_GE(AppZEBKROX::progressBar[1], AppZEBKROX::progressBar[0]);
        EXPECT_EQ(AppZEBKROX::_resourceLoadingState, 0);
        EXPECT_EQ(AppZEBKROX::_lastTrigger, Trigger::LOADED);
        advance(60);
    }
    EXPECT_EQ(loadedStrings(), STRING_COUNT);
}

TEST_F(LoaderTest, TheEmptyLoadCatchesUpByATenthOfTheElapsedTime) {
    Mask groups = request({NOTHING});
    std::vector<int> done;
    // On the empty load, each call from 120 ms adds a tenth of the elapsed milliseconds to
    // progressBar[1].
    for (int n = 0; n < 7; ++n) {
        AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
        done.push_back(AppZEBKROX::progressBar[1]);
        advance(60);
    }
    // From the third call (120 ms): + 12, + 18, + 24, + 30, + 36, then no more.
    EXPECT_EQ(done, (std::vector<int>{0, 0, 12, 30, 54, 84, 120}));
    AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
    // 84 + 36 = 120 reaches the total of 100, so progress stops; a later call at 420 ms does not
    // add 42.
    EXPECT_EQ(AppZEBKROX::progressBar[1], 120);
}

TEST_F(LoaderTest, NothingHappensWhileASoundPlaysAndTheSecondCountsFromTheStartTick) {
    // setVolume and play start sound 0, and while it plays the loader does nothing.
    auto player = AppZEBKROX::Ref<AudioPlayer>(new AudioPlayer(AppZEBKROX::_soundFiles[0], nullptr));
    AppZEBKROX::_soundPlayers[0] = player;
    player->setVolume(100, 4, 0);
    player->play(false);
    ASSERT_TRUE(player->isPlaying());
    Mask groups = request({RESIDENT});
    // 30 calls (1.8 s) stay in state 1 with no progress.
    for (int n = 0; n < 30; ++n) {
        EXPECT_FALSE(AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr));
        advance(60);
    }
    EXPECT_EQ(AppZEBKROX::_resourceLoadingState, 1); // waiting before its start tick
    EXPECT_EQ(AppZEBKROX::progressBar[1], 0);
    player->stop();
    const std::int64_t start = java::lang::System::currentTimeMillis();
    // After the sound stops, the load still takes 18 calls, counted from the tick it really
    // starts. _groupsLoadStartTime is that tick, not the time of the first call.
    EXPECT_EQ(frames(groups), 18);
    EXPECT_EQ(AppZEBKROX::_groupsLoadStartTime, start);
}

TEST_F(LoaderTest, ASliceIsOneMainLoopPeriodWithAtLeastOneStep) {
    // Ids 0-4 and 13 (low) and 5-8 (high) as steps of a given length.
    const struct {
        int stepMs;
        std::vector<int> stepsPerTick; // ticks of state 3 while custom resources remain
    } cases[] = {
        {25, {3, 3, 3, 1}}, // the third step starts at 50 ms and runs to 75
        {59, {2, 2, 2, 2, 2}},
        {60, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {100, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0, {10}},
    };
    // Each case times ten handled steps of stepMs each. A state-3 tick runs steps until 60 ms have
    // passed, and always at least one. At 25 ms, the steps end at 25, 50 and 75 ms, so three steps
    // fit in a tick: 3 + 3 + 3 + 1. At 59 ms two fit, at 60 or more one, and at 0 all ten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepMs);
        game->onAction = [&] { advance(c.stepMs); };
        Mask groups = customResources({0, 1, 2, 3, 4, 5, 6, 7, 8, 13});
        // The first two calls pass the waiting and preparing states, so only the custom-resource
        // ticks are counted.
        AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
        AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
        std::vector<int> perTick;
        while (!AppZEBKROX::_customResourcesLoaded) {
            std::size_t before = game->seen.size();
            AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
            perTick.push_back(static_cast<int>(game->seen.size() - before));
            ASSERT_LT(perTick.size(), 50u);
        }
        EXPECT_EQ(perTick, c.stepsPerTick);
        // Clears the hook and finishes the load, so the next case starts from an idle loader.
        game->onAction = nullptr;
        game->seen.clear();
        frames(groups);
    }
}

TEST_F(LoaderTest, KindsLoadInOrderHighPriorityFirstAndLowPriorityLast) {
    game->characterSteps = 3;
    Mask groups = customResources({11, 0}, {RESIDENT});
    // Drives _tickLoaderImpl directly. It starts from state 1 with the original groups set as
    // tickLoadingWithAdditionalOutfits would set them. After two setup calls, each call is one
    // step.
    AppZEBKROX::_originalGroupsToBeLoaded = groups;
    AppZEBKROX::_resourceLoadingState = 1;
    AppZEBKROX::_tickLoaderImpl(groups, nullptr, false);
    AppZEBKROX::_tickLoaderImpl(groups, nullptr, false);
    // One step per call: what each step loaded.
    std::vector<char> kinds;
    auto snapshot = [&] {
        int players = (AppZEBKROX::_soundPlayers[0] != nullptr) + (AppZEBKROX::_soundPlayers[1] != nullptr);
        return std::tuple{game->log.size(), players, loadedStrings(), AppZEBKROX::_nextResourceToLoad};
    };
    for (int n = 0; n < 200 && !AppZEBKROX::_customResourcesLoaded; ++n) {
        auto before = snapshot();
        AppZEBKROX::_tickLoaderImpl(groups, nullptr, false);
        auto after = snapshot();
        // Classifies each step by what changed. A longer log gives the pass letter. A changed
        // string count gives 'T'. Any other change gives 'S', meaning a sound player or the next
        // index moved. Repeats are merged, so "HSTL" means high pass, sounds, strings, then low
        // pass.
        char kind = std::get<0>(after) != std::get<0>(before)   ? game->log.back()[0]
                    : std::get<2>(after) != std::get<2>(before) ? 'T'
                    : after != before                           ? 'S' // a sound id visited
                                                                : '?';
        if (kind != '?' && (kinds.empty() || kinds.back() != kind))
            kinds.push_back(kind);
    }
    EXPECT_EQ(std::string(kinds.begin(), kinds.end()), "HSTL");
    // Custom resource 11 takes three steps (characterSteps) and counts once; the
    // high-priority pass asks for id 0 and passes it over; the low-priority pass runs it.
    EXPECT_EQ(game->log, (std::vector<std::string>{"H0-", "H11", "H11", "H11", "L0"}));
    EXPECT_EQ(game->seen.front(), (std::pair{0, 0}));           // the models before anything else
    EXPECT_EQ(game->seen.back(), (std::pair{STRING_COUNT, 2})); // the saved data after everything
    EXPECT_EQ(AppZEBKROX::_customResourcesToLoadCount, 0);
    EXPECT_EQ(AppZEBKROX::_customResourceIterator, 0);
    // Two custom ids, two sounds and four strings. Id 11 counts once even though it took three
    // steps.
    EXPECT_EQ(AppZEBKROX::progressBar[1], 2 + 2 + STRING_COUNT);
}

TEST_F(LoaderTest, ASaveFailureMakesTheLoadPost93AndTheNextOne92) {
    // Custom 0 is the only id requested, and the failure comes from the save action it runs.
    game->failSave = true;
    Mask groups = customResources({0});
    EXPECT_EQ(frames(groups), 18);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, Trigger::LOADED_AFTER_FAILED_SAVE);
    // The flag is cleared once the load is done, so the next load posts plain LOADED.
    EXPECT_FALSE(AppZEBKROX::saveFailed);
    game->failSave = false;
    EXPECT_EQ(frames(groups), 18);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, Trigger::LOADED);
}

TEST_F(LoaderTest, ALoadReleasesWhatTheNewRequestDoesNotWant) {
    // A RESIDENT load brings in strings and sounds. A STRINGS request keeps the strings but
    // releases the sound players. A NOTHING request also releases the strings.
    frames(request({RESIDENT}));
    EXPECT_EQ(loadedStrings(), STRING_COUNT);
    EXPECT_NE(AppZEBKROX::_soundPlayers[0], nullptr);
    frames(request({STRINGS}));
    EXPECT_EQ(loadedStrings(), STRING_COUNT);
    EXPECT_EQ(AppZEBKROX::_soundPlayers[0], nullptr);
    frames(request({NOTHING}));
    EXPECT_EQ(loadedStrings(), 0);
}

// ---------------------------------------------------------------------------
// [SECTION] Custom resources
// ---------------------------------------------------------------------------

TEST_F(LoaderTest, CustomResourcePassesByRequest) {
    // Every id is offered to the high-priority pass and then to the low-priority pass. In these
    // cases each id is handled in exactly one of them. A refusal is logged with "-".
    const struct {
        const char* what;
        std::initializer_list<int> ids;
        std::vector<std::string> log;
        int highPassSteps, lowPassSteps;
    } cases[] = {
        {"only high-priority ids: no low-priority step", {9, 10}, {"H9", "H10"}, 2, 0},
        {"only low-priority ids", {4, 19}, {"H4-", "H19-", "L4", "L19"}, 1, 2},
        {"the inert ids count and run",
         {3, 5, 6, 7, 8, 14, 21},
         {"H3-", "H5", "H6", "H7", "H8", "H14", "H21-", "L3", "L5-", "L6-", "L7-", "L8-", "L14-", "L21"},
         6,
         2},
        {"nothing", {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->log.clear();
        Mask groups = customResources(c.ids);
        AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
        const int count = static_cast<int>(c.ids.size());
        EXPECT_EQ(AppZEBKROX::_customResourcesToLoadCount, count);
        EXPECT_EQ(AppZEBKROX::progressBar[0], count == 0 ? 1 : count); // nothing wanted: left alone
        AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr);
        int high = 0, low = 0;
        // Steps the loader directly until the high-priority pass is done, counting its calls.
        while (!AppZEBKROX::_highPriorityCustomResourcesLoaded) {
            AppZEBKROX::_loadNextResource();
            ++high;
        }
        while (!AppZEBKROX::_customResourcesLoaded) {
            ASSERT_TRUE(AppZEBKROX::_loadNextResource());
            // Counts only the steps taken after strings and sounds are both loaded, which belong
            // to the low-priority pass.
            low += AppZEBKROX::_stringsLoaded && AppZEBKROX::_soundsLoaded ? 1 : 0;
        }
        EXPECT_EQ(game->log, c.log);
        EXPECT_EQ(high, c.highPassSteps);
        EXPECT_EQ(low, c.lowPassSteps);
        EXPECT_EQ(AppZEBKROX::progressBar[1], count);
        EXPECT_EQ(AppZEBKROX::_customResourcesToLoadCount, 0);
        EXPECT_EQ(AppZEBKROX::_customResourceIterator, 0);
        // With everything loaded, there is no next resource to load.
        EXPECT_FALSE(AppZEBKROX::_loadNextResource());
        frames(groups);
    }
}

TEST_F(LoaderTest, TheAdvertLivesUntilTheNextLoad) {
    for (bool useImage : {false, true}) {
        // Set by hand before each load. A load of custom resource 0 clears it and leaves no
        // advert, whether the image is used or not.
        AppZEBKROX::gmgSimpleLoaded = true;
        AppZEBKROX::gmgSimpleUseImage = useImage;
        frames(customResources({0}));
        EXPECT_FALSE(AppZEBKROX::gmgSimpleLoaded) << useImage;
        EXPECT_EQ(AppZEBKROX::simpleAdvert, nullptr);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Faults caught by checked builds
// ---------------------------------------------------------------------------

TEST_F(LoaderTest, GroupsBeyondTheTableAndNullRequests) {
    // A null request never matches. Otherwise the result tells whether the group's mask shares a
    // bit with the request. RESIDENT {0, 1} and STRINGS {0} share bit 0, so the result is true.
    // SOUNDS {1} shares nothing with {0}, so it is false.
    EXPECT_FALSE(AppZEBKROX::haveSameGroups(RESIDENT, nullptr));
    EXPECT_TRUE(AppZEBKROX::haveSameGroups(RESIDENT, request({STRINGS})));
    EXPECT_FALSE(AppZEBKROX::haveSameGroups(SOUNDS, request({STRINGS})));
#ifdef KROX_CHECKS
    // Group 32 is one past the table's 32 rows. Checked builds stop with this message.
    EXPECT_DEATH(AppZEBKROX::readResourceGroupFromDatabase(CUSTOM + CUSTOM_COUNT),
                 "resource group 32 is not in the resource-group table \\(32 groups\\)");
    EXPECT_DEATH(AppZEBKROX::haveSameGroups(-1, request({STRINGS})), "resource group -1");
#else
    // Without checks, a group past the table reads as an empty mask, and a negative group matches
    // nothing.
    Mask mask = AppZEBKROX::readResourceGroupFromDatabase(CUSTOM + CUSTOM_COUNT);
    EXPECT_EQ(std::vector<std::int8_t>(mask->elements, mask->elements + 6), std::vector<std::int8_t>(6, 0));
    EXPECT_FALSE(AppZEBKROX::haveSameGroups(-1, request({STRINGS})));
#endif
}

#ifdef KROX_CHECKS
TEST_F(LoaderTest, ALoopingEffectAtTheStartOfALoadStops) {
    // Sound 1 is rebuilt as a looping file and set playing. In checked builds, starting a load
    // while it plays stops the program.
    AppZEBKROX::_soundFiles[1] = new AudioFile(1, 0, AudioFile::FILE_WAV, 1, true, true, 1, 0);
    AppZEBKROX::_soundPlayers[1] = new AudioPlayer(AppZEBKROX::_soundFiles[1], nullptr);
    AppZEBKROX::_soundPlayers[1]->setVolume(100, 4, 0);
    AppZEBKROX::_soundPlayers[1]->play(false);
    ASSERT_TRUE(AppZEBKROX::_soundPlayers[1]->isPlaying());
    EXPECT_DEATH(AppZEBKROX::tickLoadingWithAdditionalOutfits(request({NOTHING}), nullptr),
                 "a looping sound other than the music");
    // Looping music is faded out by the load, so it may play.
    AppZEBKROX::_currentMusic = 1;
    // Once the same sound is the current music, the load starts and waits in state 1 while the
    // music plays.
    AppZEBKROX::tickLoadingWithAdditionalOutfits(request({NOTHING}), nullptr);
    EXPECT_EQ(AppZEBKROX::_resourceLoadingState, 1);
}

TEST_F(LoaderTest, AnIdWithoutAnActionStops) {
    class Refusing : public LoaderGame {
    public:
        // Refuses only id 2, in the low-priority pass. Checked builds stop, naming the id.
        bool _loadLowPriorityCustomResource(std::int32_t id) override { return id != 2; }
    };
    AppZEBKROX::Instance = new Refusing();
    Mask groups = customResources({2});
    EXPECT_DEATH(frames(groups), "custom resource 2 has no action");
}
#endif

// ---------------------------------------------------------------------------
// [SECTION] Loading-view group selection
// ---------------------------------------------------------------------------

// Table 8 with group g holding bit g alone, so a request reads as its set of groups.
class GroupSelectionTest : public ::testing::Test {
protected:
    // Group g's mask is bit g alone, 48 groups in all, so a request reads as the set of its
    // groups.
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        std::vector<std::uint64_t> masks;
        for (int group = 0; group < 48; ++group)
            masks.push_back(std::uint64_t{1} << group);
        testing_support::DatabaseFiles db;
        db.addResourceTables(9, {{defaultpkg::Table::RESOURCE_GROUPS, db.groupMaskRows(masks)}});
        db.install(platform);
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    static std::set<int> groupsOf(const Mask& mask) {
        std::set<int> groups;
        for (int bit = 0; bit < 48; ++bit)
            if ((mask[bit / 8] >> (bit % 8)) & 1)
                groups.insert(bit);
        return groups;
    }

    testing_support::VirtualPlatform platform;
};

TEST_F(GroupSelectionTest, ViewsTenAndNinetyNineAddTheirGroups) {
    // CAREER is 0 and EXHIBITION is 1, matching the values the game's mode predicates are checked
    // against.
    constexpr int CAREER = 0, EXHIBITION = 1;
    const struct {
        int view, mode, rules, cutScene;
        std::set<int> added;
    } cases[] = {
        {View::LoadGame, EXHIBITION, 0, 6, {6}},     {View::LoadGame, EXHIBITION, 7, 0, {6, 19}},
        {View::LoadGame, CAREER, 7, 0, {6, 19, 20}}, {View::LoadGame, EXHIBITION, 8, 0, {6, 20}},
        {View::LoadGame, EXHIBITION, 9, 0, {6, 21}}, {View::LoadGame, CAREER, 1, 1, {6, 22}},
        {View::LoadGame, CAREER, 1, 6, {6, 22}},     {View::LoadGame, CAREER, 1, 16, {6, 23}},
        {View::LoadGame, CAREER, 1, 26, {6, 24}},    {View::LoadGame, CAREER, 1, 29, {6}},
        {View::OpenGame, EXHIBITION, 0, 6, {}},      {View::OpenGame, EXHIBITION, 9, 0, {21}},
        {View::OpenGame, CAREER, 7, 1, {19, 20}},    {View::OpenGame, CAREER, 1, 6, {22}},
        {View::OpenGame, CAREER, 1, 16, {23}},       {View::OpenGame, CAREER, 1, 26, {24, 25}},
        {View::OpenGame, CAREER, 1, 29, {22}},       {View::LoadMenu, CAREER, 7, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", mode " << c.mode << ", rules " << c.rules
                                        << ", cut-scene " << c.cutScene);
        AppZEBKROX::_currentView = c.view;
        AppZEBKROX::selectedGameMode = c.mode;
        AppZEBKROX::matchRules = c.rules;
        AppZEBKROX::currentCutScene = c.cutScene;
        // Starts from group 33 alone, which no case adds, so the groups added by the callback can
        // be read apart from the request.
        Mask request = AppZEBKROX::readResourceGroupFromDatabase(33);
        Mask result = AppZEBKROX::callbackGroups(request);
        // The callback fills in the mask it was given and returns that same mask.
        EXPECT_EQ(result, request); // in place
        std::set<int> expected = c.added;
        expected.insert(33);
        EXPECT_EQ(groupsOf(result), expected);
        AppZEBKROX::callbackGroups(result); // only sets bits: twice is once
        EXPECT_EQ(groupsOf(result), expected);
        // Both career predicates follow selectedGameMode: true only when it is 0.
        EXPECT_EQ(AppZEBKROX::Instance->hook_isCareerMode(), c.mode == CAREER);
        EXPECT_EQ(AppZEBKROX::Instance->hook_isCareerModeSelected(), c.mode == CAREER);
    }
}

} // namespace
