// krox_bundle: builds the sample bundle from the readable sources in data/.
//
//   krox_bundle <data directory> <bundle directory>
//
// Writes the database (dbmeta, db, dbgame) from data/views.txt and data/tables/*.tbl,
// copies the application properties (krox.cfg), draws the splash images listed in
// data/splash.txt, compiles the texts of data/strings into the string file and the
// developer string checks, and synthesises the sounds of data/sounds.txt. Any error
// names its source file and line and fails the build.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bundle/Database.h"
#include "tools/bundle/Sounds.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Splash.h"
#include "tools/bundle/Strings.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/ViewGraph.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: krox_bundle <data directory> <bundle directory>\n");
        return 2;
    }
    const std::string data = argv[1];
    const std::string out = argv[2];
    try {
        std::error_code ec;
        fs::create_directories(out, ec);
        if (!fs::is_directory(out))
            throw bundle::Error(out + ": cannot create the bundle directory");

        bundle::Database database;
        bundle::readViewGraph(data + "/views.txt", database);
        std::vector<std::string> tables;
        for (const auto& entry : fs::directory_iterator(data + "/tables", ec))
            if (entry.path().extension() == ".tbl")
                tables.push_back(entry.path().string());
        std::sort(tables.begin(), tables.end());
        for (const std::string& path : tables)
            bundle::readTableSource(path, database);
        database.write(out);

        std::string cfg = bundle::readFile(data + "/krox.cfg");
        bundle::writeFile(out + "/krox.cfg", std::vector<std::uint8_t>(cfg.begin(), cfg.end()));
        bundle::writeSplashes(data + "/splash.txt", out);
        bundle::writeStrings(data + "/strings", out);
        bundle::writeSounds(data + "/sounds.txt", out);
    } catch (const bundle::Error& error) {
        std::fprintf(stderr, "krox_bundle: %s\n", error.what());
        return 1;
    }
    return 0;
}
