#include "com/velmora/platform/media/AudioResourceCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "java/lang/String.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::platform::media::AudioResourceCheck;
using Verdict = AudioResourceCheck::Verdict;

// A file that is there but will not open is unreadable, with the system's reason, not
// a file that does not decode. Reads are refused as the system refuses a file of mode
// 000 to a user other than root.
TEST(AudioResourceCheckTest, AFileThatCannotBeOpenedIsUnreadableWithTheReason) {
    testing_support::MediaPlatform platform;
    const std::string folder = platform.files.bundleDirectory();
    const std::vector<std::uint8_t> wav = testaudio::wav16({0, 100, -100, 0}, 1, 22050);
    platform.addResource("au0.wav", std::string(wav.begin(), wav.end()));
    platform.addResource("au1.ogg", "OggS and nothing a decoder takes");
    std::filesystem::create_directory(folder + "/au2.ogg");
    struct Case {
        const char* file;
        std::function<void()> deny;
        Verdict verdict;
        std::string reason;
    };
    const Case cases[] = {
        {"au0.wav", [] {}, Verdict::Whole, ""},
        {"au0.wav", [&] { platform.files.denyReading(folder + "/au0.wav"); }, Verdict::Unreadable,
         "Permission denied"},
        {"au1.ogg", [&] { platform.files.denyReading(folder + "/au1.ogg"); }, Verdict::Unreadable,
         "Permission denied"},
        {"au2.ogg", [] {}, Verdict::Unreadable, "it is a folder"},
        {"au3.ogg", [] {}, Verdict::Missing, ""},
    };
    for (const Case& c : cases) {
        platform.files.allowAll();
        c.deny();
        const AudioResourceCheck::Result found =
            AudioResourceCheck::check(java::lang::String::fromUtf8("/" + std::string(c.file)));
        const std::string what = c.file;
        EXPECT_EQ(found.verdict, c.verdict) << what;
        EXPECT_EQ(found.verdict == Verdict::Unreadable ? found.reason : "", c.reason) << what;
    }
    // The ogg file opens: it does not decode.
    platform.files.allowAll();
    EXPECT_EQ(AudioResourceCheck::check(krox::test::str(u"/au1.ogg")).verdict, Verdict::Undecodable);
}

} // namespace
