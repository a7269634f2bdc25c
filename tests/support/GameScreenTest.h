#pragma once
// Shared fixture of the game's screen tests on a recording Graphics: BoxText as the
// text system, the game's statics, and the database of the view tables a test
// describes (describe), and of the tables after them (describeTables), read from the
// virtual platform. `g` and `touch` are for the
// tests that paint and touch; frame() runs one pointer update and paints on a fresh
// recording. A test's own SetUp calls this one first and returns on a fatal failure.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "platform/Text.h"
#include "support/BoxText.h"
#include "support/DatabaseFiles.h"
#include "support/PointerScript.h"
#include "support/RecordingGraphics.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace testing_support {

class GameScreenTest : public ::testing::Test {
protected:
    using A = defaultpkg::AppZEBKROX;

    void SetUp() override {
        host::Text::install(&boxText);
        defaultpkg::StaticData::__clinit();
        DatabaseFiles files;
        ViewTables tables;
        describe(tables);
        tables.addTo(files);
        describeTables(files);
        files.install(platform);
        ASSERT_TRUE(A::_initializeDatabase());
    }
    void TearDown() override {
        touch.reset();
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        host::Text::install(nullptr);
    }

    // The rows of the test's views and commands.
    virtual void describe(ViewTables&) {}
    // The base tables after the view tables 0-4, appended in number order from 5.
    virtual void describeTables(DatabaseFiles&) {}

    // One frame: the pointer update, then `paint` on a fresh recording; _lastTrigger
    // is what the frame posted.
    template <class Paint> void frame(Paint paint) {
        touch->onFrame = [&] {
            g->clear();
            A::prePaint(g);
            A::_lastTrigger = defaultpkg::Trigger::NONE;
            paint();
        };
        touch->frame();
        touch->onFrame = nullptr;
    }
    // Frames with no new event until every track is gone.
    void settle() {
        for (int i = 0; i < 3 && A::_pointerCount > 0; ++i)
            touch->frame();
    }
    // The texts drawn on the recording.
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            out.push_back(c.text);
        return out;
    }

    krox::test::BoxText boxText;
    VirtualPlatform platform;
    com::velmora::memory::Reference<RecordingGraphics> g;
    std::optional<PointerScript> touch;
};

} // namespace testing_support
