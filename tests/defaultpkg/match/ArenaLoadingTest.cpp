// The arena from the sample bundle: the match's load through the real resource loader
// on the virtual clock (the request of the match-loading view, view 99, with every
// loader step made to take 25 virtual ms, so the loader's 60 ms slices hold three
// steps each), and every venue's stage textures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/World.h"
#include "platform/RunLoop.h"
#include "support/SampleBundle.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;

constexpr double STEP_SECONDS = 0.025;

// The game whose arena loader steps take their time on the virtual clock; each step is
// logged with the frame it ran in.
class TimedGame : public AppZEBKROX {
public:
    explicit TimedGame(host::VirtualClock& clock) : clock_(clock) {}

    void execute_loadEngine() override {
        step(9, [this] { AppZEBKROX::execute_loadEngine(); });
    }
    void execute_loadStage() override {
        step(10, [this] { AppZEBKROX::execute_loadStage(); });
    }
    void execute_loadCharacter1() override {
        step(11, [this] { AppZEBKROX::execute_loadCharacter1(); });
    }
    void execute_loadCharacter2() override {
        step(12, [this] { AppZEBKROX::execute_loadCharacter2(); });
    }

    int frame = 0;
    std::vector<std::pair<int, int>> steps; // (frame, custom resource)
    std::map<int, int> progressBefore;      // progressBar[1] when each custom resource began

private:
    template <class Run> void step(int id, Run run) {
        if (progressBefore.count(id) == 0)
            progressBefore[id] = A::progressBar[1];
        run();
        steps.push_back({frame, id});
        clock_.advance(STEP_SECONDS);
    }
    host::VirtualClock& clock_;
};

class ArenaLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::RunLoop::install(&loop);
        defaultpkg::StaticData::__clinit();
        game = new TimedGame(loop.virtualClock());
        A::Instance = game;
        bundle = std::make_unique<testing_support::SampleBundle>();
        ASSERT_TRUE(bundle->load()) << bundle->error;
        // Roster characters 0 and 1 meet.
        for (int who = 0; who < 2; ++who) {
            defaultpkg::Wrestler& w = who == 0 ? *A::player : *A::opponent;
            w.submeshMask = A::CHARACTERS[2 * who][0];
            w.texturePieces = A::CHARACTERS[2 * who + 1];
        }
    }
    void TearDown() override {
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        host::RunLoop::install(nullptr);
    }

    host::VirtualRunLoop loop;
    std::unique_ptr<testing_support::SampleBundle> bundle;
    TimedGame* game = nullptr;
};

TEST_F(ArenaLoadingTest, TheMatchLoadRunsTheArenaInSixtyMillisecondSlices) {
    // View 99's request, with the groups the view adds.
    A::_currentView = defaultpkg::View::LoadGame;
    const std::int32_t component = A::readDatabase(defaultpkg::Table::VIEWS, defaultpkg::View::LoadGame, 2);
    const auto groups = A::callbackGroups(A::readResourceGroupFromDatabase((component >> 8) & 0xFF));

    testing::internal::CaptureStderr();
    bool done = false;
    for (game->frame = 0; game->frame < 500 && !done; ++game->frame) {
        const double start = loop.virtualClock().now();
        done = A::tickLoadingWithAdditionalOutfits(groups, nullptr);
        loop.virtualClock().set(std::max(loop.virtualClock().now(), start + 0.06));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "everything is there";
    ASSERT_TRUE(done);
    EXPECT_EQ(A::_lastTrigger, defaultpkg::Trigger::LOADED);

    // In order, each to its end: the engine's seven pieces and its last call, the
    // stage's three, each character's pairs and one call more.
    std::vector<int> order;
    std::map<int, int> perFrame;
    for (const auto& [frame, id] : game->steps) {
        if (order.empty() || order.back() != id)
            order.push_back(id);
        ++perFrame[frame];
    }
    EXPECT_EQ(order, (std::vector<int>{9, 10, 11, 12}));
    auto calls = [&](int id) {
        return std::count_if(game->steps.begin(), game->steps.end(), [&](auto& s) { return s.second == id; });
    };
    EXPECT_EQ(calls(9), 8);
    EXPECT_EQ(calls(10), 4);
    EXPECT_EQ(calls(11), A::player->texturePieces->length / 2 + 2);
    EXPECT_EQ(calls(12), A::opponent->texturePieces->length / 2 + 2);
    // The engine's pieces add 205, the loader 1 when its last call finds nothing missing;
    // the stage 36 and 1; a character 15 a pair and 15 and 1.
    const int pairs1 = A::player->texturePieces->length / 2;
    EXPECT_EQ(game->progressBefore,
              (std::map<int, int>{{9, 0}, {10, 206}, {11, 243}, {12, 243 + 15 * pairs1 + 16}}));
    // A step that starts inside a frame's 60 ms runs to its end: three steps a frame,
    // the last frame what is left.
    const int total = static_cast<int>(game->steps.size());
    for (const auto& [frame, n] : perFrame)
        EXPECT_EQ(n, std::min(3, total - 3 * (frame - perFrame.begin()->first))) << "frame " << frame;

    ASSERT_TRUE(A::m3gWorld && A::m3gCharacter && A::m3gWeapon && A::m3gAnims);
    EXPECT_EQ(A::m3gWorld->getChildCount(), 3);
    EXPECT_TRUE(A::m3gCharacter1Texture && A::m3gCharacter2Texture);
    EXPECT_NE(A::m3gCharacter1Texture, A::m3gCharacter2Texture);
    EXPECT_EQ(A::m3gCharacter->getAppearance(0) != nullptr, (A::opponent->submeshMask & 2) != 0)
        << "the character drawn last is the opponent";
    EXPECT_EQ(A::m3gLoadedStage, A::matchVenue);
}

// Every venue's stage texture is covered by its pieces (an RGB texture is not cleared
// first), its stage alpha holds the lightmap, and nothing is reported; so do the extra
// characters' textures.
TEST_F(ArenaLoadingTest, EveryVenueLoadsFromTheSampleBundle) {
    testing::internal::CaptureStderr();
    while (A::loadEngine(true) > 0) {
    }
    ASSERT_TRUE(A::m3gStage && A::m3gStageAlpha && A::m3gWorld);
    EXPECT_EQ(A::m3gWorld->getChildCount(), 3);
    for (int venue : {0, 1, 3, 5, 2, 4, 6}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        A::matchVenue = venue;
        if (A::stageAlphaKey(venue) != A::m3gLoadedStageAlpha)
            A::m3gStageAlphaAppearance = nullptr; // as the match loading view drops it
        std::fill(A::textureBuffer->elements, A::textureBuffer->elements + A::textureBuffer->length,
                  std::int8_t{0x5A});
        int calls = 0;
        while (A::loadStage(true) > 0)
            ASSERT_LT(++calls, 10);
        const auto* image = A::m3gStageAppearance->getTexture(0)->getImage().get();
        int uncovered = 0;
        for (int t = 0; t < 512 * 512; ++t) {
            std::uint32_t texel; // the software layout: one native 0xAARRGGBB word
            std::memcpy(&texel, image->getPixels() + 4 * t, 4);
            uncovered += (texel & 0xFFFFFF) == 0x5A5A5A ? 1 : 0;
        }
        EXPECT_EQ(uncovered, 0);
        const auto* alpha = A::m3gStageAlphaAppearance->getTexture(0)->getImage().get();
        std::uint32_t corner;
        std::memcpy(&corner, alpha->getPixels(), 4);
        EXPECT_EQ(corner, 0xFFFFBFBFu) << "the lightmap";
    }
    for (const auto& list : {A::hadrikModelTextures, A::suitmanModelTextures}) {
        A::additionalModelTextures = list;
        A::m3gAdditionalModelTexture = nullptr;
        EXPECT_EQ(A::loadStage(false), 15 * (list->length / 2 + 1));
        while (A::loadStage(true) > 0) {
        }
        EXPECT_TRUE(A::m3gAdditionalModelTexture);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
