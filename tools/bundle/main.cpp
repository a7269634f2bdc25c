// krox_bundle: builds the sample bundle from the readable sources in data/.
//
//   krox_bundle <data directory> <bundle directory> [--outfit-sheet <file.png>]
//   krox_bundle --test-scenes <directory>   the procedural M3G test scenes (TestScenes.h)
//   krox_bundle --fuzz-seeds <directory> <data directory>
//                                           seeds for the m3g, tex and audio fuzz targets
//
// Writes the database (dbmeta, db, dbgame) from data/groups.txt (the resource groups,
// table 8), data/views.txt and data/tables/*.tbl, once the view graph passed its
// checks against the whole bundle (ViewGraph.h) and the match and career tables
// theirs (MatchTables.h, CareerTables.h),
// copies the application properties (krox.cfg) and, once checked, the get-more-games
// property file with its advert (Properties.h), draws the splash images listed in
// data/splash.txt, compiles the texts of data/strings into the string file and the
// developer string checks, synthesises the sounds of data/sounds.txt, rasterises the
// fonts of data/fonts.txt ("fnt" and the glyph sheets), checks that every text and
// keyboard key has its glyphs, and draws the sprites of data/outfits/ ("outfits" and
// "images"), generates the wrestler and weapon models of data/models/ with table 11
// (Models.h) and the character texture pieces of data/tex/ (Textures.h) and checks that
// every look of the game finds its submeshes and pieces (Looks.h), and generates the
// arena's models and texture pieces of data/models/stage*.txt and data/tex/stage.txt
// with their checks (Stage.h). Any error names its source file and line and fails the
// build. --outfit-sheet also writes a contact sheet of every
// sprite as the game recolours it, for people to look at.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "defaultpkg/editor/KeyboardKeys.h"
#include "platform/PngWriter.h"
#include "tools/bundle/CareerTables.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Fonts.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/Looks.h"
#include "tools/bundle/MatchTables.h"
#include "tools/bundle/Models.h"
#include "tools/bundle/Outfits.h"
#include "tools/bundle/Properties.h"
#include "tools/bundle/Sounds.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Splash.h"
#include "tools/bundle/Stage.h"
#include "tools/bundle/Strings.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/TestScenes.h"
#include "tools/bundle/Textures.h"
#include "tools/bundle/ViewGraph.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bool sheet = argc == 5 && std::string(argv[3]) == "--outfit-sheet";
    bool seeds = argc == 4 && std::string(argv[1]) == "--fuzz-seeds";
    if (argc != 3 && !sheet && !seeds) {
        std::fprintf(stderr,
                     "usage: krox_bundle <data directory> <bundle directory> [--outfit-sheet <file.png>]\n"
                     "       krox_bundle --test-scenes <directory>\n"
                     "       krox_bundle --fuzz-seeds <directory> <data directory>\n");
        return 2;
    }
    const std::string data = argv[1];
    const std::string out = argv[2];
    try {
        if (data == "--test-scenes") {
            bundle::scenes::writeTestScenes(out);
            return 0;
        }
        if (seeds) {
            bundle::scenes::writeFuzzSeeds(out);
            bundle::writeSoundFuzzSeeds(std::string(argv[3]) + "/sounds.txt", out);
            return 0;
        }
        std::error_code ec;
        fs::create_directories(out, ec);
        if (!fs::is_directory(out))
            throw bundle::Error(out + ": cannot create the bundle directory");

        bundle::Database database;
        bundle::ResourceGroups groups = bundle::readResourceGroups(data + "/groups.txt", database);
        bundle::ViewGraph graph = bundle::readViewGraph(data + "/views.txt", database);
        std::vector<std::string> tables;
        for (const auto& entry : fs::directory_iterator(data + "/tables", ec))
            if (entry.path().extension() == ".tbl")
                tables.push_back(entry.path().string());
        std::sort(tables.begin(), tables.end());
        for (const std::string& path : tables)
            bundle::readTableSource(path, database);
        bundle::checkResourceGroups(groups, database);
        bundle::checkMatchTables(database);
        bundle::checkCareerTables(database);
        std::vector<bundle::StringEntry> strings = bundle::writeStrings(data + "/strings", out);
        bundle::checkViewGraph(graph, database, &strings);
        database.write(out);
        bundle::models::ModelFiles models = bundle::models::writeModels(data + "/models", database, out);

        std::string cfg = bundle::readFile(data + "/krox.cfg");
        bundle::writeFile(out + "/krox.cfg", std::vector<std::uint8_t>(cfg.begin(), cfg.end()));
        bundle::writeSplashes(data + "/splash.txt", out);
        bundle::writeGetMoreGames(data + "/get-more-games-simple.txt", out);
        bundle::writeSounds(data + "/sounds.txt", out);

        // Other modules hand their images to the outfits (handOver) before they are written.
        bundle::Outfits outfits;
        outfits.readSources(data + "/outfits");
        bundle::CompiledFonts fonts = bundle::writeFonts(data + "/fonts.txt", out, outfits);
        const char16_t keys[] = {KROX_KEY_IDS};
        bundle::checkGlyphCoverage(fonts, strings, std::u16string(keys, std::size(keys)),
                                   "defaultpkg/editor/KeyboardKeys.h");
        bundle::textures::Texture texture =
            bundle::textures::writeCharacterTexture(data + "/tex/character.txt", out, fonts);
        bundle::checkLooks(models, texture);
        bundle::stage::writeStage(data + "/models", data + "/tex/stage.txt", out, fonts,
                                  models.weaponsRegion);
        bundle::OutfitTables compiled = outfits.write(out);
        if (sheet) {
            int width = 0, height = 0;
            std::vector<std::uint8_t> rgba = bundle::renderContactSheet(compiled, width, height);
            std::string error;
            if (!host::writePng(argv[4], width, height, rgba.data(), false, &error))
                throw bundle::Error(error);
        }
    } catch (const bundle::Error& error) {
        // One line per problem when a check found several.
        std::string message = error.what();
        for (std::size_t start = 0; start < message.size();) {
            std::size_t end = std::min(message.find('\n', start), message.size());
            std::fprintf(stderr, "krox_bundle: %s\n", message.substr(start, end - start).c_str());
            start = end + 1;
        }
        return 1;
    }
    return 0;
}
