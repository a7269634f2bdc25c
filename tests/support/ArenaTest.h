#pragma once
// Shared fixture of the arena loading tests: GameScreenTest with the match tables
// (MatchTables: table 11 names controller 1000 + id for animation id), a game object,
// and helpers to put model and texture files into the virtual bundle, run a stepped
// loader to its end and catch the lines the game reports.
//
//     class MyTest : public testing_support::ArenaTest {};
//     TEST_F(MyTest, Something) {
//         addFile("stage.m3g", arena::stageModel());
//         runToEnd(A::loadEngine);
//     }

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/ArenaFixtures.h"
#include "support/GameScreenTest.h"
#include "support/MatchTables.h"

namespace testing_support {

class ArenaTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        A::Instance = new defaultpkg::AppZEBKROX();
    }
    void describeTables(DatabaseFiles& files) override { MatchTables().addTo(files); }

    void addFile(const std::string& name, const arena::Bytes& bytes) {
        platform.addResource(name, std::string(bytes.begin(), bytes.end()));
    }
    // The engine's four model files and the two texture files of the fixtures.
    void addArena() {
        addFile("stage.m3g", arena::stageModel());
        addFile("stage-alpha.m3g", arena::stageAlphaModel());
        addFile("character.m3g", arena::characterModel({0, 5, 8, 12, 14, 32, 36, 83, 89, 90}));
        addFile("weapons.m3g", arena::weaponsModel());
        addFile("stage.tex", arena::stageTexture());
    }
    // 0xAARRGGBB of texel (x, y) of a texture loaded without a GL surface (the software
    // layout: one native word per texel).
    static std::uint32_t texel(javax::microedition::m3g::Texture2D* texture, int x, int y) {
        const javax::microedition::m3g::Image2D* image = texture->getImage().get();
        std::uint32_t v;
        std::memcpy(&v, image->getPixels() + (std::size_t(y) * image->getWidth() + x) * 4, 4);
        return v;
    }
    // Work calls of `load` (a bool wrapper) until one returns 0; the results of all of
    // them, the last 0 included. Stops after 1000 calls.
    template <class Load> std::vector<int> runToEnd(Load load) {
        std::vector<int> results;
        do
            results.push_back(load(true));
        while (results.back() > 0 && results.size() < 1000);
        return results;
    }
    // The lines `run` reports on the error stream.
    template <class Run> std::vector<std::string> reports(Run run) {
        testing::internal::CaptureStderr();
        run();
        std::vector<std::string> lines;
        std::string text = testing::internal::GetCapturedStderr(), line;
        for (char c : text) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }
};

} // namespace testing_support
