// The two match characters' textures on fixture files: one pair drawn per work call,
// the cache key, knee pads, a wrestler without a piece list, the submeshes a mask
// shows, the wrestler menus' preview and the extra cut-scene character's swap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/ArenaTest.h"

namespace {

namespace arena = testing_support::arena;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Texture2D;

// Colour of piece 0, which covers the whole 256 x 256 texture, so any texel that no later piece
// paints reads back as BODY, such as (200, 200) or the knee-pad spot when the pads are skipped.
constexpr std::uint32_t BODY = 0x8A6A50;

// Piece 0 covers the texture; pieces 1-11 are 8 x 8 squares along row 0, each its own
// grey; 81 the knee pads at (100, 100).
std::vector<std::optional<bundle::tex::Piece>> characterPieces() {
    // 82 slots so that index 81 exists; slots 12 to 80 stay empty.
    std::vector<std::optional<bundle::tex::Piece>> pieces(82);
    pieces[0] = arena::flatPiece(0, 0, 256, 256, BODY);
    for (int p = 1; p <= 11; ++p)
        pieces[std::size_t(p)] = arena::flatPiece(16 * p, 0, 8, 8, 0x010101u * std::uint32_t(10 * p));
    // Lies inside piece 0's area, so the opponent's texel (103, 103) tells whether the pads were
    // drawn over the body.
    pieces[81] = arena::flatPiece(100, 100, 8, 8, 0x202020);
    return pieces;
}

// A TexturePieceList of these (piece, tint) pairs.
com::velmora::memory::ArrayReference<std::int32_t> pieceList(std::vector<std::int32_t> values) {
    // The length counts ints, not pairs, so each pair takes two entries and an empty vector gives
    // a list of length 0.
    auto list = com::velmora::memory::ArrayReference<std::int32_t>::create(std::int32_t(values.size()));
    std::copy(values.begin(), values.end(), list->elements);
    return list;
}

// Pieces 0 to 11, each in its own colours.
com::velmora::memory::ArrayReference<std::int32_t> twelvePairs() {
    // 24 ints in all; the full build below is expected to leave texturePieceIndex at 24, just past
    // the last pair.
    std::vector<std::int32_t> values;
    for (int p = 0; p < 12; ++p)
        values.insert(values.end(), {p, -1});
    return pieceList(values);
}

// Loads the engine over a fixture character.tex, then gives the player all twelve pieces under
// mask 0x6 and the opponent the body plus knee pads (piece 81) under mask 0x18.
class CharacterTexturesTest : public testing_support::ArenaTest {
protected:
    using Wrestler = defaultpkg::Wrestler;

    // 0xRRGGBB of texel (x, y).
    static std::uint32_t rgb(Texture2D* texture, int x, int y) { return texel(texture, x, y) & 0xFFFFFF; }

    void SetUp() override {
        ArenaTest::SetUp();
        if (HasFatalFailure())
            return;
        addArena();
        // The file must be added before loadEngine runs, because the engine reads it while
        // loading.
        addFile("character.tex", bundle::tex::encode(characterPieces()));
        runToEnd(A::loadEngine);
        // shown() dereferences m3gCharacter, so a missing mesh or appearance stops the test here.
        ASSERT_TRUE(A::m3gCharacter && A::m3gCharacterApp);
        A::player->texturePieces = twelvePairs();
        // By the expectations below, mask bit n shows submesh n - 1: 0x6 (bits 1 and 2) shows
        // submeshes 0 and 1, and 0x18 shows 2 and 3.
        A::player->submeshMask = 0x6;
        A::opponent->texturePieces = pieceList({0, -1, 81, -1});
        A::opponent->submeshMask = 0x18;
    }
    // The submeshes of the character mesh that have the shared appearance.
    static std::vector<int> shown() {
        std::vector<int> out;
        for (int i = 0; i < A::m3gCharacter->getSubmeshCount(); ++i)
            if (A::m3gCharacter->getAppearance(i)) {
                // A non-null appearance other than the shared one fails here but is still listed.
                EXPECT_EQ(A::m3gCharacter->getAppearance(i), A::m3gCharacterApp.get());
                out.push_back(i);
            }
        return out;
    }
};

TEST_F(CharacterTexturesTest, APairPerWorkCall) {
    // 195 = 13 steps of 15; the work calls below advance the bar by one step each.
    EXPECT_EQ(A::loadM3GCharacter1(1), 196);
    EXPECT_EQ(A::loadCharacter1(false), 195);
    // Cleared so that after work call n the bar reads exactly 15n.
    A::progressBar[1] = 0;
    for (int call = 1; call <= 13; ++call) {
        EXPECT_EQ(A::loadCharacter1(true), 195) << "call " << call;
        EXPECT_EQ(A::progressBar[1], 15 * call);
        // Calls 1 to 12 leave the texture unbuilt; only the 13th call produces it.
        EXPECT_EQ(A::m3gCharacter1Texture == nullptr, call < 13) << "call " << call;
    }
    // Once the texture exists, a further work call reports 0 left.
    EXPECT_EQ(A::loadCharacter1(true), 0) << "the 14th work call";
    EXPECT_EQ(A::progressBar[1], 195);
    EXPECT_FALSE(A::characterTextureLoaded);
    EXPECT_EQ(A::texturePieceIndex, 24);

    Texture2D* t = A::m3gCharacter1Texture.get();
    ASSERT_TRUE(t);
    // The cache key is the checknum of the piece list the texture was drawn from.
    EXPECT_EQ(A::m3gLoadedCharacter1Texture, A::calculateChecknum(A::player->texturePieces));
    EXPECT_EQ(t->getImage()->getFormat(), Image2D::RGB);
    EXPECT_EQ(t->getImage()->getWidth(), 256);
    EXPECT_EQ(t->blending, Texture2D::FUNC_REPLACE);
    EXPECT_EQ(t->levelFilter, Texture2D::FILTER_NEAREST);
    EXPECT_EQ(t->imageFilter, Texture2D::FILTER_LINEAR);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0).get(), t);
    EXPECT_EQ(rgb(t, 200, 200), BODY);
    for (int p = 1; p <= 11; ++p)
        EXPECT_EQ(rgb(t, 16 * p + 3, 3), 0x010101u * std::uint32_t(10 * p)) << "piece " << p;
    EXPECT_EQ(shown(), (std::vector<int>{0, 1})) << "mask 0x6; bit 0 shows nothing";

    // Custom resource 11 asks to be run again while its work call returns more than 0.
    A::m3gCharacter1Texture = nullptr;
    std::vector<bool> again;
    for (int call = 0; call < 14; ++call) {
        // Reset before each call so each entry records only that call's request.
        A::_forceCustomResourceReload = false;
        A::Instance->execute_loadCharacter1();
        again.push_back(A::_forceCustomResourceReload);
    }
    EXPECT_EQ(std::count(again.begin(), again.end(), true), 13);
    EXPECT_FALSE(again.back());
}

TEST_F(CharacterTexturesTest, TheOpponentsTextureAndItsKneePads) {
    for (bool skip : {false, true}) {
        A::m3gCharacter2Texture = nullptr;
        A::opponent->skipKneePads = skip;
        // 45 = 3 steps of 15 for the opponent's two pairs.
        EXPECT_EQ(A::loadCharacter2(false), 45);
        // With skipKneePads set, piece 81 is not drawn, so (103, 103) keeps BODY; otherwise it
        // reads the pads' 0x202020.
        EXPECT_EQ(runToEnd(A::loadCharacter2), (std::vector<int>{45, 45, 45, 0}));
        ASSERT_TRUE(A::m3gCharacter2Texture);
        EXPECT_EQ(rgb(A::m3gCharacter2Texture.get(), 103, 103), skip ? BODY : 0x202020u) << "skip " << skip;
        EXPECT_EQ(A::m3gLoadedCharacter2Texture, A::calculateChecknum(A::opponent->texturePieces));
        EXPECT_EQ(shown(), (std::vector<int>{2, 3}));
    }
    EXPECT_EQ(A::m3gCharacter1Texture, nullptr) << "character 1 untouched";
}

// A wrestler without a TexturePieceList counts as an empty one: a step of 15 and a
// black texture, whatever the buffer held.
TEST_F(CharacterTexturesTest, AWrestlerWithoutPiecesGetsABlackTexture) {
    // Filled with 0x5A so a black result shows the buffer was cleared rather than drawn from
    // leftovers.
    std::fill(A::textureBuffer->elements, A::textureBuffer->elements + A::textureBuffer->length,
              std::int8_t{0x5A});
    for (bool empty : {false, true}) {
        A::m3gCharacter1Texture = nullptr;
        // A null list and an empty list are both expected to give one step and the empty list's
        // checknum.
        A::player->texturePieces = empty ? pieceList({}) : nullptr;
        EXPECT_EQ(A::loadCharacter1(false), 15);
        EXPECT_EQ(runToEnd(A::loadCharacter1), (std::vector<int>{15, 0}));
        ASSERT_TRUE(A::m3gCharacter1Texture);
        EXPECT_EQ(rgb(A::m3gCharacter1Texture.get(), 255, 255), 0u);
        EXPECT_EQ(A::m3gLoadedCharacter1Texture, A::calculateChecknum(pieceList({})));
        A::initLoadCharacter();
        // With the empty list the cached texture is reused and nothing is added; with a null list
        // 15 is added again.
        EXPECT_EQ(A::progressBarAdd, empty ? 0 : 15) << "a wrestler without a list is never reused";
    }
}

TEST_F(CharacterTexturesTest, ThePreviewReusesTheCachedTexture) {
    runToEnd(A::loadCharacter1);
    auto built = A::m3gCharacter1Texture;
    // Detached so the test can see initLoadCharacter attach the cached texture again.
    A::m3gCharacterApp->setTexture(0, nullptr);
    A::player->submeshMask = 0x18;
    // Zeroed so the values initLoadCharacter sets (100, 250, 200, 100) are visible.
    A::cawCameraY = A::cawCameraDistance = A::cawCameraAngle = A::cawLookAtY = 0;
    A::initLoadCharacter();
    EXPECT_EQ(A::m3gCharacter1Texture, built);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), built);
    EXPECT_EQ(shown(), (std::vector<int>{2, 3}));
    EXPECT_EQ(A::loadCharacter1(false), 0) << "nothing to rebuild";
    EXPECT_EQ(A::progressBarAdd, 0);
    EXPECT_EQ(std::vector<int>({A::cawCameraY, A::cawCameraDistance, A::cawCameraAngle, A::cawLookAtY}),
              std::vector<int>({100, 250, 200, 100}));

    // A new piece list gives a new checknum, so the cached texture no longer matches and two
    // pairs' 45 is queued.
    A::player->texturePieces = pieceList({0, -1, 3, 0xFF0000});
    A::initLoadCharacter();
    EXPECT_EQ(A::m3gCharacter1Texture, nullptr) << "another look: dropped, the menu builds it";
    EXPECT_EQ(A::progressBarAdd, 45);
}

TEST_F(CharacterTexturesTest, TheExtraCharacterTakesTheOpponentsPlaceAndGivesItBack) {
    runToEnd(A::loadCharacter2);
    auto own = A::m3gCharacter2Texture;
    // The opponent's own value, expected back after the swap is undone.
    A::opponent->characterValue = 98;
    A::additionalModelPieces = 0x30;
    A::additionalModelScale = 104;
    A::m3gAdditionalModelTexture = new Texture2D(new Image2D(Image2D::RGB, 4, 4));
    auto extra = A::m3gAdditionalModelTexture;

    // Swapping in copies additionalModelPieces into the submesh mask, additionalModelScale into
    // characterValue and the extra texture into character 2's slot.
    A::switchSecondaryCharacter();
    EXPECT_TRUE(A::additionalModelSwitched);
    EXPECT_EQ(A::opponent->submeshMask, 0x30);
    EXPECT_EQ(A::opponent->characterValue, 104);
    EXPECT_EQ(A::m3gCharacter2Texture, extra);
    A::switchSecondaryCharacter();
    EXPECT_FALSE(A::additionalModelSwitched);
    EXPECT_EQ(A::opponent->submeshMask, 0x18);
    EXPECT_EQ(A::opponent->characterValue, 98);
    EXPECT_EQ(A::m3gCharacter2Texture, own);
    // Swapping back leaves the extra texture in its own slot.
    EXPECT_EQ(A::m3gAdditionalModelTexture, extra);

    // Leaving the ending credits after a scene that switched gives the opponent its
    // own look back; without a switch it changes nothing.
    A::switchSecondaryCharacter();
    A::Instance->hook_exitEndingCredits();
    EXPECT_FALSE(A::additionalModelSwitched);
    EXPECT_EQ(A::m3gCharacter2Texture, own);
    A::Instance->hook_exitEndingCredits();
    EXPECT_EQ(A::m3gCharacter2Texture, own);
    EXPECT_EQ(A::opponent->submeshMask, 0x18);
}

} // namespace
