/*
 * Holds one sound descriptor. The constructor stores the descriptor values and the accessors
 * return them. The file type picks both the resource suffix and the content type from the same
 * table row, so the two always agree. The length starts at 0 and changes only through _setLength.
 * Class setup and teardown only flip __initialized.
 */
#include "defaultpkg/content/AudioFile.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using java::lang::String;

bool AudioFile::__initialized = false;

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

namespace {

struct FileTypeNames {
    const char16_t* suffix;
    const char16_t* contentType;
};

// By AudioFileType 1-4; null for any other type.
const FileTypeNames* namesOf(std::int32_t fileType) {
    // Rows follow AudioFileType, so type t uses row t - 1. Reordering the rows or the constants
    // would pair a type with the wrong names.
    static const FileTypeNames names[] = {
        {u".mid", u"audio/midi"},
        {u".wav", u"audio/x-wav"},
        {u".mp3", u"audio/mpeg"},
        {u".ogg", u"audio/ogg"},
    };
    // The range check keeps 0, negatives and types above FILE_OGG from indexing outside the table.
    return fileType >= AudioFile::FILE_MIDI && fileType <= AudioFile::FILE_OGG ? &names[fileType - 1]
                                                                               : nullptr;
}

} // namespace

Reference<String> AudioFile::_getAudioFileSuffix() {
    const FileTypeNames* names = namesOf(fileType);
    // Each call makes a new String from the table's text.
    return names ? new String(names->suffix) : nullptr;
}

Reference<String> AudioFile::_getAudioType() {
    const FileTypeNames* names = namesOf(fileType);
    return names ? new String(names->contentType) : nullptr;
}

// Matches its own class id and passes every other id on to Object.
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
