#pragma once
// AudioFile: the descriptor of one of the game's 38 sounds, as read from the sound
// descriptor file: its kind (effect or music), file type, loop flag and the sound
// whose audio file it plays (its own, or an earlier sound's). Immutable after
// construction except for the length, which nothing computes, and the mark that the
// loader has looked at the audio file (fileChecked).
//
// The constructor's arguments come in the descriptor file's meaning order, not in
// the order of the fields.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace defaultpkg {

class AudioFile : public virtual java::lang::Object {
public:
    static constexpr ClassId CLASS_ID = 0x70000060;

    // AudioFileType.
    static constexpr std::int32_t FILE_MIDI = 1;
    static constexpr std::int32_t FILE_WAV = 2;
    static constexpr std::int32_t FILE_MP3 = 3;
    static constexpr std::int32_t FILE_OGG = 4;
    // SoundType.
    static constexpr std::int32_t TYPE_EFFECT = 0;
    static constexpr std::int32_t TYPE_MUSIC = 1;

    AudioFile(std::int32_t soundId, std::int32_t type, std::int32_t fileType, std::int32_t priority,
              bool looped, bool manipulable, std::int32_t audioObjectIdx, std::int32_t offset);
    ~AudioFile() override;

    virtual std::int32_t _getSoundId();
    virtual std::int32_t _getFileType();
    virtual std::int32_t _getType();
    virtual std::int32_t _getPriority();
    virtual bool _isLooped();
    virtual std::int32_t _getOffset();
    virtual std::int32_t _getAudioObjectIdx();
    virtual bool _isManipulable();
    virtual void _setLength(std::int32_t length);
    virtual std::int32_t _getLength();
    // ".mid", ".wav", ".mp3" or ".ogg" by file type; null for any other type.
    virtual com::velmora::memory::Reference<java::lang::String> _getAudioFileSuffix();
    // The content type by file type; null for any other type.
    virtual com::velmora::memory::Reference<java::lang::String> _getAudioType();
    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    static void __clinit();
    static void __clfinalize();
    static bool __initialized;

    std::int32_t soundId;
    std::int32_t fileType;
    std::int32_t type;
    std::int32_t priority;
    bool looped;
    bool manipulable;
    std::int32_t audioObjectIdx;
    std::int32_t offset;
    std::int32_t length;
    bool fileChecked = false; // its audio file was checked, and any fault reported
};

} // namespace defaultpkg
