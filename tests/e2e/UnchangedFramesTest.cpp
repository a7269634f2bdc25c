// The headless game with unchanged frames skipped, as the window runs it: 100 frames
// of the idle main menu show nothing new, and 100 frames of a finger sliding between
// two menu items (every frame a different item lit) show every one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "platform/GLContext.h"
#include "shell/Headless.h"
#include "shell/Script.h"
#include "support/SampleBundle.h"

namespace {

using defaultpkg::AppZEBKROX;

TEST(UnchangedFramesTest, AnIdleMenuShowsNoFrameAndAnAnimatedOneShowsEveryFrame) {
    testing_support::SampleBundle bundle;
    // Menu items: one line 44 px high each, five centred in (116, 46) 248 x 228.
    const int first = 46 + (228 - 44 * 5) / 2 + 22, third = first + 2 * 44;
    std::ostringstream script;
    script << "0 await SplashScreen 10\n+13 tap 240 300\n+0 await MainMenu 30\n"
           << "+7.5 down 1 240 " << first << "\n";
    for (int i = 0; i < 51; ++i)
        script << "+0.06 move 1 240 " << third << "\n+0.06 move 1 240 " << first << "\n";
    script << "+0.06 cancel 1\n+0.5 quit\n";
    std::string error;
    shell::HeadlessOptions options;
    options.script = shell::parseScript(script.str(), &error);
    ASSERT_EQ(error, "");

    // Per presented frame: whether it was shown; and the frame that entered the menu.
    std::vector<bool> shown;
    std::uint64_t lastShown = 0;
    int menuFrame = -1;
    options.stopWhen = [&] {
        host::GLContext* context = host::GLContext::current();
        if (shown.empty())
            context->setSkipsUnchangedFrames(true);
        shown.push_back(context->shownCount() != lastShown);
        lastShown = context->shownCount();
        if (menuFrame < 0 && AppZEBKROX::_currentView == defaultpkg::View::MainMenu)
            menuFrame = static_cast<int>(shown.size()) - 1;
        return false;
    };
    shell::HeadlessApplication app(options);
    ASSERT_EQ(app.run(), 0);
    ASSERT_GE(menuFrame, 0);
    // The menu is still from a second in until the finger comes down 7.5 s in (frame
    // 125); its first move is a frame later, and the slide lasts 102 frames.
    auto count = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to && i < static_cast<int>(shown.size()); ++i)
            n += shown[i];
        return n;
    };
    ASSERT_GE(static_cast<int>(shown.size()), menuFrame + 230);
    EXPECT_EQ(count(menuFrame + 17, menuFrame + 117), 0) << "idle frames shown";
    EXPECT_EQ(count(menuFrame + 128, menuFrame + 228), 100) << "animated frames shown";
}

} // namespace
