/*
 * Checks which addresses Browser::isWebAddress accepts (http and https with a host) and which it
 * refuses (other schemes, spaces, control characters, non-ASCII bytes, a leading dash). It also
 * checks that refused addresses never reach a backend. SystemBrowserTest writes small shell
 * scripts into a TempFiles bundle directory and has them log the arguments they receive. This
 * shows that SystemBrowser passes the address as exactly one argument and bases its result on what
 * the program does.
 */
#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "platform/Files.h"

namespace {

TEST(BrowserTest, HandsOverOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.com/games", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"http://a.b/?q=$(touch${IFS}x);y&z=`id`", true}, // passed as one argument, no shell
        {"https://", false},
        {"http:/example.com", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"", false},
    };
    host::RecordingBrowser browser;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(host::Browser::isWebAddress(c.url), c.web) << c.url;
        // open returns true only for an accepted address, while the recording backend answers
        // true.
        EXPECT_EQ(browser.open(c.url), c.web) << c.url;
        if (c.web)
            expected.push_back(c.url);
    }
    EXPECT_EQ(browser.requests, expected) << "refused addresses never reach the backend";
    // With answer set to false, the backend refuses, so even a valid address reports failure.
    browser.answer = false;
    EXPECT_FALSE(browser.open("https://example.com/"));
}

// The real backend, with a stand-in for xdg-open that records its arguments.
class SystemBrowserTest : public testing::Test {
protected:
    // Writes a shell script and makes it executable with mode 0755, so SystemBrowser can run it
    // directly.
    std::string script(const std::string& name, const std::string& body) {
        std::string path = files.bundleDirectory() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    std::string argumentsFile() const { return files.documentsDirectory() + "/args"; }
    std::string recorded() const {
        std::ifstream in(argumentsFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    host::TempFiles files;
};

TEST_F(SystemBrowserTest, RunsTheProgramWithTheAddressAsItsOnlyArgument) {
    const std::string url = "http://a.b/?q=$(touch${IFS}pwned);y&z=`id`";
    // The script writes its argument count, then each argument, each followed by '|'.
    host::SystemBrowser browser(script("open", "printf '%s|' \"$#\" \"$@\" > '" + argumentsFile() + "'"));
    EXPECT_TRUE(browser.open(url));
    // "1|" followed by the address shows the program got one argument, the address unchanged.
    EXPECT_EQ(recorded(), "1|" + url + "|");
    // If a shell had expanded the $(touch …) in the address, it would have created this file, so
    // the test checks both the bundle directory and the current directory.
    EXPECT_FALSE(std::filesystem::exists(files.bundleDirectory() + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    EXPECT_EQ(recorded(), "1|" + url + "|") << "not run for a refused address";
}

TEST_F(SystemBrowserTest, ReportsWhatTheProgramReports) {
    // A nonzero exit status and a missing program both report failure. The next case passes 0.05
    // as the second argument, shorter than the script's one-second sleep, and the program still
    // running then counts as success.
    EXPECT_FALSE(host::SystemBrowser(script("fails", "exit 3")).open("https://example.com/"));
    EXPECT_FALSE(host::SystemBrowser(files.bundleDirectory() + "/missing").open("https://example.com/"));
    // A program that keeps running (a browser in the foreground) counts as handed over.
    EXPECT_TRUE(host::SystemBrowser(script("stays", "exec >/dev/null 2>&1; sleep 1"), 0.05)
                    .open("https://example.com/"));
}

} // namespace
