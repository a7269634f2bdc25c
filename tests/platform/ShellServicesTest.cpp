// The services a program without a shell gets: no frozen timers, the browser backend,
// and quitting that leaves the main run loop with its status kept.
#include "platform/ShellServices.h"

#include <gtest/gtest.h>

#include "support/VirtualPlatform.h"

namespace {

// No services are installed here, so current() gives the defaults. Timers are not ignored, and
// openBrowser passes only the web link to the virtual platform's browser and refuses the file
// link, which leaves exactly one recorded request.
TEST(ShellServicesTest, WithoutAShellTheDefaultsServe) {
    testing_support::VirtualPlatform platform;
    host::ShellServices& services = host::ShellServices::current();
    EXPECT_FALSE(services.isIgnoringTimer());
    EXPECT_TRUE(services.openBrowser("https://example.com/"));
    EXPECT_FALSE(services.openBrowser("file:///etc/passwd"));
    EXPECT_EQ(platform.browser.requests, std::vector<std::string>{"https://example.com/"});

    int ticks = 0;
    // The repeating timer alone would keep run() going, so three ticks and a return show that
    // quit(0) left the main loop.
    platform.loop.addTimer(platform.now() + 0.1, 0.1, [&] {
        if (++ticks == 3)
            host::ShellServices::current().quit(0);
    });
    platform.loop.run();
    EXPECT_EQ(ticks, 3);
}

TEST(ShellServicesTest, AFailureStatusAndItsFirstReasonAreKeptOverLaterOnes) {
    testing_support::VirtualPlatform platform;
    host::ShellServices services;
    host::ShellServices::install(&services);
    EXPECT_EQ(services.exitStatus(), 0);
    services.quit(0);
    EXPECT_EQ(services.exitStatus(), 0);
    EXPECT_EQ(services.failure(), "");
    services.noteFailure("the first reason");
    services.quit(3);
    services.noteFailure("a later reason");
    // A later quit(0) and a later reason replace neither the failing status 3 nor the first
    // reason.
    services.quit(0);
    EXPECT_EQ(services.exitStatus(), 3);
    EXPECT_EQ(services.failure(), "the first reason");
    EXPECT_EQ(&host::ShellServices::current(), &services);
    host::ShellServices::install(nullptr);
    // Once nullptr is installed, current() no longer returns this instance.
    EXPECT_NE(&host::ShellServices::current(), &services);
}

} // namespace
