// The match frame on recordings: the 2D layers on a RecordingGraphics, the 3D pass on a
// RecordingPass3D, the engine's objects loaded by the engine loader from the arena
// fixtures. The compositor's order by view and background kind, the pass's calls and
// their arguments, the joystick's colours, the weapons by state, the light beams by
// view and venue, the views 10 and 99, and what the frame does without the engine
// objects a failed load leaves null.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Transform.h"
#include "support/ArenaFixtures.h"
#include "support/MatchViewFixture.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingPass3D.h"

namespace {

using com::velmora::memory::Reference;
namespace View = defaultpkg::View;
using javax::microedition::m3g::AnimationController;
using javax::microedition::m3g::Appearance;
using javax::microedition::m3g::Graphics3D;
using javax::microedition::m3g::Transform;
using testing_support::Call3D;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingPass3D;
using Labels = std::vector<std::string>;

// The fixture installs outfits 69, 79 and 106, registers the four arena models as resources and
// runs the engine loader over them. It sets the lightmap appearance by hand, drags the joystick
// from (100, 200) to (140, 200) and starts a run swipe on each fx layer. It also leaves a tutorial
// instruction fully open, so every layer that label() knows has something to draw.
class MatchFrameTest : public testing_support::MatchViewFixture {
protected:
    void SetUp() override {
        MatchViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int id : {69, 79, 106}) {
            testing_support::OutfitBuilder b;
            for (int i = 0; i < 3; ++i)
                b.image(1, 1);
            b.install(id);
        }
        // The engine loader reads the models by these names from the platform's resources.
        add("stage.m3g", testing_support::arena::stageModel());
        add("stage-alpha.m3g", testing_support::arena::stageAlphaModel());
        add("character.m3g", testing_support::arena::characterModel({0, 5, 8}));
        add("weapons.m3g", testing_support::arena::weaponsModel());
        // loadEngine is called until it returns 0 or less. The guard stops it after 100 calls, so
        // a loader that never finishes fails the ASSERT below instead of hanging.
        for (int guard = 0; A::loadEngine(true) > 0 && guard < 100; ++guard) {
        }
        ASSERT_TRUE(A::m3gWorld && A::m3gWeapon && A::m3gCharacter);
        // The test sets this object itself, so the beam check can compare the immediate call
        // against its identity.
        A::m3gLightmapAppearance = new Appearance();
        pass = std::make_unique<RecordingPass3D>(g);
        A::player->name = new java::lang::String(u"Kavorath");
        A::opponent->name = new java::lang::String(u"Beldrakon");
        // Both wrestlers visible give the two character node renders in the expected pass.
        // recoveryUntilTick -1 leaves the player free to move, which the joystick's enabled
        // colours need.
        A::player->visible = A::opponent->visible = true;
        A::player->recoveryUntilTick = -1;
        A::matchState = A::MATCH_STATE_STARTED;
        A::joystickOn = true;
        A::joystickPointerPressedX = 100;
        A::joystickPointerPressedY = 200;
        A::joystickPointerX = 140;
        A::joystickPointerY = 200;
        // A run swipe on each side of the HUD: layer 1 at x 100, layer 2 at x 300.
        A::fxCreate(A::FX_RUN_SWIPE, A::FX_LAYER_BEFORE_HUD, 100, 150, 0, 0, 0);
        A::fxCreate(A::FX_RUN_SWIPE, A::FX_LAYER_AFTER_HUD, 300, 150, 0, 0, 0);
        // An instruction, fully open.
        A::_loadedStrings[kInstruction] = new java::lang::String(u"Tap the ring.");
        A::tutorialState = 1;
        A::tutorialAction = kInstruction;
        A::tutorialActionTick = 1024;
        A::tutorialActionHeight = 10;
    }
    void TearDown() override {
        pass.reset();
        MatchViewFixture::TearDown();
    }
    // The model bytes are copied into a string for the platform's resource table.
    void add(const std::string& name, const testing_support::arena::Bytes& bytes) {
        platform.addResource(name, std::string(bytes.begin(), bytes.end()));
    }

    // What each recorded call belongs to, runs of one layer as one entry, the 3D pass
    // where its bind fell among the 2D calls.
    Labels layers() const {
        // Labels runs, not calls. For example, a bind at 2D index 0 followed by the calls hud,
        // hud, ring gives ["3D", "hud", "ring"]. Unlabelled calls are dropped and repeats merge.
        Labels out;
        auto push = [&out](const std::string& l) {
            if (!l.empty() && (out.empty() || out.back() != l))
                out.push_back(l);
        };
        const std::vector<Call3D> binds = pass->ofKind("bind");
        // The loop runs to i == calls.size() inclusive, so a bind recorded after the last 2D call
        // still gets its "3D" entry.
        for (std::size_t i = 0; i <= g->calls.size(); ++i) {
            for (const Call3D& b : binds)
                if (b.drawn2D == i)
                    push("3D");
            if (i < g->calls.size())
                push(label(g->calls[i]));
        }
        return out;
    }
    static std::string label(const DrawCall& c) {
        const int outfit = testing_support::outfitOf(c);
        const int rgb = c.color & 0xFFFFFF;
        // The two swipes were made at x 100 and x 300, so x < 200 tells the layer before the HUD
        // from the one after it.
        if (outfit == 80)
            return c.rect.x < 200 ? "fx1" : "fx2";
        if (outfit >= 74 && outfit <= 78)
            return "hud";
        if (outfit >= 57 && outfit <= 68)
            return "ring";
        if (outfit == 106)
            return "busy";
        // Triangles in either joystick colour pair count as joystick, so the enabled and the
        // blocked colours get the same label.
        if (c.kind == DrawKind::FillTriangle &&
            (rgb == 0xD3D2D2 || rgb == 0xFFFFFF || rgb == 0x91190D || rgb == 0xD82714))
            return "joystick";
        if (c.kind == DrawKind::FillRect && rgb == 0xE3E3E3)
            return "bubble";
        // A full rect in the background colour marks the frame drawn without the arena.
        if (c.kind == DrawKind::FillRect && rgb == 0x0F100F)
            return "blank";
        return "";
    }
    // No 2D call between the bind and the release.
    void expectReleasedBefore2D() const {
        // Binds and releases are paired by their order. Equal 2D indexes mean no 2D call was
        // recorded between a bind and its release.
        const auto binds = pass->ofKind("bind"), releases = pass->ofKind("release");
        ASSERT_EQ(binds.size(), releases.size());
        for (std::size_t i = 0; i < binds.size(); ++i)
            EXPECT_EQ(binds[i].drawn2D, releases[i].drawn2D) << "2D drawn while the renderer was bound";
    }
    // Counts node renders of the weapon model alone; the character renders use another object.
    int weaponRenders() const {
        int n = 0;
        for (const Call3D& c : pass->ofKind("node"))
            n += c.object == A::m3gWeapon.get() ? 1 : 0;
        return n;
    }

    std::unique_ptr<RecordingPass3D> pass;
};

TEST_F(MatchFrameTest, LayersInOrderByViewAndBackground) {
    struct Case {
        const char* name;
        int view;
        void (*paint)();
        Labels layers;
        // cameraTicked: the frame advances ticksSinceCameraSet by exactly one. beams: an immediate
        // call precedes the release.
        bool cameraTicked, beams;
    };
    const Case cases[] = {
        {"match",
         View::Game,
         [] { A::Instance->paintView_Game(); },
         {"3D", "fx1", "hud", "ring", "joystick", "fx2", "bubble"},
         true,
         false},
        {"opening",
         View::OpenGame,
         [] { A::Instance->paintView_OpenGame(); },
         {"3D", "fx1", "hud", "ring", "fx2", "bubble", "busy"},
         true,
         false},
        {"intro",
         View::GameIntro,
         [] { A::paintViewport(false); },
         {"3D", "fx1", "fx2", "bubble"},
         false,
         true},
        {"credits",
         View::EndingCredits,
         [] { A::paintViewport(false); },
         {"3D", "fx1", "fx2", "bubble"},
         false,
         true},
        {"decision",
         View::GameIntroDecision,
         [] { A::paintViewport(false); },
         {"3D", "fx1", "fx2", "bubble"},
         false,
         true},
        {"comment",
         View::GameIntroDecisionComment,
         [] { A::paintViewport(false); },
         {"3D", "fx1", "fx2", "bubble"},
         false,
         true},
        {"outro",
         View::MatchOutro,
         [] { A::paintViewport(true); },
         {"3D", "fx1", "hud", "ring", "fx2", "bubble"},
         true,
         true},
        {"background 3",
         View::Pause,
         [] { A::paintBackground(3); },
         {"3D", "fx1", "hud", "ring", "fx2", "bubble"},
         true,
         false},
        {"background 4",
         View::Pause,
         [] { A::paintBackground(4); },
         {"3D", "fx1", "fx2", "bubble"},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::_currentView = c.view;
        pass->calls.clear();
        // A snapshot taken before painting, so only this frame's camera step is measured.
        const int ticks = A::ticksSinceCameraSet;
        paint(c.paint);
        EXPECT_EQ(layers(), c.layers) << g->listing();
        EXPECT_EQ(A::ticksSinceCameraSet - ticks, c.cameraTicked ? 1 : 0) << "the camera's own step";
        expectReleasedBefore2D();
        // Every view shares the same core 3D sequence: bind, the world, then one node for the
        // player and one for the opponent.
        Labels expected3D = {"bind", "world", "node", "node"};
        if (c.beams)
            expected3D.push_back("immediate");
        expected3D.push_back("release");
        EXPECT_EQ(pass->kinds(), expected3D);
    }
}

// The pass binds to g with a depth buffer and the ANTIALIAS hint, and clears to background colour
// 0x0F100F.
TEST_F(MatchFrameTest, ThePassBindsRendersTheWorldAndBothWrestlers) {
    paint([] { A::paintGameM3G(); });
    ASSERT_EQ(pass->kinds(), (Labels{"bind", "world", "node", "node", "release"}));
    const Call3D& bind = pass->calls[0];
    EXPECT_EQ(bind.object, g.get());
    EXPECT_TRUE(bind.depthBuffer);
    EXPECT_EQ(bind.hints, Graphics3D::ANTIALIAS);
    EXPECT_EQ(pass->calls[1].object, A::m3gWorld.get());
    EXPECT_EQ(A::m3gBg->getColor() & 0xFFFFFF, 0x0F100F);
    EXPECT_TRUE(A::m3gBg->isColorClearEnabled());
    EXPECT_EQ(pass->calls[2].object, A::m3gCharacter.get()) << "the player, then the opponent";
    EXPECT_EQ(pass->calls[3].object, A::m3gCharacter.get());
}

TEST_F(MatchFrameTest, JoystickColoursByWhetherThePlayerMayMove) {
    struct Case {
        const char* name;
        int view, matchState;
        bool on, recovering;
        int outline, fill; // 0: no joystick
    };
    // Only matchState 1 with no recovery gives the grey and white colours; recovery, state 0 and
    // state 2 give the red pair. Turning the joystick off, or being in the opening view, removes
    // it altogether.
    const Case cases[] = {
        {"enabled", View::Game, 1, true, false, 0xD3D2D2, 0xFFFFFF},
        {"cannot move", View::Game, 1, true, true, 0x91190D, 0xD82714},
        {"not started", View::Game, 0, true, false, 0x91190D, 0xD82714},
        {"won", View::Game, 2, true, false, 0x91190D, 0xD82714},
        {"joystick off", View::Game, 1, false, false, 0, 0},
        {"opening view", View::OpenGame, 1, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::_currentView = c.view;
        A::matchState = c.matchState;
        A::joystickOn = c.on;
        A::player->recoveryUntilTick = c.recovering ? 1000 : -1;
        paint([] { A::paintViewport(true); });
        std::vector<int> colours;
        // Only colour changes are kept, so a run of triangles in one colour counts once; the
        // expected list is the outline's colour followed by the fill's.
        for (const DrawCall& d : g->ofKind(DrawKind::FillTriangle))
            if (label(d) == "joystick" && (colours.empty() || colours.back() != (d.color & 0xFFFFFF)))
                colours.push_back(d.color & 0xFFFFFF);
        if (c.outline == 0)
            EXPECT_TRUE(colours.empty());
        else
            EXPECT_EQ(colours, (std::vector<int>{c.outline, c.fill})) << "the outline pass, then the fill";
    }
}

TEST_F(MatchFrameTest, WeaponsByState) {
    // Scales weapon coordinates to model units; for example x 10000 becomes 0.75.
    constexpr float k = 0.000075f;
    // Model time shows as the alpha the fixtures' keyframes give: 1 at 0, 0 at 1000
    // with the controllers slowed to a tenth.
    for (int id : {5, 6, 10}) {
        // Ids 5, 6 and 10 are taken as animation controllers and slowed to a tenth. With the
        // fixtures' keyframes the shown alpha is then 1 - time/1000.
        Reference<javax::microedition::m3g::Object3D> o = A::m3gWeapon->find(id);
        static_cast<AnimationController*>(o.get())->speed = 0.1f;
    }
    struct Case {
        const char* name;
        int count, state, x, y, z, direction, type, startedAgo;
        bool unbeatable;
        bool drawn;
        int controller;
        float rotation; // degrees about y; translation (x k, z k or 0, y k)
        int time;       // the model time shown
        int stateAfter;
    };
    // Traced: "lying" shows model time 50*36 % 1000 = 800, so alpha 0.2, from tickNumber 50.
    // Falling and breaking show the time since weaponHealth's mark: clock 10000 less (10000 -
    // startedAgo) gives 300 and 400. Directions 100, -100 and 256 give rotations of 20, 161 and
    // -90 degrees. At 5000 ms the time is held at 999 and state 4 returns to 1; with
    // unbeatableSergeant set, state 3 stays 3.
    const Case cases[] = {
        {"no weapons", 0, 1, 1000, 1000, 0, 0, 0, 0, false, false, 0, 0, 0, 1},
        {"held", 1, 2, 1000, 1000, 0, 0, 0, 0, false, false, 0, 0, 0, 2},
        {"lying", 1, 1, 10000, -20000, 500, 300, 1, 0, false, true, 10, 0, 50 * 36 % 1000, 1},
        {"falling", 1, 3, -4000, 8000, 2000, 100, 0, 300, false, true, 5, 90 - 70, 300, 3},
        {"falling backwards", 1, 3, -4000, 8000, 2000, -100, 0, 300, false, true, 5, 90 + 71, 300, 3},
        {"breaking", 1, 4, 0, 6000, 9000, 256, 1, 400, false, true, 6, 90 - 180, 400, 4},
        {"ended", 1, 4, 0, 6000, 9000, 0, 1, 5000, false, true, 6, 90, 999, 1},
        {"ended, unbeatable", 1, 3, 0, 6000, 9000, 0, 1, 5000, true, true, 5, 90, 999, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::tickNumber = 50;
        A::_clock->_time = 10000;
        A::weaponCount = c.count;
        A::weaponState[0] = c.state;
        A::weaponX[0] = c.x;
        A::weaponY[0] = c.y;
        A::weaponZ[0] = c.z;
        A::weaponDirection[0] = c.direction;
        A::weaponType[0] = c.type;
        A::weaponHealth[0] = 10000 - c.startedAgo;
        A::unbeatableSergeant = c.unbeatable;
        // Hidden wrestlers leave the weapon as the only node render, so ofKind("node")[0] is its
        // render.
        A::player->visible = A::opponent->visible = false;
        pass->calls.clear();
        paint([] { A::paintGameM3G(); });
        EXPECT_EQ(A::weaponState[0], c.stateAfter);
        if (!c.drawn) {
            EXPECT_EQ(weaponRenders(), 0);
            continue;
        }
        ASSERT_EQ(weaponRenders(), 1);
        const Call3D r = pass->ofKind("node")[0]; // a copy: ofKind returns a new vector
        EXPECT_EQ(r.controller, c.controller);
        EXPECT_NEAR(r.alpha, 1.0f - c.time / 1000.0f, 0.002f) << "model time " << c.time;
        EXPECT_EQ(A::visibleWeaponType, c.stateAfter == 1 && c.state != 1 ? A::weaponType[0] : c.type);
        Transform expected;
        // The game's x and y go to the model's first and third axes; the weapon's height z goes to
        // the second axis, or 0 for a lying weapon. Only the non-lying states are rotated.
        expected.postTranslate(c.x * k, c.state == 1 ? 0.0f : c.z * k, c.y * k);
        if (c.state != 1)
            expected.postRotate(c.rotation, 0, 1, 0);
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(r.transform[e], expected.matrix[e], 1e-5f) << "element " << e;
    }
}

TEST_F(MatchFrameTest, LightBeamsByViewAndVenue) {
    struct Case {
        int view, venue;
        bool beams;
    };
    // Beams show in the outro, intro, credits and both decision views, but not in venue 6. The
    // match, pause and opening views never show them.
    const Case cases[] = {
        {View::Game, 0, false},
        {View::Pause, 0, false},
        {View::OpenGame, 0, false},
        {View::MatchOutro, 0, true},
        {View::MatchOutroDecision, 2, true},
        {View::GameIntro, 5, true},
        {View::EndingCredits, 1, true},
        {View::GameIntroDecision, 3, true},
        {View::GameIntroDecisionComment, 4, true},
        {View::GameIntro, 6, false},
        {View::MatchOutro, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view) + ", venue " + std::to_string(c.venue));
        A::_currentView = c.view;
        A::matchVenue = c.venue;
        pass->calls.clear();
        paint([] { A::paintGameM3G(); });
        const std::vector<Call3D> beams = pass->ofKind("immediate");
        ASSERT_EQ(beams.size(), c.beams ? 1u : 0u);
        if (!c.beams)
            continue;
        const Call3D& b = beams[0];
        EXPECT_EQ(b.object, A::m3gLightmapAppearance.get());
        // The beam geometry is fixed: 1665 vertices and indices in 555 strips, so three each,
        // positions scaled by 0.0096 and uvs by 1/256, with an identity transform.
        EXPECT_EQ(b.vertices, 1665);
        EXPECT_EQ(b.strips, 555);
        EXPECT_EQ(b.indices, 1665);
        EXPECT_FLOAT_EQ(b.positionScale, 0.0096f);
        EXPECT_FLOAT_EQ(b.uvScale, 1.0f / 256);
        const Transform identity;
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(b.transform[e], identity.matrix[e]);
        EXPECT_EQ(pass->kinds().back(), "release") << "the beams come last";
    }
}

// A failed or unfinished load leaves engine objects null: the frame goes on without
// them and says once what it misses.
TEST_F(MatchFrameTest, MissingEngineObjects) {
    struct Case {
        const char* name;
        void (*remove)();
        Labels kinds;
        const char* line;
    };
    const Case cases[] = {
        {"renderer", [] { A::m3gG = nullptr; }, {}, "krox: the match is drawn without the renderer"},
        {"world", [] { A::m3gWorld = nullptr; }, {}, "krox: the match is drawn without the arena world"},
        {"background", [] { A::m3gBg = nullptr; }, {}, "krox: the match is drawn without the background"},
        {"weapons",
         [] { A::m3gWeapon = nullptr; },
         {"bind", "world", "node", "node", "immediate", "release"},
         "krox: the match is drawn without the weapon model"},
        {"beams",
         [] { A::m3gLightmapAppearance = nullptr; },
         {"bind", "world", "node", "node", "node", "release"},
         "krox: the match is drawn without the light beams' appearance"},
    };
    // MatchOutro is used because its frame also draws the beams, so the case without the beams'
    // appearance has a call to lose.
    A::_currentView = View::MatchOutro;
    A::weaponCount = 1;
    A::weaponState[0] = 1;
    // The tuple holds References, so each object survives being nulled and is put back before the
    // next case.
    auto keep = std::make_tuple(A::m3gG, A::m3gWorld, A::m3gBg, A::m3gWeapon, A::m3gLightmapAppearance);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::tie(A::m3gG, A::m3gWorld, A::m3gBg, A::m3gWeapon, A::m3gLightmapAppearance) = keep;
        // Cleared so the missing-object line can be printed again. Two frames are painted, so
        // printing it for only the first shows that it is printed once per run.
        A::matchFrameReported = false;
        c.remove();
        pass->calls.clear();
        testing::internal::CaptureStderr();
        paint([] { A::paintViewport(true); });
        paint([] { A::paintViewport(true); });
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string(c.line) + "\n") << "one line for the run";
        Labels kinds = pass->kinds();
        // Both frames make the same calls, so the first half is the first frame's sequence.
        // Without the weapon model the beams still draw; without the beams' appearance the weapon
        // draws.
        kinds.resize(kinds.size() / 2); // the first of the two frames
        EXPECT_EQ(kinds, c.kinds);
        const Labels l = layers();
        // An empty sequence means no 3D calls at all. The frame then starts with a full-screen
        // fill in the background colour where the arena would be.
        if (c.kinds.empty()) {
            ASSERT_FALSE(l.empty());
            EXPECT_EQ(l[0], "blank") << "the background colour instead of the arena";
            const auto fills = g->ofKind(DrawKind::FillRect);
            EXPECT_EQ(fills[0].rect, (testing_support::ScreenRect{0, 0, 480, 320}));
        }
        EXPECT_NE(std::find(l.begin(), l.end(), "hud"), l.end()) << "the 2D layers still draw";
    }
}

TEST_F(MatchFrameTest, OpeningAndLoadingViews) {
    A::_currentView = View::OpenGame;
    A::tickNumber = 7;
    paint([] { A::Instance->paintView_OpenGame(); });
    const auto busy = drawn(106);
    ASSERT_EQ(busy.size(), 1u);
    // The busy image sits at the centre of the 480x320 screen, at (240, 160).
    EXPECT_EQ(busy[0].rect.x, 240);
    EXPECT_EQ(busy[0].rect.y, 160);

    A::_currentView = View::LoadGame;
    pass->calls.clear();
    // The load view makes no 3D calls; its first fill is black over the whole screen.
    paint([] { A::Instance->paintView_LoadGame(); });
    EXPECT_TRUE(pass->calls.empty()) << "no arena behind the load";
    const auto fills = g->ofKind(DrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].color & 0xFFFFFF, 0x000000) << "background kind 0";
    EXPECT_EQ(fills[0].rect, (testing_support::ScreenRect{0, 0, 480, 320}));
}

} // namespace
