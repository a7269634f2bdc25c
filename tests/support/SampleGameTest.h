#pragma once
// Shared fixture of the game's unit tests on the built sample bundle: the game's
// statics, a game object (newGame, a plain AppZEBKROX unless a test overrides it), the
// bundle read in, and a recording Graphics `g`. A test's own SetUp calls this one
// first and returns on a fatal failure; its TearDown ends with this one.

#include <gtest/gtest.h>

#include <memory>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "support/RecordingGraphics.h"
#include "support/SampleBundle.h"

namespace testing_support {

class SampleGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        defaultpkg::AppZEBKROX::Instance = newGame();
        bundle = std::make_unique<SampleBundle>();
        ASSERT_TRUE(bundle->load()) << bundle->error;
        g = new RecordingGraphics();
    }
    void TearDown() override {
        defaultpkg::AppZEBKROX::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
    }

    virtual defaultpkg::AppZEBKROX* newGame() { return new defaultpkg::AppZEBKROX(); }

    std::unique_ptr<SampleBundle> bundle;
    com::velmora::memory::Reference<RecordingGraphics> g;
};

} // namespace testing_support
