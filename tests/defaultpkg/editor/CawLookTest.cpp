// A created wrestler's look: the colours of colour entries; the piece list, submesh
// mask, model scale and knee-pad flag built from the look lists, restored values that
// lie outside their tables included; the wrestler filled from a slot; the editor's
// preview load and the slot chosen for a career.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

namespace {

using A = defaultpkg::AppZEBKROX;
using com::velmora::memory::Reference;
using defaultpkg::Wrestler;
using krox::test::str;
using namespace javax::microedition::m3g;

// Each case pairs a main colour and a shade with the packed RGB the picker conversion must return.
// Main 0 with shade 0 gives -1, which the look lists use as "no tint" rather than as a colour.
TEST(CawColorTest, EntriesGiveTheirColours) {
    const struct {
        int main, shade, rgb;
        const char* what;
    } cases[] = {
        {0, 0, -1, "untinted"},
        {1, 12, 0xD86D37, "hue sector 0"},
        {2, 2, 0x414B13, "sector 1"},
        {3, 7, 0x218223, "sector 2"},
        {4, 23, 0x3A5E60, "sector 3"},
        {5, 14, 0x4137D8, "sector 4"},
        {7, 0, 0x4B1345, "sector 5"},
        {0, 12, 0x68557D, "neutral, column 2: blue floored"},
        {0, 1, 0x8587B5, "neutral, column 1: the first step from B towards A"},
        {0, 4, 0x0D0D0D, "grey of row 0"},
        {0, 9, 0x373737, "grey of row 1"},
        {0, 14, 0x626262, "grey of row 2"},
        {0, 19, 0x8C8C8C, "grey of row 3"},
        {0, 24, 0xB7B7B7, "grey of row 4"},
        {0, 29, 0xE1E1E1, "grey of row 5"},
    };
    // The case text is streamed after the check, so a failing row names itself. EXPECT is used
    // rather than ASSERT, so every row is checked even after one fails.
    for (const auto& c : cases)
        EXPECT_EQ(A::colorPickerValuesToColor(c.main, c.shade), c.rgb) << c.what;
}

// Shades step by 5 per row, so 5 * row picks column 0 of each row, and shifting right by 16 keeps
// only the red byte. For example, row 2 passes shade 10 and must give a red of 216.
TEST(CawColorTest, RowsHaveTheirValues) {
    // Main colour 1, column 0: hue 0, so red is the value V of the row.
    const int values[] = {75, 130, 216, 182, 96, 45};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(A::colorPickerValuesToColor(1, 5 * row) >> 16, values[row]) << row;
}

// Every test gets a freshly built game: static data, then the instance, then the sample database
// on the virtual platform, then the editor slots and both wrestlers' parameters. TearDown
// finalizes the static data, and the next SetUp initializes it again.
class CawLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        A::Instance = new A();
        testing_support::SampleBundle::installDatabase(platform);
        // ASSERT ends SetUp at once if the database fails to load, so no test body runs on a
        // half-built game.
        ASSERT_TRUE(A::_initializeDatabase());
        A::initializeCawEditorAndCaws();
        A::player->initParameters();
        A::opponent->initParameters();
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // The look lists of a wrestler.
    static void setLook(const Reference<Wrestler>& w, const std::vector<int>& body,
                        const std::vector<int>& outfit, const std::vector<int>& hair,
                        const std::vector<int>& tattoo) {
        // Only the given prefix of each list is written, and later entries keep whatever they
        // held. Values are narrowed to int16, and tattoos to int8, so a tattoo value outside
        // -128..127 would wrap.
        for (std::size_t i = 0; i < body.size(); ++i)
            w->body[static_cast<int>(i)] = static_cast<std::int16_t>(body[i]);
        for (std::size_t i = 0; i < outfit.size(); ++i)
            w->outfit[static_cast<int>(i)] = static_cast<std::int16_t>(outfit[i]);
        for (std::size_t i = 0; i < hair.size(); ++i)
            w->hair[static_cast<int>(i)] = static_cast<std::int16_t>(hair[i]);
        for (std::size_t i = 0; i < tattoo.size(); ++i)
            w->tattoos[static_cast<int>(i)] = static_cast<std::int8_t>(tattoo[i]);
    }
    // The flat piece list that createCawCharacter builds is copied into a vector so gtest can
    // compare and print it whole. It holds pairs of a piece number and its colour, with -1 marking
    // an untinted piece.
    static std::vector<int> pieces(const Reference<Wrestler>& w) {
        return std::vector<int>(w->texturePieces->elements,
                                w->texturePieces->elements + w->texturePieces->length);
    }

    // The database is installed onto this platform in SetUp, and as a member it lives as long as
    // the test.
    testing_support::VirtualPlatform platform;
};

// These colours appear as the colour half of piece pairs in the expected lists below. ORANGE is
// the same value the colour test expects for main colour 1, shade 12.
constexpr int SKIN = 0xBE907C;   // skin colour 0
constexpr int ORANGE = 0xD86D37; // entry 0x0C01: main colour 1, shade 12

// Every case gives full lists: 3 body, 8 outfit, 4 hair and 4 tattoo entries. Since setLook
// overwrites only the listed entries, no case inherits a look from the one before.
TEST_F(CawLookTest, LookListsGiveTheirPiecesMaskScaleAndKneePads) {
    const struct {
        const char* what;
        std::vector<int> body, outfit, hair, tattoo;
        std::vector<int> pieces;
        std::uint32_t mask;
        int scale;
        bool skipKneePads;
    } cases[] = {
        // clang-format off
        {"a new slot", {0, 0x300, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
         {2, SKIN, 9, SKIN, 34, -1, 46, -1, 49, -1, 23, -1}, 0x02115804, 95, false},
        {"pants 5 leave the knees covered: footwear first", {0, 0x300, 0}, {0, 0, 5, 0x0C01, 0, 0, 0, 0},
         {0, 0, 0, 0}, {0, 0, 0, 0},
         {2, SKIN, 9, SKIN, 46, -1, 33, ORANGE, 49, -1, 23, -1}, 0x02115802, 95, true},
        {"body type 1 clears bit 2 after the flag was taken", {1, 0x300, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0}, {0, 0, 0, 0},
         {0, SKIN, 9, SKIN, 34, -1, 46, -1, 49, -1, 23, -1}, 0x04115810, 97, false},
        {"body type 2, skin 5", {2, 0x305, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
         {1, 0x4A2B28, 9, 0x4A2B28, 34, -1, 46, -1, 49, -1, 23, -1}, 0x08115820, 102, false},
        {"facial hair 3 with face 1: 0x01040000", {0, 0x300, 1}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 3, 0x0400},
         {0, 0, 0, 0},
         {2, SKIN, 9, SKIN, 34, -1, 46, -1, 49, -1, 23, -1, 4, 0x0D0D0D}, 0x03046804, 95, false},
        {"pieces 35 and 53 keep their own tints", {0, 0x300, 0}, {5, 0x0C01, 2, 0x0C01, 0, 0, 0, 0},
         {0, 0, 0, 0}, {0, 0, 0, 0},
         {2, SKIN, 9, SKIN, 32, ORANGE, 35, -1, 46, -1, 52, ORANGE, 53, 0xFFFFFF, 23, -1}, 0x02115804, 95, false},
        {"pieces 41 and 54", {0, 0x300, 0}, {6, 0x0C01, 4, 0x0C01, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
         {2, SKIN, 9, SKIN, 31, ORANGE, 41, -1, 46, -1, 52, ORANGE, 54, -1, 23, -1}, 0x02115804, 95, false},
        {"piece 43; tattoos, pads, gloves, hair and mask in their order", {0, 0x300, 0},
         {1, 0, 8, 0x0C01, 3, 3, 2, 1}, {5, 0x0C01, 0, 0}, {1, 2, 3, 4},
         {2, SKIN, 9, SKIN, 63, -1, 67, -1, 62, -1, 58, -1, 31, ORANGE, 43, -1, 48, -1, 47, -1,
          79, -1, 80, -1, 81, -1, 78, -1, 27, ORANGE, 84, -1, 86, -1}, 0x02115804, 95, false},
        {"choices past the last rows take the last", {0, 0x300, 0}, {20, 0, 0, 0, 0, 0, 0, 9}, {100, 0, 0, 0},
         {0, 0, 0, 0},
         {2, SKIN, 9, SKIN, 34, -1, 46, -1, 52, -1, 54, -1, 75, -1, 24, -1}, 0x02115204, 95, false},
        {"restored values below their tables take the first rows", {-3, -1, -2}, {-1, 0, -5, 0, -2, -1, -1, -1},
         {-7, 0, -1, 0}, {-1, -128, -3, -100},
         {2, 0x3D6F3D, 9, 0x3D6F3D, 34, -1, 46, -1, 49, -1, 23, -1}, 0x02115804, 95, false},
        {"and past them the last rows", {7, 0x0309, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 9},
         {1, 0x3D6F3D, 9, 0x3D6F3D, 66, -1, 67, -1, 62, -1, 58, -1, 34, -1, 46, -1, 49, -1, 23, -1},
         0x0821C820, 102, false},
        // clang-format on
    };
    // All cases reuse the player, so they pass only if each createCawCharacter call rebuilds the
    // pieces, mask, scale and flag from scratch instead of adding to the previous result.
    Reference<Wrestler> w = A::player;
    for (const auto& c : cases) {
        setLook(w, c.body, c.outfit, c.hair, c.tattoo);
        A::createCawCharacter(w);
        EXPECT_EQ(pieces(w), c.pieces) << c.what;
        // The mask is compared as an unsigned 32-bit value. On failure it is also printed in hex
        // so it lines up with the expected literal.
        EXPECT_EQ(static_cast<std::uint32_t>(w->submeshMask), c.mask)
            << c.what << std::hex << " " << w->submeshMask;
        EXPECT_EQ(w->characterValue, c.scale) << c.what;
        EXPECT_EQ(w->skipKneePads, c.skipKneePads) << c.what;
    }

    // With a body type that keeps every submesh the mask is the rows' words together.
    A::BODY_TYPES[0][0] = -1;
    // This is the same default look as the first case, so only the body-type row differs. Compare
    // the result with the first case's 0x02115804.
    setLook(w, {0, 0x300, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
    A::createCawCharacter(w);
    EXPECT_EQ(static_cast<std::uint32_t>(w->submeshMask), 0x0E115834u);
}

// Slot 2 is filled with a name, brand, look entries, move, style and eight attributes, then loaded
// at several difficulties. The opponent's attributes are halved at difficulty 0, rounding toward
// minus infinity (so -3 becomes -2, not -1), kept at 1, and doubled at 3.
TEST_F(CawLookTest, TheWrestlerTakesTheSlotAndScalesAnOpponentsAttributes) {
    const int stored[8] = {10, 21, 0, 7, 100, 1, -3, 127};
    A::CAW_NAME[2] = str(u"ACE");
    A::CAW_BRAND[2] = 1;
    A::CAW_BODY[2][0] = 1;
    A::CAW_OUTFIT[2][2] = 5;
    A::CAW_TATTOO[2][3] = 2;
    A::CAW_SIGNATURE_MOVE[2] = 9;
    A::CAW_WRESTLING_STYLE[2] = 4;
    // Slot attributes are stored as int8, so 127 is the largest a slot can hold. Doubled, it gives
    // 254, so the wrestler's attributes must be held in a wider type than the slot's.
    for (int k = 0; k < 8; ++k)
        A::CAW_ATTRIBUTES[2][k] = static_cast<std::int8_t>(stored[k]);

    const struct {
        bool player;
        int difficulty;
        std::vector<int> attributes;
    } cases[] = {
        {true, 3, {10, 21, 0, 7, 100, 1, -3, 127}},
        {false, 0, {5, 10, 0, 3, 50, 0, -2, 63}}, // halved, rounded down
        {false, 1, {10, 21, 0, 7, 100, 1, -3, 127}},
        {false, 3, {20, 42, 0, 14, 200, 2, -6, 254}},
    };
    for (const auto& c : cases) {
        // The single player case, at difficulty 3, keeps the stored values, while the opponent at
        // the same difficulty doubles them. So difficulty scaling applies to the opponent only.
        Reference<Wrestler> w = c.player ? A::player : A::opponent;
        A::difficultyLevel = c.difficulty;
        A::initCawWrestler(w, 2);
        EXPECT_EQ(std::vector<int>(w->attributes->elements, w->attributes->elements + 8), c.attributes)
            << c.player << " " << c.difficulty;
        EXPECT_EQ(w->characterIndex, 17);
        EXPECT_EQ(w->brand, 1);
        EXPECT_EQ(w->name->toUtf8(), "ACE");
        EXPECT_EQ(w->signatureMove, 9);
        EXPECT_EQ(w->aiProfile, 4);
        EXPECT_EQ(w->outfit[2], 5);
        EXPECT_EQ(w->tattoos[3], 2);
        // This compares references: the wrestler's outfit must be a separate array from the
        // slot's, so later edits to one leave the other alone.
        EXPECT_NE(w->outfit, A::CAW_OUTFIT[2]) << "a copy, not the slot's list";
        // Scale 97 and the knee-pad flag match the body type 1 and pants 5 cases of the look test.
        // That shows initCawWrestler also runs the look build.
        EXPECT_EQ(w->characterValue, 97) << "the look is built";
        EXPECT_TRUE(w->skipKneePads);
    }
    // An equal name stays the wrestler's own string.
    auto name = A::player->name;
    // The same slot is reloaded with the same name text. Comparing references shows the existing
    // string object is kept, not replaced.
    A::initCawWrestler(A::player, 2);
    EXPECT_EQ(A::player->name, name);
}

// Operation 45 on the wrestler menu of a career, operation 46 on a first career.
TEST_F(CawLookTest, ChoosingTheSlotOfACareer) {
    // The menu entry is compared with the number of slots in use. An entry below the count selects
    // that slot; an entry equal to the count is the new-character entry and takes the next free
    // slot (for example, 4 in use with entry 4 gives slot 4). Every case also resets difficulty to
    // 0.
    A& game = *A::Instance;
    // The first case picks slot 1, whose fame of 6000 opens the tattoo group. The new-career cases
    // start at fame 0, so the group stays locked.
    A::CAW_FAME[1] = 6000; // the first tattoos
    const struct {
        const char* what;
        int inUse, entry;
        bool newCharacter;
        int slot;
    } cases[] = {
        {"a slot", 3, 1, false, 1},
        {"the new entry with four slots", 4, 4, true, 4},
        {"the new entry with none", 0, 0, true, 0},
    };
    for (const auto& c : cases) {
        A::cawCount = static_cast<std::int8_t>(c.inUse);
        A::selectedWrestlerMenuList = c.entry;
        A::difficultyLevel = 2;
        // Starting from -1 means a matching slot number can only come from the call itself.
        A::selectedCawIndex = -1;
        game.hook_setCaw();
        EXPECT_EQ(A::newCharacter, c.newCharacter) << c.what;
        EXPECT_EQ(A::selectedCawIndex, c.slot) << c.what;
        EXPECT_EQ(A::difficultyLevel, 0) << c.what;
        // The chosen slot's lock set: its fame opens the tattoos; a new career's
        // fame of 0 does not.
        EXPECT_EQ(game.isCharacterMenuItemLocked(defaultpkg::CawItem::GROUP_TATTOO), c.newCharacter)
            << c.what;
    }

    // With five slots in use and the menu on entry 5, no new slot is left. With KROX_CHECKS the
    // call must die with the message; otherwise it must leave the previous selection and flag
    // unchanged.
    A::cawCount = 5;
    A::selectedWrestlerMenuList = 5;
    A::selectedCawIndex = 3;
    A::newCharacter = false;
#ifdef KROX_CHECKS
    EXPECT_DEATH(game.hook_setCaw(), "all five slots in use");
#else
    game.hook_setCaw();
    EXPECT_EQ(A::selectedCawIndex, 3);
    EXPECT_FALSE(A::newCharacter);
#endif

    A::difficultyLevel = 2;
    // The first-career path reads no menu state. It takes slot 0 as a new character and resets
    // difficulty as well.
    game.hook_setFirstNewCaw();
    EXPECT_TRUE(A::newCharacter);
    EXPECT_EQ(A::selectedCawIndex, 0);
    EXPECT_EQ(A::difficultyLevel, 0);
}

// Operation 95: the editor's preview of the selected slot reuses the held texture
// when the look's key is the one it was built from.
TEST_F(CawLookTest, ThePreviewReusesTheHeldTextureByItsKey) {
    // The mesh has 28 submeshes, each with its own index buffer and appearance slot. It is built
    // without a vertex buffer because only appearances and the texture are checked.
    constexpr int SUBMESHES = 28;
    A::m3gCharacter =
        new Mesh(nullptr, Mesh::IndexBuffers::create(SUBMESHES), Mesh::Appearances::create(SUBMESHES));
    A::m3gCharacterApp = new Appearance();
    Reference<Texture2D> held = new Texture2D(new Image2D(Image2D::RGB, 8, 8));
    A::selectedCawIndex = 0; // a new slot's look: mask 0x02115804
    A::initCawWrestler(A::player, 0);
    // The key is the checksum of the piece list. Storing it as the loaded key marks the held
    // texture as already built from this exact look.
    const std::int64_t key = A::calculateChecknum(A::player->texturePieces);

    A::m3gCharacter1Texture = held;
    A::m3gLoadedCharacter1Texture = key;
    // The camera values are zeroed so that the expected 100, 250, 200 and 100 can only come from
    // the load.
    A::cawCameraY = A::cawCameraDistance = A::cawCameraAngle = A::cawLookAtY = 0;
    A::Instance->hook_initLoadCawCharacter();
    EXPECT_EQ(std::vector<int>({A::cawCameraY, A::cawCameraDistance, A::cawCameraAngle, A::cawLookAtY}),
              std::vector<int>({100, 250, 200, 100}));
    EXPECT_EQ(A::m3gCharacter1Texture, held);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), held);
    for (int i = 0; i < SUBMESHES; ++i) {
        // Submesh i is shown when bit i + 1 of the mask is set. For example, 0x02115804 has bit 2
        // set but bit 1 clear, so submesh 1 gets the appearance and submesh 0 gets null.
        const bool shown = (0x02115804u >> (i + 1) & 1) != 0;
        EXPECT_EQ(A::m3gCharacter->getAppearance(i), shown ? A::m3gCharacterApp.get() : nullptr) << i;
    }

    // Another look: the held texture is let go for the load to build anew.
    A::m3gCharacterApp->setTexture(0, nullptr);
    // Changing slot 0's pants changes the piece list, so its checksum no longer matches the held
    // key.
    A::CAW_OUTFIT[0][2] = 5;
    A::Instance->hook_initLoadCawCharacter();
    // With the key mismatched, the held texture is released and not attached again, leaving both
    // the field and the appearance's texture unit 0 null.
    EXPECT_EQ(A::m3gCharacter1Texture, nullptr);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), nullptr);
}

} // namespace
