#pragma once
// Shared fixture of the GL tests that draw the arena as a match does before its HUD:
// the engine's objects loaded from the built sample bundle's model files and assigned
// to the game's statics as the arena loaders leave them (loadEngine), a venue's stage
// textures and masks (dressVenue), a roster look on a wrestler (dressWrestler), a pose
// (pose), the 3D pass of a match frame with or without each wrestler (matchFrame), and
// the silhouette of what a frame adds to another. Frames are kept under
// $KROX_KEEP_FRAMES/<folder>/.
//
// A wrestler's silhouette is the set of pixels that differ from the same frame drawn
// without it; the tests compare it with the camera's own integer projection of the
// wrestler (screenLocationX/Y of the point 12000 units above its floor).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/content/TexDecoder.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GFixtures.h"
#include "support/SampleGameGLTest.h"
#include "tools/bundle/Stage.h"

namespace testing_support {

using namespace javax::microedition::m3g;

inline std::vector<std::uint8_t> readBundleFile(const std::string& name) {
    std::ifstream in(testing_support::SampleBundle::directory() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels of `f` that differ from `base`: their bounds, count and centroid.
struct Silhouette {
    int left = 480, top = 320, right = -1, bottom = -1, pixels = 0;
    double cx = 0, cy = 0;
};

inline Silhouette silhouette(const host::Frame& f, const host::Frame& base) {
    Silhouette s;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if ((f.pixel(x, y) & 0xFFFFFF) != (base.pixel(x, y) & 0xFFFFFF)) {
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
                s.top = std::min(s.top, y);
                s.bottom = std::max(s.bottom, y);
                s.cx += x;
                s.cy += y;
                ++s.pixels;
            }
    if (s.pixels > 0) {
        s.cx /= s.pixels;
        s.cy /= s.pixels;
    }
    return s;
}

class ArenaFramesFixture : public krox::test::SampleGameGLTest {
protected:
    using A = defaultpkg::AppZEBKROX;
    using Wrestler = defaultpkg::Wrestler;
    template <class T> using Reference = com::velmora::memory::Reference<T>;
    template <class T> using ArrayReference = com::velmora::memory::ArrayReference<T>;
    static constexpr int kWidth = 480, kHeight = 320;

    explicit ArenaFramesFixture(std::string folder = "arena") : folder_(std::move(folder)) {}

    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        tex = readBundleFile("stage.tex");
        characterTex = readBundleFile("character.tex");
        ASSERT_FALSE(tex.empty() || characterTex.empty());
        loadEngine();
        ASSERT_FALSE(HasFailure());
        A::graphics = surface;
        A::_clock->_time = 0;
        A::gameTick = 0;
        keep = std::getenv("KROX_KEEP_FRAMES");
        if (keep)
            std::filesystem::create_directories(std::filesystem::path(keep) / folder_);
    }

    // The engine's objects from the bundle's model files, as the engine loader leaves
    // them: the camera set, the stage and stage alpha, the character with its shared
    // appearance, its clips by table 11, the weapons and the World.
    void loadEngine() {
        A::m3gTransform = new Transform();
        A::m3gG = Graphics3D::getInstance();
        A::m3gCamera = new Camera();
        A::m3gBg = new Background();
        A::m3gStage = root("stage.m3g", 10);
        A::m3gStageAlpha = root("stage-alpha.m3g", 10);
        A::m3gCharacter = root("character.m3g", 1);
        A::m3gWeapon = root("weapons.m3g", 1);
        ASSERT_TRUE(A::m3gStage && A::m3gStageAlpha && A::m3gCharacter && A::m3gWeapon);
        A::m3gStageAppearance = A::m3gStage->getAppearance(0);
        A::m3gCharacterApp = A::m3gCharacter->getAppearance(0);
        Reference<CompositingMode> replace = new CompositingMode();
        replace->setBlending(CompositingMode::REPLACE);
        A::m3gCharacterApp->setCompositingMode(replace);
        Reference<PolygonMode> cull = new PolygonMode();
        cull->setCulling(PolygonMode::CULL_BACK);
        A::m3gCharacterApp->setPolygonMode(cull);
        A::m3gAnims = ArrayReference<Reference<AnimationController>>::create(111);
        for (int i = 0; i < 111; ++i) {
            Reference<Object3D> found = A::m3gCharacter->find(A::readDatabase(11, i, 0));
            if (found && found->instanceOf(AnimationController::CLASS_ID))
                A::m3gAnims[i] = static_cast<AnimationController*>(found.get());
        }
        for (int i = 0; i < 111; ++i)
            if (!A::m3gAnims[i])
                A::m3gAnims[i] = A::m3gAnims[0];
        ASSERT_TRUE(A::m3gAnims[0]);
        A::m3gWeaponAppearance = A::m3gWeapon->getAppearance(0);
        A::m3gWorld = new World();
        A::m3gWorld->setBackground(A::m3gBg);
        A::m3gWorld->addChild(A::m3gStage);
        A::m3gWorld->addChild(A::m3gStageAlpha);
        A::m3gWorld->addChild(A::m3gCamera);
        A::m3gWorld->setActiveCamera(A::m3gCamera);
        A::visibleWeaponType = -1;
    }

    Reference<Mesh> root(const std::string& name, int id) {
        javax::microedition::m3g::Loader::ObjectArray roots = krox::test::loadFile(readBundleFile(name));
        EXPECT_TRUE(roots) << name << ": " << Loader::errorMessage();
        if (!roots)
            return nullptr;
        Reference<Object3D> found = roots[0]->find(id);
        EXPECT_TRUE(found && found->instanceOf(Mesh::CLASS_ID)) << name;
        return found ? static_cast<Mesh*>(found.get()) : nullptr;
    }

    // A size x size texture of the pieces of `file`.
    static Reference<Texture2D> texture(const std::vector<std::uint8_t>& file, const std::vector<int>& pieces,
                                        int size, bool rgba) {
        const std::size_t bytes = std::size_t(size) * size * (rgba ? 4u : 3u);
        auto pixels = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes));
        defaultpkg::TexturePieceFile pieceFile(file.data(), file.size());
        defaultpkg::TextureTarget target{reinterpret_cast<std::uint8_t*>(pixels->elements), bytes, size,
                                         rgba};
        for (std::size_t i = 0; i + 1 < pieces.size(); i += 2)
            pieceFile.draw(pieces[i], pieces[i + 1], target);
        Reference<Texture2D> t =
            new Texture2D(new Image2D(rgba ? Image2D::RGBA : Image2D::RGB, size, size, pixels));
        t->setBlending(Texture2D::FUNC_REPLACE);
        t->setFiltering(rgba ? Texture2D::FILTER_NEAREST : Texture2D::FILTER_BASE_LEVEL,
                        Texture2D::FILTER_LINEAR);
        return t;
    }

    // The venue's stage textures and masks, as the stage loader leaves them.
    void dressVenue(int venue) {
        const bundle::stage::Venue& v = bundle::stage::venues()[static_cast<std::size_t>(venue)];
        A::matchVenue = venue;
        std::vector<int> stagePieces, alphaPieces;
        for (int p : v.stagePieces)
            stagePieces.insert(stagePieces.end(), {p, -1});
        for (int p : v.alphaPieces)
            alphaPieces.insert(alphaPieces.end(), {p, -1});
        Reference<Texture2D> stageTexture = texture(tex, stagePieces, 512, false);
        A::m3gStageAppearance->setTexture(0, stageTexture);
        Reference<PolygonMode> perspective = new PolygonMode();
        perspective->setPerspectiveCorrectionEnable(true);
        A::m3gStageAppearance->setPolygonMode(perspective);
        Reference<CompositingMode> replace = new CompositingMode();
        replace->setBlending(CompositingMode::REPLACE);
        A::m3gStageAppearance->setCompositingMode(replace);
        A::m3gWeaponAppearance->setTexture(0, stageTexture);
        A::m3gStageAlphaAppearance = new Appearance();
        A::m3gStageAlphaAppearance->setTexture(0, texture(tex, alphaPieces, 512, true));
        Reference<CompositingMode> tested = new CompositingMode();
        tested->setBlending(CompositingMode::REPLACE);
        tested->setAlphaThreshold(0.5f);
        A::m3gStageAlphaAppearance->setCompositingMode(tested);
        Reference<PolygonMode> bothSides = new PolygonMode();
        bothSides->setCulling(PolygonMode::CULL_NONE);
        A::m3gStageAlphaAppearance->setPolygonMode(bothSides);
        A::stadiumPartsMask = static_cast<std::int32_t>(v.stageMask);
        A::stadiumAlphaPartsMask = static_cast<std::int32_t>(v.alphaMask);
    }

    // The stadium parts of the current shot and venue.
    static void showStadium() {
        for (std::int32_t k = 0; k < A::m3gStage->getSubmeshCount(); ++k)
            A::m3gStage->setAppearance(k, ((A::stadiumParts & A::stadiumPartsMask) >> (k + 1)) & 1
                                              ? A::m3gStageAppearance
                                              : nullptr);
        for (std::int32_t k = 0; k < A::m3gStageAlpha->getSubmeshCount(); ++k)
            A::m3gStageAlpha->setAppearance(k,
                                            ((A::stadiumAlphaParts & A::stadiumAlphaPartsMask) >> (k + 1)) & 1
                                                ? A::m3gStageAlphaAppearance
                                                : nullptr);
    }

    // Roster look `entry` on a wrestler: its texture, submeshes and scale.
    void dressWrestler(Wrestler& w, int entry) {
        ArrayReference<std::int32_t> header = A::CHARACTERS[2 * entry];
        ArrayReference<std::int32_t> list = A::CHARACTERS[2 * entry + 1];
        std::vector<int> pieces(list->elements, list->elements + list->length);
        (w.isPlayer ? A::m3gCharacter1Texture : A::m3gCharacter2Texture) =
            texture(characterTex, pieces, 256, false);
        w.submeshMask = header[0];
        w.characterValue = header[1];
        w.visible = true;
    }

    struct Pose {
        int x, y, height, direction, animation, ticks;
        bool holdsWeapon = false;
    };
    static void pose(Wrestler& w, const Pose& p) {
        w.x = p.x;
        w.y = p.y;
        w.height = p.height;
        w.displayDirection = p.direction;
        w.animation = p.animation;
        w.animationLength = A::readDatabase(11, p.animation, 1);
        w.animationLoops = A::readDatabase(11, p.animation, 2) != 0;
        w.animationTime = p.ticks * 256;
        w.collisionFlags = p.height > 0 ? defaultpkg::CollisionFlag::IN_RING : 0;
        w.setProperty(defaultpkg::WrestlerProperty::HOLDS_WEAPON, p.holdsWeapon);
        w.weaponIndex = 0;
    }

    // The 3D pass of a match frame: the world, then the player and the opponent, each
    // drawn only when asked and visible; without `callRender` not even asked to draw.
    host::Frame matchFrame(bool withPlayer, bool withOpponent, bool callRender = true) {
        const bool playerVisible = A::player->visible, opponentVisible = A::opponent->visible;
        A::player->visible = playerVisible && withPlayer;
        A::opponent->visible = opponentVisible && withOpponent;
        surface->setClip(0, 0, kWidth, kHeight);
        A::m3gG->bindTarget(surface, true, Graphics3D::ANTIALIAS);
        A::m3gBg->setColor(0x0F100F);
        A::m3gBg->setColorClearEnable(true);
        A::m3gG->render(A::m3gWorld);
        if (callRender) {
            A::renderWrestler(A::player);
            A::renderWrestler(A::opponent);
        }
        A::m3gG->releaseTarget();
        A::player->visible = playerVisible;
        A::opponent->visible = opponentVisible;
        return frame();
    }

    void keepFrame(const host::Frame& f, const std::string& name) {
        if (keep) {
            EXPECT_TRUE(f.writePng((std::filesystem::path(keep) / folder_ / (name + ".png")).string()));
        }
    }

    std::vector<std::uint8_t> tex, characterTex;
    const char* keep = nullptr;

private:
    std::string folder_;
};

} // namespace testing_support
