// The editor's painters on a recording Graphics over the sample bundle's item tree:
// the preview camera's easing and turning by the highlighted entry, colour-key frames
// by state, the keyboard key's pop-up and the arrows of a one-entry list.

#include <gtest/gtest.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "support/CareerFixture.h"
#include "support/RecordingGraphics.h"

namespace {

using com::velmora::memory::Reference;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
constexpr int kNewCharacterGroup = 6; // the editor's group while a character is created
constexpr int kBodyTypeEntry = 0, kNameEntry = 7;

class EditorPaintTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        g = new RecordingGraphics();
        A::prePaint(g);
        A::currentItemGroup = kNewCharacterGroup;
        A::secondCawEditorLevel = false;
        A::cawCameraY = 100;
        A::cawCameraDistance = 250;
        A::cawCameraAngle = 200;
        A::cawLookAtY = 100;
    }
    bool filled(const ScreenRect& r, int colour) const {
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.rect == r && (c.color & 0xFFFFFF) == colour)
                return true;
        return false;
    }
    Reference<RecordingGraphics> g;
};

TEST_F(EditorPaintTest, TheCameraEasesAndTurns) {
    // Body type: the plain framing, 56 * 30 >> 8 = 6 towards the angle 256.
    A::selectedCawEditorMenuList = kBodyTypeEntry;
    A::paintCawEditor(0, false, false, false);
    EXPECT_EQ(A::cawCameraAngle, 206);
    EXPECT_EQ(A::lastType, 0);
    // A difference of -1 is floored to a step of -1.
    A::cawCameraAngle = 257;
    A::paintCawEditor(0, false, false, false);
    EXPECT_EQ(A::cawCameraAngle, 256);
    // The name turns the wrestler one unit a frame, wrapping at 512.
    A::selectedCawEditorMenuList = kNameEntry;
    A::cawCameraAngle = 511;
    A::paintCawEditor(1, true, false, false);
    EXPECT_EQ(A::cawCameraAngle, 0);
    EXPECT_EQ(A::lastType, 1);
    EXPECT_TRUE(A::lastShowInfo);
}

TEST_F(EditorPaintTest, ColourKeyFramesByState) {
    const int x = 45, y = 59, w = 29, h = 29;
    A::paintColorKey(x, y, w, h, 0x123456, false, 1, 1);
    EXPECT_TRUE(filled({x + 1, y - 1, w - 2, 1}, 0xFFFFFF)) << g->listing();
    g->clear();
    A::paintColorKey(x, y, w, h, 0x123456, false, 1, 2);
    EXPECT_TRUE(filled({x + 1, y - 1, w - 2, 1}, 0xCCCCCC)) << g->listing();
    g->clear();
    A::paintColorKey(x, y, w, h, -1, true, 0, 3);
    EXPECT_TRUE(filled({x, y + 1, w, h - 2}, 0xBABABA)) << "untinted swatch";
    const auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].points, (std::vector<int>{x - 1, y, x - 10, y - 55, x + w + 9, y - 55}));
}

TEST_F(EditorPaintTest, APressedKeyPopsUp55PxAboveIt) {
    A::paintKey(79, 72, 28, 30, 2, 3);
    const auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].points, (std::vector<int>{79, 72, 69, 17, 117, 17}));
    g->clear();
    A::paintKey(79, 72, 28, 30, 2, 1);
    EXPECT_TRUE(filled({80, 70, 26, 32}, 0x0C71AC)) << g->listing();
    g->clear();
    A::paintKey(79, 72, 28, 30, 2, 0);
    EXPECT_TRUE(filled({79, 73, 28, 28}, 0x000000)) << g->listing();
}

} // namespace
