// The built bundle's wrestler model drawn on the OpenGL ES path: character.m3g loaded
// through Loader::load, posed by its clips' controllers (as the match activates one
// at a time), textured with a roster look assembled from character.tex by the game's
// piece decoder, rendered alone per pose with a level camera 3.6 units in front at
// knee height. Checks: the standing figure's height is that of 1.9 units within 5 %;
// the feet stay on one row in standing, walking and running; no pose leaves the bind
// pose's bounds grown by an arm's reach (a skinning spike would); a chair held in
// the weapon strike follows the hand and one lies flat on the floor. The finishers
// and the chair strike are checked by where the bodies and the chair go.
//
// The model sheet (looks 0, 3, 7, 12 in clips 0, 5, 8, 32, 42, 60, 89 at mid-clip,
// then the weapons) is kept as content/wrestler-sheet.png under $KROX_KEEP_FRAMES, the
// finishers' sheet as content/finisher-sheet.png.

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
#include "javax/microedition/m3g/Group.h"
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

// A point of the model's frame.
struct Point3 {
    float x = 0, y = 0, z = 0;
};

// A cell of a sheet: the frame's `width` x `height` pixels centred across it from row
// `top` down, pasted at cell (`column`, `row`).
void pasteCell(host::Frame& sheet, const host::Frame& f, int column, int row, int width, int height,
               int top) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = f.pixel(kWidth / 2 - width / 2 + x, top + y);
            std::uint8_t* out =
                &sheet.rgba[(std::size_t(row * height + y) * sheet.width + column * width + x) * 4];
            out[0] = std::uint8_t(p >> 16);
            out[1] = std::uint8_t(p >> 8);
            out[2] = std::uint8_t(p);
        }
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
        Reference<CompositingMode> replace = new CompositingMode();
        replace->setBlending(CompositingMode::REPLACE);
        Reference<PolygonMode> cull = new PolygonMode();
        cull->setCulling(PolygonMode::CULL_BACK);
        for (Reference<Appearance>* a : {&app, &partnerApp}) {
            *a = new Appearance();
            (*a)->setCompositingMode(replace);
            (*a)->setPolygonMode(cull);
        }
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

    // The texture and submeshes of roster look `entry`, on the character or on another
    // mesh of it with its own appearance.
    void dress(int entry) { dress(entry, *character, *app); }
    void dress(int entry, SkinnedMesh& mesh, Appearance& appearance) {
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
        appearance.setTexture(0, texture);
        const auto mask = static_cast<std::uint32_t>(header[0]);
        for (std::int32_t k = 0; k < mesh.getSubmeshCount(); ++k)
            mesh.setAppearance(k, (mask >> (k + 1)) & 1 ? &appearance : nullptr);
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

    // A joint of the character in its mesh's frame: the bone reached from the root
    // (the pelvis) by child indexes, and a point in that bone's frame.
    static Point3 at(SkinnedMesh& mesh, const std::vector<int>& path, Point3 local = {}) {
        Node* bone = mesh.getSkeleton()->getChild(0);
        for (int child : path)
            bone = bone != nullptr && bone->instanceOf(Group::CLASS_ID)
                       ? static_cast<Group*>(bone)->getChild(child)
                       : nullptr;
        EXPECT_NE(bone, nullptr);
        Transform t;
        if (bone == nullptr || !bone->getTransformTo(&mesh, t))
            return {};
        t.transform(local.x, local.y, local.z);
        return local;
    }
    // Bones by their paths from the pelvis (character.txt's order of children).
    static inline const std::vector<int> PELVIS{}, CHEST{0, 0}, HEAD{0, 0, 0, 0}, HAND_R{0, 0, 2, 0, 0},
        FOOT_L{1, 0, 0}, FOOT_R{2, 0, 0};
    // Where the parts of one figure are.
    struct Figure {
        Point3 pelvis, chest, headTop, handR, footL, footR;
        float lowest() const { return std::min({pelvis.y, chest.y, headTop.y, footL.y, footR.y}); }
    };
    // The character in clip `clip` at `percent` of it; `partner` places it as the
    // receiver of a two-body move: 1 unit in front (+z), facing back.
    Figure figureAt(int clip, int percent, bool partner) {
        const std::int32_t end = activate(*character, 1000 + clip);
        character->animate(std::min(end * percent / 100, end - 1));
        Figure f{at(*character, PELVIS), at(*character, CHEST),  at(*character, HEAD, {0, 0.22f, 0}),
                 at(*character, HAND_R), at(*character, FOOT_L), at(*character, FOOT_R)};
        if (partner)
            for (Point3* p : {&f.pelvis, &f.chest, &f.headTop, &f.handR, &f.footL, &f.footR})
                *p = {-p->x, p->y, 1 - p->z};
        return f;
    }

    // The camera of the move sheets: to the figures' left, a little above them,
    // looking at the middle between the two (0.9 up, 0.5 along z), from the
    // receiver's side (+z) or, `behind`, from the performer's.
    void sheetCamera(Graphics3D& g3d, bool behind = false) {
        Reference<Transform> eye = new Transform();
        eye->postTranslate(2.8f, 1.4f, behind ? -1.2f : 2.2f);
        eye->postRotate(behind ? 121.3f : 58.7f, 0, 1, 0);
        eye->postRotate(-8.7f, 1, 0, 0);
        g3d.setCamera(camera, eye);
    }

    // Both figures of a two-body move at `percent` of its clips (`clip` performs,
    // clip + 1 receives), seen by sheetCamera.
    host::Frame renderMove(int clip, int percent, bool behind) {
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        surface->setClip(0, 0, kWidth, kHeight);
        g3d->bindTarget(surface, true, 0);
        g3d->clear(background);
        sheetCamera(*g3d, behind);
        // The performer (the character, look 0) and the receiver (a second mesh of it,
        // look 7, 1 unit in front, facing back).
        for (int k = 0; k < 2; ++k) {
            SkinnedMesh& mesh = k == 0 ? *character : *partner;
            const std::int32_t end = activate(mesh, 1000 + clip + k);
            mesh.animate(std::min(end * percent / 100, end - 1));
            Reference<Transform> place = new Transform();
            if (k == 1) {
                place->postTranslate(0, 0, 1);
                place->postRotate(180, 0, 1, 0);
            }
            g3d->render(Reference<Node>(&mesh), place);
        }
        g3d->releaseTarget();
        return frame();
    }

    Reference<SkinnedMesh> character, weapons, partner;
    Reference<Appearance> app, weaponApp, partnerApp;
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
        pasteCell(sheet, f, column, row, kCellWidth, kCellHeight, kFloorRow + 22 - kCellHeight);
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

    // A chair in the right hand in the weapon strike, at the wrestler's model time.
    dress(0);
    const std::int32_t end = activate(*character, 1038);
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

// The four finishers (clips 89 + 2k perform, 90 + 2k receive) show the moves strings
// 134-137 name, and a chair struck with swings over the head. Each is checked by where
// the bodies are at the clip's landmarks (percent of its 3.5 s; the impact is where
// the finisher's hit lands); the sheet (each finisher at eight times, seen from the
// side, then the chair strike) is kept as content/finisher-sheet.png under
// $KROX_KEEP_FRAMES.
TEST_F(WrestlerSheetGLTest, FinishersShowTheirMovesAndAChairIsSwung) {
    dress(0);
    partner = load("character.m3g");
    ASSERT_TRUE(partner);
    dress(7, *partner, *partnerApp);
    constexpr int kPiledriver = 89, kSpinningSlam = 91, kNeckbreaker = 93, kPowerbomb = 95;
    // Impacts at 2900, 2100, 1350 and 1900 ms of 3500 (Wrestler::FINISHER_MOVE_INTERVALS).
    constexpr int kPiledriverImpact = 83, kSlamImpact = 60, kNeckbreakerImpact = 39, kPowerbombImpact = 54;
    auto performer = [&](int clip, int percent) { return figureAt(clip, percent, false); };
    auto receiver = [&](int clip, int percent) { return figureAt(clip + 1, percent, true); };
    auto upsideDown = [](const Figure& f) { return f.headTop.y < f.pelvis.y - 0.5f; };
    auto lyingOnBack = [](const Figure& f) {
        return f.pelvis.y < 0.35f && f.chest.y < 0.4f && f.headTop.y < 0.45f;
    };
    auto standing = [](const Figure& f) { return f.headTop.y > 1.6f && f.pelvis.y > 0.8f; };
    auto reportFigure = [](const Figure& f) {
        auto p = [](const Point3& q) {
            return "(" + std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z) + ")";
        };
        return "pelvis " + p(f.pelvis) + " chest " + p(f.chest) + " head " + p(f.headTop) + " hand " +
               p(f.handR) + " feet " + p(f.footL) + p(f.footR);
    };

    // Piledriver: the receiver hangs upside down against the performer, who drops to
    // sit or kneel and drives the head into the mat; then the performer stands over
    // the receiver lying on its back.
    {
        SCOPED_TRACE("piledriver");
        int upside = 0;
        for (int t = 30; t <= kPiledriverImpact; t += 5)
            upside += upsideDown(receiver(kPiledriver, t));
        EXPECT_GE(upside, 5) << "upside down for a while before the impact";
        const Figure r = receiver(kPiledriver, kPiledriverImpact),
                     p = performer(kPiledriver, kPiledriverImpact);
        EXPECT_TRUE(upsideDown(r)) << reportFigure(r);
        EXPECT_LT(r.headTop.y, 0.2f) << "the head on the mat: " << reportFigure(r);
        EXPECT_LT(p.pelvis.y, 0.7f) << "the performer sits or kneels: " << reportFigure(p);
        EXPECT_TRUE(lyingOnBack(receiver(kPiledriver, 100))) << reportFigure(receiver(kPiledriver, 100));
        EXPECT_TRUE(standing(performer(kPiledriver, 100))) << reportFigure(performer(kPiledriver, 100));
    }
    // Spinning slam: the receiver is lifted and carried level, the performer turns
    // round before the slam, and the receiver lands on its back with the performer
    // falling on it, face down.
    {
        SCOPED_TRACE("spinning slam");
        const Figure lifted = receiver(kSpinningSlam, 35);
        EXPECT_GT(lifted.pelvis.y, 1.0f) << "lifted: " << reportFigure(lifted);
        EXPECT_LT(std::abs(lifted.headTop.y - std::max(lifted.footL.y, lifted.footR.y)), 0.45f)
            << "carried level: " << reportFigure(lifted);
        // The performer's facing (its pelvis's forward axis) turns through a half
        // turn at least between the lift and the slam.
        auto facing = [&](int t) {
            activate(*character, 1000 + kSpinningSlam);
            const std::int32_t end = activate(*character, 1000 + kSpinningSlam);
            character->animate(std::min(end * t / 100, end - 1));
            const Point3 o = at(*character, PELVIS), ahead = at(*character, PELVIS, {0, 0, 1});
            return std::atan2(ahead.x - o.x, ahead.z - o.z);
        };
        float turned = 0, last = facing(20);
        for (int t = 22; t <= kSlamImpact; t += 2) {
            const float now = facing(t);
            float d = now - last;
            d -= 6.2831853f * std::round(d / 6.2831853f);
            turned += d;
            last = now;
        }
        EXPECT_GT(std::abs(turned), 3.0f) << "the performer spins round";
        const Figure r = receiver(kSpinningSlam, kSlamImpact);
        EXPECT_TRUE(lyingOnBack(r)) << reportFigure(r);
        EXPECT_GT(receiver(kSpinningSlam, 50).pelvis.y, 0.6f) << "in the air before the impact";
        const Figure p = performer(kSpinningSlam, 100);
        EXPECT_TRUE(p.pelvis.y < 0.5f && p.chest.y < 0.5f) << "the performer lies: " << reportFigure(p);
        EXPECT_TRUE(lyingOnBack(receiver(kSpinningSlam, 100)));
    }
    // Neckbreaker: the performer takes the receiver's head on its shoulder and drops
    // back, both landing on their backs at the impact.
    {
        SCOPED_TRACE("neckbreaker");
        const Figure before = receiver(kNeckbreaker, 20), performerBefore = performer(kNeckbreaker, 20);
        EXPECT_LT(std::hypot(before.headTop.x - performerBefore.chest.x,
                             before.headTop.z - performerBefore.chest.z),
                  0.5f)
            << "the head at the performer's shoulder: " << reportFigure(before) << " / "
            << reportFigure(performerBefore);
        const Figure r = receiver(kNeckbreaker, kNeckbreakerImpact + 6),
                     p = performer(kNeckbreaker, kNeckbreakerImpact + 6);
        EXPECT_TRUE(lyingOnBack(r)) << reportFigure(r);
        EXPECT_TRUE(lyingOnBack(p)) << reportFigure(p);
        EXPECT_TRUE(lyingOnBack(receiver(kNeckbreaker, 100)));
        EXPECT_TRUE(lyingOnBack(performer(kNeckbreaker, 100)));
    }
    // Powerbomb: the receiver is lifted onto the performer's shoulders, sitting above
    // its head, then driven back first into the mat.
    {
        SCOPED_TRACE("powerbomb");
        float highest = 0;
        for (int t = 20; t < kPowerbombImpact; t += 5)
            highest = std::max(highest, receiver(kPowerbomb, t).pelvis.y);
        EXPECT_GT(highest, 1.8f) << "the receiver sits above the performer's head";
        const Figure r = receiver(kPowerbomb, kPowerbombImpact);
        EXPECT_TRUE(lyingOnBack(r)) << reportFigure(r);
        EXPECT_LT(std::abs(r.pelvis.z - 0.5f), 1.0f) << "in front of the performer: " << reportFigure(r);
        EXPECT_TRUE(lyingOnBack(receiver(kPowerbomb, 100)));
    }

    // The sheet: each finisher at eight times (the neckbreaker, whose wrestlers turn
    // away from the receiver's side, seen from the performer's), the chair strike below.
    constexpr int kCellWidth = 240, kCellHeight = 300, kTimes = 8;
    const int moves[] = {kPiledriver, kSpinningSlam, kNeckbreaker, kPowerbomb};
    host::Frame sheet;
    sheet.width = kCellWidth * kTimes;
    sheet.height = kCellHeight * (static_cast<int>(std::size(moves)) + 1);
    sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 0xFF);
    auto paste = [&](const host::Frame& f, int column, int row) {
        pasteCell(sheet, f, column, row, kCellWidth, kCellHeight, kHeight / 2 - kCellHeight / 2);
    };
    for (std::size_t m = 0; m < std::size(moves); ++m)
        for (int t = 0; t < kTimes; ++t)
            paste(renderMove(moves[m], t * 100 / (kTimes - 1), moves[m] == kNeckbreaker), t,
                  static_cast<int>(m));

    // The chair strike (clip 38 with the weapon's controller 3): the chair rises over
    // the head, then swings down in front; its far end turns through more than a
    // quarter turn about the hands, where a thrust would keep its direction.
    const std::int32_t strikeEnd = activate(*character, 1038);
    const std::int32_t held = activate(*weapons, 3);
    EXPECT_EQ(held, strikeEnd) << "the chair's keys are the strike's";
    auto chairAt = [&](int percent) {
        const std::int32_t t = std::min(strikeEnd * percent / 100, strikeEnd - 1);
        character->animate(t);
        weapons->animate(std::min(t, held - 1));
        Node* grip = weapons->getSkeleton()->getChild(0);
        Transform m;
        EXPECT_TRUE(grip->getTransformTo(weapons.get(), m));
        Point3 hands, far{0, -0.8f, 0.2f};
        m.transform(hands.x, hands.y, hands.z);
        m.transform(far.x, far.y, far.z);
        return std::pair{hands, far};
    };
    const auto [upHands, upFar] = chairAt(40);
    const auto [downHands, downFar] = chairAt(75);
    const Figure raised = figureAt(38, 40, false);
    EXPECT_GT(upFar.y, raised.headTop.y) << "the chair over the head";
    const float upAngle = std::atan2(upFar.y - upHands.y, upFar.z - upHands.z);
    const float downAngle = std::atan2(downFar.y - downHands.y, downFar.z - downHands.z);
    EXPECT_GT(std::abs(upAngle - downAngle), 1.6f) << "a swing: " << upAngle << " to " << downAngle;
    EXPECT_GT(downFar.z, downHands.z) << "down in front";
    for (int t = 0; t < 5; ++t) {
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        const int percent = t * 25;
        const std::int32_t time = std::min(strikeEnd * percent / 100, strikeEnd - 1);
        activate(*character, 1038);
        character->animate(time);
        activate(*weapons, 3);
        weapons->animate(std::min(time, held - 1));
        surface->setClip(0, 0, kWidth, kHeight);
        g3d->bindTarget(surface, true, 0);
        g3d->clear(background);
        sheetCamera(*g3d);
        g3d->render(character, new Transform());
        for (std::int32_t k = 0; k < 3; ++k)
            weapons->setAppearance(k, k == 0 ? weaponApp : nullptr);
        g3d->render(weapons, new Transform());
        g3d->releaseTarget();
        paste(frame(), t, static_cast<int>(std::size(moves)));
    }

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES")) {
        std::filesystem::create_directories(std::filesystem::path(directory) / "content");
        EXPECT_TRUE(
            sheet.writePng((std::filesystem::path(directory) / "content" / "finisher-sheet.png").string()));
    }
}

} // namespace
