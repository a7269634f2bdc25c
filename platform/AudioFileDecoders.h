#pragma once
// The decoders behind AudioFile::open, one per file type (platform-internal).

#include <memory>
#include <string>

#include "platform/AudioFile.h"

namespace host::decoders {

std::unique_ptr<AudioFile> openWav(const std::string& path, std::string& error);
std::unique_ptr<AudioFile> openVorbis(const std::string& path, std::string& error);
std::unique_ptr<AudioFile> openMp3(const std::string& path, std::string& error);
std::unique_ptr<AudioFile> openMidi(const std::string& path, std::string& error);

// Mixes `frames` frames of `channels` (> 2) samples down to one channel in place.
void downmixInPlace(std::int16_t* samples, std::int32_t frames, int channels);

} // namespace host::decoders
