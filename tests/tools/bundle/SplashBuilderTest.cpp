// The splash images of the bundle: data/splash.txt drawn at the sizes it gives, the
// publisher's image held to the outro's 480 x 74 logo band and the others to the
// screen, and the description's errors.

#include <gtest/gtest.h>

#include <string>

#include "support/PngFixtures.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Splash.h"

namespace {

class SplashBuilderTest : public testing::Test {
protected:
    // The message of drawing `text` as splash.txt, without the directory; "" on success.
    std::string error(const std::string& text) {
        try {
            bundle::writeSplashes(dir.write("splash.txt", text), dir.string());
        } catch (const bundle::Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }
    krox::test::LibpngImage image(const std::string& name) const {
        std::vector<std::uint8_t> bytes = krox::test::readFile(dir.string() + "/" + name);
        return krox::test::decodeWithLibpng(bytes.data(), bytes.size());
    }
    testing_support::TempDirectory dir{"splash-test"};
};

TEST_F(SplashBuilderTest, TheSampleDescriptionKeepsItsSizes) {
    ASSERT_EQ(error(bundle::readFile(std::string(KROX_SOURCE_DIR) + "/data/splash.txt")), "");
    for (const char* name : {"splash-zeb.png", "splash-vel.png", "splash-licensor.png", "splash-game.png"}) {
        krox::test::LibpngImage png = image(name);
        ASSERT_TRUE(png.ok) << name << ": " << png.error;
        bundle::SplashLimit limit = bundle::splashLimit(name);
        EXPECT_LE(png.width, limit.width) << name;
        EXPECT_LE(png.height, limit.height) << name;
    }
    EXPECT_EQ(bundle::splashLimit("splash-zeb.png").height, 74);
    // The window icon: the game's star in its gold on the game splash's red.
    krox::test::LibpngImage icon = image("icon.png");
    ASSERT_TRUE(icon.ok) << icon.error;
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
    EXPECT_EQ(icon.argb[0], 0xFF8B0000u);
    EXPECT_EQ(icon.argb[28 * 64 + 32], 0xFFFFD700u);
    EXPECT_EQ(bundle::splashLimit("icon.png").width, 256);
}

TEST_F(SplashBuilderTest, AnEmblemOnItsGroundWithItsTitle) {
    ASSERT_EQ(error("s.png 200 150 0x102030 0x102030 0xFFFFFF star 20 \"A B\"\n"), "");
    krox::test::LibpngImage png = image("s.png");
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, 200);
    EXPECT_EQ(png.height, 150);
    EXPECT_EQ(png.argb[0], 0xFF102030u);
    // The star's centre, above the middle, is inked.
    EXPECT_EQ(png.argb[60 * 200 + 100], 0xFFFFFFFFu);
}

TEST_F(SplashBuilderTest, Errors) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"splash-zeb.png 480 75 0 0 0xFFFFFF bars\n", "splash-zeb.png must be from 1 x 1 to 480 x 74 pixels"},
        {"splash-vel.png 481 320 0 0 0xFFFFFF rings\n",
         "splash-vel.png must be from 1 x 1 to 480 x 320 pixels"},
        {"s.png 0 10 0 0 0 rings\n", "must be from 1 x 1"},
        {"s.png 100 100 0 0 0 moon\n", "unknown emblem moon"},
        {"s.png 100 100 0 0 0 rings 12\n", "expected: <file.png>"},
        {"s.png 100 40 0 0 0 rings 40 \"A wide title here\"\n", "the title does not fit the image"},
        {"s.png 100 100 0 0 0 rings 12 \"open\n", "unterminated"},
    };
    for (const Case& c : cases)
        EXPECT_NE(error(c.text).find(c.message), std::string::npos) << c.text << " gives " << error(c.text);
}

} // namespace
