// The sample bundle's arena: stage.m3g, stage-alpha.m3g and stage.tex as generated from
// data/models/stage*.txt and data/tex/stage.txt (identical bytes from two generations;
// the built files loaded by the game's reader with their one root; every venue's
// pieces covering the stage texture, the alpha pieces clear of the lightmap) and the
// builder's checks naming the source line at fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "defaultpkg/content/TexDecoder.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "support/M3GFixtures.h"
#include "support/SampleBundle.h"
#include "support/TempDirectory.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/ModelGeometry.h"
#include "tools/bundle/Stage.h"

namespace fs = std::filesystem;
using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Mesh;

namespace {

using krox::test::kData;
using krox::test::readBytes;
using krox::test::readText;
using krox::test::sampleFonts;

// The stage atlas rectangle the weapons model maps.
std::array<int, 4> weaponsRegion(const std::string& models) {
    // at(0) throws std::out_of_range when the weapons model maps no region; the first region is
    // returned as {x, y, w, h}.
    bundle::models::Geometry weapons = bundle::models::readGeometry(models + "/weapons.txt", 3);
    const bundle::models::Region& r = weapons.regions.at(0);
    return {r.x, r.y, r.w, r.h};
}

// A copy of data/models and data/tex to break, with the error of building the arena.
class BrokenStageCopy {
public:
    // The copy goes into its own temporary folder, so the edits never touch data/.
    BrokenStageCopy() {
        for (const char* sub : {"models", "tex"})
            fs::copy(kData + "/" + sub, dir.path() / sub, fs::copy_options::recursive);
    }
    // Replaces the first `from` of a file with `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        // An ASSERT failure here returns from edit only, with the failure recorded and the file
        // left unchanged.
        std::string text = readText((dir.path() / file).string());
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.write(file, text);
    }
    // Runs the same three steps as building the arena: build the stage, read the texture, check
    // the two against each other and the weapons' rectangle. It returns the first bundle::Error's
    // message with the temporary folder's path removed, so messages start with the relative file;
    // "" when every step passes.
    std::string error() {
        try {
            const std::string models = (dir.path() / "models").string();
            bundle::stage::StageFiles files = bundle::stage::buildStage(models);
            bundle::textures::Texture texture =
                bundle::textures::readTexture((dir.path() / "tex/stage.txt").string(), &sampleFonts());
            bundle::stage::checkStage(files, texture, weaponsRegion(models));
        } catch (const bundle::Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }
    // The 1-based number of the first line containing `text`, or 0 when none does.
    int lineOf(const std::string& file, const std::string& text) {
        std::istringstream in(readText((dir.path() / file).string()));
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (line.find(text) != std::string::npos)
                return n;
        return 0;
    }
    testing_support::TempDirectory dir{"arena-content"};
};

TEST(ArenaContentTest, TwoGenerationsGiveIdenticalBytes) {
    const bundle::m3g::Rules rules{.gameModel = true};
    // The stage, alpha and texture bytes are joined so one comparison covers all three files.
    auto generate = [&] {
        bundle::stage::StageFiles files = bundle::stage::buildStage(kData + "/models");
        std::vector<std::uint8_t> bytes =
            bundle::m3g::write(files.stageFile, bundle::m3g::Compression::Zlib, rules);
        std::vector<std::uint8_t> alpha =
            bundle::m3g::write(files.alphaFile, bundle::m3g::Compression::Zlib, rules);
        bytes.insert(bytes.end(), alpha.begin(), alpha.end());
        std::vector<std::uint8_t> tex = bundle::tex::encode(
            bundle::textures::readTexture(kData + "/tex/stage.txt", &sampleFonts()).pieces);
        bytes.insert(bytes.end(), tex.begin(), tex.end());
        return bytes;
    };
    EXPECT_EQ(generate(), generate());
}

TEST(ArenaContentTest, TheBuiltFilesLoadWithTheirOneRoot) {
    const std::string bundleDir = testing_support::SampleBundle::directory();
    struct File {
        const char* name;
        int submeshes;
        bool appearance;
    } files[] = {{"stage.m3g", 11, true}, {"stage-alpha.m3g", 10, false}};
    for (const File& f : files) {
        Loader::ObjectArray roots = krox::test::loadFile(readBytes(bundleDir + "/" + f.name));
        ASSERT_TRUE(roots) << f.name << ": " << Loader::errorMessage();
        ASSERT_EQ(roots->length, 1) << f.name;
        ASSERT_TRUE(roots[0]->instanceOf(Mesh::CLASS_ID)) << f.name;
        auto* mesh = static_cast<Mesh*>(roots[0].get());
        // The root mesh carries user ID 10, and find(10) returns that same mesh.
        EXPECT_EQ(mesh->getUserID(), 10) << f.name;
        EXPECT_EQ(mesh->find(10).get(), mesh) << f.name;
        ASSERT_EQ(mesh->getSubmeshCount(), f.submeshes) << f.name;
        for (int k = 0; k < f.submeshes; ++k)
            EXPECT_EQ(mesh->getAppearance(k), f.appearance ? mesh->getAppearance(0) : nullptr)
                << f.name << ", submesh " << k;
    }

    // stage.tex through the game's decoder: every venue's stage pieces draw every texel
    // (whatever was there before), the alpha pieces nothing of the lightmap.
    std::vector<std::uint8_t> tex = readBytes(bundleDir + "/stage.tex");
    defaultpkg::TexturePieceFile file(tex.data(), tex.size());
    EXPECT_EQ(file.pieceCount(), 22u);
    for (std::size_t v = 0; v < bundle::stage::venues().size(); ++v) {
        // The same pieces are drawn onto a black and a white 512 x 512 RGB canvas; a texel no
        // piece writes keeps its different starting value, so the two are equal only when every
        // texel is drawn.
        std::vector<std::uint8_t> a(512 * 512 * 3, 0x00), b(512 * 512 * 3, 0xFF);
        for (int piece : bundle::stage::venues()[v].stagePieces) {
            file.draw(piece, -1, {a.data(), a.size(), 512, false});
            file.draw(piece, -1, {b.data(), b.size(), 512, false});
        }
        EXPECT_EQ(a, b) << "venue " << v << " leaves texels undrawn";
    }
    // Pieces 0 to 2 are the alpha pieces; they are drawn into zeroed RGBA, so a nonzero alpha byte
    // marks a drawn texel.
    for (int piece : {0, 1, 2}) {
        std::vector<std::uint8_t> rgba(512 * 512 * 4, 0);
        file.draw(piece, -1, {rgba.data(), rgba.size(), 512, true});
        int drawn = 0, inLightmap = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                if (rgba[std::size_t(y * 512 + x) * 4 + 3]) {
                    ++drawn;
                    // The lightmap is columns 0-271 of rows 0-255.
                    inLightmap += x < 272 && y < 256;
                }
        // The 5000 floor keeps a piece that draws almost nothing from passing the lightmap check
        // trivially.
        EXPECT_GT(drawn, 5000) << "alpha piece " << piece;
        EXPECT_EQ(inLightmap, 0) << "alpha piece " << piece;
    }
}

// A `text` line of data/tex/stage.txt: its piece and the texels its glyphs cover in the
// texture (found by drawing the line alone in its piece's rectangle).
struct PieceText {
    int piece;
    std::string words;
    std::vector<int> texels; // y * 512 + x
};

// Parses data/tex/stage.txt, tracking region rectangles and the current piece's rectangle. Each
// text line is rendered alone in a one-piece texture with that rectangle and a black base, so
// nonblack pixels are exactly its glyphs.
std::vector<PieceText> stageTexts() {
    std::map<std::string, std::array<int, 4>> regions;
    std::vector<PieceText> texts;
    testing_support::TempDirectory dir("stage-texts");
    std::istringstream in(readText(kData + "/tex/stage.txt"));
    std::string line;
    int piece = -1;
    std::array<int, 4> rect{};
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "region") {
            std::string name;
            std::array<int, 4> r{};
            // A region line: name, x, y, width, height.
            words >> name >> r[0] >> r[1] >> r[2] >> r[3];
            regions[name] = r;
        } else if (key == "piece") {
            std::string region, next;
            words >> piece >> region >> next;
            rect = regions.at(region);
            if (next != "base") {
                rect[0] = std::stoi(next);
                words >> rect[1] >> rect[2] >> rect[3];
            }
        } else if (key == "text") {
            // Every colour name is white, so any ink the line uses comes out nonblack on the black
            // base.
            const std::string source = "texture 512\nregion all 0 0 512 512\npiece 0 all " +
                                       std::to_string(rect[0]) + " " + std::to_string(rect[1]) + " " +
                                       std::to_string(rect[2]) + " " + std::to_string(rect[3]) +
                                       " base 0x000000 own\n  colours light=0xFFFFFF white=0xFFFFFF "
                                       "signink=0xFFFFFF\n" +
                                       line + "\n";
            std::string font, x, y, colour, rest;
            // The four fields before the words are skipped; the rest keeps a leading space, which
            // substr removes.
            words >> font >> x >> y >> colour;
            std::getline(words, rest);
            PieceText t{piece, rest.substr(rest.find_first_not_of(' ')), {}};
            const bundle::textures::Texture one =
                bundle::textures::readTexture(dir.write("one.txt", source), &sampleFonts());
            const bundle::tex::Piece& p = *one.pieces.at(0);
            for (int py = 0; py < p.height; ++py)
                for (int px = 0; px < p.width; ++px)
                    if (p.pixels[std::size_t(py * p.width + px)] & 0xFFFFFF)
                        t.texels.push_back((p.y + py) * 512 + p.x + px);
            texts.push_back(t);
        }
    }
    return texts;
}

// Each venue shows its own name: every venue's name that a piece of a venue draws
// (screen, set header, apron, barriers, table skirt) and that the venue's later pieces
// leave in sight in the built stage.tex is that venue's, and each of venues 0-5 shows
// its name on the ring apron (rows 384-415) and the barriers (rows 416-447).
TEST(ArenaContentTest, EachVenueShowsItsOwnName) {
    const std::vector<std::string> names = {"VREK",     "ZORVANDE",  "HALDEN",
                                            "KAVORATH", "BELDRAKON", "MAXOREON"};
    const std::vector<PieceText> texts = stageTexts();
    // More than 20 lines guards against a parse that found no text at all.
    ASSERT_GT(texts.size(), 20u);
    std::vector<std::uint8_t> tex = readBytes(testing_support::SampleBundle::directory() + "/stage.tex");
    defaultpkg::TexturePieceFile file(tex.data(), tex.size());
    for (std::size_t v = 0; v < bundle::stage::venues().size(); ++v) {
        // The piece whose texel is seen at each place, the venue's pieces drawn in order.
        std::vector<int> owner(512 * 512, -1);
        for (int piece : bundle::stage::venues()[v].stagePieces) {
            std::vector<std::uint8_t> a(512 * 512 * 3, 0x00), b(512 * 512 * 3, 0xFF);
            file.draw(piece, -1, {a.data(), a.size(), 512, false});
            file.draw(piece, -1, {b.data(), b.size(), 512, false});
            for (std::size_t t = 0; t < owner.size(); ++t)
                if (a[3 * t] == b[3 * t] && a[3 * t + 1] == b[3 * t + 1] && a[3 * t + 2] == b[3 * t + 2])
                    owner[t] = piece;
        }
        bool apron = false, barrier = false;
        for (const PieceText& t : texts) {
            // Only lines whose words are exactly one of the six names are checked.
            if (std::find(names.begin(), names.end(), t.words) == names.end())
                continue;
            int seen = 0, top = 512;
            for (int texel : t.texels)
                if (owner[std::size_t(texel)] == t.piece) {
                    ++seen;
                    top = std::min(top, texel / 512);
                }
            if (seen == 0)
                continue;
            // Any name in sight must be this venue's; venues past the six names must show none,
            // and "(no venue name)" never matches.
            EXPECT_EQ(t.words, v < names.size() ? names[v] : "(no venue name)")
                << "venue " << v << " shows " << seen << " texels of piece " << t.piece << "'s " << t.words;
            // Only a name wholly in sight counts, placed by its top row: a top texel of 400 * 512
            // + 10 is row 400, the apron.
            if (v < names.size() && t.words == names[v] && seen == int(t.texels.size())) {
                apron |= top >= 384 && top < 416;
                barrier |= top >= 416 && top < 448;
            }
        }
        if (v < names.size()) {
            EXPECT_TRUE(apron) << "venue " << v << ": its name on the apron";
            EXPECT_TRUE(barrier) << "venue " << v << ": its name on the barriers";
        }
    }
}

// Each broken source fails the build naming the file and line at fault (and, for the
// walking surfaces, the path).
TEST(ArenaContentTest, BrokenSourcesFailNamingTheirLine) {
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* lineText; // the line the error names, found by its text ("": the file)
        const char* error;
    } cases[] = {
        {"the ramp lowered by 0.5", "models/stage.txt",
         "quad -11.24 1.607 1.1  -7.68 0.621 1.1  -7.68 0.621 -1.1  -11.24 1.607 -1.1",
         "quad -11.24 1.107 1.1  -7.68 0.121 1.1  -7.68 0.121 -1.1  -11.24 1.107 -1.1", "quad -11.24 1.107",
         "the walking surface at (-11.24, 0.00) lies 0.50 below the state 8 path (-1546, 0, 226) - "
         "(-1360, 0, 226) - (-1140, 0, 163) of venue 0 (KROX locators, cut-scene type 0) at height 1.61"},
        {"the gym's landing lowered by 0.5", "models/stage.txt",
         "quad -21.6 2.21 1.5  -15.2 2.21 1.5  -15.2 2.21 -1.5  -21.6 2.21 -1.5",
         "quad -21.6 1.71 1.5  -15.2 1.71 1.5  -15.2 1.71 -1.5  -21.6 1.71 -1.5", "quad -21.6 1.71 1.5",
         "the walking surface at (-20.89, 0.08) lies 0.50 below the state 0 path (-2120, 8, 224) of venue 6 "
         "(KV locators, cut-scene type 0)"},
        {"the canvas raised by 0.5", "models/stage.txt",
         "quad 0 1.222 3.6  3.6 1.222 3.6  3.6 1.222 0  0 1.222 0",
         "quad 0 1.722 3.6  3.6 1.722 3.6  3.6 1.722 0  0 1.722 0", "quad 0 1.722 3.6",
         "the walking surface at (0.00, 0.00) lies 0.50 above the state 0 path (0, 0, 124) of venue 0"},
        {"an alpha card in the lightmap", "models/stage-alpha.txt", "region live 272 64 120 48",
         "region live 152 64 120 48", "uv live",
         "texels 152,64 to 272,112 reach into the lightmap (columns 0-271 of rows 0-255)"},
        {"the crowd in venue 0-2's piece", "models/stage-alpha.txt", "region crowd-standing 0 256 256 64",
         "region crowd-standing 272 0 240 64", "uv crowd-standing tile 2 1",
         "texels 272,0 to 512,64 lie outside the alpha pieces of venue 3, which shows submesh 5"},
        {"a venue's piece too short", "tex/stage.txt", "piece 17 venue-bottom",
         "piece 17 venue-bottom 0 384 512 120", "",
         "the pieces of venue 4 leave texel (0, 504) undrawn; they must cover the whole texture"},
        {"an alpha piece over the lightmap", "tex/stage.txt", "region alpha-signs 272 0 240 256",
         "region alpha-signs 262 0 250 256", "piece 1 alpha-signs", "alpha piece 1 draws into the lightmap"},
        {"the weapons outside pieces 3 and 4", "models/weapons.txt", "region weapons 448 192 64 64",
         "region weapons 448 192 64 72", "",
         "pieces 3 and 4 leave texel (448, 256) of the weapons' rectangle"},
        {"a lamp of no scene", "models/stage.txt", "lamps 0 43 57", "lamps 4 43 57", "lamps 4 43 57",
         "light scenes are 0 to 3"},
        {"a submesh missing", "models/stage.txt", "submesh 9 stands", "submesh 11 stands",
         "submesh 11 stands", "submeshes are 0 to 10"},
    };
    // Each case gets a fresh copy, so its edit is the only one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenStageCopy copy;
        copy.edit(c.file, c.from, c.to);
        const std::string error = copy.error();
        // The weapons' rectangle is checked against the stage texture, which the error names.
        const std::string file = std::string(c.file) == "models/weapons.txt" ? "tex/stage.txt" : c.file;
        std::string expected = file + ": ";
        // lineOf runs on the edited file, so it finds the replaced text: "lamps 4 43 57" on line n
        // expects "models/stage.txt:n: light scenes are 0 to 3"; an empty lineText expects the
        // file name alone.
        if (*c.lineText)
            expected = file + ":" + std::to_string(copy.lineOf(file, c.lineText)) + ": ";
        // rfind at position 0 returns 0 only when the error starts with the expected text; more
        // may follow.
        EXPECT_EQ(error.rfind(expected + c.error, 0), 0u) << error << "\nexpected " << expected << c.error;
    }
    // An unedited copy must build with no error, so each failure above comes from its edit.
    BrokenStageCopy good;
    EXPECT_EQ(good.error(), "");
}

} // namespace
