#pragma once
// Config: the game's build-time configuration as class constants. The project name
// forms the names of the application-properties file (PROJECT_NAME + ".cfg"), the
// string file and the record stores; the labels are the built-in texts the framework
// shows before (or without) the string table, copied into the game's platform
// strings at the framework start.
//
// The String constants exist between __clinit and __clfinalize, which the game's
// static initialisation and finalisation run; __clinit does nothing when already run,
// so the same String objects stay in place. Constants that nothing reads are kept for
// completeness of the build's configuration.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

namespace defaultpkg {

class Config final {
public:
    Config() = delete;

    static constexpr std::int32_t WHITE = 0x00FFFFFF;
    static constexpr bool DEBUG = false;

    using StringRef = com::velmora::memory::Reference<java::lang::String>;

    static StringRef PROJECT_NAME;
    static StringRef PROJECT_STATUS;
    static StringRef DEFAULT_LANGUAGE;
    static StringRef LANGUAGE_NAMES;
    static StringRef SUPPORTED_LANGUAGES;
    static StringRef NAME_PREFIX;
    static StringRef AUDIO_RESOURCE_SUFFIX;
    static StringRef CUSTOM_JAD_AND_MANIFEST_PREFIX_FOR_UNICODE_CHARACTER;
    // Build-template placeholders that were never filled in; nothing reads them.
    static StringRef PRIMARY_SOFTKEY_PREFIX;
    static StringRef SECONDARY_SOFTKEY_PREFIX;
    static StringRef ENCRYPTION_KEY;

    static StringRef PAUSE_LABEL;
    static StringRef ENABLE_SOUNDS_LABEL;
    static StringRef LOADING_LABEL;
    static StringRef SELECT_BUTTON_LABEL;
    static StringRef EXIT_BUTTON_LABEL;
    static StringRef RESUME_BUTTON_LABEL;
    static StringRef YES_BUTTON_LABEL;
    static StringRef NO_BUTTON_LABEL;
    static StringRef MORE_BUTTON_LABEL;
    static StringRef BACK_BUTTON_LABEL;
    static StringRef ACCEPT_BUTTON_LABEL;
    static StringRef START_BUTTON_LABEL;
    static StringRef LANDSCAPE_NOT_SUPPORTED_LABEL;
    static StringRef POSITION_EXT_FIRST_LABEL;
    static StringRef POSITION_EXT_SECOND_LABEL;
    static StringRef POSITION_EXT_THIRD_LABEL;
    static StringRef POSITION_EXT_DEFAULT_LABEL;

    static bool __initialized;
    static void __clinit();
    static void __clfinalize();
};

} // namespace defaultpkg
