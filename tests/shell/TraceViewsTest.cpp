// The --trace-views lines: "<seconds> view <id> <name>", the intro views 9, 52 and 53
// followed by the cut scene they play, which the career walks read.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "shell/Headless.h"

namespace {

using defaultpkg::AppZEBKROX;

TEST(TraceViewsTest, IntroViewsNameTheirCutScene) {
    defaultpkg::StaticData::__clinit();
    {
        shell::HeadlessApplication app{shell::HeadlessOptions{}};
        app.setTraceViews(true);
        AppZEBKROX::currentCutScene = 12;
        testing::internal::CaptureStdout();
        for (int view : {9, 52, 53, 37})
            app.viewEntered(view);
        const std::string out = testing::internal::GetCapturedStdout();
        // The times are the run loop's since tracing began; only the rest is checked.
        std::string rest;
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            rest += line.substr(line.find(" view ")) + "\n";
            at = end + 1;
        }
        EXPECT_EQ(rest, " view 9 GameIntro 12\n view 52 GameIntroDecision 12\n"
                        " view 53 GameIntroDecisionComment 12\n view 37 CareerMenu\n");
    }
    defaultpkg::StaticData::__clfinalize();
}

} // namespace
