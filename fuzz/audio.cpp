// The sound descriptor file from outside: "/audio" must be read within its bytes
// whatever it holds, and every descriptor it leaves must name a sound whose audio
// object is itself or an earlier sound that has a descriptor.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/content/AudioFile.h"
#include "fuzz/Game.h"
#include "fuzz/Resources.h"
#include "platform/Files.h"

using defaultpkg::AppZEBKROX;
namespace Sound = defaultpkg::Sound;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        return true;
    }();
    (void)initialized;
    fuzz_support::writeResource("audio", data, size);

    for (std::int32_t i = 0; i < Sound::COUNT; ++i)
        AppZEBKROX::_soundFiles[i] = nullptr;
    AppZEBKROX::_soundsInitialized = false;
    AppZEBKROX::_loadAudioData();
    if (!AppZEBKROX::_soundsInitialized)
        std::abort();
    for (std::int32_t i = 0; i < Sound::COUNT; ++i) {
        auto file = AppZEBKROX::_soundFiles[i];
        if (!file)
            continue;
        std::int32_t object = file->_getAudioObjectIdx();
        if (file->_getSoundId() != i || object < 0 || object > i || !AppZEBKROX::_soundFiles[object])
            std::abort();
        if (file->_getOffset() < 0 || static_cast<std::size_t>(file->_getOffset()) > size)
            std::abort();
    }
    return 0;
}
