// The string file: the index, loading by resource groups one string per step, the
// faults of malformed files; tag expansion; the language answers; the platform labels.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/TextAreas.h"
#include "defaultpkg/framework/Config.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/lang/StringBuffer.h"
#include "support/DatabaseFiles.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"
#include "tools/bundle/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using krox::test::str;
using krox::test::units;

// Every loop over string ids in this file runs over 0 .. LOADED_STRINGS − 1, the index range of
// _stringOffsets and _loadedStrings.
constexpr int LOADED_STRINGS = AppZEBKROX::LOADED_STRING_COUNT;

// Resource groups of the fixture database: string id i belongs to group i % 3 + 1;
// groups 1-3 have one bit each, group 4 is groups 1 and 2, group 5 nothing, group 6
// everything.
const std::vector<int> kMasks = {0x00, 0x01, 0x02, 0x04, 0x03, 0x00, 0x07};
// These numbers index kMasks and are passed to readResourceGroupFromDatabase. As the tests below
// expect, mask bit 1 << (g − 1) wants string group g. GROUP_A (0x01) wants ids 0, 3, 6, …. GROUP_B
// (0x02) wants 1, 4, 7, 10 and 532, since 532 % 3 + 1 = 2.
constexpr int GROUP_A = 1, GROUP_B = 2, GROUP_A_AND_B = 4, GROUP_NONE = 5, EVERYTHING = 6;

using krox::test::bytesOf;

// The builder's string file of (id, text) entries in the order given.
std::string stringFile(const std::vector<std::pair<int, std::string>>& entries) {
    // Entries go to the packer in the order given, so ascending order and duplicates are left to
    // the caller; the malformed-file test builds its bad orders by hand instead.
    std::vector<bundle::StringFileEntry> out;
    for (const auto& [id, text] : entries)
        out.push_back({id, text});
    return bytesOf(bundle::packStringFile(out));
}

// Each test runs against a database built in SetUp. String-to-group links and group masks come
// from the tables below. The string file is installed per test, by installSample or a test's own
// bytes.
class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // __clinit here pairs with __clfinalize in TearDown around every test, so the static
        // tables these tests poke directly are set up before the instance is made.
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        testing_support::DatabaseFiles db;
        // Only the STRING_GROUPS and RESOURCE_GROUPS tables get rows; the other seven base tables
        // are added with none.
        for (int t = 0; t < 9; ++t) {
            std::vector<std::vector<std::int32_t>> rows;
            if (t == defaultpkg::Table::STRING_GROUPS)
                for (int id = 0; id < LOADED_STRINGS; ++id)
                    rows.push_back({id % 3 + 1});
            // Each group takes six one-value rows: the mask first, then five zeros. Group g's mask
            // therefore sits at row 6g, for 7 × 6 = 42 rows in all.
            if (t == defaultpkg::Table::RESOURCE_GROUPS)
                for (int mask : kMasks)
                    for (int byte = 0; byte < 6; ++byte)
                        rows.push_back({byte == 0 ? mask : 0});
            db.addBaseTable({1}, rows);
        }
        db.install(platform);
        // A fatal failure in SetUp stops gtest from running the test body, so no test runs against
        // a half-built database.
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // Ids 0-11 ("s0" ... "s11", 7 empty, 9 absent) and 532 ("last").
    void installSample() {
        // The file is indexed by _initStringSupport, so the resource must be added before that
        // call.
        std::vector<std::pair<int, std::string>> entries;
        for (int id = 0; id < 12; ++id)
            if (id != 9)
                entries.push_back({id, id == 7 ? "" : "s" + std::to_string(id)});
        entries.push_back({532, "last"});
        platform.addResource("kroxen", stringFile(entries));
        AppZEBKROX::_initStringSupport();
    }
    // Prepares a request of `group`; the strings it has left to decode.
    static int request(int group) {
        // progressBar[1] is zeroed so that after steps() it holds the number of strings decoded by
        // this request alone.
        AppZEBKROX::_resourceGroupsToLoadLoader = AppZEBKROX::readResourceGroupFromDatabase(group);
        AppZEBKROX::progressBar[1] = 0;
        return AppZEBKROX::_prepareStringResourceLoading();
    }
    // Runs loader steps until the strings are done: what each step returned.
    static std::vector<bool> steps() {
        std::vector<bool> done;
        do {
            AppZEBKROX::_openStringDataStreamIfNeeded();
            done.push_back(AppZEBKROX::_loadNextString());
        } while (!done.back() && done.size() < 1000);
        return done;
    }
    // n − 1 steps that are not done, then the final one. n must be at least 1, since back() on an
    // empty vector is undefined.
    static std::vector<bool> stepsDoneAtLast(std::size_t n) {
        std::vector<bool> expected(n, false);
        expected.back() = true;
        return expected;
    }
    // Each UTF-16 unit is narrowed to one char, so only ASCII texts compare meaningfully. "(null)"
    // stands for a string that is not loaded.
    static std::string loaded(int id) {
        auto s = AppZEBKROX::getString(id);
        if (s == nullptr)
            return "(null)";
        std::u16string u = units(s);
        return std::string(u.begin(), u.end());
    }
    // An offset of 0 means "not indexed". No entry can start there, because the file opens with a
    // five-byte header.
    static std::set<int> indexed() {
        std::set<int> ids;
        for (int id = 0; id < LOADED_STRINGS; ++id)
            if (AppZEBKROX::_stringOffsets[id] != 0)
                ids.insert(id);
        return ids;
    }

    testing_support::VirtualPlatform platform;
};

TEST_F(StringsTest, TheIndexNotesWhereEachEntryIsWithoutDecoding) {
    installSample();
    // Entry k of "s<id>" starts at 5 + 8k while ids are one digit: id, L = 4, U = 2, 2 bytes.
    EXPECT_EQ(AppZEBKROX::_stringOffsets[0], 7);
    EXPECT_EQ(AppZEBKROX::_stringOffsets[1], 15);
    EXPECT_EQ(AppZEBKROX::_stringOffsets[7], 63);
    // Entry 7 is 6 bytes (id, L = 2, U = 0), so entry 8 starts at 61 + 6 = 67, giving 69.
    EXPECT_EQ(AppZEBKROX::_stringOffsets[8], 69); // after the 6-byte empty entry
    EXPECT_EQ(AppZEBKROX::_stringOffsets[9], 0);
    // Entries 0-6 take 8 bytes each, entry 7 takes 6 and entry 8 takes 8. The three-character
    // "s10" and "s11" take 9 bytes each. Entry 532 follows them, giving 7 + 56 + 6 + 8 + 9 + 9 =
    // 95.
    EXPECT_EQ(AppZEBKROX::_stringOffsets[532], 7 + 8 * 7 + 6 + 8 + 9 + 9);
    // Ids 0-8, 10, 11 and 532 make 12. Indexing alone must leave every loaded string null.
    EXPECT_EQ(indexed().size(), 12u);
    for (int id = 0; id < LOADED_STRINGS; ++id)
        ASSERT_EQ(AppZEBKROX::_loadedStrings[id], nullptr) << id;
}

TEST_F(StringsTest, AGroupLoadsOneStringPerStepAndTheLastStepClosesTheFile) {
    installSample();
    EXPECT_EQ(request(GROUP_A), 3); // 0, 3, 6 (9 is absent)
    EXPECT_EQ(steps(), stepsDoneAtLast(3));
    // progressBar[1] advances once per decoded string.
    EXPECT_EQ(AppZEBKROX::progressBar[1], 3);
    EXPECT_EQ(AppZEBKROX::_resourceStream, nullptr);
    EXPECT_EQ(loaded(0) + loaded(3) + loaded(6), "s0s3s6");
    EXPECT_EQ(loaded(1), "(null)") << "other groups are skipped";
    EXPECT_EQ(loaded(2), "(null)");

    // The same request again decodes nothing.
    EXPECT_EQ(request(GROUP_A), 0);
    AppZEBKROX::_openStringDataStreamIfNeeded();
    // With nothing to decode, the very first step reports done and closes the file.
    EXPECT_TRUE(AppZEBKROX::_loadNextString());
    EXPECT_EQ(AppZEBKROX::_resourceStream, nullptr);
}

TEST_F(StringsTest, LoadedWantedStringsArePassedOverUncountedAndUnwantedOnesReleasedAtPrepare) {
    installSample();
    request(GROUP_A);
    steps();
    auto zero = AppZEBKROX::_loadedStrings[0];

    // Of group A and B's 0, 1, 3, 4, 6, 7, 10 and 532, the already loaded 0, 3 and 6 are not
    // counted, which leaves 5.
    EXPECT_EQ(request(GROUP_A_AND_B), 5); // 1, 4, 7, 10, 532
    EXPECT_EQ(steps(), stepsDoneAtLast(5));
    EXPECT_EQ(AppZEBKROX::progressBar[1], 5);
    EXPECT_EQ(AppZEBKROX::_loadedStrings[0], zero) << "kept, not decoded again";
    EXPECT_EQ(loaded(532), "last");

    // All of group B is already loaded, so nothing is counted. String 0, loaded but outside B, is
    // dropped during the prepare.
    EXPECT_EQ(request(GROUP_B), 0);
    EXPECT_EQ(loaded(0), "(null)") << "released at prepare";
    EXPECT_EQ(loaded(1), "s1");
}

TEST_F(StringsTest, EmptyEntriesAbsentIdsAndLookups) {
    installSample();
    request(EVERYTHING);
    steps();
    ASSERT_NE(AppZEBKROX::getString(7), nullptr);
    EXPECT_EQ(AppZEBKROX::getString(7)->length(), 0) << "U = 0 gives the empty string";
    EXPECT_EQ(loaded(9), "(null)");
    // −1 and 533 lie outside the id range, while 100 is in range but has no entry in the file; all
    // three read as not loaded.
    EXPECT_EQ(loaded(-1), "(null)");
    EXPECT_EQ(loaded(533), "(null)");
    EXPECT_EQ(loaded(100), "(null)");

    // Group 5's mask is 0, so preparing it releases every loaded string and wants none.
    EXPECT_EQ(request(GROUP_NONE), 0);
    EXPECT_EQ(loaded(0), "(null)");
    AppZEBKROX::_openStringDataStreamIfNeeded();
    EXPECT_TRUE(AppZEBKROX::_loadNextString()) << "nothing wanted: the first step closes the file";
    EXPECT_EQ(AppZEBKROX::_resourceStream, nullptr);
}

// Raw entry bytes: id, L and then `data` (which holds U and the text).
std::string entry(int id, int length, const std::string& data) {
    // Id and L are both 16-bit big-endian, and L counts the bytes of `data`, which are U followed
    // by the text.
    return std::string{static_cast<char>(id >> 8), static_cast<char>(id), static_cast<char>(length >> 8),
                       static_cast<char>(length)} +
           data;
}
std::string header(int count) {
    // Three zero bytes, then the 16-bit big-endian entry count.
    return std::string{0, 0, 0, static_cast<char>(count >> 8), static_cast<char>(count)};
}

std::string readUtfOf(const std::string& data) {
    // The expected text for the bad-UTF-8 case is whatever DataInputStream.readUTF makes of the
    // same bytes. The loader is held to that decoding rather than to a fixed string.
    auto bytes = AppZEBKROX::Array<std::int8_t>::create(static_cast<std::int32_t>(data.size()));
    std::copy(data.begin(), data.end(), bytes->elements);
    java::io::DataInputStream in(
        AppZEBKROX::Ref<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes)));
    std::u16string u = units(in.readUTF());
    return std::string(u.begin(), u.end());
}

TEST_F(StringsTest, MalformedFilesAreReportedAndNeverReadOutOfTheirEntries) {
    const std::string good = stringFile({{0, "a"}, {3, "b"}, {6, "c"}});
    // Entry 6 ("c") is the file's last 7 bytes: 2 for the id, 2 for L, 2 for U and 1 for the text.
    // Cuts at third + 1 and third + 3 therefore land inside its id and inside its L.
    const std::size_t third = good.size() - 7; // the start of entry 6
    const std::string badUtf = std::string{0, 2} + "\xFF\xC3";
    // Each case gives the file, the ids the index must hold, and the texts of 0, 3 and 6 after a
    // full load. A bad entry drops only itself where the format lets the reader go on: a too-high
    // id, an out-of-order id, or a bad U.
    const struct {
        const char* name;
        std::string file; // "" = no file
        std::set<int> indexed;
        std::vector<std::string> texts; // of ids 0, 3, 6 after loading everything
        // This is the reason that must follow the "krox: string file /kroxen: " prefix on stderr.
        // nullptr means indexing must print nothing, even where loading later gives null or a
        // short text.
        const char* report;
    } cases[] = {
        {"missing", "", {}, {"(null)", "(null)", "(null)"}, "missing"},
        {"cut in the header",
         good.substr(0, 2),
         {},
         {"(null)", "(null)", "(null)"},
         "cut short in its header"},
        {"cut in the count",
         good.substr(0, 4),
         {},
         {"(null)", "(null)", "(null)"},
         "cut short in its header"},
        {"cut in an id", good.substr(0, third + 1), {0, 3}, {"a", "b", "(null)"}, "an entry is cut short"},
        {"cut in a length", good.substr(0, third + 3), {0, 3}, {"a", "b", "(null)"}, "an entry is cut short"},
        {"cut in the text",
         good.substr(0, good.size() - 1),
         {0, 3},
         {"a", "b", "(null)"},
         "an entry is cut short"},
        {"count beyond the entries",
         header(5) + good.substr(5),
         {0, 3, 6},
         {"a", "b", "c"},
         "an entry is cut short"},
        {"id 533",
         header(3) + entry(0, 3, std::string{0, 1} + "a") + entry(533, 3, std::string{0, 1} + "x") +
             entry(3, 3, std::string{0, 1} + "b"),
         {0, 3},
         {"a", "b", "(null)"},
         "entries with an id of 533 or more"},
        {"id 65535",
         header(2) + entry(65535, 2, std::string{0, 0}) + entry(6, 3, std::string{0, 1} + "c"),
         {6},
         {"(null)", "(null)", "c"},
         "entries with an id of 533 or more"},
        {"descending ids",
         header(3) + entry(3, 3, std::string{0, 1} + "b") + entry(0, 3, std::string{0, 1} + "a") +
             entry(6, 3, std::string{0, 1} + "c"),
         {3, 6},
         {"(null)", "b", "c"},
         "entries out of ascending id order"},
        {"an id twice",
         header(2) + entry(3, 3, std::string{0, 1} + "b") + entry(3, 3, std::string{0, 1} + "x"),
         {3},
         {"(null)", "b", "(null)"},
         "entries out of ascending id order"},
        {"U beyond L",
         header(2) + entry(0, 4, std::string{0, 9} + "ab") + entry(3, 3, std::string{0, 1} + "b"),
         {0, 3},
         {"(null)", "b", "(null)"},
         nullptr},
        {"U short of L",
         header(2) + entry(0, 6, std::string{0, 1} + "xyzw") + entry(3, 3, std::string{0, 1} + "b"),
         {0, 3},
         {"x", "b", "(null)"},
         nullptr},
        {"bad UTF-8",
         header(2) + entry(0, 4, badUtf) + entry(3, 3, std::string{0, 1} + "b"),
         {0, 3},
         {readUtfOf(badUtf), "b", "(null)"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offsets and strings are cleared by hand so that nothing indexed or loaded in the
        // previous case can pass for this case's result.
        for (int id = 0; id < LOADED_STRINGS; ++id) {
            AppZEBKROX::_stringOffsets[id] = 0;
            AppZEBKROX::_loadedStrings[id] = nullptr;
        }
        if (!c.file.empty())
            platform.addResource("kroxen", c.file);
        else
            std::remove((platform.files.bundleDirectory() + "/kroxen").c_str());
        // Only the indexing call is captured, so the report must come from indexing, not from the
        // load below.
        testing::internal::CaptureStderr();
        AppZEBKROX::_initStringSupport();
        std::string errors = testing::internal::GetCapturedStderr();
        if (c.report)
            EXPECT_NE(errors.find(std::string("krox: string file /kroxen: ") + c.report), std::string::npos)
                << errors;
        else
            EXPECT_EQ(errors, "");
        EXPECT_EQ(indexed(), c.indexed);
        request(EVERYTHING);
        steps();
        EXPECT_EQ((std::vector<std::string>{loaded(0), loaded(3), loaded(6)}), c.texts);
    }
}

TEST_F(StringsTest, TheFileVanishingAfterTheIndexEndsTheLoad) {
    installSample();
    std::remove((platform.files.bundleDirectory() + "/kroxen").c_str());
    // The count comes from the index built while the file existed. The first step then finds no
    // file, reports done and loads nothing.
    EXPECT_EQ(request(GROUP_A), 3);
    EXPECT_EQ(steps(), std::vector<bool>{true});
    EXPECT_EQ(loaded(0), "(null)");
}

TEST_F(StringsTest, ExpandTagReplacesOneNumberOnce) {
    const struct {
        const char16_t* text;
        int n;
        const char16_t* value;
        const char16_t* expected;
    } cases[] = {
        {u"a{7}b{07}c", 7, u"X", u"aXbXc"},                        // one or two digits
        {u"{}+{0}+{00}", 0, u"Z", u"Z+Z+Z"},                       // empty braces are 0
        {u"{007} {100}", 7, u"X", u"{007} {100}"},                 // three digits never
        {u"{1} and {1}", 1, u"<{1}>", u"<{1}> and <{1}>"},         // the value is not expanded again
        {u"{h}{c}{r}{t}{2}|{p}", 1, u"X", u"{h}{c}{r}{t}{2}|{p}"}, // other tags stay
        {u"{1", 1, u"X", u"{1"},                                   // unclosed
        {u"{1}", 1, nullptr, u""},                                 // a null value inserts nothing
        {u"{x1}{1x}{-1}", 1, u"X", u"{x1}{1x}{-1}"},
        {u"", 0, u"X", u""},
    };
    for (const auto& c : cases) {
        auto buffer = AppZEBKROX::initStringBuffer(str(u"old"));
        // The second call must refill the same shared buffer sb, replacing "old", not append to
        // it.
        buffer = AppZEBKROX::initStringBuffer(str(c.text));
        EXPECT_EQ(buffer, AppZEBKROX::sb);
        AppZEBKROX::expandTag(buffer, c.n, c.value ? str(c.value) : nullptr);
        // The text's length is streamed to tell failing cases apart.
        EXPECT_EQ(units(buffer->toString()), c.expected) << std::u16string(c.text).size();
    }
    EXPECT_EQ(AppZEBKROX::initStringBuffer(nullptr)->length(), 0) << "a string that is not loaded is empty";
}

TEST_F(StringsTest, TheSingleLanguage) {
    AppZEBKROX& game = *AppZEBKROX::Instance;
    defaultpkg::_ILanguageSupport& language = game;
    EXPECT_EQ(units(language.getLanguageCode()), u"en");
    EXPECT_EQ(language.getLanguageCount(), 1);
    EXPECT_EQ(language.getSelectedLanguageIndex(), 0);
    EXPECT_FALSE(language.isInLanguageMenu());
    EXPECT_EQ(game.getListItemCount_Language(), 1);
    EXPECT_EQ(units(game.getListItemLabel_Language(0)), u"English");
    EXPECT_EQ(AppZEBKROX::getSupportedLanguages()->length, 1);

    installSample();
    request(GROUP_A);
    steps();
    auto zero = AppZEBKROX::_loadedStrings[0];
    // Selecting the only language again must not reload: string 0 stays the same object.
    language.changeLanguage(0);
    language._setSelectedLanguage(0);
    game.execute_changeLanguage();
    EXPECT_EQ(AppZEBKROX::_loadedStrings[0], zero);
    EXPECT_EQ(units(language.getLanguageCode()), u"en");

    // The selection of the current view's list, by view.
    AppZEBKROX::_currentView = defaultpkg::View::GameModeMenu;
    EXPECT_FALSE(game.hook_isLanguageChangeNeeded());
    AppZEBKROX::selectedGameMode = 2;
    EXPECT_TRUE(game.hook_isLanguageChangeNeeded());
    AppZEBKROX::_currentView = defaultpkg::View::CawSubColorPicker;
    // selectedGameMode is still 2 at this point, so the MainMenu checks below show that each view
    // reads its own selection. The main menu reads _selectedMenuItemIndices, not the other two.
    AppZEBKROX::selectedCawEditorMenuList = 1;
    EXPECT_TRUE(game.hook_isLanguageChangeNeeded());
    AppZEBKROX::_currentView = defaultpkg::View::MainMenu;
    EXPECT_FALSE(game.hook_isLanguageChangeNeeded());
    AppZEBKROX::_selectedMenuItemIndices[defaultpkg::View::MainMenu] = 3;
    EXPECT_TRUE(game.hook_isLanguageChangeNeeded());
}

TEST_F(StringsTest, PlatformLabelsBeforeAnyFileIsRead) {
    AppZEBKROX::_initPlatformBasicData();
    EXPECT_EQ(units(AppZEBKROX::_platformStrings[2]), u"Loading");
    EXPECT_EQ(units(AppZEBKROX::_platformStrings[14]).substr(0, 12), u"The game is ");
    EXPECT_EQ(units(AppZEBKROX::_platformStrings[18]), u"th");
    // These are the same pointer, not two equal strings.
    EXPECT_EQ(AppZEBKROX::_platformStrings[6], AppZEBKROX::_platformStrings[12]) << "the same object";
    EXPECT_EQ(AppZEBKROX::_platformStrings[7], AppZEBKROX::_platformStrings[13]);
    EXPECT_EQ(AppZEBKROX::_platformStrings[6], defaultpkg::Config::YES_BUTTON_LABEL);
    EXPECT_EQ(units(AppZEBKROX::getCommandLabel(defaultpkg::Command::SELECT)), u"Select");
    // Commands 61 and 63 get labels without any loaded string; only 0-52 come from loaded strings.
    EXPECT_EQ(units(AppZEBKROX::getCommandLabel(61)), u"Start");
    EXPECT_EQ(units(AppZEBKROX::getCommandLabel(63)), u"No");

    // Commands 0-52 show loaded string 167 + command.
    AppZEBKROX::_loadedStrings[167] = str(u"OK");
    EXPECT_EQ(units(AppZEBKROX::getCommandLabel(0)), u"OK");
}

std::string builtBundleFile(const std::string& name) {
    // A missing file fails the test through EXPECT but returns an empty string, so the caller's
    // own checks still run and fail too.
    std::ifstream in(std::string(KROX_BINARY_DIR) + "/shell/bundle/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(StringsTest, TheBuiltBundleHoldsEveryStringInGroupFour) {
    for (const char* name : {"dbmeta", "db", "dbgame", "kroxen"})
        platform.addResource(name, builtBundleFile(name));
    // The fixture database from SetUp is released before the built one is opened in its place.
    AppZEBKROX::releaseDatabase();
    ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    testing::internal::CaptureStderr();
    AppZEBKROX::_initStringSupport();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Group 4 of the built database must want every string, and none is loaded yet, so the count
    // is the whole range.
    EXPECT_EQ(request(4), LOADED_STRINGS);
    EXPECT_EQ(steps().size(), static_cast<std::size_t>(LOADED_STRINGS));
    for (int id = 0; id < LOADED_STRINGS; ++id)
        EXPECT_NE(AppZEBKROX::_loadedStrings[id], nullptr) << id;
    EXPECT_EQ(loaded(167), "OK");
    EXPECT_EQ(loaded(217), "Quit match");
    EXPECT_EQ(loaded(450), "Could not complete. Check free storage.");
}

// "/$check" read as the developer string check reads it: records of a signed 16-bit
// string number, a signed count and per check kind, area, font and (kinds 1 and 2) a
// second font, ended by the number -1.
TEST_F(StringsTest, TheBuiltStringChecksParse) {
    std::string file = builtBundleFile("$check");
    std::size_t at = 0;
    // Past the end this yields 0 instead of reading out of bounds. The check before each id makes
    // sure its two bytes are really there.
    auto byte = [&] { return at < file.size() ? static_cast<std::uint8_t>(file[at++]) : std::uint8_t{0}; };
    int records = 0;
    for (;;) {
        ASSERT_LE(at + 2, file.size()) << "the file ends without the number -1";
        auto id = static_cast<std::int16_t>((byte() << 8) | byte());
        if (id == -1)
            break;
        ASSERT_GE(id, 0);
        ASSERT_LT(id, LOADED_STRINGS);
        // The count is signed, so a byte above 127 reads as negative and fails the check below.
        auto count = static_cast<std::int8_t>(byte());
        EXPECT_GT(count, 0) << id;
        for (int i = 0; i < count; ++i) {
            int kind = byte(), area = byte(), font = byte();
            // Only kinds 1 and 2 carry a second font; kind 0 reuses the first.
            int second = kind != 0 ? byte() : font;
            EXPECT_LE(kind, 2) << id;
            EXPECT_NE(defaultpkg::textAreaOf(area).width, 0xFFFF) << id;
            EXPECT_LT(font, 8) << id;
            EXPECT_LT(second, 8) << id;
        }
        ++records;
    }
    // Nothing may follow the −1 end mark.
    EXPECT_EQ(at, file.size());
    EXPECT_GT(records, 400);
}

} // namespace
