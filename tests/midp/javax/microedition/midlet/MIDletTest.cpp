/*
 * Checks how a MIDlet reads its properties file: the file is named after the project, holds key:
 * value lines and is parsed when the MIDlet is built. Also checks destroy notification, the
 * release of the Display and platformRequest. The fixture installs a RecordingBrowser for each
 * test's life and adds resource files through a VirtualPlatform. Parse results are read straight
 * from the propertyKeys, propertyValues, propertyCount and propertyFault fields, right after
 * construction, with no other call in between.
 */
#include "javax/microedition/midlet/MIDlet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "javax/microedition/lcdui/Display.h"
#include "platform/Browser.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

using com::velmora::memory::Reference;
using javax::microedition::midlet::MIDlet;
using krox::test::str;
using krox::test::units;

namespace {

// Records each destroyApp argument in order, so a test can see which destroy requests reached the
// application. The default project name makes it read "krox.cfg".
class TestMIDlet : public MIDlet {
public:
    explicit TestMIDlet(const char16_t* projectName = u"krox") : MIDlet(str(projectName)) {}
    void destroyApp(bool unconditional) override { destroyCalls.push_back(unconditional); }
    void pauseApp() override {}
    void startApp() override {}
    std::vector<bool> destroyCalls;
};

class MIDletTest : public testing::Test {
protected:
    // Installing here and clearing in the destructor routes platformRequest to this test's
    // recording browser only while the test runs.
    MIDletTest() { host::Browser::install(&browser); }
    ~MIDletTest() override { host::Browser::install(nullptr); }

    // A MIDlet over a "krox.cfg" holding `file`.
    Reference<TestMIDlet> midletWith(const std::string& file) {
        // The resource has to exist before the MIDlet is constructed, because its properties are
        // already parsed when the constructor returns.
        platform.addResource("krox.cfg", file);
        return Reference<TestMIDlet>(new TestMIDlet());
    }

    testing_support::VirtualPlatform platform;
    host::RecordingBrowser browser;
};

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

TEST_F(MIDletTest, ParsesThePropertiesFile) {
    // `fault`: what the MIDlet keeps for the application to say, "" for a whole file.
    struct Case {
        const char* what;
        std::string file;
        Entries entries;
        std::string fault = "";
    } cases[] = {
        {"CR LF lines", "a: 1\r\nb: 2\r\n", {{u"a", u"1"}, {u"b", u"2"}}},
        {"last line without a break keeps its last character", "a:1\nb:xyz", {{u"a", u"1"}, {u"b", u"xyz"}}},
        {"file ends right after a colon", "a:1\nb:", {{u"a", u"1"}}, "ends after a key"},
        {"colon and a single LF at the end", "a:1\nb:\n", {{u"a", u"1"}, {u"b", u""}}},
        {"key without a colon at the end", "a:1\nbroken", {{u"a", u"1"}}, "ends inside a key"},
        {"spaces around key and value",
         "  MIDlet-Name  :  Krox Wrestling \t\r\n",
         {{u"MIDlet-Name", u"Krox Wrestling"}}},
        {"blank lines fall into the next key", "\n\n a:1\n\r\n\nb:2", {{u"a", u"1"}, {u"b", u"2"}}},
        {"a line without a colon joins the next key",
         "a:1\njunk\nb:2\n",
         {{u"a", u"1"}, {u"junk\nb", u"2"}},
         "holds a line that is not key: value (line 2)"},
        {"a key with a byte no key has",
         "a:1\nk\x9a:2\n",
         {{u"a", u"1"}, {u"k\u009a", u"2"}},
         "holds a line that is not key: value (line 2)"},
        {"the value runs to the line end, colons included",
         "url: http://x.y/z\n",
         {{u"url", u"http://x.y/z"}}},
        {"one byte is one character", "k:caf\xe9\n", {{u"k", u"caf\u00e9"}}},
        {"empty file", "", {}, "is empty"},
    };
    // Each case builds a fresh MIDlet over its own file, so no entries carry over between cases.
    for (const Case& c : cases) {
        Reference<TestMIDlet> midlet = midletWith(c.file);
        EXPECT_EQ(midlet->propertyFault, c.fault) << c.what;
        // ASSERT rather than EXPECT, so the index loop below never reads past the entries that
        // were kept.
        ASSERT_EQ(midlet->propertyCount, static_cast<std::int32_t>(c.entries.size())) << c.what;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            auto index = static_cast<std::int32_t>(i);
            EXPECT_EQ(units(midlet->propertyKeys[index]), c.entries[i].first) << c.what;
            EXPECT_EQ(units(midlet->propertyValues[index]), c.entries[i].second) << c.what;
        }
        // The key array holds a null entry right after the last kept key. A reader can stop at it.
        EXPECT_FALSE(midlet->propertyKeys[midlet->propertyCount]) << c.what;
    }
}

// The "junk" line has no colon, so it becomes part of the next key, "junk\nb". The two
// Enable-Cheats lines show that lookup stops at the first exact match.
TEST_F(MIDletTest, LooksUpTheFirstExactKey) {
    Reference<TestMIDlet> midlet = midletWith("Enable-Cheats: TRUE\njunk\nb:2\nMIDlet-Data-Size: 100\n"
                                              "Enable-Cheats: FALSE\n");
    EXPECT_EQ(units(midlet->getAppProperty(str(u"Enable-Cheats"))), u"TRUE") << "first of two wins";
    EXPECT_EQ(units(midlet->getAppProperty(str(u"MIDlet-Data-Size"))), u"100");
    EXPECT_FALSE(midlet->getAppProperty(str(u"enable-cheats"))) << "case-sensitive";
    EXPECT_FALSE(midlet->getAppProperty(str(u"b"))) << "its key holds the line before";
    EXPECT_FALSE(midlet->getAppProperty(str(u"missing")));
    // A null key gives a null result instead of failing.
    EXPECT_FALSE(midlet->getAppProperty(nullptr));
}

// No resource is added, so no "krox.cfg" exists and the MIDlet keeps zero entries.
TEST_F(MIDletTest, MissingFileGivesNoProperties) {
    Reference<TestMIDlet> midlet(new TestMIDlet());
    EXPECT_EQ(midlet->propertyCount, 0);
    EXPECT_EQ(midlet->propertyFault, "is missing");
    EXPECT_FALSE(midlet->getAppProperty(str(u"MIDlet-Name")));
}

// A file that is there but will not open is not missing: the line gives the system's
// reason. Reads are refused as the system refuses them without permission, which a
// file mode cannot do to root.
TEST_F(MIDletTest, AFileThatCannotBeOpenedSaysWhy) {
    // Resources live as files in the bundle directory, so each case can deny, replace or remove
    // this path directly.
    const std::string path = platform.files.bundleDirectory() + "/krox.cfg";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string fault;
    };
    const Case cases[] = {
        {"no permission",
         [&] {
             platform.addResource("krox.cfg", "a:1\n");
             platform.files.denyReading(path);
         },
         "cannot be read (Permission denied)"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "cannot be read (it is a folder)"},
        {"nothing", [] {}, "is missing"},
    };
    for (const Case& c : cases) {
        // Each case starts with no file and full permissions. Without this, the folder or the
        // denial from an earlier case would decide the later one.
        std::filesystem::remove_all(path);
        platform.files.allowAll();
        // Runs before the MIDlet is constructed, because the file is only looked at during
        // construction.
        c.make();
        Reference<TestMIDlet> midlet(new TestMIDlet());
        EXPECT_EQ(midlet->propertyFault, c.fault) << c.what;
        EXPECT_EQ(midlet->propertyCount, 0) << c.what;
    }
}

// Both files exist, and each MIDlet reads only the one its project name picks.
TEST_F(MIDletTest, TheProjectNameNamesThePropertiesFile) {
    platform.addResource("krox.cfg", "Name: krox\n");
    platform.addResource("other.cfg", "Name: other\n");
    EXPECT_EQ(units(Reference<TestMIDlet>(new TestMIDlet(u"other"))->getAppProperty(str(u"Name"))), u"other");
    EXPECT_EQ(units(Reference<TestMIDlet>(new TestMIDlet(u"krox"))->getAppProperty(str(u"Name"))), u"krox");
}

// 130 lines, k0 to k129. Only k0 to k99 are kept and the overflow is recorded as the fault, so
// k100 is not found.
TEST_F(MIDletTest, KeepsTheFirstHundredEntries) {
    std::string file;
    for (int i = 0; i < 130; ++i)
        file += "k" + std::to_string(i) + ":" + std::to_string(i) + "\n";
    Reference<TestMIDlet> midlet = midletWith(file);
    EXPECT_EQ(midlet->propertyCount, 100);
    EXPECT_EQ(midlet->propertyFault, "holds more than 100 entries");
    EXPECT_EQ(units(midlet->getAppProperty(str(u"k99"))), u"99");
    EXPECT_FALSE(midlet->getAppProperty(str(u"k100")));
}

// invokeDestroyApp reaches destroyApp with either argument until notifyDestroyed sets destroyed.
// After that, calls are dropped and the count stays at 2.
TEST_F(MIDletTest, DestroysOnlyUntilNotified) {
    Reference<TestMIDlet> midlet(new TestMIDlet());
    midlet->invokeDestroyApp(false);
    midlet->invokeDestroyApp(true);
    EXPECT_EQ(midlet->destroyCalls, (std::vector<bool>{false, true}));
    midlet->notifyDestroyed();
    EXPECT_TRUE(midlet->destroyed);
    midlet->invokeDestroyApp(false);
    EXPECT_EQ(midlet->destroyCalls.size(), 2u);
}

// Dropping the last Reference to the MIDlet clears the static Display::_display that getDisplay
// filled.
TEST_F(MIDletTest, ReleasingTheMIDletReleasesTheDisplay) {
    using javax::microedition::lcdui::Display;
    Reference<TestMIDlet> midlet(new TestMIDlet());
    EXPECT_TRUE(Display::getDisplay(midlet));
    midlet = nullptr;
    EXPECT_FALSE(Display::_display);
}

// The result is whatever the browser answered, and the browser answers true at first. The file:
// URL and the null URL are refused without reaching the browser: only two requests are recorded.
TEST_F(MIDletTest, PlatformRequestReportsWhatTheBrowserDid) {
    Reference<TestMIDlet> midlet(new TestMIDlet());
    EXPECT_TRUE(midlet->platformRequest(str(u"https://example.com/more-games")));
    browser.answer = false;
    EXPECT_FALSE(midlet->platformRequest(str(u"http://example.com/")));
    browser.answer = true;
    EXPECT_FALSE(midlet->platformRequest(str(u"file:///etc/passwd")));
    EXPECT_FALSE(midlet->platformRequest(nullptr));
    EXPECT_EQ(browser.requests,
              (std::vector<std::string>{"https://example.com/more-games", "http://example.com/"}));
}

} // namespace
