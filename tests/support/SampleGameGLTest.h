#pragma once
// Shared fixture of the game's screen GL tests: the screen surface of SurfaceGLTest
// with the real text system (DejaVu Sans through FreeType), the game's statics, a game
// object (newGame, a plain AppZEBKROX unless a test overrides it) and the built sample
// bundle read in. A test's own SetUp calls this one first and returns on a fatal
// failure; its TearDown ends with this one.

#include <gtest/gtest.h>

#include <memory>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "platform/Text.h"
#include "support/SampleBundle.h"

namespace krox::test {

class SampleGameGLTest : public SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        if (HasFatalFailure())
            return;
        host::Text::install(nullptr);
        defaultpkg::StaticData::__clinit();
        defaultpkg::AppZEBKROX::Instance = newGame();
        bundle = std::make_unique<testing_support::SampleBundle>();
        ASSERT_TRUE(bundle->load()) << bundle->error;
    }
    void TearDown() override {
        defaultpkg::AppZEBKROX::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        SurfaceGLTest::TearDown();
    }

    virtual defaultpkg::AppZEBKROX* newGame() { return new defaultpkg::AppZEBKROX(); }

    // The colour the screen tests paint under what they draw.
    static constexpr int kBackground = 0x202830;

    std::unique_ptr<testing_support::SampleBundle> bundle;
};

} // namespace krox::test
