#pragma once
// A copy of the built sample bundle (SampleBundle::directory()) in a fresh temporary
// folder, for walks that run `krox --bundle` on a changed bundle: cheats enabled in
// its krox.cfg, its database ("dbmeta", "db", "dbgame") compiled again in-process from
// a copy of data/'s database sources in which some table files are replaced, with the
// builder's checks of the match and career tables. Removed with the object.
//
//     testing_support::BundleVariant bundle("short-career");
//     bundle.enableCheats();
//     ASSERT_EQ(bundle.compileDatabase({{"13-fame-milestones.tbl", text}}), "");
//     ... "--bundle " + bundle.directory() ...

#include <map>
#include <string>

#include "support/TempDirectory.h"

namespace testing_support {

class BundleVariant {
public:
    explicit BundleVariant(const std::string& tag);

    std::string directory() const { return (root_.path() / "bundle").string(); }
    // krox.cfg's Enable-Cheats made TRUE (the line added when it has none).
    void enableCheats();
    // The database compiled from data/ with each named file of data/tables/ (e.g.
    // "13-fame-milestones.tbl") replaced by its text; "" when written, else the
    // builder's error.
    std::string compileDatabase(const std::map<std::string, std::string>& tables);

private:
    TempDirectory root_;
};

} // namespace testing_support
