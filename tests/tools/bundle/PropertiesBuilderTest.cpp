// The get-more-games property file of the bundle: data's file copied as it stands with
// the advert beside it, and the checks that keep the file readable by the game.

#include <gtest/gtest.h>

#include <string>

#include "support/PngFixtures.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Properties.h"
#include "tools/bundle/Source.h"

namespace {

class PropertiesBuilderTest : public testing::Test {
protected:
    // The message of building `text` as the property file, without the directory; ""
    // on success.
    std::string error(const std::string& text) {
        try {
            bundle::writeGetMoreGames(dir.write("get-more-games-simple.txt", text), out.string());
        } catch (const bundle::Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }
    testing_support::TempDirectory dir{"gmg-source"};
    testing_support::TempDirectory out{"gmg-bundle"};
};

TEST_F(PropertiesBuilderTest, TheSampleFileIsCopiedWithItsAdvert) {
    const std::string sample =
        bundle::readFile(std::string(KROX_SOURCE_DIR) + "/data/get-more-games-simple.txt");
    ASSERT_EQ(error(sample), "");
    EXPECT_EQ(bundle::readFile(out.string() + "/get-more-games-simple.txt"), sample);
    EXPECT_NE(sample.find("GetMoreGamesSimpleEnabled=FALSE\n"), std::string::npos);
    EXPECT_NE(sample.find("example.invalid"), std::string::npos);
    std::vector<std::uint8_t> png = krox::test::readFile(out.string() + "/gmg-ad.png");
    krox::test::LibpngImage image = krox::test::decodeWithLibpng(png.data(), png.size());
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
}

TEST_F(PropertiesBuilderTest, Errors) {
    std::string many;
    for (int i = 0; i < 64; ++i)
        many += "k" + std::to_string(i) + "=v\n";
    EXPECT_EQ(error(many + "! a comment\nno pair\n"), "");
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {many + "k64=v\n", "get-more-games-simple.txt:65: more than 64 pairs"},
        {"a=1\nb=caf\xc3\xa9\n", "get-more-games-simple.txt:2: only printable ASCII characters are allowed"},
        {"a=\x01\n", "get-more-games-simple.txt:1: only printable ASCII characters are allowed"},
        {"x=\\u0041\n", "get-more-games-simple.txt:1: no \\u escapes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error(c.text), c.message) << c.text;
}

} // namespace
