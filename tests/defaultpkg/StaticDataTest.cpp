// The game class's statics as the area lists generate them: initial values, the
// built-in tables, the constant holders and the lifecycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/StringBuffer.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace statics = defaultpkg::statics;

// Every test runs between __clinit and __clfinalize, so each one sees the statics at their initial
// values.
class StaticDataTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    testing_support::VirtualPlatform platform;
};

// The names of the reference statics on the lists; with onlyEmpty, those whose holder
// is empty.
template <class T>
void collectReference(std::vector<std::string>& names, const char* name, const T& value, bool onlyEmpty) {
    // Only holder types are collected; scalar statics drop out at compile time. With onlyEmpty,
    // only holders that are currently null are kept.
    if constexpr (statics::Holder<T>) {
        if (!onlyEmpty || value == nullptr)
            names.push_back(name);
    }
}

// Expands the static lists once, with statements skipped, giving one name per reference static in
// list order; comparing the onlyEmpty list with the full list tells whether every reference is
// null.
std::vector<std::string> references(bool onlyEmpty) {
    std::vector<std::string> names;
#define KROX_COLLECT(type, name, ...) collectReference(names, #name, AppZEBKROX::name, onlyEmpty);
    KROX_ALL_STATICS(KROX_COLLECT, KROX_SKIP_STATEMENT)
#undef KROX_COLLECT
    return names;
}

using A = AppZEBKROX;

// Gives -1 for a null array, so an array not yet made cannot be mistaken for an empty one.
template <class T> std::int32_t lengthOf(const com::velmora::memory::ArrayReference<T>& array) {
    return array == nullptr ? -1 : array->length;
}

TEST_F(StaticDataTest, ArraysHaveTheirSizes) {
    struct Case {
        const char* name;
        std::int32_t length, expected;
    };
    const Case cases[] = {
        {"resourceBuffer", lengthOf(A::resourceBuffer), 1679274},
        {"textureBuffer", lengthOf(A::textureBuffer), 1048576},
        {"texturePalette", lengthOf(A::texturePalette), 256},
        {"_itemStack", lengthOf(A::_itemStack), 72},
        {"_loadedStrings", lengthOf(A::_loadedStrings), 533},
        {"_stringOffsets", lengthOf(A::_stringOffsets), 533},
        {"_soundFiles", lengthOf(A::_soundFiles), 38},
        {"_soundPlayers", lengthOf(A::_soundPlayers), 38},
        {"progressBar", lengthOf(A::progressBar), 2},
        {"_fonts", lengthOf(A::_fonts), 8},
        {"_systemFonts", lengthOf(A::_systemFonts), 8},
        {"_keyPresses", lengthOf(A::_keyPresses), 64},
        {"_keyEventBuffer", lengthOf(A::_keyEventBuffer), 16},
        {"_textBoxes", lengthOf(A::_textBoxes), 5},
        {"_noScrollLineLengths", lengthOf(A::_noScrollLineLengths), 20},
        {"_threads", lengthOf(A::_threads), 5},
        {"_platformStrings", lengthOf(A::_platformStrings), 19},
        {"_pointerData", lengthOf(A::_pointerData), 8},
        {"_pointerData[7]", lengthOf(A::_pointerData[7]), 256},
        {"_viewCommands", lengthOf(A::_viewCommands), 100},
        {"_viewCommands[99]", lengthOf(A::_viewCommands[99]), 9},
        {"_selectedMenuItemIndices", lengthOf(A::_selectedMenuItemIndices), 100},
        {"_lastView", lengthOf(A::_lastView), 100},
        {"_currentCommands", lengthOf(A::_currentCommands), 6},
        {"_menuItems", lengthOf(A::_menuItems), 16},
        {"hadrikModelTextures", lengthOf(A::hadrikModelTextures), 18},
        {"suitmanModelTextures", lengthOf(A::suitmanModelTextures), 18},
        {"weaponState", lengthOf(A::weaponState), 2},
        {"weaponType", lengthOf(A::weaponType), 2},
        {"prevPointerX", lengthOf(A::prevPointerX), 5},
        {"aiStateProbability", lengthOf(A::aiStateProbability), 13},
        {"aiGrid", lengthOf(A::aiGrid), 169},
        {"aiPathCosts", lengthOf(A::aiPathCosts), 169},
        {"fxId", lengthOf(A::fxId), 59},
        {"fxType", lengthOf(A::fxType), 59},
        {"fxLayer", lengthOf(A::fxLayer), 59},
        {"fxDynamicStrings", lengthOf(A::fxDynamicStrings), 59},
        {"CAW_ITEM_LOCKED", lengthOf(A::CAW_ITEM_LOCKED), 14},
        {"VISITED_CAW_ITEMS", lengthOf(A::VISITED_CAW_ITEMS), 14},
        {"CAW_ITEM_NEW_UNLOCKS", lengthOf(A::CAW_ITEM_NEW_UNLOCKS), 5},
        {"CAW_ITEM_NEW_UNLOCKS[4]", lengthOf(A::CAW_ITEM_NEW_UNLOCKS[4]), 14},
        {"CAW_ITEM_CHILD_COUNT", lengthOf(A::CAW_ITEM_CHILD_COUNT), 107},
        {"CAW_NAME", lengthOf(A::CAW_NAME), 6},
        {"CAW_BODY", lengthOf(A::CAW_BODY), 6},
        {"CAW_TATTOO", lengthOf(A::CAW_TATTOO), 6},
        {"CAW_SIGNATURE_MOVE", lengthOf(A::CAW_SIGNATURE_MOVE), 6},
        {"CAW_FAME", lengthOf(A::CAW_FAME), 5},
        {"CAW_CAREER_PROGRESSED", lengthOf(A::CAW_CAREER_PROGRESSED), 5},
        {"CAW_ATTRIBUTES", lengthOf(A::CAW_ATTRIBUTES), 5},
        {"CAW_ATTRIBUTES[4]", lengthOf(A::CAW_ATTRIBUTES[4]), 8},
        {"lightLocations", lengthOf(A::lightLocations), 4},
        {"lightPositions", lengthOf(A::lightPositions), 4995},
        {"lightUvs", lengthOf(A::lightUvs), 3330},
        {"isSpotLight", lengthOf(A::isSpotLight), 111},
        {"lightMaxBrightness", lengthOf(A::lightMaxBrightness), 111},
        {"lightLocAB", lengthOf(A::lightLocAB), 222},
        {"lightLocCD", lengthOf(A::lightLocCD), 222},
        {"lightSets", lengthOf(A::lightSets), 29},
        {"lightFlashesForCameras", lengthOf(A::lightFlashesForCameras), 29},
        {"lightFlashesForCameras[28]", lengthOf(A::lightFlashesForCameras[28]), 8},
        {"lightProgramStateEntered", lengthOf(A::lightProgramStateEntered), 3},
        {"cameraValues", lengthOf(A::cameraValues), 7},
        {"m3gCameraArray", lengthOf(A::m3gCameraArray), 16},
        {"STARS_FAME", lengthOf(A::STARS_FAME), 40},
        {"STARS_TYPE", lengthOf(A::STARS_TYPE), 40},
        {"FAME_ANIMATION_STARS", lengthOf(A::FAME_ANIMATION_STARS), 10},
        {"FAME_ANIMATION_STARS[9]", lengthOf(A::FAME_ANIMATION_STARS[9]), 5},
        {"CURRENTLY_DRAWN_ICONS_EXPLODE", lengthOf(A::CURRENTLY_DRAWN_ICONS_EXPLODE), 4},
        {"FAME_STRING", lengthOf(A::FAME_STRING), 10},
        {"START_ATTRIBUTE_POINTS", lengthOf(A::START_ATTRIBUTE_POINTS), 8},
        {"KEY_IDS", lengthOf(A::KEY_IDS), 31},
        {"collarActions", lengthOf(A::collarActions), 5},
        {"powerBarFlashCount", lengthOf(A::powerBarFlashCount), 4},
        // Made by their loaders, or on first use.
        {"_outfitsShortData", lengthOf(A::_outfitsShortData), -1},
        {"_dbTables", lengthOf(A::_dbTables), -1},
        {"_crcTable", lengthOf(A::_crcTable), -1},
        {"cawItemSecondLevelStartIndex", lengthOf(A::cawItemSecondLevelStartIndex), -1},
        {"properties", lengthOf(A::properties), -1},
    };
    // Each length was read when the case table was built, after SetUp had run __clinit.
    for (const Case& c : cases)
        EXPECT_EQ(c.length, c.expected) << c.name;
    // Arrays of references start with null elements, not with made objects.
    EXPECT_EQ(A::lightSets[0], nullptr);
    EXPECT_EQ(A::lightLocations[3], nullptr);
    EXPECT_EQ(A::CAW_BODY[5], nullptr);
}

// int64_t holds every case, ints and bools alike, so a single table covers them all.
TEST_F(StaticDataTest, ScalarsStartAtTheirValues) {
    struct Case {
        const char* name;
        std::int64_t value, expected;
    };
    const Case cases[] = {
        {"_currentMusic", A::_currentMusic, -1},
        {"_nextMusic", A::_nextMusic, -1},
        {"_fontToCheck", A::_fontToCheck, -1},
        {"_cheatCode", A::_cheatCode, -1},
        {"_keyEventBufferReadIndex", A::_keyEventBufferReadIndex, -1},
        {"_keyEventBufferWriteIndex", A::_keyEventBufferWriteIndex, 0},
        {"_lastTrigger", A::_lastTrigger, -1},
        {"m3gLoadedStage", A::m3gLoadedStage, -1},
        {"m3gLoadedStageAlpha", A::m3gLoadedStageAlpha, -1},
        {"m3gLoadedCharacter1Texture", A::m3gLoadedCharacter1Texture, -1},
        {"m3gLoadedCharacter2Texture", A::m3gLoadedCharacter2Texture, -1},
        {"aiPathStartIndex", A::aiPathStartIndex, -1},
        {"aiPathEndIndex", A::aiPathEndIndex, -1},
        {"tutorialAction", A::tutorialAction, -1},
        {"prevListPaintState", A::prevListPaintState, -1},
        {"pointerSelectedMainColor", A::pointerSelectedMainColor, -1},
        {"pointerSelectedSubColor", A::pointerSelectedSubColor, -1},
        {"tickInterval", A::tickInterval, 60},
        {"gamePrimaryActionTickCount", A::gamePrimaryActionTickCount, 40},
        {"additionalModelScale", A::additionalModelScale, 96},
        {"_musicVolumeLevel", A::_musicVolumeLevel, 3},
        {"_effectVolumeLevel", A::_effectVolumeLevel, 3},
        {"cawCameraY", A::cawCameraY, 100},
        {"cawCameraDistance", A::cawCameraDistance, 250},
        {"cawCameraAngle", A::cawCameraAngle, 200},
        {"cawLookAtY", A::cawLookAtY, 100},
        {"_argbColor", A::_argbColor, 0x00FF00FF},
        {"_timeout", A::_timeout, 0x7FFFFFFF},
        {"_lastComponentPrimaryCommand", A::_lastComponentPrimaryCommand, -128},
        {"cameraNum", A::cameraNum, 5},
        {"cameraDistFactor", A::cameraDistFactor, 256},
        {"alertDir", A::alertDir, 1},
        {"_currentView", A::_currentView, 0},
        {"cawCount", A::cawCount, 0},
        {"selectedCawIndex", A::selectedCawIndex, 0},
        {"numberOfStars", A::numberOfStars, 0},
        {"barPlayerFlashPos", A::barPlayerFlashPos, 0},
        {"barEnemyFlashPos", A::barEnemyFlashPos, 0},
        {"prevEffectTick", A::prevEffectTick, 0},
        {"musicOn", A::_musicOn, true},
        {"ambienceOn", A::_ambienceOn, true},
        {"effectsOn", A::_effectsOn, true},
        {"useCheats", A::useCheats, false},
        {"cheatsUsed", A::cheatsUsed, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

// The value is bound by reference to the static itself, so each check reads the string as it is at
// that point.
TEST_F(StaticDataTest, StringsSpellTheirNames) {
    struct Case {
        const char* name;
        const com::velmora::memory::Reference<java::lang::String>& value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"_AUDIO_RESOURCE_NAME", A::_AUDIO_RESOURCE_NAME, u"/audio"},
        {"_STRING_CHECK_RESOURCE_NAME", A::_STRING_CHECK_RESOURCE_NAME, u"/$check"},
        {"_DEFAULT_OUTFIT_RESOURCE", A::_DEFAULT_OUTFIT_RESOURCE, u"/outfits"},
        {"_DEFAULT_OUTFIT_PIXEL_DATA_RESOURCE", A::_DEFAULT_OUTFIT_PIXEL_DATA_RESOURCE, u"/images"},
        {"_FONTS_RESOURCE_NAME_PREFIX", A::_FONTS_RESOURCE_NAME_PREFIX, u"/fnt"},
        {"_DATABASE_RESOURCE_NAME", A::_DATABASE_RESOURCE_NAME, u"/db"},
        {"_DATABASE_GAME_RESOURCE_NAME", A::_DATABASE_GAME_RESOURCE_NAME, u"/dbgame"},
        {"_DATABASE_METADATA_NAME", A::_DATABASE_METADATA_NAME, u"/dbmeta"},
        {"GAME_DATA_STORE", A::GAME_DATA_STORE, u"gd"},
        {"GAME_FILE_STORE", A::GAME_FILE_STORE, u"kroxgf"},
        {"GAME_NEW_UNLOCKS_STORE", A::GAME_NEW_UNLOCKS_STORE, u"kroxnu"},
        {"CHARACTER_MODEL_M3G", A::CHARACTER_MODEL_M3G, u"/character.m3g"},
        {"WEAPONS_MODEL_M3G", A::WEAPONS_MODEL_M3G, u"/weapons.m3g"},
        {"STAGE_MODEL_M3G", A::STAGE_MODEL_M3G, u"/stage.m3g"},
        {"STAGE_ALPHA_MODEL_M3G", A::STAGE_ALPHA_MODEL_M3G, u"/stage-alpha.m3g"},
        {"CHARACTER_TEXTURE_M3G", A::CHARACTER_TEXTURE_M3G, u"/character.tex"},
        {"STAGE_TEXTURE_M3G", A::STAGE_TEXTURE_M3G, u"/stage.tex"},
        {"ZEB_SPLASH_FILE", A::ZEB_SPLASH_FILE, u"/splash-zeb.png"},
        {"VELMORA_SPLASH_FILE", A::VELMORA_SPLASH_FILE, u"/splash-vel.png"},
        {"LICENSOR_SPLASH_FILE", A::LICENSOR_SPLASH_FILE, u"/splash-licensor.png"},
        {"GAME_SPLASH_FILE", A::GAME_SPLASH_FILE, u"/splash-game.png"},
        {"GMG_SIMPLE_RESOURCE_FILE", A::GMG_SIMPLE_RESOURCE_FILE, u"/get-more-games-simple.txt"},
        {"GMG_SIMPLE_ENABLED_PROPERTY", A::GMG_SIMPLE_ENABLED_PROPERTY, u"GetMoreGamesSimpleEnabled"},
        {"GMG_SIMPLE_SET_ENABLED_PROPERTY_VALUE", A::GMG_SIMPLE_SET_ENABLED_PROPERTY_VALUE, u"TRUE"},
        {"GMG_SIMPLE_MENU_ITEM_PROPERTY_PREFIX", A::GMG_SIMPLE_MENU_ITEM_PROPERTY_PREFIX, u"MenuItem-"},
        {"GMG_SIMPLE_URL_PROPERTY_PREFIX", A::GMG_SIMPLE_URL_PROPERTY_PREFIX, u"Url-"},
        {"GMG_ADVERT_RESOURCE", A::GMG_ADVERT_RESOURCE, u"/gmg-ad.png"},
        {"JAD_PROPERTY_ENABLE_CHEATS", A::JAD_PROPERTY_ENABLE_CHEATS, u"Enable-Cheats"},
        {"JAD_VALUE_ENABLE_CHEATS_TRUE", A::JAD_VALUE_ENABLE_CHEATS_TRUE, u"TRUE"},
    };
    for (const Case& c : cases) {
        // ASSERT stops at the first null string before units() reads it.
        ASSERT_NE(c.value, nullptr) << c.name;
        EXPECT_EQ(krox::test::units(c.value), c.expected) << c.name;
    }
    // The shared string buffer starts with a capacity of 1000, while the other strings here start
    // null.
    EXPECT_EQ(A::sb->capacity(), 1000);
    EXPECT_EQ(A::initFailedMessage, nullptr);
    EXPECT_EQ(A::browserUrl, nullptr);
    EXPECT_EQ(A::splash, nullptr);
}

// 129 entries in 16.16 fixed point cover a quarter turn: index 128 is 65536 = 1.0 and index 64 is
// 46341 ≈ 0.7071 × 65536. Index 1 is 65536 × sin(π/256) ≈ 804.
TEST_F(StaticDataTest, SineTableRisesToOneOverAQuarterTurn) {
    ASSERT_EQ(lengthOf(A::_sin), 129);
    const std::pair<int, int> known[] = {{0, 0},      {1, 804},     {2, 1608},    {4, 3215},
                                         {64, 46341}, {126, 65516}, {127, 65531}, {128, 65536}};
    for (auto [index, value] : known)
        EXPECT_EQ(A::_sin[index], value) << index;
    // Non-decreasing across the whole quarter turn.
    for (int i = 1; i < 129; ++i)
        EXPECT_GE(A::_sin[i], A::_sin[i - 1]) << i;
}

// Initialisation makes both wrestlers, each pointing at the other; the game clock hangs under
// _clock.
TEST_F(StaticDataTest, TheWrestlersAreMadeAndLinked) {
    ASSERT_NE(A::player, nullptr);
    ASSERT_NE(A::opponent, nullptr);
    EXPECT_TRUE(A::player->isPlayer);
    EXPECT_FALSE(A::opponent->isPlayer);
    EXPECT_EQ(A::player->opponent, A::opponent);
    EXPECT_EQ(A::opponent->opponent, A::player);
    EXPECT_EQ(A::winner, nullptr);
    EXPECT_EQ(A::loser, nullptr);
    EXPECT_TRUE(defaultpkg::Wrestler::__initialized);
    EXPECT_EQ(A::gameClock->_parent, A::_clock);
}

using Rows = com::velmora::memory::ArrayReference<com::velmora::memory::ArrayReference<std::int32_t>>;

// Copies an int array into a vector so a whole table can be compared in one expectation.
std::vector<std::int32_t> values(const com::velmora::memory::ArrayReference<std::int32_t>& array) {
    return std::vector<std::int32_t>(array->begin(), array->end());
}

// CHARACTERS holds 17 entries as pairs of arrays: a header (a mask word with bit 0 clear, then a
// scale from 89 to 104) and a list of pieces. Each list is made of (piece, tint) pairs, where a
// tint of -1 means untinted.
TEST_F(StaticDataTest, RosterEntriesHoldAMaskAScaleAndEvenPieceLists) {
    ASSERT_EQ(lengthOf(A::CHARACTERS), 34);
    int shortest = 1000, longest = 0;
    for (int i = 0; i < 17; ++i) {
        auto header = A::CHARACTERS[2 * i];
        auto pieces = A::CHARACTERS[2 * i + 1];
        ASSERT_EQ(header->length, 2) << i;
        EXPECT_EQ(header[0] & 1, 0) << "bit 0 of entry " << i;
        EXPECT_GE(header[1], 89) << i;
        EXPECT_LE(header[1], 104) << i;
        EXPECT_EQ(pieces->length % 2, 0) << i;
        shortest = std::min(shortest, pieces->length);
        longest = std::max(longest, pieces->length);
    }
    EXPECT_EQ(shortest, 12);
    EXPECT_EQ(longest, 26);
    EXPECT_EQ(A::CHARACTERS[2 * 16 + 1]->length, 12);
    EXPECT_EQ(A::CHARACTERS[2 * 5 + 1]->length, 26);

    // Entry 3: eight pieces, the fifth tinted, the others not.
    EXPECT_EQ(values(A::CHARACTERS[7]), (std::vector<std::int32_t>{0, -1, 9, -1, 85, -1, 44, -1, 29, 0xB2994A,
                                                                   36, -1, 77, -1, 72, -1}));
    // Header of entry 3 (index 2 × 3): mask 0x02115108 and scale 92.
    EXPECT_EQ(values(A::CHARACTERS[6]), (std::vector<std::int32_t>{0x02115108, 92}));
    EXPECT_EQ(A::CHARACTERS[2 * 15][1], 89);
    EXPECT_EQ(A::CHARACTERS[2 * 16][1], 89);
    EXPECT_EQ(A::CHARACTERS[2 * 7][1], 104);
    EXPECT_EQ(values(A::CHARACTERS[2 * 16 + 1]),
              (std::vector<std::int32_t>{2, 0xB69365, 9, 0xB69365, 23, 0x130704, 44, 0x5E0D07, 62, -1, 28,
                                         0xCFCFC9}));
    // Same pair layout as the roster pieces: nine (piece, tint) pairs.
    EXPECT_EQ(values(A::hadrikModelTextures),
              (std::vector<std::int32_t>{0, -1, 9, -1, 20, -1, 26, 0x353535, 44, -1, 31, 0x202020, 88, -1, 89,
                                         0x000000, 87, 0x202020}));
}

// The catalogues in the order the look is assembled from them.
struct Catalogue {
    const char* name;
    // A reference to the static, so its identity can be compared against A::BODY_TYPES below.
    const Rows& rows;
    std::int32_t rowCount;
};

// A created wrestler's look by the catalogues' combination rule: each chosen row (the
// choice clamped to the last row) ORs its mask word in, the facial hair's word first
// ANDed with the face's FACIAL_HAIR_MASKS word; the body type's word is ANDed in last.
// Pieces are appended in catalogue order.
struct Look {
    // Bits ORed in by the chosen rows, then ANDed with the body type's word.
    std::uint32_t mask = 0;
    std::vector<std::int32_t> pieces;
};
// Each argument is a row choice in the catalogue of that name.
Look assembleLook(int bodyType, int face, int shirt, int pants, int footwear, int mask, int pads, int gloves,
                  int hair, int facialHair, int leftArm, int rightArm, int back, int front) {
    Look look;
    // Clamps a choice to the last row: shirt choice 9 with seven rows takes row 6.
    auto row = [](const Rows& rows, int choice) { return rows[std::min(choice, rows->length - 1)]; };
    // Word 0 of a row is its mask word, filtered before it is ORed in; every later word is a
    // piece.
    auto add = [&](const Rows& rows, int choice, std::uint32_t maskFilter) {
        auto r = row(rows, choice);
        look.mask |= static_cast<std::uint32_t>(r[0]) & maskFilter;
        for (int i = 1; i < r->length; ++i)
            look.pieces.push_back(r[i]);
    };
    // The body row's pieces come first, but its mask word is not ORed in; it is only ANDed at the
    // end.
    auto bodyRow = row(A::BODY_TYPES, bodyType);
    for (int i = 1; i < bodyRow->length; ++i)
        look.pieces.push_back(bodyRow[i]);
    add(A::FACES, face, ~0u);
    add(A::SHIRTS, shirt, ~0u);
    add(A::PANTS, pants, ~0u);
    add(A::FOOTWEARS, footwear, ~0u);
    add(A::MASKS, mask, ~0u);
    add(A::PADS, pads, ~0u);
    add(A::GLOVES, gloves, ~0u);
    add(A::HAIRS, hair, ~0u);
    // The facial hair's bits pass only where the face's FACIAL_HAIR_MASKS word has them.
    add(A::FACIAL_HAIRS, facialHair, static_cast<std::uint32_t>(A::FACIAL_HAIR_MASKS[face]));
    add(A::TATTOO_LEFT_ARM, leftArm, ~0u);
    add(A::TATTOO_RIGHT_ARM, rightArm, ~0u);
    add(A::TATTOO_BACK, back, ~0u);
    add(A::TATTOO_FRONT, front, ~0u);
    // Applied last, so the body type can clear bits that any row set.
    look.mask &= static_cast<std::uint32_t>(A::BODY_TYPES[bodyType][0]);
    return look;
}

TEST_F(StaticDataTest, CataloguesHaveTheirRowsAndCombineIntoALook) {
    const Catalogue catalogues[] = {
        {"BODY_TYPES", A::BODY_TYPES, 3},
        {"FACES", A::FACES, 3},
        {"SHIRTS", A::SHIRTS, 7},
        {"PANTS", A::PANTS, 9},
        {"FOOTWEARS", A::FOOTWEARS, 4},
        {"MASKS", A::MASKS, 4},
        {"PADS", A::PADS, 4},
        {"GLOVES", A::GLOVES, 5},
        {"HAIRS", A::HAIRS, 7},
        {"FACIAL_HAIRS", A::FACIAL_HAIRS, 8},
        {"TATTOO_LEFT_ARM", A::TATTOO_LEFT_ARM, 3},
        {"TATTOO_RIGHT_ARM", A::TATTOO_RIGHT_ARM, 3},
        {"TATTOO_BACK", A::TATTOO_BACK, 4},
        {"TATTOO_FRONT", A::TATTOO_FRONT, 5},
    };
    // Rows hold one to four words: a mask word and up to three pieces.
    for (const Catalogue& c : catalogues) {
        ASSERT_EQ(lengthOf(c.rows), c.rowCount) << c.name;
        for (int r = 0; r < c.rows->length; ++r) {
            EXPECT_GE(c.rows[r]->length, 1) << c.name << " row " << r;
            EXPECT_LE(c.rows[r]->length, 4) << c.name << " row " << r;
            // Body types are masks of bits to keep; every other word adds submeshes.
            if (&c.rows != &A::BODY_TYPES) {
                // Bit 0 is clear in every mask word outside BODY_TYPES.
                EXPECT_EQ(c.rows[r][0] & 1, 0) << c.name << " row " << r;
            }
        }
    }
    // One word per face, each clearing a few bits for facial hair.
    EXPECT_EQ(values(A::FACIAL_HAIR_MASKS),
              (std::vector<std::int32_t>{static_cast<std::int32_t>(0xFEDFFFFF),
                                         static_cast<std::int32_t>(0xFFCFFFFF),
                                         static_cast<std::int32_t>(0xFEEFFFFF)}));

    // Body type 0, face 1, shirt 1, trousers 5, hair 4, facial hair 0, row 0 of the rest.
    Look look = assembleLook(0, 1, 1, 5, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0);
    EXPECT_EQ(look.mask,
              (1u << 1) | (1u << 8) | (1u << 13) | (1u << 14) | (1u << 16) | (1u << 24) | (1u << 25));
    // Pieces in catalogue order: body, then face, shirt and so on.
    EXPECT_EQ(look.pieces, (std::vector<std::int32_t>{2, 9, 33, 46}));

    // A shirt choice past the last row takes the last row; facial-hair row 7 keeps its
    // bits under every face mask; pads row 2 brings three pieces.
    EXPECT_EQ(assembleLook(0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).pieces,
              assembleLook(0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).pieces);
    // Row 7's bits lie inside every face mask, so no face can clear them.
    for (int face = 0; face < 3; ++face)
        EXPECT_EQ(A::FACIAL_HAIRS[7][0] & A::FACIAL_HAIR_MASKS[face], A::FACIAL_HAIRS[7][0]) << face;
    // Pads row 2 adds no mask bits and three pieces.
    EXPECT_EQ(values(A::PADS[2]), (std::vector<std::int32_t>{0, 79, 80, 81}));
}

TEST_F(StaticDataTest, KeyboardAndColourTables) {
    // 31 cells in three rows: ten letters and a gap, nine letters and two gaps, then seven letters
    // with "." and "-". The string's terminator is not compared.
    const char16_t expected[] = u"QWERTYUIOP\0ASDFGHJKL\0\0ZXCVBNM.-";
    ASSERT_EQ(lengthOf(A::KEY_IDS), 31);
    // Compares one cell at a time, so a failure names the cell.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(A::KEY_IDS[i], expected[i]) << "cell " << i;

    EXPECT_EQ(values(A::PALETTE), (std::vector<std::int32_t>{0x949494, 0xFD5B13, 0xD9FD13, 0x13FD13, 0x13FDDF,
                                                             0x135BFD, 0x9713FD, 0xFD139D}));
    EXPECT_EQ(values(A::SKIN_COLORS), (std::vector<std::int32_t>{0xBE907C, 0xB68765, 0xA57155, 0x8D6047,
                                                                 0x694337, 0x4A2B28, 0x321E1C, 0x3D6F3D}));
    // One array, two holders: dropping one keeps the array for the other.
    EXPECT_EQ(A::colors, A::PALETTE);
    // PALETTE and colors hold the same array; dropping one holder leaves the array readable
    // through the other.
    A::PALETTE = nullptr;
    EXPECT_EQ(A::colors[7], 0xFD139D);
}

// After finalising, every reference static is null, while scalars keep their values: tickInterval
// stays 60, and tickNumber keeps the 7 set here.
TEST_F(StaticDataTest, FinalisationReleasesEveryReferenceOnTheListsAndKeepsTheScalars) {
    AppZEBKROX::tickNumber = 7;
    defaultpkg::StaticData::__clfinalize();
    EXPECT_EQ(references(true), references(false));
    EXPECT_EQ(AppZEBKROX::tickInterval, 60);
    EXPECT_EQ(AppZEBKROX::tickNumber, 7);
    EXPECT_FALSE(AppZEBKROX::__initialized);

    // Finalising what is already finalised releases nothing; initialising again
    // starts from the beginning.
    defaultpkg::StaticData::__clfinalize();
    // A fresh __clinit after finalising resets the scalars (tickNumber back to 0) and makes the
    // arrays again.
    defaultpkg::StaticData::__clinit();
    EXPECT_EQ(AppZEBKROX::tickNumber, 0);
    EXPECT_NE(AppZEBKROX::resourceBuffer, nullptr);
}

// While the statics are initialised, __clinit does nothing: the changed scalars, the buffer and
// the wrestler's flag all survive.
TEST_F(StaticDataTest, ASecondInitialisationChangesNothing) {
    A::tickInterval = 45;
    A::_currentView = 18;
    auto buffer = A::resourceBuffer;
    A::player->isPlayer = false;
    defaultpkg::StaticData::__clinit();
    EXPECT_EQ(A::tickInterval, 45);
    EXPECT_EQ(A::_currentView, 18);
    EXPECT_EQ(A::resourceBuffer, buffer);
    EXPECT_FALSE(A::player->isPlayer);
}

// Every constant holder and flag-only class must have its __initialized flag set after __clinit
// and cleared after __clfinalize; the names that fail are collected so that one expectation lists
// them all.
TEST_F(StaticDataTest, EveryFlagOnlyClassIsInitialisedAndFinalisedByItsFlag) {
    std::vector<std::string> notInitialised, notFinalised;
#define KROX_CHECK_INITIALISED(name)                                                                         \
    if (!defaultpkg::name::__initialized)                                                                    \
        notInitialised.push_back(#name);
    KROX_CONSTANT_HOLDERS(KROX_CHECK_INITIALISED)
    KROX_FLAG_ONLY_CLASSES(KROX_CHECK_INITIALISED)
#undef KROX_CHECK_INITIALISED
    EXPECT_EQ(notInitialised, std::vector<std::string>{});

    defaultpkg::StaticData::__clfinalize();
#define KROX_CHECK_FINALISED(name)                                                                           \
    if (defaultpkg::name::__initialized)                                                                     \
        notFinalised.push_back(#name);
    KROX_CONSTANT_HOLDERS(KROX_CHECK_FINALISED)
    KROX_FLAG_ONLY_CLASSES(KROX_CHECK_FINALISED)
#undef KROX_CHECK_FINALISED
    EXPECT_EQ(notFinalised, std::vector<std::string>{});
}

// A packed locator translation by its own rule: three 10-bit fields, coordinate 0 in
// bits 0-9, 2 in bits 10-19, 1 in bits 20-29; magnitude / 8 in the low 9 bits.
struct Point {
    // Coordinates in index order: c0, c1, c2.
    int c0, c1, c2;
    bool operator==(const Point&) const = default;
};
// Each 10-bit field is a sign in bit 9 and a magnitude / 8 in bits 0..8. For example, 0x202072DC
// gives bits 0-9 = 0x2DC (sign set, 220) → -1760, bits 20-29 = 0x202 → -16, and bits 10-19 = 28 →
// 224.
Point decodeLocator(std::int32_t packed) {
    auto field = [&](int shift) {
        int bits = (packed >> shift) & 0x3FF;
        int magnitude = (bits & 0x1FF) * 8;
        return (bits & 0x200) ? -magnitude : magnitude;
    };
    // Bits 20-29 hold c1 and bits 10-19 hold c2, hence this order of fields.
    return {field(0), field(20), field(10)};
}

TEST(ConstantHoldersTest, LocatorTranslationsDecodeToTheEntrancePoints) {
    using defaultpkg::CLocators;
    struct Case {
        std::int32_t packed;
        Point point;
    };
    // Every point shares c2 = 224; only c0 and c1 differ between the entrances.
    const Case cases[] = {
        {CLocators::LOCATOR_ENTRANCE_ENTER1_KROX_TRANSLATE_I, {-1920, -280, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_KROX_TRANSLATE_I, {-1880, -104, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_KROX_TRANSLATE_I, {-1760, -16, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER1_MX_KROX_TRANSLATE_I, {-1960, -280, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_MX_KROX_TRANSLATE_I, {-1840, -136, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_MX_KROX_TRANSLATE_I, {-1760, -16, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER1_KV_KROX_TRANSLATE_I, {-2120, 8, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_KV_KROX_TRANSLATE_I, {-1928, -8, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_KV_KROX_TRANSLATE_I, {-1760, -16, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER1_BD_KROX_TRANSLATE_I, {-1824, -424, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_BD_KROX_TRANSLATE_I, {-1760, -272, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_BD_KROX_TRANSLATE_I, {-1640, -144, 224}},
    };
    for (const Case& c : cases) {
        Point p = decodeLocator(c.packed);
        EXPECT_EQ(p, c.point) << std::hex << c.packed << std::dec << " -> " << p.c0 << ", " << p.c1 << ", "
                              << p.c2;
    }
    // The plain, MX and KV sets share their third point; the BD set has its own.
    EXPECT_EQ(CLocators::LOCATOR_ENTRANCE_ENTER3_KROX_TRANSLATE_I, 0x202072DC);
    EXPECT_EQ(CLocators::LOCATOR_ENTRANCE_ENTER3_MX_KROX_TRANSLATE_I, 0x202072DC);
    EXPECT_EQ(CLocators::LOCATOR_ENTRANCE_ENTER3_KV_KROX_TRANSLATE_I, 0x202072DC);
    EXPECT_NE(CLocators::LOCATOR_ENTRANCE_ENTER3_BD_KROX_TRANSLATE_I, 0x202072DC);
}

} // namespace
