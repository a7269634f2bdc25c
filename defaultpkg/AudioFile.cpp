/*
 * Holds one sound's settings, which are fixed at construction and read back through getters. Only
 * the length can change afterwards, through _setLength. The file extension and the MIME type both
 * come from fileType, through matching switches that build a new String on each call and return
 * null for any other fileType. Type checks answer for AudioFile's own CLASS_ID and pass every
 * other id on to Object.
 */
#include "defaultpkg/AudioFile.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using java::lang::String;

bool AudioFile::__initialized = false;

// Callers pass type before fileType, although the members are initialised with fileType first.
// length starts at 0 and stays there until _setLength is called.
AudioFile::AudioFile(std::int32_t soundId, std::int32_t type, std::int32_t fileType, std::int32_t priority,
                     bool looped, bool manipulable, std::int32_t audioObjectIdx, std::int32_t offset)
    : soundId(soundId), fileType(fileType), type(type), priority(priority), looped(looped),
      manipulable(manipulable), audioObjectIdx(audioObjectIdx), offset(offset), length(0) {}

AudioFile::~AudioFile() = default;

std::int32_t AudioFile::_getSoundId() {
    return soundId;
}
std::int32_t AudioFile::_getFileType() {
    return fileType;
}
std::int32_t AudioFile::_getType() {
    return type;
}
std::int32_t AudioFile::_getPriority() {
    return priority;
}
bool AudioFile::_isLooped() {
    return looped;
}
std::int32_t AudioFile::_getOffset() {
    return offset;
}
std::int32_t AudioFile::_getAudioObjectIdx() {
    return audioObjectIdx;
}
bool AudioFile::_isManipulable() {
    return manipulable;
}
void AudioFile::_setLength(std::int32_t value) {
    length = value;
}
std::int32_t AudioFile::_getLength() {
    return length;
}

Reference<String> AudioFile::_getAudioFileSuffix() {
    switch (fileType) {
    case FILE_MIDI:
        return new String(u".mid");
    case FILE_WAV:
        return new String(u".wav");
    case FILE_MP3:
        return new String(u".mp3");
    case FILE_OGG:
        return new String(u".ogg");
    default:
        return nullptr;
    }
}

// Covers the same four file types as _getAudioFileSuffix, so a new file type needs a case in both
// switches; otherwise one of them returns null while the other returns a string.
Reference<String> AudioFile::_getAudioType() {
    switch (fileType) {
    case FILE_MIDI:
        return new String(u"audio/midi");
    case FILE_WAV:
        return new String(u"audio/x-wav");
    case FILE_MP3:
        return new String(u"audio/mpeg");
    case FILE_OGG:
        return new String(u"audio/ogg");
    default:
        return nullptr;
    }
}

bool AudioFile::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

void* AudioFile::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    return Object::queryInterface(id);
}

void AudioFile::__clinit() {
    __initialized = true;
}

void AudioFile::__clfinalize() {
    __initialized = false;
}

} // namespace defaultpkg
