/*
 * Checks Config's constants through a whole lifecycle. __clinit sets the strings and the colour,
 * and a second run and the pause canvas's own initialiser keep the same string objects.
 * __clfinalize releases them all, so a later __clinit builds them again.
 */
#include "defaultpkg/framework/Config.h"

#include <gtest/gtest.h>

#include "defaultpkg/framework/Midp1PauseCanvas.h"
#include "support/Strings.h"

using defaultpkg::Config;
using krox::test::units;

namespace {

TEST(ConfigTest, InitialisesOnceAndFinalisesEverything) {
    Config::__clinit();
    EXPECT_EQ(units(Config::PROJECT_NAME), u"krox");
    EXPECT_EQ(units(Config::DEFAULT_LANGUAGE), u"en");
    EXPECT_EQ(units(Config::LANGUAGE_NAMES), u"English");
    EXPECT_EQ(units(Config::NAME_PREFIX), u"");
    EXPECT_EQ(units(Config::CUSTOM_JAD_AND_MANIFEST_PREFIX_FOR_UNICODE_CHARACTER), u"\\u");
    EXPECT_EQ(units(Config::PAUSE_LABEL), u"Game suspended");
    EXPECT_EQ(units(Config::RESUME_BUTTON_LABEL), u"Continue");
    EXPECT_EQ(units(Config::LANDSCAPE_NOT_SUPPORTED_LABEL),
              u"The game is not playable in this mode. Please rotate your display.");
    EXPECT_EQ(units(Config::POSITION_EXT_DEFAULT_LABEL), u"th");
    EXPECT_EQ(Config::WHITE, 0x00FFFFFF);

    // Raw pointers are kept to see whether a later initialiser replaces the objects.
    java::lang::String* name = Config::PROJECT_NAME.get();
    java::lang::String* yes = Config::YES_BUTTON_LABEL.get();
    Config::__clinit();
    EXPECT_EQ(Config::PROJECT_NAME.get(), name) << "a second run changes nothing";
    EXPECT_EQ(Config::YES_BUTTON_LABEL.get(), yes);

    // The pause canvas runs Config's initialiser first, which then has nothing to do.
    defaultpkg::Midp1PauseCanvas::__clinit();
    // The canvas's own field is built as 15 spaces.
    EXPECT_EQ(units(defaultpkg::Midp1PauseCanvas::_STRINGS_TO_APPEND), std::u16string(15, u' '));
    EXPECT_EQ(Config::PROJECT_NAME.get(), name);
    defaultpkg::Midp1PauseCanvas::__clfinalize();
    EXPECT_FALSE(defaultpkg::Midp1PauseCanvas::_STRINGS_TO_APPEND);

    Config::__clfinalize();
    EXPECT_FALSE(Config::__initialized);
    EXPECT_FALSE(Config::PROJECT_NAME);
    EXPECT_FALSE(Config::NO_BUTTON_LABEL);
    EXPECT_FALSE(Config::POSITION_EXT_DEFAULT_LABEL);

    // After finalising, the flag is clear, so this run builds the values again.
    Config::__clinit();
    ASSERT_TRUE(Config::PROJECT_NAME);
    EXPECT_EQ(units(Config::PROJECT_NAME), u"krox");
    Config::__clfinalize();
}

} // namespace
