// The texts of the bundle: en.txt and checks.txt read, checked and packed into the
// string file and the string-check file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDirectory.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Strings.h"

namespace fs = std::filesystem;
using bundle::Error;
using bundle::StringCheckRecord;
using bundle::StringEntry;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Each test gets its own temporary directory; write stores a text there under the given name, and
// its result is passed on to the readers as that file's path.
class StringsBuilderTest : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) { return dir.write(name, text); }
    // The message of `action`, without the temporary directory; "" when it succeeds.
    template <class F> std::string errorOf(F action) {
        // Only bundle::Error is caught, so any other exception still fails the test; withoutPath
        // removes the temporary directory, so messages compare as "en.txt:1: ..." wherever the
        // directory lies.
        try {
            action();
        } catch (const Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }
    std::string stringsError(const std::string& text) {
        return errorOf([&] { bundle::readStrings(write("en.txt", text)); });
    }
    std::string checksError(const std::string& text) {
        // Checks are read against a fixed en.txt holding only ids 4 and 52, so the cases can name
        // those strings, and any other id, such as 5, is a string that does not exist.
        std::vector<StringEntry> strings = bundle::readStrings(write("en.txt", "4: Four\n52: Title\n"));
        return errorOf([&] { bundle::readStringChecks(write("checks.txt", text), strings); });
    }
    testing_support::TempDirectory dir{"strings-test"};
};

TEST_F(StringsBuilderTest, EntriesWithPlaceholdersContinuationsAndComments) {
    // The entry for id 2 shows the joining rules. Indented lines continue it. A line that starts
    // with "#" inside the entry is skipped, but "#" within a text line is kept. The spaces after
    // the colon, trailing spaces and "\r" are dropped, and a tab may indent a continuation. "3
    // [0]:" takes its whole text from the next line, and "9:" stays empty.
    std::vector<StringEntry> strings = bundle::readStrings(write("en.txt", "# a comment\n"
                                                                           "7: Seven\n"
                                                                           "\n"
                                                                           "2 [1 0]:  {h}Page {0}|of\n"
                                                                           "    {1}, # not a comment\n"
                                                                           "  # a comment inside an entry\n"
                                                                           "\tlast line  \r\n"
                                                                           "3 [0]:\n"
                                                                           "  Only {c}continued {}\n"
                                                                           "150: A.B-C\n"
                                                                           "9:\n"));
    // Comments, blank lines and continuation lines make no entries of their own, so eleven lines
    // give five entries.
    ASSERT_EQ(strings.size(), 5u);
    EXPECT_EQ(strings[0].speaker, bundle::Speaker::None);
    EXPECT_EQ(strings[0].id, 7);
    EXPECT_EQ(strings[0].text, "Seven");
    // The three pieces "{h}Page {0}|of", "{1}, # not a comment" and "last line" are joined by one
    // space each.
    EXPECT_EQ(strings[1].text, "{h}Page {0}|of {1}, # not a comment last line");
    // The placeholders keep the order given in the brackets, [1 0], and are not sorted.
    EXPECT_EQ(strings[1].placeholders, (std::vector<int>{1, 0}));
    EXPECT_EQ(strings[1].source.number, 4);
    EXPECT_EQ(strings[2].text, "Only {c}continued {}");
    EXPECT_EQ(strings[3].text, "A.B-C");
    EXPECT_EQ(strings[4].text, "");
}

// A cut scene's line says who speaks it, after its placeholders.
TEST_F(StringsBuilderTest, SpeakerMarks) {
    // The mark goes in parentheses after the id and any placeholder list and before the colon;
    // spaces inside it are allowed, and parentheses after the colon belong to the text.
    std::vector<StringEntry> strings = bundle::readStrings(write("en.txt", "354 [0] (opponent): Hi, {0}.\n"
                                                                           "355 ( player ):  Hello.\n"
                                                                           "360 (panel): Yes?\n"
                                                                           "376 (suit): Two offers.\n"
                                                                           "451: (not a mark) text\n"));
    ASSERT_EQ(strings.size(), 5u);
    const bundle::Speaker expected[] = {bundle::Speaker::Opponent, bundle::Speaker::Player,
                                        bundle::Speaker::Panel, bundle::Speaker::Suit, bundle::Speaker::None};
    // Streaming the id names the entry whose speaker differs.
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(strings[i].speaker, expected[i]) << strings[i].id;
    EXPECT_EQ(strings[0].placeholders, std::vector<int>{0});
    EXPECT_EQ(strings[1].text, "Hello.");
    EXPECT_EQ(strings[4].text, "(not a mark) text");
    EXPECT_STREQ(bundle::speakerName(bundle::Speaker::Suit), "suit");
}

TEST_F(StringsBuilderTest, BadEntriesNameTheirLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"x: text\n", "en.txt:1: \"x\" is not a string id (0 to 532)"},
        {"533: text\n", "en.txt:1: \"533\" is not a string id (0 to 532)"},
        {"1 text\n", "en.txt:1: expected: <id>: <text>"},
        {"1: a\n2: b\n1: c\n", "en.txt:3: string 1 is already given on line 1"},
        {"  text\n", "en.txt:1: an indented line continues a text, but no entry comes before it"},
        {"1 [0: {0}\n", "en.txt:1: expected: <id> [<placeholders>]: <text>"},
        {"1 [x]: {0}\n", "en.txt:1: \"x\" is not a placeholder number (0 to 99)"},
        {"1: caf\xC3\xA9\n", "en.txt:1: character 195 at column 4 is not printable ASCII"},
        {"1: a\tb\n", "en.txt:1: character 9 at column 2 is not printable ASCII"},
        {"1: a {c\n", "en.txt:1: \"{\" at column 3 is not closed"},
        {"1: a {c{}\n", "en.txt:1: \"{\" at column 3 is not closed"},
        {"1: a} b\n", "en.txt:1: \"}\" without \"{\" at column 2"},
        {"1: {x}\n", "en.txt:1: unknown tag {x}"},
        {"1: a {h}b\n", "en.txt:1: {h} only opens a paragraph (the text's start or after \"|\")"},
        {"1 [0]: {000}\n", "en.txt:1: {000}: a placeholder has one or two digits"},
        {"1 [0 1]: {0}\n", "en.txt:1: placeholder {1} is listed but not in the text"},
        {"1: {3}\n", "en.txt:1: placeholder {3} is not filled by the code (list it in [...])"},
        {"1: x\n\n3: ok\n4: {2}\n", "en.txt:4: placeholder {2} is not filled by the code"},
        {"150: Braxo\n", "en.txt:1: a name is 1 to 12 characters of A-Z, \".\" and \"-\""},
        {"145: ABCDEFGHIJKLM\n", "en.txt:1: a name is 1 to 12 characters"},
        {"160: TWO WORDS\n", "en.txt:1: a name is 1 to 12 characters"},
        {"1 (narrator): a\n", "en.txt:1: \"narrator\" is not a speaker (player, opponent, suit or panel)"},
        {"1 player): a\n", "en.txt:1: \")\" without \"(\" before the colon"},
        {"1 (player) [0]: {0}\n", "en.txt:1: \"1 (player)\" is not a string id"},
    };
    for (const auto& c : cases) {
        std::string error = stringsError(c.text);
        // rfind(c.error, 0) == 0 holds only when the message starts with c.error, so the table can
        // leave off the tail of longer messages such as the name rule's.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "-> " << error;
    }
    // The other tags, and names outside the name ranges, are fine.
    EXPECT_EQ(stringsError("1 [0 7]: {h}a{c}{l}{i}{r}{t}{p}|{h}b {} {07}\n161: Mixed case\n"), "");
}

// readStrings accepts a file with ids missing; only requireEveryString demands every id from 0 to
// STRING_COUNT - 1, and it lists the missing ones in ascending order.
TEST_F(StringsBuilderTest, EveryIdNeedsAnEntry) {
    std::string all;
    for (int id = 0; id < bundle::STRING_COUNT; ++id)
        if (id != 5 && id != 532)
            all += std::to_string(id) + ": X\n";
    std::vector<StringEntry> strings = bundle::readStrings(write("en.txt", all));
    EXPECT_EQ(errorOf([&] { bundle::requireEveryString(strings, "en.txt"); }),
              "en.txt: every string id 0 to 532 needs an entry; missing: 5, 532");
    // An entry with empty text still counts as given.
    strings.push_back({5, "", {}, {}});
    strings.push_back({532, "", {}, {}});
    EXPECT_EQ(errorOf([&] { bundle::requireEveryString(strings, "en.txt"); }), "");
}

// A NUL becomes the two bytes C0 80 instead of one zero byte. A character above U+FFFF is written
// as its two UTF-16 surrogates of three bytes each, six bytes in all, the form Java's
// DataInput.readUTF decodes.
TEST_F(StringsBuilderTest, ModifiedUtf8AsReadUtfReadsIt) {
    EXPECT_EQ(bundle::modifiedUtf8(u"Az"), "Az");
    EXPECT_EQ(bundle::modifiedUtf8(std::u16string(1, u'\0')), "\xC0\x80");
    EXPECT_EQ(bundle::modifiedUtf8(u"\u00E9\u07FF"), "\xC3\xA9\xDF\xBF");
    EXPECT_EQ(bundle::modifiedUtf8(u"\u0800\u20AC"), "\xE0\xA0\x80\xE2\x82\xAC");
    EXPECT_EQ(bundle::modifiedUtf8(u"\U0001F600"), "\xED\xA0\xBD\xED\xB8\x80"); // each surrogate on its own
}

TEST_F(StringsBuilderTest, StringFileLayout) {
    // The layout is three zero bytes, then a 16-bit big-endian count. Each string follows as its
    // 16-bit id, a 16-bit L that is the byte length plus 2, a 16-bit U that is the byte length,
    // and then the bytes. "Hi" gives L 4 and U 2, and the empty string gives L 2 and U 0.
    Bytes file = bundle::packStringFile({{2, "Hi"}, {0x0102, ""}});
    EXPECT_EQ(file, (Bytes{0, 0, 0, 0, 2,              // skipped bytes, count
                           0, 2, 0, 4, 0, 2, 'H', 'i', // id 2, L 4, U 2
                           0x01, 0x02, 0, 2, 0, 0}));  // id 258, L 2, U 0
    EXPECT_EQ(bundle::packStringFile({}), (Bytes{0, 0, 0, 0, 0}));
    // 0xFFFD bytes give L = 0xFFFD + 2 = 0xFFFF, the largest that fits in 16 bits; one byte more
    // does not fit.
    EXPECT_NO_THROW(bundle::packStringFile({{0xFFFF, std::string(0xFFFD, 'x')}}));
    EXPECT_THROW(bundle::packStringFile({{1, std::string(0xFFFE, 'x')}}), Error); // L would need 17 bits
    // An id must fit in 16 bits and may not be negative.
    EXPECT_THROW(bundle::packStringFile({{0x10000, ""}}), Error);
    EXPECT_THROW(bundle::packStringFile({{-1, ""}}), Error);
}

TEST_F(StringsBuilderTest, ChecksAreGroupedByStringAndPacked) {
    std::vector<StringEntry> strings = bundle::readStrings(write("en.txt", "4: Four\n52: Title\n"));
    // Records come out ordered by id, 4 before 52, although 52 comes first in the file; the two
    // checks of 52 keep their file order.
    std::vector<StringCheckRecord> records = bundle::readStringChecks(write("checks.txt", "# comment\n"
                                                                                          "52 1 52 0 7\n"
                                                                                          "4 0 130 2\n"
                                                                                          "52 2 121 2\n"),
                                                                      strings);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, 4);
    EXPECT_EQ(records[1].checks.size(), 2u);
    EXPECT_EQ(records[1].checks[1].secondFont, 2);                          // defaults to the font
    // Each record packs as a 16-bit id and a check-count byte. Each check follows as its kind,
    // area and font bytes, plus a second-font byte for the kind 1 and kind 2 checks here but not
    // for kind 0. 0xFF 0xFF ends the list, and stands alone when there are no records.
    EXPECT_EQ(bundle::packStringChecks(records), (Bytes{0, 4, 1, 0, 130, 2, // one line check
                                                        0, 52, 2, 1, 52, 0, 7, 2, 121, 2, 2, // two with fonts
                                                        0xFF, 0xFF}));
    EXPECT_EQ(bundle::packStringChecks({}), (Bytes{0xFF, 0xFF}));
}

TEST_F(StringsBuilderTest, BadChecksNameTheirLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"4 0 130\n", "checks.txt:1: expected: <id> <kind> <area> <font> [<second font>]"},
        {"4 0 130 2\n5 0 130 2\n", "checks.txt:2: string 5 does not exist"},
        {"4 3 130 2\n", "checks.txt:1: the kind is 0 (single line), 1 (multi-line) or 2 (text box)"},
        {"4 0 131 2\n", "checks.txt:1: area 131 is not a text area (defaultpkg/content/TextAreas.h)"},
        {"4 0 130 2 1\n", "checks.txt:1: a single-line check has one font"},
        {"4 1 130 2 8\n", "checks.txt:1: a font is a slot 0 to 7"},
        {"4 0 130 x\n", "checks.txt:1: \"x\" is not a number"},
    };
    // Unlike the en.txt cases, these messages must match in full.
    for (const auto& c : cases)
        EXPECT_EQ(checksError(c.text), c.error) << c.text;
    std::string many;
    // There are 128 checks for string 4; the 128th line is the first one too many, since a
    // string's checks are capped at 127.
    for (int i = 0; i < 128; ++i)
        many += "4 0 130 2\n";
    EXPECT_EQ(checksError(many), "checks.txt:128: a string has at most 127 checks");
}

TEST_F(StringsBuilderTest, TheSampleTextsBuild) {
    // KROX_SOURCE_DIR comes from the build; the real texts are packed into the temporary
    // directory.
    const std::string source = std::string(KROX_SOURCE_DIR) + "/data/strings";
    bundle::writeStrings(source, dir.string());
    std::ifstream in(dir.path() / bundle::STRING_FILE_NAME, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(file.size(), 5u);
    // Bytes 3 and 4 hold the big-endian count, so this holds only when the packed file has an
    // entry for every id.
    EXPECT_EQ((file[3] << 8) | file[4], bundle::STRING_COUNT);
    EXPECT_TRUE(fs::exists(dir.path() / bundle::STRING_CHECK_FILE_NAME));

    // Every string the game shows is checked where it is shown.
    std::vector<StringEntry> strings = bundle::readStrings(source + "/en.txt");
    std::vector<StringCheckRecord> checks = bundle::readStringChecks(source + "/checks.txt", strings);
    std::vector<bool> checked(bundle::STRING_COUNT);
    for (const StringCheckRecord& record : checks)
        checked[static_cast<std::size_t>(record.id)] = true;
    for (const StringEntry& entry : strings) {
        // A text of exactly "Unused" counts as not shown and needs no check; every other string
        // needs at least one record in checks.txt.
        bool shown = entry.text != "Unused";
        EXPECT_TRUE(!shown || checked[static_cast<std::size_t>(entry.id)])
            << "string " << entry.id << " has no check";
    }
}

} // namespace
