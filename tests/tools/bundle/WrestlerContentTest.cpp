// The sample bundle's wrestler content: tables 11, 14 and 16 as built, the builder's
// row checks, the generated character and weapon models and the character texture pieces
// (identical bytes from two generations, loaded by the game's reader with their one
// root), the checks that name the broken source line, and the looks of the game
// finding their submeshes and pieces.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/TexDecoder.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "support/M3GFixtures.h"
#include "support/SampleBundle.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Fonts.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/Looks.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/MatchTables.h"
#include "tools/bundle/Models.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/Textures.h"

namespace fs = std::filesystem;
using javax::microedition::m3g::AnimationController;
using javax::microedition::m3g::Loader;
using javax::microedition::m3g::SkinnedMesh;

namespace {

using krox::test::kData;
using krox::test::readBytes;
using krox::test::readText;
using krox::test::sampleFonts;

// The database of data/tables as the builder reads it.
bundle::Database sampleTables(const std::string& tables = kData + "/tables") {
    // Reads the groups file first so that group names in the tables resolve, then reads every file
    // under the tables directory into one database; each file is assumed to be a table source.
    bundle::Database db;
    bundle::readResourceGroups(kData + "/groups.txt", db); // the group names the tables use
    // Files are read in the order the directory iterator gives, which the filesystem does not fix,
    // so a table must not rely on an earlier file having been read.
    for (const auto& entry : fs::directory_iterator(tables))
        bundle::readTableSource(entry.path().string(), db);
    return db;
}

// A copy of data/ (tables, models, tex) to break, with the error of building from it.
class BrokenCopy {
public:
    // Each test gets its own temporary directory, so edits in one copy never reach the sample data
    // or another copy.
    BrokenCopy() {
        for (const char* sub : {"tables", "models", "tex"})
            fs::copy(kData + "/" + sub, dir.path() / sub, fs::copy_options::recursive);
    }
    // Replaces the first `from` of a file with `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = readText((dir.path() / file).string());
        // Only the first occurrence is replaced, so a `from` text must be unique enough to pick
        // the intended row.
        std::size_t at = text.find(from);
        // A missing `from` fails the test and returns at once, leaving the file unedited.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.write(file, text);
    }
    // The build's error with the copy's path taken out; "" when it builds.
    std::string error() {
        // Runs the build steps in the builder's order: tables, match-table checks, models from
        // table 11, model checks, the character texture, its checks, then looks. The first
        // bundle::Error stops the chain, so only one fault is reported per copy.
        try {
            bundle::Database db = sampleTables((dir.path() / "tables").string());
            bundle::checkMatchTables(db);
            bundle::models::ModelFiles models =
                bundle::models::buildModels((dir.path() / "models").string(), *db.find(11));
            bundle::models::checkModels(models, *db.find(11));
            bundle::textures::Texture texture =
                bundle::textures::readTexture((dir.path() / "tex/character.txt").string(), &sampleFonts());
            bundle::textures::checkCharacterTexture(texture);
            bundle::checkLooks(models, texture);
        } catch (const bundle::Error& e) {
            // Strips the temporary directory so messages start with paths relative to the copy,
            // such as "tables/11-animations.tbl:12: ...".
            return dir.withoutPath(e.what());
        }
        return "";
    }
    // The line number of the first line holding `text` in a file of the copy.
    int lineOf(const std::string& file, const std::string& text) {
        std::istringstream in(readText((dir.path() / file).string()));
        std::string line;
        // Line numbers count from 1, so 0 always means "not found" and can never name a real line.
        for (int n = 1; std::getline(in, line); ++n)
            if (line.find(text) != std::string::npos)
                return n;
        return 0;
    }
    // Removed with the copy when the BrokenCopy goes out of scope.
    testing_support::TempDirectory dir{"wrestler-content"};
};

TEST(WrestlerContentTest, TheBuiltBundleHoldsTables11_14And16) {
    const std::string bundleDir = testing_support::SampleBundle::directory();
    // Reads dbmeta, which holds the layout, and db, which holds the cells.
    std::vector<std::uint8_t> meta = readBytes(bundleDir + "/dbmeta");
    std::vector<std::uint8_t> db = readBytes(bundleDir + "/db");
    ASSERT_GT(meta.size(), 5u);
    // Byte 3 of dbmeta is the number of base tables, and table descriptions start at byte 5.
    const int baseTables = meta[3];
    ASSERT_GE(baseTables, 17) << "tables 0-16 are base tables";
    struct Layout {
        std::vector<int> widths;
        int rows = 0;
        std::size_t data = 0; // offset of the cells in "db"
    };
    std::vector<Layout> tables;
    // `at` walks dbmeta, while `cells` walks db starting at byte 4.
    std::size_t at = 5, cells = 4;
    for (int t = 0; t < baseTables; ++t) {
        Layout l;
        // Each table description is a column count, one width byte per column, then a two-byte
        // big-endian row count.
        for (int c = meta[at++]; c > 0; --c)
            l.widths.push_back(meta[at++]);
        l.rows = meta[at] << 8 | meta[at + 1];
        at += 2;
        l.data = cells + 2;
        // In db, each table's cells follow a two-byte big-endian length. The table's data starts
        // just after that length, and the next table starts after the cells.
        cells += 2 + (db[cells] << 8 | db[cells + 1]);
        tables.push_back(l);
    }
    // Cells are stored column by column: all rows of column 0, then all of column 1, and so on.
    // For table 11 (widths 4, 2, 1; 111 rows), column 1 starts 4*111 = 444 bytes into the data,
    // and row 5 of it sits 10 bytes further on.
    auto cell = [&](int table, int row, int column) {
        const Layout& l = tables[std::size_t(table)];
        std::size_t offset = l.data;
        for (int c = 0; c < column; ++c)
            offset += std::size_t(l.widths[std::size_t(c)]) * std::size_t(l.rows);
        const int width = l.widths[std::size_t(column)];
        offset += std::size_t(row) * std::size_t(width);
        // Values are big-endian and signed. The first byte is sign-extended and each later byte is
        // shifted in. For example, bytes FF FF give -1*256+255 = -1, and bytes 01 2C give 256+44 =
        // 300.
        std::int32_t v = static_cast<std::int8_t>(db[offset]);
        for (int b = 1; b < width; ++b)
            v = v * 256 + db[offset + std::size_t(b)];
        return v;
    };
    EXPECT_EQ(tables[11].widths, (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(tables[11].rows, 111);
    EXPECT_EQ(tables[16].widths, (std::vector<int>{1, 2}));
    EXPECT_EQ(tables[16].rows, 92);
    EXPECT_EQ(tables[15].rows, 0) << "table 15 is empty";
    EXPECT_EQ(tables[14].widths, std::vector<int>(9, 2));
    EXPECT_EQ(tables[14].rows, 29);
    // Column 0 of a move must be at least 1, since the builder rejects a zero delay; every other
    // column must be non-negative.
    for (int move = 0; move < 29; ++move) {
        EXPECT_GE(cell(14, move, 0), 1) << "move " << move;
        for (int c = 1; c < 9; ++c)
            EXPECT_GE(cell(14, move, c), 0) << "move " << move << " column " << c;
    }
    // The expected punch row, matching the sample 14-moves.tbl row 0.
    const std::vector<int> punch = {300, 3, 3, 1, 4, 4, 0, 500, 300};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(cell(14, 0, c), punch[std::size_t(c)]) << "the punch, column " << c;
    EXPECT_EQ(cell(14, 23, 1), 25) << "the finisher's health damage";
    // Each animation's column 0 is its user id 1000+row, column 1 is its length in ms and column 2
    // is a 0/1 looping flag.
    for (int id = 0; id < 111; ++id) {
        EXPECT_EQ(cell(11, id, 0), 1000 + id);
        EXPECT_GE(cell(11, id, 1), 1);
        EXPECT_TRUE(cell(11, id, 2) == 0 || cell(11, id, 2) == 1);
    }
    EXPECT_EQ(cell(11, 0, 1), 1500);
    EXPECT_EQ(cell(11, 0, 2), 1);
    EXPECT_EQ(cell(11, 89, 1), 3500);
    EXPECT_EQ(cell(16, 9, 0), 0);
    EXPECT_EQ(cell(16, 89, 0), 23);
    // A -1 in table 16 reads back as -1 through the sign extension in `cell`.
    EXPECT_EQ(cell(16, 0, 0), -1);
    EXPECT_EQ(cell(16, 46, 1), 3000);
    EXPECT_EQ(cell(16, 0, 1), -1);
}

TEST(WrestlerContentTest, BadTableRowsFailNamingTheirLine) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* error; // after "tables/<file>:<line>: "
    } cases[] = {
        {"11-animations.tbl", "0: 1000 1500 1", "0: 1 1500 1", "animation 0: user ids 0 and 1"},
        {"11-animations.tbl", "5: 1005 900 1", "5: 1005 0 1",
         "animation 5: the length must be at least 1 ms"},
        {"11-animations.tbl", "5: 1005 900 1", "5: 1005 900 2", "animation 5: the looping flag is 0 or 1"},
        {"16-action-states.tbl", "9: 0 -1", "9: 29 -1", "state 9: the move is -1 (none) or 0 to 28"},
        {"14-moves.tbl", "0:    300", "0:    0", "move 0: the delay is 1 to 4000 ms"},
        {"14-moves.tbl", "23:  2000", "23:  4001", "move 23: the delay is 1 to 4000 ms"},
        {"14-moves.tbl", "16:   300  11", "16:   300  101", "move 16: the health damage is 0 to 100"},
        {"14-moves.tbl", "15:   400   2   3", "15:   400   2   -1",
         "move 15: the stamina damage is 0 to 100"},
        {"14-moves.tbl", "9:    500   2   3   4", "9:    500   2   3   101",
         "move 9: the stamina cost is 0 to 100"},
        {"14-moves.tbl", "5:    500   0   0   0   20", "5:    500   0   0   0   -1",
         "move 5: the special gain is 0 to 100"},
        {"14-moves.tbl", "23:  2000  25  20   5    0   40", "23:  2000  25  20   5    0   101",
         "move 23: the knock is 0 to 100"},
        {"14-moves.tbl", "8:    450  12  10   4    8   15    4", "8:    450  12  10   4    8   15    101",
         "move 8: the self-knock is 0 to 100"},
        {"14-moves.tbl", "0   40    0  3000", "0   40    0  5001",
         "move 23: the receiver's recovery is 0 to 5000 ms"},
        {"14-moves.tbl", "28:   400   9   8   0    6   12    0  1500  300",
         "28:   400   9   8   0    6   12    0  1500  -1",
         "move 28: the performer's recovery is 0 to 5000 ms"},
        {"16-action-states.tbl", "34: -1 1500", "34: -1 0", "state 34: the duration is -1"},
    };
    // Each case gets a fresh copy, so only one row is broken at a time.
    for (const Case& c : cases) {
        BrokenCopy copy;
        copy.edit(std::string("tables/") + c.file, c.from, c.to);
        // The expected line is found by searching for the replacement text. This works because
        // `to` only appears after the edit.
        const std::string expected = std::string("tables/") + c.file + ":" +
                                     std::to_string(copy.lineOf(std::string("tables/") + c.file, c.to)) +
                                     ": " + c.error;
        // rfind(x, 0) == 0 is a starts-with test, so the message may carry more text after the
        // expected part.
        EXPECT_EQ(copy.error().rfind(expected, 0), 0u) << copy.error() << "\nexpected " << expected;
    }
    BrokenCopy moves;
    // Changing the declared row count makes the error point at the table's header line, not at any
    // row.
    moves.edit("tables/14-moves.tbl", "rows 29", "rows 30");
    const std::string header =
        "tables/14-moves.tbl:" + std::to_string(moves.lineOf("tables/14-moves.tbl", "table Table.MOVES")) +
        ": ";
    EXPECT_EQ(moves.error().rfind(header + "table MoveTable has 30 rows, not 29", 0), 0u) << moves.error();
    BrokenCopy rows;
    rows.edit("tables/16-action-states.tbl", "rows 92", "rows 93");
    EXPECT_EQ(
        rows.error().rfind("tables/16-action-states.tbl:3: table ActionStateTable has 93 rows, not 92", 0),
        0u)
        << rows.error();
}

TEST(WrestlerContentTest, TwoGenerationsGiveIdenticalBytes) {
    bundle::Database db = sampleTables();
    const bundle::Table& animations = *db.find(11);
    // The same rules that build the game's models, so the bytes compared are those the bundle
    // would ship.
    const bundle::m3g::Rules rules{.gameModel = true};
    // Each call rebuilds the models and texture from the source files, then concatenates the
    // character, weapons and encoded texture bytes. Equal outputs show that generation does not
    // depend on anything that varies between runs.
    auto generate = [&] {
        bundle::models::ModelFiles m = bundle::models::buildModels(kData + "/models", animations);
        std::vector<std::uint8_t> bytes =
            bundle::m3g::write(m.character, bundle::m3g::Compression::Zlib, rules);
        std::vector<std::uint8_t> weapons =
            bundle::m3g::write(m.weapons, bundle::m3g::Compression::Zlib, rules);
        bytes.insert(bytes.end(), weapons.begin(), weapons.end());
        std::vector<std::uint8_t> tex = bundle::tex::encode(
            bundle::textures::readTexture(kData + "/tex/character.txt", &sampleFonts()).pieces);
        bytes.insert(bytes.end(), tex.begin(), tex.end());
        return bytes;
    };
    EXPECT_EQ(generate(), generate());
}

TEST(WrestlerContentTest, TheBuiltModelsLoadWithTheirOneRoot) {
    const std::string bundleDir = testing_support::SampleBundle::directory();
    bundle::Database db = sampleTables();
    const bundle::Table& animations = *db.find(11);
    struct File {
        const char* name;
        int submeshes;
    } files[] = {{"character.m3g", 28}, {"weapons.m3g", 3}};
    for (const File& f : files) {
        // Each bundled model must load to exactly one root: a SkinnedMesh with user id 1.
        Loader::ObjectArray roots = krox::test::loadFile(readBytes(bundleDir + "/" + f.name));
        ASSERT_TRUE(roots) << f.name << ": " << Loader::errorMessage();
        ASSERT_EQ(roots->length, 1) << f.name;
        ASSERT_TRUE(roots[0]->instanceOf(SkinnedMesh::CLASS_ID)) << f.name;
        auto* mesh = static_cast<SkinnedMesh*>(roots[0].get());
        EXPECT_EQ(mesh->getUserID(), 1);
        EXPECT_EQ(mesh->getSubmeshCount(), f.submeshes) << f.name;
        // A submesh count of 3 marks the weapons file; its checks are only that each weapon
        // controller exists and has a positive interval end.
        if (f.submeshes == 3) {
            for (int id : bundle::models::kWeaponControllers) {
                auto found = mesh->find(id);
                ASSERT_TRUE(found && found->instanceOf(AnimationController::CLASS_ID))
                    << "weapon controller " << id;
                EXPECT_GT(static_cast<AnimationController*>(found.get())->getActiveIntervalEnd(), 0);
            }
            continue;
        }
        // Every table-11 id names a controller of the table's length or nothing; the
        // clips the game cannot fall back from are there.
        int present = 0;
        // The loop runs over every row of table 11. The user id in column 0 is looked up, and a
        // missing controller is allowed but counted.
        for (std::size_t id = 0; id < animations.rows.size(); ++id) {
            auto found = mesh->find(static_cast<std::int32_t>(animations.rows[id][0]));
            if (!found)
                continue;
            ++present;
            ASSERT_TRUE(found->instanceOf(AnimationController::CLASS_ID)) << "animation " << id;
            auto* c = static_cast<AnimationController*>(found.get());
            // A controller present must end exactly at the row's length from column 1 and start
            // with weight 0, so none is active after loading.
            EXPECT_EQ(c->getActiveIntervalEnd(), animations.rows[id][1]) << "animation " << id;
            EXPECT_EQ(c->getWeight(), 0.0f);
        }
        // These animations must have clips, whatever the total count.
        for (int id : {0, 36, 5, 8, 12, 14, 32, 83, 89, 90, 91, 92, 93, 94, 95, 96})
            EXPECT_TRUE(mesh->find(1000 + id)) << "animation " << id;
        // At most 16 of the 111 rows may lack a clip.
        EXPECT_GE(present, 95);
    }

    // character.tex: every piece of 0-89 draws, and a body piece covers the texture.
    std::vector<std::uint8_t> tex = readBytes(bundleDir + "/character.tex");
    // Reads the bundled character.tex with the game's own piece decoder.
    defaultpkg::TexturePieceFile file(tex.data(), tex.size());
    EXPECT_GE(file.pieceCount(), 90u);
    for (int piece = 0; piece < 90; ++piece) {
        // The buffer is prefilled with 0x5A as a sentinel. A piece that changes at least one byte
        // has drawn something.
        std::vector<std::uint8_t> rgb(256 * 256 * 3, 0x5A);
        // The -1 argument is used for every piece drawn here.
        file.draw(piece, -1, {rgb.data(), rgb.size(), 256, false});
        EXPECT_NE(std::count(rgb.begin(), rgb.end(), 0x5A), std::ptrdiff_t(rgb.size())) << "piece " << piece;
        // Only pieces 0-2 (the body pieces) must also leave no pixel whose three channels are all
        // the sentinel.
        if (piece > 2)
            continue;
        for (std::size_t t = 0; t < rgb.size(); t += 3) {
            ASSERT_FALSE(rgb[t] == 0x5A && rgb[t + 1] == 0x5A && rgb[t + 2] == 0x5A)
                << "body piece " << piece;
        }
    }
}

// Each broken source fails the build naming the file and line at fault.
TEST(WrestlerContentTest, BrokenSourcesFailNamingTheirLine) {
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* lineFile; // the file and line the error names, found by its text
        const char* lineText;
        const char* error;
    } cases[] = {
        {"clip 36 missing", "models/clips.txt", "clip 36 receive-clothesline", "clip 47 receive-clothesline",
         "tables/11-animations.tbl", "36: 1036", "animation 36 needs a clip in"},
        {"a piece outside its region", "tex/character.txt", "piece 88 torso 160 32 64 50",
         "piece 88 torso 160 32 64 120", "tex/character.txt", "piece 88 torso",
         "the piece lies outside region torso"},
        {"a submesh rectangle outside the atlas", "models/character.txt", "uv head 56 18 16 14",
         "uv head 56 18 16 60", "models/character.txt", "uv head 56 18 16 60",
         "the rectangle lies outside region head"},
        {"a region outside the atlas", "models/character.txt", "region spare 0 224 256 32",
         "region spare 0 224 256 64", "models/character.txt", "region spare",
         "the region lies outside the 256 atlas"},
        {"a weapon controller missing", "models/weapons.txt", "hold 4 39", "hold 13 39", "", "",
         "weapons.m3g: controller 4 is missing"},
        {"a tintable piece in its own colours", "tex/character.txt", "colours skin=0 shade=-26 dark=-55",
         "colours skin=0xC98E68", "tex/character.txt", "colours skin=0xC98E68",
         "a tintable piece gives its colours"},
        {"a look without legs", "models/character.txt", "submesh 3 legs-a-build1 legs",
         "submesh 3 legs-a-build1 part", "", "",
         "defaultpkg/statics/Roster.h: CHARACTERS entry 0: mask 0x4116810 shows torso submeshes 25 and legs "
         "submeshes none"},
    };
    // SCOPED_TRACE labels each failure with the case's description, since several cases edit the
    // same file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenCopy copy;
        copy.edit(c.file, c.from, c.to);
        std::string prefix;
        // An empty lineFile marks an error with no file:line prefix, such as the weapon-file and
        // roster messages.
        if (*c.lineFile)
            prefix =
                std::string(c.lineFile) + ":" + std::to_string(copy.lineOf(c.lineFile, c.lineText)) + ": ";
        const std::string error = copy.error();
        EXPECT_EQ(error.rfind(prefix + c.error, 0), 0u) << error << "\nexpected " << prefix << c.error;
    }
    // The unedited copy must pass every build step, which shows the cases above fail only because
    // of their edits.
    BrokenCopy good;
    EXPECT_EQ(good.error(), "");
}

// The builder's copy of the extra characters' piece lists is the game's.
TEST(WrestlerContentTest, ExtraCharactersMatchTheGameStatics) {
    // The game's static arrays exist only between __clinit and __clfinalize, so the comparison
    // happens in between.
    defaultpkg::StaticData::__clinit();
    using A = defaultpkg::AppZEBKROX;
    // The game's lists in the order the builder keeps them: hadrik, then suitman.
    const com::velmora::memory::ArrayReference<std::int32_t> lists[] = {A::hadrikModelTextures,
                                                                        A::suitmanModelTextures};
    const auto& extras = bundle::extraCharacters();
    ASSERT_EQ(extras.size(), 2u);
    for (std::size_t e = 0; e < 2; ++e) {
        // Copies the game array's elements into a vector so it compares directly with the
        // builder's piece list.
        std::vector<std::int32_t> game(lists[e]->elements, lists[e]->elements + lists[e]->length);
        EXPECT_EQ(extras[e].pieceList, game) << extras[e].staticName;
    }
    defaultpkg::StaticData::__clfinalize();
    // Every roster entry is a look, and the catalogue looks include all three builds.
    EXPECT_EQ(bundle::rosterLooks().size(), 17u);
    // The lower bound is 3*3*3*4 = 108 catalogue looks.
    EXPECT_GE(bundle::catalogueLooks().size(), 3u * 3 * 3 * 4);
}

} // namespace
