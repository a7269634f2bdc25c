/*
 * Makes a changed copy of the sample bundle. The constructor copies the built bundle into the
 * temporary folder's "bundle" subfolder. enableCheats rewrites that copy's krox.cfg in place.
 * compileDatabase rebuilds the database from sources copied under the same temporary folder and
 * writes it over the copy's database files.
 */
#include "support/BundleVariant.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/SampleBundle.h"
#include "tools/bundle/CareerTables.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/MatchTables.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/ViewGraph.h"

namespace fs = std::filesystem;

namespace testing_support {

BundleVariant::BundleVariant(const std::string& tag) : root_(tag) {
    // root_ is built before this body runs, so the temporary folder exists; directory() names its
    // "bundle" subfolder as the copy's target.
    fs::copy(SampleBundle::directory(), directory(), fs::copy_options::recursive);
}

void BundleVariant::enableCheats() {
    const fs::path cfg = fs::path(directory()) / "krox.cfg";
    std::ifstream in(cfg);
    std::ostringstream out;
    bool found = false;
    // Every line that starts with the key is replaced, not only the first; a missing file reads as
    // empty and leaves only the appended line.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Enable-Cheats:", 0) == 0) {
            line = "Enable-Cheats: TRUE";
            found = true;
        }
        out << line << '\n';
    }
    if (!found)
        out << "Enable-Cheats: TRUE\n";
    // The reader is closed before the truncating write reopens the same file.
    in.close();
    std::ofstream(cfg, std::ios::trunc) << out.str();
}

std::string BundleVariant::compileDatabase(const std::map<std::string, std::string>& tables) {
    // The database's sources copied, then the replaced tables written over them, so
    // that the builder names the copy's files in its errors.
    const fs::path data = fs::path(KROX_SOURCE_DIR) / "data";
    const fs::path sources = root_.path() / "data";
    fs::create_directories(sources);
    fs::copy(data / "groups.txt", sources / "groups.txt");
    fs::copy(data / "views.txt", sources / "views.txt");
    fs::copy(data / "tables", sources / "tables", fs::copy_options::recursive);
    for (const auto& [name, text] : tables) {
        // Names are checked one at a time, so files earlier in the map are already replaced when a
        // later name is missing.
        if (!fs::exists(sources / "tables" / name))
            return name + ": no such table file in data/tables";
        // Binary mode writes the text's bytes with no newline translation.
        std::ofstream(sources / "tables" / name, std::ios::trunc | std::ios::binary) << text;
    }
    try {
        bundle::Database db;
        // The groups are read first and kept for checkResourceGroups, which runs only after the
        // views and every .tbl file are in db.
        bundle::ResourceGroups groups = bundle::readResourceGroups((sources / "groups.txt").string(), db);
        bundle::readViewGraph((sources / "views.txt").string(), db);
        for (const auto& entry : fs::directory_iterator(sources / "tables"))
            if (entry.path().extension() == ".tbl")
                bundle::readTableSource(entry.path().string(), db);
        bundle::checkResourceGroups(groups, db);
        bundle::checkMatchTables(db);
        bundle::checkCareerTables(db);
        db.write(directory());
    } catch (const bundle::Error& error) {
        return error.what();
    }
    return "";
}

} // namespace testing_support
