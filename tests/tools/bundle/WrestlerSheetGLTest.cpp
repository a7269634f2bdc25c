// The built bundle's wrestler model drawn on the OpenGL ES path: character.m3g loaded
// through Loader::load, posed by its clips' controllers (as the match activates one
// at a time), textured with a roster look assembled from character.tex by the game's
// piece decoder, rendered alone per pose with a level camera 3.6 units in front at
// knee height. Checks: the standing figure's height is that of 1.9 units within 5 %;
// the feet stay on one row in standing, walking and running; no pose leaves the bind
// pose's bounds grown by an arm's reach (a skinning spike would); a chair held in
// the punch follows the hand and one lies flat on the floor.
//
// The model sheet (looks 0, 3, 7, 12 in clips 0, 5, 8, 32, 42, 60, 89 at mid-clip,
// then the weapons) is kept as content/wrestler-sheet.png under $KROX_KEEP_FRAMES.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/content/TexDecoder.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/M3GFixtures.h"
#include "support/SampleGameGLTest.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using namespace javax::microedition::m3g;

namespace {

using krox::test::kHeight;
using krox::test::kWidth;
using krox::test::readBundleFile;

constexpr float kEyeY = 0.35f, kDistance = 3.6f;
constexpr std::uint32_t kClear = 0x405060;
// Pixels per world unit at the figure's depth (fovy 60 over 320 rows).
const float kScale = 160.0f / (kDistance * std::tan(30.0f * 3.14159265f / 180.0f));
const int kFloorRow = static_cast<int>(std::lround(160 + kEyeY * kScale));

struct Box {
    int left = kWidth, top = kHeight, right = -1, bottom = -1, pixels = 0;
    bool empty() const { return pixels == 0; }
};

Box silhouette(const host::Frame& f) {
    Box b;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((f.pixel(x, y) & 0xFFFFFF) != kClear) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.pixels;
            }
    return b;
}

class WrestlerSheetGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        character = load("character.m3g");
        weapons = load("weapons.m3g");
        ASSERT_TRUE(character && weapons);
        tex = readBundleFile("character.tex");
        ASSERT_FALSE(tex.empty());
        app = new Appearance();
        Reference<CompositingMode> replace = new CompositingMode();
        replace->setBlending(CompositingMode::REPLACE);
        app->setCompositingMode(replace);
        Reference<PolygonMode> cull = new PolygonMode();
        cull->setCulling(PolygonMode::CULL_BACK);
        app->setPolygonMode(cull);
        weaponApp = new Appearance();
        weapons->getVertexBuffer()->setDefaultColor(static_cast<std::int32_t>(0xFFB8B8C0));
        camera = new Camera();
        camera->setPerspective(60, 1.5f, 0.5f, 50);
        background = new Background();
        background->setColor(static_cast<std::int32_t>(kClear));
    }

    Reference<SkinnedMesh> load(const std::string& name) {
        std::vector<std::uint8_t> bytes = readBundleFile(name);
        Loader::ObjectArray roots = krox::test::loadFile(bytes);
        EXPECT_TRUE(roots) << name << ": " << Loader::errorMessage();
        if (!roots)
            return nullptr;
        EXPECT_EQ(roots->length, 1) << name;
        EXPECT_TRUE(roots[0]->instanceOf(SkinnedMesh::CLASS_ID)) << name;
        EXPECT_EQ(roots[0]->getUserID(), 1) << name;
        return static_cast<SkinnedMesh*>(roots[0].get());
    }

    // Makes the controller with `id` the mesh's only active one (the one activated
    // before goes back to weight 0); its E.
    std::int32_t activate(SkinnedMesh& mesh, std::int32_t id) {
        if (auto last = active.find(&mesh); last != active.end())
            static_cast<AnimationController*>(mesh.find(last->second).get())->setWeight(0);
        Reference<Object3D> found = mesh.find(id);
        EXPECT_TRUE(found && found->instanceOf(AnimationController::CLASS_ID)) << "controller " << id;
        if (!found)
            return 1;
        auto* controller = static_cast<AnimationController*>(found.get());
        controller->setWeight(1);
        active[&mesh] = id;
        return controller->getActiveIntervalEnd();
    }

    // The texture and submeshes of roster look `entry`.
    void dress(int entry) {
        ArrayReference<std::int32_t> header = AppZEBKROX::CHARACTERS[2 * entry];
        ArrayReference<std::int32_t> pieces = AppZEBKROX::CHARACTERS[2 * entry + 1];
        std::vector<std::uint8_t> rgb(256 * 256 * 3, 0);
        defaultpkg::TexturePieceFile file(tex.data(), tex.size());
        defaultpkg::TextureTarget target{rgb.data(), rgb.size(), 256, false};
        for (std::int32_t i = 0; i + 1 < pieces->length; i += 2)
            file.draw(pieces[i], pieces[i + 1], target);
        auto bytes = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(rgb.size()));
        std::copy(rgb.begin(), rgb.end(), reinterpret_cast<std::uint8_t*>(bytes->elements));
        Reference<Texture2D> texture = new Texture2D(new Image2D(Image2D::RGB, 256, 256, bytes));
        texture->setBlending(Texture2D::FUNC_REPLACE);
        texture->setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR);
        app->setTexture(0, texture);
        const auto mask = static_cast<std::uint32_t>(header[0]);
        for (std::int32_t k = 0; k < character->getSubmeshCount(); ++k)
            character->setAppearance(k, (mask >> (k + 1)) & 1 ? app : nullptr);
    }

    // Renders the character (and optionally the weapons) at the origin.
    host::Frame render(bool withCharacter, bool withWeapon, float weaponX = 0, float weaponZ = 0) {
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        surface->setClip(0, 0, kWidth, kHeight);
        g3d->bindTarget(surface, true, 0);
        g3d->clear(background);
        Reference<Transform> eye = new Transform();
        eye->postTranslate(0, kEyeY, kDistance);
        g3d->setCamera(camera, eye);
        if (withCharacter)
            g3d->render(character, new Transform());
        if (withWeapon) {
            Reference<Transform> at = new Transform();
            at->postTranslate(weaponX, 0, weaponZ);
            for (std::int32_t k = 0; k < 3; ++k)
                weapons->setAppearance(k, k == 0 ? weaponApp : nullptr);
            g3d->render(weapons, at);
        }
        g3d->releaseTarget();
        return frame();
    }

    // The pose of clip `clip` at mid-clip.
    host::Frame pose(int clip) {
        std::int32_t end = activate(*character, 1000 + clip);
        character->animate(end / 2);
        return render(true, false);
    }

    Reference<SkinnedMesh> character, weapons;
    Reference<Appearance> app, weaponApp;
    Reference<Camera> camera;
    Reference<Background> background;
    std::vector<std::uint8_t> tex;
    std::map<SkinnedMesh*, std::int32_t> active; // the controller activated last
};

TEST_F(WrestlerSheetGLTest, RosterLooksInTheirClipsAndTheWeapons) {
    const int looks[] = {0, 3, 7, 12};
    const int clips[] = {0, 5, 8, 32, 42, 60, 89};
    constexpr int kCellWidth = 200, kCellHeight = 210;
    host::Frame sheet;
    sheet.width = kCellWidth * static_cast<int>(std::size(clips));
    sheet.height = kCellHeight * (static_cast<int>(std::size(looks)) + 1);
    sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 0xFF);
    auto paste = [&](const host::Frame& f, int column, int row) {
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                std::uint32_t p = f.pixel(kWidth / 2 - kCellWidth / 2 + x, kFloorRow + 22 - kCellHeight + y);
                std::uint8_t* out =
                    &sheet.rgba[(std::size_t(row * kCellHeight + y) * sheet.width + column * kCellWidth + x) *
                                4];
                out[0] = std::uint8_t(p >> 16);
                out[1] = std::uint8_t(p >> 8);
                out[2] = std::uint8_t(p);
            }
    };

    // An arm's reach around the bind pose's bounds (about 0.9 wide, 1.95 high).
    const Box reach{int(kWidth / 2 - 1.3f * kScale), int(kFloorRow - 2.6f * kScale),
                    int(kWidth / 2 + 1.3f * kScale), kFloorRow + 6, 1};
    for (std::size_t l = 0; l < std::size(looks); ++l) {
        dress(looks[l]);
        int feet = -1;
        for (std::size_t c = 0; c < std::size(clips); ++c) {
            const host::Frame f = pose(clips[c]);
            const Box b = silhouette(f);
            SCOPED_TRACE("look " + std::to_string(looks[l]) + ", clip " + std::to_string(clips[c]));
            ASSERT_GT(b.pixels, 2000);
            EXPECT_GE(b.left, reach.left);
            EXPECT_LE(b.right, reach.right);
            EXPECT_GE(b.top, reach.top);
            EXPECT_LE(b.bottom, reach.bottom);
            if (clips[c] == 0) {
                const float height = float(b.bottom - b.top + 1), expected = 1.9f * kScale;
                EXPECT_NEAR(height, expected, 0.05f * expected);
                EXPECT_NEAR(b.bottom, kFloorRow, 4);
                feet = b.bottom;
            }
            if (clips[c] == 5 || clips[c] == 8) {
                EXPECT_NEAR(b.bottom, feet, 4) << "the feet leave the floor row";
            }
            paste(f, static_cast<int>(c), static_cast<int>(l));
        }
    }

    // A chair in the right hand in the punch, at the wrestler's model time.
    dress(0);
    const std::int32_t end = activate(*character, 1025);
    character->animate(end / 2);
    const std::int32_t held = activate(*weapons, 3);
    weapons->animate(std::min(end / 2, held - 1));
    const Box figure = silhouette(render(true, false));
    const host::Frame withChair = render(true, true);
    const Box chair = silhouette(render(false, true));
    EXPECT_GT(chair.pixels, 300);
    EXPECT_LT(chair.bottom, kFloorRow - 10) << "a held chair is off the floor";
    EXPECT_TRUE(chair.left < figure.right && chair.right > figure.left && chair.top < figure.bottom)
        << "the chair is at the figure";
    EXPECT_LT(chair.left, kWidth / 2) << "in the right hand (the figure's right is the viewer's left)";
    paste(withChair, 0, static_cast<int>(std::size(looks)));

    // Held while standing.
    activate(*character, 1000);
    character->animate(0);
    activate(*weapons, 11);
    weapons->animate(0);
    paste(render(true, true), 1, static_cast<int>(std::size(looks)));
    // A chair lying on the floor (controller 10), beside the standing wrestler.
    activate(*character, 1000);
    character->animate(0);
    activate(*weapons, 10);
    weapons->animate(0);
    const Box lying = silhouette(render(false, true, 0.6f, 0.3f));
    EXPECT_GT(lying.pixels, 200);
    // On its back, legs up: less than 0.55 high, its front edge on the floor 0.425 in
    // front of its place.
    auto row = [](float y, float z) { return 160 + (kEyeY - y) * 160 / ((kDistance - z) * 0.57735f); };
    EXPECT_GT(lying.top, row(0.55f, -0.2f)) << "lying flat";
    EXPECT_NEAR(lying.bottom, row(0.02f, 0.3f + 0.425f), 3);
    paste(render(true, true, 0.6f, 0.3f), 2, static_cast<int>(std::size(looks)));

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES")) {
        std::filesystem::create_directories(std::filesystem::path(directory) / "content");
        EXPECT_TRUE(
            sheet.writePng((std::filesystem::path(directory) / "content" / "wrestler-sheet.png").string()));
    }
}

} // namespace
