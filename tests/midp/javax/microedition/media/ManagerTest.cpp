/*
 * Checks how Manager picks a player class for a locator, and how a special tone changes the
 * content types it reports. Each test runs over a testing_support::MediaPlatform. Player classes
 * are told apart with dynamic_cast. Content-type lists go through contentTypes so that whole lists
 * compare in one EXPECT_EQ.
 */
#include "javax/microedition/media/Manager.h"

#include <gtest/gtest.h>

#include "com/velmora/platform/media/AudioPlayer.h"
#include "com/velmora/platform/media/BufferPlayer.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::platform::media::AudioPlayer;
using com::velmora::platform::media::BufferPlayer;
using javax::microedition::media::Manager;
using javax::microedition::media::Player;
using krox::test::str;
using krox::test::units;

// Asks Manager with a null protocol and copies each returned string into UTF-16 units, so the
// result compares as a plain vector.
std::vector<std::u16string> contentTypes() {
    auto types = Manager::getSupportedContentTypes(nullptr);
    std::vector<std::u16string> out;
    for (std::int32_t i = 0; i < types->length; ++i)
        out.push_back(units(types[i]));
    return out;
}

TEST(ManagerTest, WavLocatorsGetTheMixerOthersAreStreamed) {
    testing_support::MediaPlatform platform;
    // Only a lowercase ".wav" suffix gets the in-memory BufferPlayer; "/au1.WAV" is streamed, so
    // the suffix match is case-sensitive.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"/au1.wav", true},  {u"/au1.mp3", false}, {u"/au1.WAV", false},
        {u"/au1.ogg", false}, {u"/au1.mid", false},
    };
    for (const auto& [locator, inMemory] : cases) {
        auto player = Manager::createPlayer(str(locator));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getState(), Player::UNREALIZED);
        EXPECT_EQ(dynamic_cast<BufferPlayer*>(player.get()) != nullptr, inMemory) << str(locator)->toUtf8();
        EXPECT_EQ(dynamic_cast<AudioPlayer*>(player.get()) != nullptr, !inMemory) << str(locator)->toUtf8();
    }
}

TEST(ManagerTest, MusicSwitchToneAndContentTypes) {
    testing_support::MediaPlatform platform;
    platform.session.setOtherAudioPlaying(true);
    EXPECT_EQ(contentTypes(), (std::vector<std::u16string>{u"audio/x-wav"}));
    Manager::playTone(60, 1, 100); // real notes make no tone and switch nothing
    EXPECT_EQ(contentTypes().size(), 1u);
    // With MusicSwitchTone as the note, a second argument of 1 adds "audio/mpeg" to the list. A
    // second argument of 0 or -3 takes it away again, leaving only "audio/x-wav".
    Manager::playTone(Manager::MusicSwitchTone, 1, 0);
    EXPECT_EQ(contentTypes(), (std::vector<std::u16string>{u"audio/x-wav", u"audio/mpeg"}));
    Manager::playTone(Manager::MusicSwitchTone, 0, 0);
    EXPECT_EQ(contentTypes().size(), 1u);
    Manager::playTone(Manager::MusicSwitchTone, -3, 0);
    EXPECT_EQ(contentTypes().size(), 1u);
}

} // namespace
