// The autoplay in process, as the sanitizer builds run it: from the boot through the
// menus into a time-limit match with its intro skipped, played by the pilot to its
// outro's list, every check holding. The pilot's own grapples are counted: its press
// on the ring must carry through to the grapple, not fall back to a punch.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"
#include "platform/Files.h"
#include "shell/Autoplay.h"
#include "shell/Headless.h"
#include "support/TempDirectory.h"

namespace {

TEST(AutoplayGLTest, OneMatchPlaysItselfInProcess) {
    testing_support::TempDirectory documents("autoplay-gl");
    host::PosixFiles files(std::string(KROX_BINARY_DIR) + "/shell/bundle", documents.string());
    host::Files::install(&files);
    shell::AutoplayOptions pilot;
    pilot.seed = 3;
    pilot.matches = 1;
    pilot.setups = {{3, 1, 1, 0, 5}};
    pilot.readIntros = false;
    pilot.failureDir = documents.string() + "/failure";
    {
        shell::Autoplay autoplay(pilot);
        shell::HeadlessOptions options;
        autoplay.install(options);
        int grapples = 0;
        bool grappling = false;
        const auto presented = options.framePresented;
        options.framePresented = [&] {
            presented();
            using W = defaultpkg::Wrestler;
            const W* player = defaultpkg::AppZEBKROX::player.get();
            const bool now =
                player && (player->state == W::STATE_GRAPPLE || player->state == W::STATE_HARD_GRAPPLE);
            grapples += now && !grappling;
            grappling = now;
        };
        shell::HeadlessApplication app(options);
        autoplay.attach(app);
        EXPECT_EQ(app.run(), 0) << autoplay.failure();
        EXPECT_FALSE(autoplay.failed()) << autoplay.failure();
        ASSERT_EQ(autoplay.records().size(), 1u);
        const shell::MatchRecord& match = autoplay.records()[0];
        EXPECT_EQ(match.setup, "3,1,1,0,5");
        EXPECT_NE(match.winner, "none");
        EXPECT_TRUE(match.ending == "time" || match.ending == "count-out") << match.ending;
        EXPECT_GT(match.frames, 1000) << "a time-limit match lasts minutes";
        // Five at this seed; one while a press for a grapple fell back to a punch.
        EXPECT_GE(grapples, 3);
    }
    host::Files::install(nullptr);
}

} // namespace
