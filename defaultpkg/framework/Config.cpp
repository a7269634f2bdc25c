/*
 * Creates the String constants declared in the header from one table of field pointers and texts,
 * and releases them again. __clinit walks the table once, guarded by __initialized, and gives each
 * field a new String. __clfinalize sets each field back to null and clears the flag, so a later
 * __clinit builds fresh objects. A constant left out of the table stays null after __clinit.
 */
#include "defaultpkg/framework/Config.h"

using java::lang::String;

namespace defaultpkg {

// One flag for both functions; it stays false until __clinit runs.
bool Config::__initialized = false;

Config::StringRef Config::PROJECT_NAME;
Config::StringRef Config::PROJECT_STATUS;
Config::StringRef Config::DEFAULT_LANGUAGE;
Config::StringRef Config::LANGUAGE_NAMES;
Config::StringRef Config::SUPPORTED_LANGUAGES;
Config::StringRef Config::NAME_PREFIX;
Config::StringRef Config::AUDIO_RESOURCE_SUFFIX;
Config::StringRef Config::CUSTOM_JAD_AND_MANIFEST_PREFIX_FOR_UNICODE_CHARACTER;
Config::StringRef Config::PRIMARY_SOFTKEY_PREFIX;
Config::StringRef Config::SECONDARY_SOFTKEY_PREFIX;
Config::StringRef Config::ENCRYPTION_KEY;
Config::StringRef Config::PAUSE_LABEL;
Config::StringRef Config::ENABLE_SOUNDS_LABEL;
Config::StringRef Config::LOADING_LABEL;
Config::StringRef Config::SELECT_BUTTON_LABEL;
Config::StringRef Config::EXIT_BUTTON_LABEL;
Config::StringRef Config::RESUME_BUTTON_LABEL;
Config::StringRef Config::YES_BUTTON_LABEL;
Config::StringRef Config::NO_BUTTON_LABEL;
Config::StringRef Config::MORE_BUTTON_LABEL;
Config::StringRef Config::BACK_BUTTON_LABEL;
Config::StringRef Config::ACCEPT_BUTTON_LABEL;
Config::StringRef Config::START_BUTTON_LABEL;
Config::StringRef Config::LANDSCAPE_NOT_SUPPORTED_LABEL;
Config::StringRef Config::POSITION_EXT_FIRST_LABEL;
Config::StringRef Config::POSITION_EXT_SECOND_LABEL;
Config::StringRef Config::POSITION_EXT_THIRD_LABEL;
Config::StringRef Config::POSITION_EXT_DEFAULT_LABEL;

namespace {

// Every String constant with its text, in declaration order.
struct Constant {
    // Address of the static member that __clinit fills and __clfinalize clears.
    Config::StringRef* field;
    // Null-terminated UTF-16 literal passed to the String constructor.
    const char16_t* text;
};

// Adding a constant takes its declaration, its definition above and one row here; the row order is
// only the order of assignment.
const Constant constants[] = {
    {&Config::PROJECT_NAME, u"krox"},
    {&Config::PROJECT_STATUS, u"final"},
    {&Config::DEFAULT_LANGUAGE, u"en"},
    {&Config::LANGUAGE_NAMES, u"English"},
    {&Config::SUPPORTED_LANGUAGES, u"en"},
    {&Config::NAME_PREFIX, u""},
    {&Config::AUDIO_RESOURCE_SUFFIX, u""},
    {&Config::CUSTOM_JAD_AND_MANIFEST_PREFIX_FOR_UNICODE_CHARACTER, u"\\u"},
    {&Config::PRIMARY_SOFTKEY_PREFIX, u"${PRIMARY_SOFTKEY_PREFIX}:"},
    {&Config::SECONDARY_SOFTKEY_PREFIX, u"${SECONDARY_SOFTKEY_PREFIX}:"},
    {&Config::ENCRYPTION_KEY, u"${ENCRYPTION_KEY}"},
    {&Config::PAUSE_LABEL, u"Game suspended"},
    {&Config::ENABLE_SOUNDS_LABEL, u"Enable Sounds?"},
    {&Config::LOADING_LABEL, u"Loading"},
    {&Config::SELECT_BUTTON_LABEL, u"Select"},
    {&Config::EXIT_BUTTON_LABEL, u"Exit"},
    {&Config::RESUME_BUTTON_LABEL, u"Continue"},
    {&Config::YES_BUTTON_LABEL, u"Yes"},
    {&Config::NO_BUTTON_LABEL, u"No"},
    {&Config::MORE_BUTTON_LABEL, u"More"},
    {&Config::BACK_BUTTON_LABEL, u"Back"},
    {&Config::ACCEPT_BUTTON_LABEL, u"Accept"},
    {&Config::START_BUTTON_LABEL, u"Start"},
    {&Config::LANDSCAPE_NOT_SUPPORTED_LABEL,
     u"The game is not playable in this mode. Please rotate your display."},
    {&Config::POSITION_EXT_FIRST_LABEL, u"st"},
    {&Config::POSITION_EXT_SECOND_LABEL, u"nd"},
    {&Config::POSITION_EXT_THIRD_LABEL, u"rd"},
    {&Config::POSITION_EXT_DEFAULT_LABEL, u"th"},
};

} // namespace

void Config::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
    // Each field gets its own new String, so constants with equal text, such as DEFAULT_LANGUAGE
    // and SUPPORTED_LANGUAGES, are distinct objects.
    for (const Constant& c : constants)
        *c.field = new String(c.text);
}

void Config::__clfinalize() {
    for (const Constant& c : constants)
        *c.field = nullptr;
    // Cleared after the fields are emptied, so the next __clinit runs in full and fills every
    // constant again.
    __initialized = false;
}

} // namespace defaultpkg
