// The wrestlers' models without a renderer (m3gG null: everything is set up and
// nothing drawn): the model time as a table, the one active controller per mesh
// through any sequence of activations (also over a user object that is no
// controller), and what renderWrestler leaves on the shared objects: the clip and
// its time, the placement and turn, the texture by side, the submeshes, and the held
// weapon's clip by the wrestler's. Each clip of the hand-made meshes animates the
// mesh's alpha from 0 to 1 over its length, so the alpha shows the time it was given.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "defaultpkg/match/Wrestler.h"
#include "java/util/Hashtable.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/MatchFixture.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

// A clip of a hand-made mesh: `id` becomes its controller's user id and `end` the clip's length in
// model time, used both as the last keyframe's time and as the end of the active interval.
struct Clip {
    int id, end;
};

// A mesh of `submeshes` submeshes whose clips each move its alpha from 0 at time 0 to
// 1 at the clip's end.
Reference<Mesh> clippedMesh(const std::vector<Clip>& clips, int submeshes) {
    // There is no vertex buffer, so the mesh can't be drawn; only its per-submesh index buffer and
    // appearance slots are there for renderWrestler to fill.
    Reference<Mesh> mesh =
        new Mesh(nullptr, Mesh::IndexBuffers::create(submeshes), Mesh::Appearances::create(submeshes));
    for (const Clip& c : clips) {
        // With one component and linear keyframes, alpha at time t is t / end (0.25 at 250 of
        // 1000), which timeShown turns back into a time.
        Reference<KeyframeSequence> ramp = new KeyframeSequence(2, 1, KeyframeSequence::LINEAR);
        const float zero = 0.0f, one = 1.0f;
        ramp->setKeyframe(0, 0, &zero);
        ramp->setKeyframe(1, c.end, &one);
        ramp->setDuration(c.end);
        Reference<AnimationController> controller = new AnimationController();
        controller->userID = c.id;
        controller->setActiveInterval(0, c.end);
        // Every controller starts at weight 0, so after setAnimationM3G the one at weight 1 is the
        // clip it chose, which is what active() counts.
        controller->setWeight(0.0f);
        Reference<AnimationTrack> track = new AnimationTrack(ramp, AnimationTrack::ALPHA);
        track->setController(controller);
        mesh->addAnimationTrack(track);
    }
    return mesh;
}

// Gives null when no object has this user id or the object found isn't a controller; the pointer
// stays valid only while the mesh holds the track that holds the controller.
AnimationController* controllerOf(Mesh& mesh, int id) {
    Reference<Object3D> o = mesh.find(id);
    return o && o->instanceOf(AnimationController::CLASS_ID) ? static_cast<AnimationController*>(o.get())
                                                             : nullptr;
}

// The ids of the mesh's controllers at weight 1.
std::vector<int> active(Mesh& mesh, const std::vector<Clip>& clips) {
    // Dereferences each lookup unchecked, so every id in `clips` must be in the mesh.
    std::vector<int> ids;
    for (const Clip& c : clips)
        if (controllerOf(mesh, c.id)->getWeight() == 1.0f)
            ids.push_back(c.id);
    return ids;
}

// The time the mesh was last animated to in a clip of length `end`.
int timeShown(Mesh& mesh, int end) {
    // Rounding absorbs float error: alpha 0.2499999 on a 1000 clip still reads 250.
    return static_cast<int>(std::lround(mesh.getAlphaFactor() * static_cast<float>(end)));
}

Reference<Texture2D> texture() {
    // Each call makes a new object, so pointer comparison tells the player's texture from the
    // opponent's.
    return new Texture2D(new Image2D(Image2D::RGB, 2, 2));
}

TEST(ModelTimeTest, Table) {
    struct Row {
        const char* what;
        int end, lengthMs;
        bool loops;
        std::int32_t time; // 256 a tick
        int expected;
    };
    // Time runs at 256 units a tick and 36 ticks a second, so 18 ticks of a 1000 ms clip is half
    // of it: 500 of an `end` of 1000.
    constexpr int kTick = 256;
    const Row rows[] = {
        {"start", 1000, 1000, true, 0, 0},
        {"half-way (36 ticks a second)", 1000, 1000, true, 18 * kTick, 500},
        {"a looping clip wraps", 1000, 1000, true, 45 * kTick, 250},
        {"a held clip stops on its last frame", 1000, 1000, false, 45 * kTick, 999},
        {"at its end", 1000, 1000, false, 36 * kTick, 999},
        {"a looping clip at its end starts again", 1000, 1000, true, 36 * kTick, 0},
        {"half a tick", 1000, 1000, true, kTick / 2, 13},
        {"a clip under 28 ms lasts one tick", 1000, 27, true, kTick / 2, 500},
        {"one of 28 ms too", 1000, 28, false, kTick / 2, 500},
        {"0 ms", 1000, 0, false, 3 * kTick, 999},
        {"before the start, looping", 1000, 1000, true, -9 * kTick, 750},
        {"before the start, held", 1000, 1000, false, -9 * kTick, 750},
        {"far before the start, held", 1000, 1000, false, -90 * kTick, -1500},
        // (100060 ms * 36 / 1000) * 256 of the credits' clock in a 2500 ms clip: E x time
        // passes 2^31 and 32 bits would give frame 1143.
        {"past 2^31 / E, looping", 2500, 2500, true, 922112, 55},
        {"past 2^31 / E, held", 2500, 2500, false, 922112, 2499},
        {"the clock's last value", 5000, 1000, false, std::numeric_limits<std::int32_t>::max(), 4999},
        {"the clock's first value", 5000, 1000, true, std::numeric_limits<std::int32_t>::min(), 556},
        {"no length in the model", 0, 1000, true, 18 * kTick, 0},
        {"a negative one", -40, 1000, false, 18 * kTick, 0},
    };
    // Each row is checked on its own and a mismatch prints the row's `what`.
    for (const Row& row : rows)
        EXPECT_EQ(defaultpkg::AppZEBKROX::getModelTime(row.end, row.lengthMs, row.loops, row.time),
                  row.expected)
            << row.what;
}

class WrestlerRenderTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        // With no renderer, renderWrestler only sets up the shared objects, and the tests read
        // those back.
        ASSERT_EQ(A::m3gG, nullptr);
        A::m3gCharacter = clippedMesh(characterClips, 6);
        A::m3gCharacterApp = new Appearance();
        A::m3gCharacter1Texture = texture();
        A::m3gCharacter2Texture = texture();
        A::m3gTransform = new Transform();
        // Indexed by clip number (id - 1000), so clip 10 finds controller 1010; slots of clips not
        // listed stay null, which the last test relies on.
        A::m3gAnims = ArrayReference<Reference<AnimationController>>::create(111);
        for (const Clip& c : characterClips)
            A::m3gAnims[c.id - 1000] = controllerOf(*A::m3gCharacter, c.id);
        A::m3gWeapon = clippedMesh(weaponClips, 3);
        A::m3gWeaponAppearance = new Appearance();
        // -1 stands for no weapon shown; renderWrestler sets it from the held weapon's slot.
        A::visibleWeaponType = -1;
    }

    // Clip n of table 11 is controller 1000 + n.
    const std::vector<Clip> characterClips{
        {1000, 2000}, {1010, 1000}, {1025, 1000}, {1024, 400}, {1002, 800}};
    // The rows below show wrestler clips 25, 0 and 24 giving weapon clips 3, 11 and 2, and clip 10
    // giving none.
    const std::vector<Clip> weaponClips{{3, 500}, {2, 2000}, {11, 700}, {10, 100}};

    // The wrestler in clip `animation` of `lengthMs`, `ticks` ticks in.
    static void pose(Wrestler& w, int animation, int lengthMs, bool loops, int ticks) {
        w.visible = true;
        w.animation = animation;
        w.animationLength = lengthMs;
        w.animationLoops = loops;
        // Model time in 256 units a tick, the unit getModelTime takes.
        w.animationTime = ticks * 256;
    }
};

TEST_F(WrestlerRenderTest, OneControllerActiveThroughAnySequence) {
    Mesh& mesh = *A::m3gCharacter;
    // Repeats and returns to earlier clips check that reselecting the active clip, or switching
    // back, still leaves exactly one controller at weight 1.
    const int sequence[] = {1010, 1010, 1025, 1000, 1024, 1024, 1002, 1000, 1025};
    for (int id : sequence) {
        A::setAnimationM3G(A::m3gCharacter, controllerOf(mesh, id), false);
        EXPECT_EQ(active(mesh, characterClips), std::vector<int>{id});
        EXPECT_EQ(mesh.getUserObject().get(), controllerOf(mesh, id));
    }
    // Found by user id in the mesh: another model's controller of the same id works.
    Reference<Mesh> other = clippedMesh({{1010, 10}}, 1);
    // The mesh's own 1010 is activated; the other mesh's controller keeps weight 0.
    A::setAnimationM3G(A::m3gCharacter, controllerOf(*other, 1010), false);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1010});
    EXPECT_EQ(controllerOf(*other, 1010)->getWeight(), 0.0f);
    // A controller the mesh does not have changes nothing.
    A::setAnimationM3G(A::m3gCharacter, controllerOf(*clippedMesh({{77, 10}}, 1), 77), false);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1010});
    // Neither a null controller nor a null mesh changes the chosen clip.
    A::setAnimationM3G(A::m3gCharacter, nullptr, false);
    A::setAnimationM3G(nullptr, controllerOf(mesh, 1000), false);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1010});
}

TEST_F(WrestlerRenderTest, AUserObjectThatIsNoControllerIsReplaced) {
    // A model file's user parameters: the loader makes them a Hashtable.
    Mesh& mesh = *A::m3gCharacter;
    // Anything other than a controller in the user object must be replaced, not cast.
    Reference<java::lang::Object> parameters = new java::util::Hashtable();
    mesh.setUserObject(parameters);
    A::setAnimationM3G(A::m3gCharacter, controllerOf(mesh, 1025), false);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1025});
    EXPECT_EQ(mesh.getUserObject().get(), controllerOf(mesh, 1025));
    A::setAnimationM3G(A::m3gCharacter, controllerOf(mesh, 1000), false);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1000});
}

TEST_F(WrestlerRenderTest, TheWrestlersClipAtItsModelTime) {
    Mesh& mesh = *A::m3gCharacter;
    // Clip 10 maps to controller 1010; 45 ticks is 1250 ms, which wraps to 250 in a 1000 ms loop.
    pose(player(), 10, 1000, true, 45); // 1250 -> 250
    A::renderWrestler(A::player);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1010});
    EXPECT_EQ(timeShown(mesh, 1000), 250);
    // 30 ticks is about 833 ms, past the 400 ms clip, so the held clip stops at 399.
    pose(opponent(), 24, 400, false, 30); // held at 399
    A::renderWrestler(A::opponent);
    EXPECT_EQ(active(mesh, characterClips), std::vector<int>{1024});
    EXPECT_EQ(timeShown(mesh, 400), 399);
}

TEST_F(WrestlerRenderTest, PlacedTurnedTexturedAndMasked) {
    struct Row {
        bool isPlayer;
        int x, y, height, direction;
        float turn; // degrees about +y
        int mask;
    };
    // Direction 256 is a half turn and the turn is 90 - direction * 180 / 256 degrees, e.g. 64
    // gives 45. Mask bit k + 1 enables submesh k and bit 0 is ignored, so 0x7E enables all six.
    const Row rows[] = {
        {true, -15872, 0, 15872, 0, 90, 0x6},
        {false, 15872, 0, 15872, 256, -90, 0x1 | 0x8 | 0x40},
        {true, 40000, -60000, 0, 128, 0, 0x7E},
        {false, 0, 0, 0, 64, 45, 0x0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("direction " + std::to_string(row.direction));
        Wrestler& w = row.isPlayer ? player() : opponent();
        pose(w, 0, 2000, true, 0);
        w.x = row.x;
        w.y = row.y;
        w.height = row.height;
        w.displayDirection = row.direction;
        w.submeshMask = row.mask;
        // The leftover translation shows the transform is rebuilt each call rather than added to.
        A::m3gTransform->postTranslate(5, 5, 5); // whatever it held before
        A::renderWrestler(row.isPlayer ? A::player : A::opponent);
        float px = 0, py = 0, pz = 0;
        // The origin maps to the translation: -15872 units become about -1.222 at 7.7e-5 a unit.
        A::m3gTransform->transform(px, py, pz);
        EXPECT_NEAR(px, row.x * 7.7e-5f, 1e-5f);
        EXPECT_NEAR(py, row.height * 7.7e-5f, 1e-5f);
        EXPECT_NEAR(pz, row.y * 7.7e-5f, 1e-5f);
        float dx = 1, dy = 0, dz = 0;
        // The x axis turned about +y by the turn angle lands at (cos, 0, -sin).
        A::m3gTransform->transformNormal(dx, dy, dz);
        const float turn = static_cast<float>(row.turn * M_PI / 180);
        EXPECT_NEAR(dx, std::cos(turn), 1e-5f);
        EXPECT_NEAR(dz, -std::sin(turn), 1e-5f);
        EXPECT_EQ(A::m3gCharacterApp->getTexture(0),
                  row.isPlayer ? A::m3gCharacter1Texture : A::m3gCharacter2Texture);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(A::m3gCharacter->getAppearance(k),
                      (row.mask >> (k + 1)) & 1 ? A::m3gCharacterApp.get() : nullptr)
                << "submesh " << k;
    }
}

TEST_F(WrestlerRenderTest, TheHeldWeaponPlaysTheClipOfTheWrestlers) {
    Mesh& weapon = *A::m3gWeapon;
    struct Row {
        const char* what;
        int animation, lengthMs, ticks;
        bool holds;
        int controller, shown, end;
    };
    const Row rows[] = {
        {"a punch: clip 3 at the wrestler's time", 25, 1000, 9, true, 3, 250, 500},
        {"capped at the weapon clip's own end", 25, 1000, 27, true, 3, 499, 500},
        {"standing", 0, 2000, 36, true, 11, 699, 700},
        {"the collar punch", 24, 400, 3, true, 2, 85, 2000},
        {"not held", 25, 1000, 9, false, -1, 0, 0},
        {"clip 10 shows no weapon", 10, 1000, 9, true, -1, 0, 0},
    };
    // Slot 1 holds weapon type 2, so the wrestler's weaponIndex of 1 should show type 2.
    A::weaponType[1] = 2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The weapon's user object and weights are reset each row, so one row's choice can't pass
        // into the next.
        weapon.setUserObject(nullptr);
        for (const Clip& c : weaponClips)
            controllerOf(weapon, c.id)->setWeight(0.0f);
        A::visibleWeaponType = -1;
        // The punch row is 9 ticks (250 ms) into a 1000 ms clip, shown at 250 of the weapon clip's
        // 500; at 27 ticks (750 ms) the time is capped at 499.
        pose(player(), row.animation, row.lengthMs, true, row.ticks);
        player().setProperty(defaultpkg::WrestlerProperty::HOLDS_WEAPON, row.holds);
        player().weaponIndex = 1;
        A::renderWrestler(A::player);
        // Rows without a weapon clip expect the weapon mesh and visibleWeaponType to be left
        // untouched.
        if (row.controller < 0) {
            EXPECT_EQ(weapon.getUserObject(), nullptr) << "the weapon is left alone";
            EXPECT_EQ(A::visibleWeaponType, -1);
            continue;
        }
        EXPECT_EQ(active(weapon, weaponClips), std::vector<int>{row.controller});
        EXPECT_EQ(timeShown(weapon, row.end), row.shown);
        EXPECT_EQ(A::visibleWeaponType, 2) << "the slot's type shown";
        // Only weapon submesh 2 gets the appearance; submesh 0 stays null.
        EXPECT_EQ(weapon.getAppearance(2), A::m3gWeaponAppearance.get());
        EXPECT_EQ(weapon.getAppearance(0), nullptr);
    }
}

TEST_F(WrestlerRenderTest, NothingForAnInvisibleWrestlerOrAMissingModel) {
    pose(player(), 10, 1000, true, 9);
    player().visible = false;
    // Setting the opponent's texture beforehand shows that an invisible wrestler doesn't even
    // retexture.
    A::m3gCharacterApp->setTexture(0, A::m3gCharacter2Texture);
    A::renderWrestler(A::player);
    EXPECT_EQ(A::m3gCharacter->getUserObject(), nullptr);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), A::m3gCharacter2Texture);

    // A clip missing from the table: placed and dressed, not posed.
    player().visible = true;
    // Clip 50 has a null slot in the table, so the mesh gets the player's texture but no
    // controller.
    player().animation = 50;
    A::renderWrestler(A::player);
    EXPECT_EQ(A::m3gCharacter->getUserObject(), nullptr);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), A::m3gCharacter1Texture);
    // Past the table's 111 slots, and after that with no table at all; these calls only have to
    // return.
    player().animation = 400;
    A::renderWrestler(A::player);
    A::m3gAnims = nullptr;
    A::renderWrestler(A::player);

    // Engine objects a failed load left null.
    A::m3gWeapon = nullptr;
    player().setProperty(defaultpkg::WrestlerProperty::HOLDS_WEAPON, true);
    player().animation = 25;
    A::renderWrestler(A::player);
    A::m3gCharacter = nullptr;
    A::renderWrestler(A::player);
    A::m3gTransform = nullptr;
    A::renderWrestler(A::player);
    A::paintCAWEditorM3G(false);
    A::paintCAWEditorM3G(true);
}

} // namespace
