#pragma once
// Shared fixture of the career's unit tests: the game's statics and a plain game
// object over the built sample bundle's database (table 10's item tree, table 13's
// fame milestones) on the test platform with audio, the created-wrestler slots set up
// as at start-up, career mode chosen and slot 0 in use with the default names
// "ACE", "BLAZE", ... standing in the string table.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/MediaPlatform.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"

namespace testing_support {

class CareerFixture : public ::testing::Test {
protected:
    using A = defaultpkg::AppZEBKROX;

    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        A::Instance = new A();
        game = A::Instance.get();
        SampleBundle::installDatabase(platform);
        ASSERT_TRUE(A::_initializeDatabase());
        A::initializeCawEditorAndCaws();
        const char16_t* names[] = {u"Ace", u"Blaze", u"Cobra", u"Dune", u"Ember"};
        for (int i = 0; i < 5; ++i)
            A::_loadedStrings[defaultpkg::Text::DEFAULT_CAW_NAMES + i] = krox::test::str(names[i]);
        A::selectedGameMode = 0;
        A::cawCount = 1;
        A::selectedCawIndex = 0;
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // Row n of table 13: the stage thresholds are rows 17-24, the cap row 24.
    static int T(int row) { return A::readDatabase(defaultpkg::Table::FAME_MILESTONES, row, 0); }

    MediaPlatform platform;
    A* game = nullptr;
};

} // namespace testing_support
