#pragma once
// Shared fixture of the GL tests of the career's and the editor's menu-side screens: the
// game running with its text box, view commands and created wrestlers set up, the first
// created wrestler selected in career mode. `show` enters a view and paints it; frames
// are kept as <folder>/<ViewId>-<Name>.png under $KROX_KEEP_FRAMES.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "defaultpkg/AppZEBKROX.h"
#include "support/SampleGameGLTest.h"

namespace krox::test {

class MenuScreensGLTest : public SampleGameGLTest {
protected:
    explicit MenuScreensGLTest(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
        using A = defaultpkg::AppZEBKROX;
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_initTextBoxSupport();
        A::_initializeViewCommands();
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::initializeCawEditorAndCaws();
        A::selectedGameMode = 0;
        A::cawCount = 1;
        A::selectedCawIndex = 0;
        A::CAW_NAME[0] = A::getString(defaultpkg::Text::DEFAULT_CAW_NAMES);
    }

    host::Frame show(int view, const std::string& name) {
        defaultpkg::AppZEBKROX::enterView(view, false);
        return repaint(name);
    }
    // The view shown as long as it takes to settle: new touches reach it (the frames here
    // are painted on a clock that stands still).
    static void settle() { defaultpkg::AppZEBKROX::_viewSettling = false; }
    // Paints two frames of the current view on a cleared screen and returns the second.
    host::Frame paintFrame() {
        using A = defaultpkg::AppZEBKROX;
        for (int i = 0; i < 2; ++i) {
            surface->setColor(0x000000);
            surface->fillRect(0, 0, 480, 320);
            A::_paintView(surface);
        }
        host::Frame f = frame();
        A::graphics = nullptr;
        return f;
    }
    // paintFrame, kept under `name` in the test's folder of $KROX_KEEP_FRAMES.
    host::Frame repaint(const std::string& name) {
        using A = defaultpkg::AppZEBKROX;
        host::Frame f = paintFrame();
        if (const char* directory = std::getenv("KROX_KEEP_FRAMES")) {
            std::filesystem::path dir = std::filesystem::path(directory) / folder_;
            std::filesystem::create_directories(dir);
            f.writePng((dir / (std::to_string(A::_currentView) + "-" + name + ".png")).string());
        }
        return f;
    }

private:
    std::string folder_;
};

} // namespace krox::test
