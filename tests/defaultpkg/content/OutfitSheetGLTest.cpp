// Every outfit of the built sample bundle drawn through the drawing core at time 0, as
// a labelled contact sheet with a cross at each anchor point (outfit-sheet.png under
// $KROX_KEEP_FRAMES). A recording pass checks that each defined outfit drew an image
// and that known outfits sit on their anchor points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Font.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "platform/Text.h"
#include "support/RecordingGraphics.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using javax::microedition::lcdui::Graphics;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace element = defaultpkg::element;

// Ids 0 to 111 are all drawn. With 80-pixel cells on a 480 x 320 page this gives 6 columns, 4 rows
// and 24 cells a page.
constexpr int kOutfits = 112;
constexpr int kCell = 80;
constexpr int kColumns = 480 / kCell;
constexpr int kRows = 320 / kCell;
constexpr int kPerPage = kColumns * kRows;
// Where each outfit is drawn inside its cell, below the label.
constexpr int kAnchorX = kCell / 2;
// For the cell at 0,0 the anchor is (40, 46). The final check looks for the red cross near this
// point.
constexpr int kAnchorY = kCell / 2 + 6;

// An unreadable or missing file gives an empty string, which SetUp reports as a missing bundle
// file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OutfitSheetGLTest : public krox::test::SurfaceGLTest {
protected:
    // The order matters: resources are added before StaticData::__clinit and the database load.
    // Outfit support is set up before the list of all 112 ids is handed over, so that the
    // preparation counts every image spec to load.
    void SetUp() override {
        SurfaceGLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so the test must check
        // for it itself before going on.
        if (HasFatalFailure())
            return;
        const std::filesystem::path bundle = std::filesystem::path(KROX_BINARY_DIR) / "shell" / "bundle";
        for (const char* name : {"dbmeta", "db", "dbgame", "outfits", "images"}) {
            std::string bytes = readFile(bundle / name);
            // ASSERT leaves SetUp at the first empty file, before any database or outfit setup
            // runs.
            ASSERT_FALSE(bytes.empty()) << "the built bundle has no " << name;
            platform.addResource(name, bytes);
        }
        defaultpkg::StaticData::__clinit();
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        AppZEBKROX::_initOutfitSupport();
        auto all = AppZEBKROX::Array<std::int32_t>::create(kOutfits);
        for (int n = 0; n < kOutfits; ++n)
            all[n] = n;
        AppZEBKROX::_additionalOutfitsToLoad = all;
        int count = AppZEBKROX::_prepareOutfitResourceLoading();
        // A count of 0 skips the loop. Otherwise each _loadNextImage call is one step, and it
        // returns true when the phase is done. The 100000-step cap turns a loop that never ends
        // into a failure.
        for (int steps = 0; count > 0 && !AppZEBKROX::_loadNextImage(); ++steps)
            ASSERT_LT(steps, 100000) << "the image phase does not end";
    }
    void TearDown() override {
        // The global graphics is cleared before the static data is finalised, so nothing keeps
        // pointing at a surface or recorder from this test.
        AppZEBKROX::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        host::Text::install(nullptr);
        SurfaceGLTest::TearDown();
    }

    // The outfit ids the bundle gives images to.
    static std::vector<int> definedOutfits() {
        std::vector<int> ids;
        // An outfit counts as defined when at least one image spec is referenced for it. Ids
        // without a record give 0 and are left out.
        for (int n = 0; n < kOutfits; ++n)
            if (AppZEBKROX::_imageSpecReferenceCount(n) > 0)
                ids.push_back(n);
        return ids;
    }

    testing_support::VirtualPlatform platform;
};

TEST_F(OutfitSheetGLTest, EveryOutfitDrawsOnItsAnchorPoint) {
    std::vector<int> ids = definedOutfits();
    ASSERT_FALSE(ids.empty());

    // Recording pass: each outfit at the same point.
    Reference<RecordingGraphics> recorder = new RecordingGraphics();
    // drawOutfit below is given AppZEBKROX::graphics, but its calls are read back from the
    // recorder. This relies on prePaint making the recorder that graphics object.
    AppZEBKROX::prePaint(recorder);
    for (int id : ids) {
        recorder->clear();
        // Every outfit is drawn at time 0 at (200, 150), with the recorder cleared first, so the
        // calls belong to that outfit alone.
        AppZEBKROX::drawOutfit(AppZEBKROX::graphics, id, 200, 150, 0);
        bool drewImage = false;
        // Only image or region draws with a non-null image count. Fills or lines alone do not.
        for (const auto& call : recorder->calls)
            drewImage |= (call.kind == DrawKind::DrawImage || call.kind == DrawKind::DrawRegion) &&
                         call.image != nullptr;
        EXPECT_TRUE(drewImage) << "outfit " << id << " drew no image\n" << recorder->listing();
    }

    // Known anchors of the sample bundle, offsets 0: where the drawn rectangle meets the
    // anchor point.
    struct Known {
        int id;
        const char* name;
        int anchor;
    };
    const Known known[] = {
        {0, "ListUp", Graphics::HCENTER | Graphics::VCENTER},
        {21, "FameStarBig", Graphics::LEFT | Graphics::VCENTER},
        {28, "AttributeBar", Graphics::TOP | Graphics::LEFT},
        {33, "PortraitAnnouncer", Graphics::BOTTOM | Graphics::RIGHT},
    };
    for (const Known& k : known) {
        recorder->clear();
        AppZEBKROX::drawOutfit(AppZEBKROX::graphics, k.id, 200, 150, 0);
        ASSERT_FALSE(recorder->calls.empty()) << k.name;
        // Only the first recorded call is measured, and its rectangle is taken as the outfit's
        // placement.
        ScreenRect r = recorder->calls[0].rect;
        // HCENTER is tested before RIGHT. For example, r.x = 190 and r.w = 20 give ax = 200. LEFT
        // falls through to r.x, and TOP does the same for r.y.
        int ax = (k.anchor & Graphics::HCENTER) ? r.x + r.w / 2
                 : (k.anchor & Graphics::RIGHT) ? r.x + r.w
                                                : r.x;
        int ay = (k.anchor & Graphics::VCENTER)  ? r.y + r.h / 2
                 : (k.anchor & Graphics::BOTTOM) ? r.y + r.h
                                                 : r.y;
        EXPECT_EQ(ax, 200) << k.name << " " << r;
        EXPECT_EQ(ay, 150) << k.name << " " << r;
    }
    // This detaches the recorder, so the sheet pages draw only through the graphics that
    // prePaint(surface) sets.
    AppZEBKROX::graphics = nullptr;

    // The sheet: pages of 6 x 4 cells, stacked into one picture.
    host::Text::install(nullptr); // labels in the real system font
    // Adding an id to this empty String turns the number into the cell's label text.
    Reference<java::lang::String> prefix(new java::lang::String(u""));
    host::Frame sheet;
    // The page count rounds up: (112 + 23) / 24 = 5 pages, so the sheet is 480 x 1600.
    int pages = (kOutfits + kPerPage - 1) / kPerPage;
    sheet.width = 480;
    sheet.height = 320 * pages;
    for (int page = 0; page < pages; ++page) {
        AppZEBKROX::prePaint(surface);
        AppZEBKROX::useItem(0x3A3A3A);
        for (int cell = 0; cell < kPerPage; ++cell) {
            int id = page * kPerPage + cell;
            // The last page holds ids 96 to 111, which is 16 cells. Its remaining 8 cells stay
            // empty.
            if (id >= kOutfits)
                break;
            int x = (cell % kColumns) * kCell, y = (cell / kColumns) * kCell;
            // Each cell's drawing, from the frame at 0,0 to the label, sits between _if with the
            // cell's packed rectangle and _endIf.
            AppZEBKROX::_if(element::pack(x, y, kCell, kCell), 0, 0);
            AppZEBKROX::setColor(AppZEBKROX::graphics, 0x5A5A5A);
            // The width and height are kCell - 1, so the one-pixel outline ends on the cell's last
            // pixel and does not reach the next cell.
            AppZEBKROX::graphics->drawRect(0, 0, kCell - 1, kCell - 1);
            AppZEBKROX::drawOutfit(AppZEBKROX::graphics, id, kAnchorX, kAnchorY, 0);
            AppZEBKROX::setColor(AppZEBKROX::graphics, 0xFF2020);
            // The cross spans 7 pixels each way, centred on the anchor where the outfit was drawn.
            AppZEBKROX::drawHorizontalLine(AppZEBKROX::graphics, kAnchorX - 3, kAnchorY, kAnchorX + 3);
            AppZEBKROX::drawVerticalLine(AppZEBKROX::graphics, kAnchorX, kAnchorY - 3, kAnchorY + 3);
            AppZEBKROX::setColor(AppZEBKROX::graphics, 0xFFFFFF);
            AppZEBKROX::graphics->setFont(javax::microedition::lcdui::Font::getFont(0, 0, 8));
            AppZEBKROX::graphics->drawString(prefix + id, 3, 2, Graphics::TOP | Graphics::LEFT);
            AppZEBKROX::_endIf();
        }
        host::Frame f = frame();
        // Each page's pixels are appended after the previous page's, which stacks the pages top to
        // bottom in the 480-wide sheet.
        sheet.rgba.insert(sheet.rgba.end(), f.rgba.begin(), f.rgba.end());
        AppZEBKROX::graphics = nullptr;
    }
    // The cross of the first cell sits on its anchor point.
    EXPECT_TRUE(near(sheet, kAnchorX - 3, kAnchorY, 0xFF2020, 8));
    // The picture is written only when KROX_KEEP_FRAMES names a directory. The test's checks do
    // not depend on it.
    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        sheet.writePng(std::string(directory) + "/outfit-sheet.png");
}

} // namespace
