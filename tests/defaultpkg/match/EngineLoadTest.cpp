// The engine's stepped loader on fixture model files: the protocol's numbers, the
// World, the animation table with its fallbacks, controller weights, and broken model
// files reported in one line each while the load completes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/World.h"
#include "support/ArenaTest.h"

namespace {

using javax::microedition::m3g::AnimationController;
using javax::microedition::m3g::CompositingMode;
using javax::microedition::m3g::PolygonMode;
namespace arena = testing_support::arena;

// Fixture over ArenaTest whose helpers act on the engine's static state directly: resetEngine
// undoes a load so a test can load again in the same process, removeFile takes a fixture file back
// out of the bundle, and controllerOf reads one entry of the animation table.
class EngineLoadTest : public testing_support::ArenaTest {
protected:
    // Back to an engine with nothing loaded and nothing failed.
    static void resetEngine() {
        // Every piece pointer the loader fills is cleared, because a null piece is counted as
        // still to load; a piece left set would be skipped, and its weight would be missing from
        // the counts that follow.
        A::m3gTransform = nullptr;
        A::m3gG = nullptr;
        A::m3gCamera = nullptr;
        A::m3gBg = nullptr;
        A::m3gStage = nullptr;
        A::m3gStageAppearance = nullptr;
        A::m3gStageAlpha = nullptr;
        A::m3gCharacter = nullptr;
        A::m3gCharacterApp = nullptr;
        A::m3gAnims = nullptr;
        A::m3gWeapon = nullptr;
        A::m3gWorld = nullptr;
        // The failure flags are cleared too. A set flag keeps its piece out of the count, as the
        // zero-entry test shows, so a stale flag would hide that piece from the next load.
        A::m3gStageFailed = A::m3gStageAlphaFailed = A::m3gCharacterFailed = A::m3gAnimsFailed =
            A::m3gWeaponFailed = false;
        // Progress starts again from 0, so the values each work call leaves there hold after a
        // reset just as on a fresh engine, e.g. 5 after the camera set.
        A::progressBar[1] = 0;
    }
    // Deletes a file that addFile put in the bundle directory; the MISSING fault first writes all
    // four good files and then removes the broken one.
    void removeFile(const std::string& name) {
        std::filesystem::remove(platform.files.bundleDirectory() + "/" + name);
    }
    // The user id of the controller in table entry `id`, or -1 for none.
    static int controllerOf(int id) {
        // The fixture models give each clip's controller the user id 1000 plus the clip, so 1036
        // here means that entry id shares clip 36's controller; a null entry gives -1.
        AnimationController* c = A::m3gAnims[id].get();
        return c ? c->getUserID() : -1;
    }
};

// Each piece's weight is the drop in the count over its work call: camera set 5, stage 45, stage
// alpha 45, character 80, animation table 5, weapons 25, World 1. Together they add up to the 206
// that loadEngine(false) reports on an empty engine.
TEST_F(EngineLoadTest, ProtocolNumbers) {
    addArena();
    // loadM3GEngine(1) stays one above loadEngine(false): 207 against 206 here, and 1 against 0
    // once everything is loaded.
    EXPECT_EQ(A::loadM3GEngine(1), 207) << "a count call on an empty engine";
    EXPECT_EQ(A::loadEngine(false), 206);
    // progressBarAdd takes the current count, so it is 206 on an empty engine and 0 after the full
    // load further down.
    A::Instance->hook_initLoadEngine();
    EXPECT_EQ(A::progressBarAdd, 206) << "operation 123 sizes the bar";

    // Each work call: its result, the progress value and the count after it, the piece
    // it made.
    const struct {
        int result, progress, countAfter;
        const char* piece;
        bool (*made)();
    } steps[] = {
        {206, 5, 201, "camera set", [] { return A::m3gCamera && A::m3gBg && A::m3gG && A::m3gTransform; }},
        {201, 50, 156, "stage", [] { return A::m3gStage && A::m3gStageAppearance; }},
        {156, 95, 111, "stage alpha", [] { return A::m3gStageAlpha != nullptr; }},
        {111, 175, 31, "character", [] { return A::m3gCharacter && A::m3gCharacterApp; }},
        {31, 180, 26, "animation table", [] { return A::m3gAnims != nullptr; }},
        {26, 205, 1, "weapons", [] { return A::m3gWeapon != nullptr; }},
        {1, 205, 0, "World: the loader's own +1 makes up its weight", [] { return A::m3gWorld != nullptr; }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.piece);
        // Cleared before every call, so the check after the loop catches any work call through
        // loadEngine that sets it.
        A::_forceCustomResourceReload = false;
        EXPECT_EQ(A::loadEngine(true), s.result);
        // Progress is cumulative: the stage adds its 45 to the camera set's 5 to give 50, while
        // the World's step leaves it at 205.
        EXPECT_EQ(A::progressBar[1], s.progress);
        EXPECT_TRUE(s.made());
        EXPECT_EQ(A::loadEngine(false), s.countAfter);
    }
    EXPECT_FALSE(A::_forceCustomResourceReload) << "the wrapper only loads";
    // With nothing missing, a work call builds nothing and returns 0.
    EXPECT_EQ(A::loadEngine(true), 0) << "everything loaded";

    // Custom resource 9 asks to be run again while its work call returns more than 0.
    resetEngine();
    std::vector<bool> again;
    // Seven calls build the seven pieces and return 206 down to 1, each above 0, so each sets the
    // flag; the eighth finds nothing, returns 0 and leaves it false.
    for (int call = 0; call < 8; ++call) {
        A::_forceCustomResourceReload = false;
        A::Instance->execute_loadEngine();
        again.push_back(A::_forceCustomResourceReload);
    }
    EXPECT_EQ(again, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    // A call that returns 0 does not clear a flag that was already set.
    A::_forceCustomResourceReload = true;
    A::Instance->execute_loadEngine();
    EXPECT_TRUE(A::_forceCustomResourceReload) << "left alone";
    EXPECT_EQ(A::progressBar[1], 205);
    EXPECT_EQ(A::loadM3GEngine(1), 1);
    A::Instance->hook_initLoadEngine();
    EXPECT_EQ(A::progressBarAdd, 0);

    // The unload actions 5-8 leave it all.
    auto world = A::m3gWorld;
    // The same World pointer afterwards shows that none of the four actions rebuilt or dropped it,
    // and the count of 1 shows that no piece became missing.
    A::Instance->execute_unloadEngine();
    A::Instance->execute_unloadStage();
    A::Instance->execute_unloadCharacter1();
    A::Instance->execute_unloadCharacter2();
    EXPECT_EQ(A::m3gWorld, world);
    EXPECT_EQ(A::loadM3GEngine(1), 1);
}

// After a full load the World holds the background, the active camera and three children in the
// order stage, stage alpha, camera; the submesh counts 11 and 10 come from the arena fixture
// files.
TEST_F(EngineLoadTest, TheWorldAndTheCharactersAppearance) {
    addArena();
    runToEnd(A::loadEngine);
    ASSERT_TRUE(A::m3gWorld);
    EXPECT_EQ(A::m3gWorld->getBackground(), A::m3gBg);
    EXPECT_EQ(A::m3gWorld->getActiveCamera(), A::m3gCamera);
    ASSERT_EQ(A::m3gWorld->getChildCount(), 3) << "character and weapons are drawn one by one";
    EXPECT_EQ(A::m3gWorld->getChild(0), A::m3gStage.get());
    EXPECT_EQ(A::m3gWorld->getChild(1), A::m3gStageAlpha.get());
    EXPECT_EQ(A::m3gWorld->getChild(2), A::m3gCamera.get());
    EXPECT_EQ(A::m3gStageAppearance.get(), A::m3gStage->getAppearance(0));
    EXPECT_EQ(A::m3gStage->getSubmeshCount(), 11);
    EXPECT_EQ(A::m3gStageAlpha->getSubmeshCount(), 10);

    // A copy of the shared pointer, kept to compare against after the character mesh is loaded
    // again.
    auto app = A::m3gCharacterApp;
    ASSERT_TRUE(app);
    EXPECT_EQ(app.get(), A::m3gCharacter->getAppearance(0));
    ASSERT_TRUE(app->getCompositingMode() && app->getPolygonMode());
    EXPECT_EQ(app->getCompositingMode()->blending, CompositingMode::REPLACE);
    EXPECT_EQ(app->getPolygonMode()->culling, PolygonMode::CULL_BACK);
    EXPECT_FALSE(app->getPolygonMode()->perspectiveCorrectionEnabled);
    // A reloaded character mesh keeps the appearance made the first time.
    A::m3gCharacter = nullptr;
    EXPECT_EQ(A::loadEngine(true), 80);
    EXPECT_EQ(A::m3gCharacterApp, app);
    EXPECT_NE(A::m3gCharacter->getAppearance(0), app.get()) << "the new mesh's own appearance is not taken";
}

// The fixture character holds clips 0, 5, 8, 12, 14, 32, 36, 83, 89 and 90 only.
TEST_F(EngineLoadTest, TheAnimationTableFallsBack) {
    // The fallback of each gap, as the loader's table gives it.
    auto fallback = [](int id) {
        // Each gap maps to one id, which may itself be a gap. Any id not listed, 36 included,
        // falls to 0, and ids from 91 up go to 90 when even and 89 when odd, e.g. 95 to 89.
        if (id == 3 || id == 4)
            return 36;
        if (id == 6 || id == 7 || id == 80 || id == 87 || id == 88)
            return 5;
        if (id == 9 || id == 11)
            return 8;
        if (id == 13)
            return 12;
        if (id == 15)
            return 14;
        if (id == 82 || id == 85)
            return 32;
        if (id == 84)
            return 83;
        if (id >= 91)
            return id % 2 == 0 ? 90 : 89;
        return 0;
    };
    const std::vector<int> clips = {0, 5, 8, 12, 14, 32, 36, 83, 89, 90};
    // Runs once with the full set of clips and once without clip 36, so that entries 3 and 4 need
    // a two-step chain, 3 to 36 to 0.
    for (bool with36 : {true, false}) {
        SCOPED_TRACE(with36 ? "with clip 36" : "without clip 36");
        resetEngine();
        std::vector<int> held = clips;
        if (!with36)
            held.erase(std::find(held.begin(), held.end(), 36));
        addArena();
        addFile("character.m3g", arena::characterModel(held));
        // Neither run reports a line, so clips missing from the file fall back without a report.
        EXPECT_TRUE(reports([&] { runToEnd(A::loadEngine); }).empty());
        ASSERT_TRUE(A::m3gAnims);
        // The table always has 111 entries, ids 0 to 110, whatever clips the file holds.
        ASSERT_EQ(A::m3gAnims->length, 111);
        for (int id = 0; id < 111; ++id) {
            int expected = id;
            // Follows the chain until it reaches a held clip. Every chain ends, because 0, 89 and
            // 90 are always held and every unlisted id goes to 0. For 84, clip 83 is held, so the
            // entry is 1083.
            while (std::find(held.begin(), held.end(), expected) == held.end())
                expected = fallback(expected);
            EXPECT_EQ(controllerOf(id), 1000 + expected) << "animation " << id;
        }
        EXPECT_EQ(controllerOf(11), 1008);
        EXPECT_EQ(controllerOf(95), 1089);
        EXPECT_EQ(controllerOf(96), 1090);
        EXPECT_EQ(controllerOf(3), with36 ? 1036 : 1000) << "the chain runs on to entry 0";
        EXPECT_EQ(controllerOf(4), with36 ? 1036 : 1000);
    }
}

TEST_F(EngineLoadTest, AnIdOfAnotherClassFallsBackAndAMissingEntryZeroFailsTheTable) {
    addArena();
    // Animation 36's id names a KeyframeSequence: reported, and 3, 4 and 36 take entry 0.
    addFile("character.m3g", arena::writeFile(arena::meshFile(
                                 {.userId = 1, .controllers = {1000, 1005}, .sequences = {1036}})));
    // Only controllers 1000 and 1005 exist. The other gaps fall back without a line, so the single
    // reported line is the one about the wrong class.
    std::vector<std::string> lines = reports([&] { runToEnd(A::loadEngine); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "krox: /character.m3g user id 1036: animation 36 names a KeyframeSequence, not an "
                        "AnimationController; it falls back");
    for (int id : {3, 4, 36})
        EXPECT_EQ(controllerOf(id), 1000) << id;

    // Clip 0 ends every fallback chain, so a file without it gives up the whole table.
    resetEngine();
    addFile("character.m3g", arena::characterModel({5, 8, 36}));
    std::vector<int> results;
    lines = reports([&] { results = runToEnd(A::loadEngine); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "krox: /character.m3g user id 1000: no AnimationController for animation 0; the "
                        "wrestlers have no animations");
    // The load still runs on to 0 and builds the World. m3gAnims stays null and its failed flag is
    // set, which keeps loadEngine(false) at 0.
    EXPECT_EQ(results.back(), 0) << "the load completes";
    EXPECT_EQ(A::m3gAnims, nullptr);
    EXPECT_TRUE(A::m3gAnimsFailed);
    EXPECT_EQ(A::loadEngine(false), 0) << "a failed piece is not missing";
    EXPECT_TRUE(A::m3gWorld);
}

// Both fixture models are written with 1.0f passed to the arena writers, yet every controller
// found must read weight 0 after the load.
TEST_F(EngineLoadTest, EveryControllerStartsAtWeightZero) {
    addArena();
    addFile("character.m3g", arena::characterModel({0, 5, 36, 89, 90}, 1.0f));
    addFile("weapons.m3g", arena::weaponsModel(1.0f));
    runToEnd(A::loadEngine);
    for (auto* mesh : {A::m3gCharacter.get(), A::m3gWeapon.get()}) {
        ASSERT_TRUE(mesh);
        int controllers = 0;
        // Scans user ids 2 to 1199, which covers the character's controllers at 1000 plus the
        // clip; objects of any other class are skipped.
        for (int id = 2; id < 1200; ++id) {
            auto found = mesh->find(id);
            if (!found || !found->instanceOf(AnimationController::CLASS_ID))
                continue;
            ++controllers;
            EXPECT_EQ(static_cast<AnimationController*>(found.get())->getWeight(), 0.0f)
                << "controller " << id;
        }
        EXPECT_GE(controllers, 5);
    }
    // The weapons' clips are found once, here, for the frames to take by id.
    ASSERT_TRUE(A::m3gWeaponAnims);
    int weaponClips = 0;
    // Each m3gWeaponAnims entry must hold exactly what find(id) returns when that is an
    // AnimationController, and null otherwise; getWeaponAnimation(id) must return that same entry.
    for (int id = 0; id < A::m3gWeaponAnims->length; ++id) {
        auto found = A::m3gWeapon->find(id);
        const bool controller = found && found->instanceOf(AnimationController::CLASS_ID);
        EXPECT_EQ(A::m3gWeaponAnims[id].get(), controller ? found.get() : nullptr) << "weapon clip " << id;
        EXPECT_EQ(A::getWeaponAnimation(id).get(), A::m3gWeaponAnims[id].get());
        weaponClips += controller;
    }
    EXPECT_GE(weaponClips, 5);
}

// Each of the four model files missing, cut short, without its id, or with the id on
// another class: one line naming the file and the id, that piece alone left out, and
// the load completes.
TEST_F(EngineLoadTest, BrokenModelFilesAreReportedOnceAndTheLoadCompletes) {
    // id is the user id the loader asks each file for, and good is the spec that writes a file
    // that loads.
    struct File {
        const char* name;
        int id;
        arena::MeshSpec good;
        bool (*loaded)();
    } files[] = {
        {"stage.m3g", 10, {.userId = 10, .submeshes = 11}, [] { return A::m3gStage != nullptr; }},
        {"stage-alpha.m3g", 10, {.userId = 10, .submeshes = 10}, [] { return A::m3gStageAlpha != nullptr; }},
        {"character.m3g",
         1,
         {.userId = 1, .submeshes = 4, .controllers = {1000}},
         [] { return A::m3gCharacter != nullptr; }},
        {"weapons.m3g",
         1,
         {.userId = 1, .submeshes = 3, .controllers = {2, 3}},
         [] { return A::m3gWeapon != nullptr; }},
    };
    enum Fault { MISSING, TRUNCATED, WITHOUT_ID, WRONG_CLASS };
    // said is a piece of text the reported line must contain for that fault.
    const struct {
        Fault fault;
        const char* said;
    } faults[] = {
        {MISSING, "no such file"},
        {TRUNCATED, "the file is refused ("},
        {WITHOUT_ID, "no such object"},
        {WRONG_CLASS, "a Group, not a Mesh"},
    };
    // Sixteen runs in all: each of the four files with each of the four faults.
    for (const File& broken : files) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(broken.name) + " fault " + std::to_string(f.fault));
            // Each run starts from an unloaded engine and four good files, then spoils only the
            // broken one.
            resetEngine();
            for (const File& file : files)
                addFile(file.name, arena::writeFile(arena::meshFile(file.good)));
            arena::MeshSpec spec = broken.good;
            switch (f.fault) {
            case MISSING:
                removeFile(broken.name);
                break;
            case TRUNCATED: {
                // The complete file is written only to learn its size; the broken one stops 7
                // bytes short of it.
                arena::Bytes whole = arena::writeFile(arena::meshFile(spec));
                addFile(broken.name, arena::truncated(arena::meshFile(spec), whole.size() - 7));
                break;
            }
            case WITHOUT_ID:
                // The file's mesh gets the next user id, so the id the loader asks for is absent.
                spec.userId += 1;
                addFile(broken.name, arena::writeFile(arena::meshFile(spec)));
                break;
            case WRONG_CLASS:
                // A Group is written under the asked id, so the object is found but is of the
                // wrong class.
                spec.groupId = spec.userId;
                addFile(broken.name, arena::writeFile(arena::meshFile(spec)));
                break;
            }
            std::vector<int> results;
            std::vector<std::string> lines = reports([&] { results = runToEnd(A::loadEngine); });
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            const std::string start =
                "krox: /" + std::string(broken.name) + " user id " + std::to_string(broken.id);
            // rfind at position 0 is a prefix test: the line must start with the file's path and
            // the asked id, e.g. krox: /weapons.m3g user id 1: and then the reason.
            EXPECT_EQ(lines[0].rfind(start + ": ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(f.said), std::string::npos) << lines[0];
            EXPECT_EQ(results.back(), 0);
            // Seven pieces plus the final 0 make 8 results; any retry of the failed piece would go
            // past that.
            EXPECT_LT(results.size(), 9u) << "one work call per piece";
            for (const File& file : files)
                EXPECT_EQ(file.loaded(), &file != &broken) << file.name;
            ASSERT_TRUE(A::m3gWorld);
            // files[0] and files[1] are the two stage files. With one of them broken, the World
            // holds the other and the camera, 2 children; otherwise it holds 3.
            EXPECT_EQ(A::m3gWorld->getChildCount(), &broken < &files[2] ? 2 : 3);
            EXPECT_EQ(A::m3gAnims != nullptr, &broken != &files[2]) << "no character, no table";
            // A later count neither reports the failure again nor counts the failed piece, leaving
            // loadM3GEngine(1) at 1 as after a clean load.
            EXPECT_TRUE(reports([] { EXPECT_EQ(A::loadM3GEngine(1), 1); }).empty()) << "reported once";
        }
    }
}

} // namespace
