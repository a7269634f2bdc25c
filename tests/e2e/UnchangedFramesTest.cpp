// The headless game with unchanged frames skipped, as the window runs it: 100 frames
// of the idle main menu show nothing new and are not even drawn, 100 frames of a
// finger sliding between two menu items (every frame a different item lit) show
// every one, and every frame holds the pixels it holds when nothing is skipped.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "platform/FrameGrabber.h"
#include "platform/GLContext.h"
#include "shell/Headless.h"
#include "shell/Script.h"
#include "support/SampleBundle.h"

namespace {

using defaultpkg::AppZEBKROX;

struct Played {
    // Per presented frame: whether it was shown, whether it was drawn, its pixels' hash.
    std::vector<bool> shown, drawn;
    std::vector<std::size_t> pixels;
    int menuFrame = -1; // the frame that entered the menu
};

Played play(const std::string& script, bool skipping) {
    Played played;
    std::string error;
    shell::HeadlessOptions options;
    options.script = shell::parseScript(script, &error);
    EXPECT_EQ(error, "");
    std::uint64_t lastUndrawn = 0;
    std::uint64_t lastShown = 0;
    options.stopWhen = [&] {
        host::GLContext* context = host::GLContext::current();
        if (played.shown.empty())
            context->setSkipsUnchangedFrames(skipping);
        played.shown.push_back(context->shownCount() != lastShown);
        lastShown = context->shownCount();
        played.drawn.push_back(context->undrawnCount() == lastUndrawn);
        lastUndrawn = context->undrawnCount();
        host::Frame frame = host::FrameGrabber::grab(*context);
        played.pixels.push_back(std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(frame.rgba.data()), frame.rgba.size())));
        if (played.menuFrame < 0 && AppZEBKROX::_currentView == defaultpkg::View::MainMenu)
            played.menuFrame = static_cast<int>(played.shown.size()) - 1;
        return false;
    };
    shell::HeadlessApplication app(options);
    EXPECT_EQ(app.run(), 0);
    return played;
}

TEST(UnchangedFramesTest, AnIdleMenuIsNotDrawnAnAnimatedOneShowsEveryFrameAndNoPixelDiffers) {
    testing_support::SampleBundle bundle;
    // Menu items: one line 44 px high each, five centred in (116, 46) 248 x 228.
    const int first = 46 + (228 - 44 * 5) / 2 + 22, third = first + 2 * 44;
    std::ostringstream script;
    script << "0 await SplashScreen 10\n+13 tap 240 300\n+0 await MainMenu 30\n"
           << "+7.5 down 1 240 " << first << "\n";
    for (int i = 0; i < 51; ++i)
        script << "+0.06 move 1 240 " << third << "\n+0.06 move 1 240 " << first << "\n";
    script << "+0.06 cancel 1\n+0.5 quit\n";

    const Played all = play(script.str(), false);
    const Played skipped = play(script.str(), true);
    const int menuFrame = skipped.menuFrame;
    ASSERT_GE(menuFrame, 0);
    // The menu is still from a second in until the finger comes down 7.5 s in (frame
    // 125); its first move is a frame later, and the slide lasts 102 frames.
    auto count = [&](const std::vector<bool>& frames, int from, int to) {
        int n = 0;
        for (int i = from; i < to && i < static_cast<int>(frames.size()); ++i)
            n += frames[i];
        return n;
    };
    ASSERT_GE(static_cast<int>(skipped.shown.size()), menuFrame + 230);
    EXPECT_EQ(count(skipped.shown, menuFrame + 17, menuFrame + 117), 0) << "idle frames shown";
    EXPECT_EQ(count(skipped.drawn, menuFrame + 17, menuFrame + 117), 0) << "idle frames drawn";
    EXPECT_EQ(count(skipped.shown, menuFrame + 128, menuFrame + 228), 100) << "animated frames shown";
    EXPECT_EQ(count(skipped.drawn, menuFrame + 128, menuFrame + 228), 100) << "animated frames drawn";

    ASSERT_EQ(skipped.pixels.size(), all.pixels.size());
    int differ = 0;
    for (std::size_t i = 0; i < all.pixels.size(); ++i)
        differ += skipped.pixels[i] != all.pixels[i];
    EXPECT_EQ(differ, 0) << "frames of " << all.pixels.size() << " differ from the game drawn every frame";
    EXPECT_EQ(count(all.drawn, 0, static_cast<int>(all.drawn.size())), static_cast<int>(all.drawn.size()));
}

} // namespace
