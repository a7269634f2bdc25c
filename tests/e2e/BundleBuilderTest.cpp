// krox_bundle as a developer runs it by hand: --help on the standard output with
// status 0, a usage error on the error output with status 2, and a successful build
// that says in one line how many files it wrote and where.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "support/RealClock.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

class BundleBuilderTest : public testing::Test {
protected:
    // krox_bundle's status (-1 when it did not exit), its standard and error output.
    int build(const std::string& arguments, std::string& out, std::string& err) {
        const std::string command = krox::test::killAfterPatience() + std::string(KROX_BINARY_DIR) +
                                    "/tools/bundle/krox_bundle " + arguments + " > " +
                                    (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream o(dir / "out.txt"), e(dir / "err.txt");
        out.assign(std::istreambuf_iterator<char>(o), {});
        err.assign(std::istreambuf_iterator<char>(e), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempDirectory temp{"bundle"};
    const fs::path& dir = temp.path();
};

TEST_F(BundleBuilderTest, HelpUsageAndOneLineOnSuccess) {
    std::string out, err;
    EXPECT_EQ(build("--help", out, err), 0);
    EXPECT_EQ(out.rfind("usage: krox_bundle", 0), 0u) << out;
    EXPECT_EQ(err, "");

    EXPECT_EQ(build("only-one-argument", out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("usage: krox_bundle", 0), 0u) << err;

    const fs::path bundle = dir / "bundle";
    ASSERT_EQ(build(std::string(KROX_SOURCE_DIR) + "/data " + bundle.string(), out, err), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.rfind("krox_bundle: ", 0), 0u) << out;
    EXPECT_NE(out.find(" files ("), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_NE(out.find(" in " + bundle.string() + "\n"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_regular_file(bundle / "dbmeta"));

    // A data folder that is not one: a clear failure, nothing claimed.
    EXPECT_EQ(build((dir / "no-data").string() + " " + (dir / "other").string(), out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("krox_bundle: ", 0), 0u) << err;
}

} // namespace
