// The string file and loaded strings, tag expansion, the single language and the
// built-in platform labels.
//
// [SECTION] String file and loaded strings
// [SECTION] Tag expansion
// [SECTION] Languages
// [SECTION] Platform basic data
//
// The string file ("/" + project name + language code): 3 bytes the reader skips, an
// entry count (u16), then per entry in ascending id order: id (u16), L (u16) and L
// bytes holding the text as DataInputStream::readUTF reads it (U (u16) and U bytes of
// modified UTF-8, L = U + 2). The file is indexed once; strings are decoded later, one
// per loader step, for the resource groups the loader's request wants.
//
// The runtime's DataInputStream answers 65535 and 0 at the end of data instead of
// failing, so the index checks every entry against the file's length: an entry cut
// off ends the index, an id of 533 or more or out of ascending order is skipped (the
// loader reads forwards only), and a missing file leaves every string null. Each
// fault is reported on stderr with the file's name. A text is decoded from its own L
// bytes, so a count U that disagrees with L never reads into the next entry.

#include "com/velmora/memory/HeapOwner.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/content/TextMarkup.h"
#include "defaultpkg/framework/Config.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/io/PrintStream.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"

namespace defaultpkg {

using java::io::DataInputStream;
using java::lang::StringBuffer;

namespace {

constexpr std::int32_t SKIPPED_HEADER_BYTES = 3;
constexpr std::int32_t FILE_HEADER_BYTES = SKIPPED_HEADER_BYTES + 2; // and the entry count
constexpr std::int32_t ENTRY_HEAD_BYTES = 4;                         // id and L

AppZEBKROX::Ref<java::lang::String> text(const char16_t* units) {
    return AppZEBKROX::Ref<java::lang::String>(new java::lang::String(units));
}

AppZEBKROX::Ref<java::lang::String> stringFileName() {
    return text(u"/") + Config::PROJECT_NAME + AppZEBKROX::Instance->getLanguageCode();
}

void reportStringFile(AppZEBKROX::Ref<java::lang::String> name, const char* problem) {
    reportProblem("string file " + name->toUtf8() + ": " + problem);
}

// Skips forwards; false when the data ends first.
bool skipFully(DataInputStream& in, std::int32_t count) {
    while (count > 0) {
        long long skipped = in.skip(count);
        if (skipped <= 0)
            return false;
        count -= static_cast<std::int32_t>(skipped);
    }
    return true;
}

bool isStringWanted(std::int32_t id) {
    return AppZEBKROX::_stringOffsets[id] != 0 &&
           AppZEBKROX::haveSameGroups(AppZEBKROX::readDatabase(Table::STRING_GROUPS, id, 0),
                                      AppZEBKROX::_resourceGroupsToLoadLoader);
}

// The first wanted id from `id` on, or LOADED_STRING_COUNT.
std::int32_t nextWantedString(std::int32_t id) {
    while (id < AppZEBKROX::LOADED_STRING_COUNT && !isStringWanted(id))
        ++id;
    return id;
}

// The text of one entry's L data bytes; null when they are cut short.
AppZEBKROX::Ref<java::lang::String> decodeEntry(DataInputStream& in, std::int32_t length) {
    auto bytes = AppZEBKROX::Array<std::int8_t>::create(length);
    if (in.readFully(bytes) != length)
        return nullptr;
    DataInputStream entry(AppZEBKROX::Ref<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes)));
    return entry.readUTF();
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] String file and loaded strings
// ---------------------------------------------------------------------------

void AppZEBKROX::_initStringSupport() {
    Ref<String> name = stringFileName();
    Ref<DataInputStream> in = openResourceStream(name);
    if (in == nullptr) {
        reportStringFile(name, "missing; every text stays empty");
        return;
    }
    const std::int32_t size = in->available();
    std::int32_t count = 0;
    if (size < FILE_HEADER_BYTES || !skipFully(*in, SKIPPED_HEADER_BYTES))
        reportStringFile(name, "cut short in its header");
    else
        count = in->readUnsignedShort();
    std::int32_t position = FILE_HEADER_BYTES;
    std::int32_t lastId = -1;
    bool skippedOutOfRange = false, skippedOutOfOrder = false, cut = false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (position + ENTRY_HEAD_BYTES > size) {
            reportStringFile(name, "an entry is cut short; the entries from there on are ignored");
            cut = true;
            break;
        }
        std::int32_t id = in->readUnsignedShort();
        std::int32_t length = in->readUnsignedShort();
        if (position + ENTRY_HEAD_BYTES + length > size || !skipFully(*in, length)) {
            reportStringFile(name, "an entry is cut short; the entries from there on are ignored");
            cut = true;
            break;
        }
        if (id >= LOADED_STRING_COUNT) {
            skippedOutOfRange = true;
        } else if (id <= lastId) {
            skippedOutOfOrder = true;
        } else {
            _stringOffsets[id] = position + 2;
            lastId = id;
        }
        position += ENTRY_HEAD_BYTES + length;
    }
    if (!cut && count > 0 && position < size)
        reportStringFile(
            name,
            (std::to_string(size - position) + " bytes follow its last entry; they are not read").c_str());
    if (skippedOutOfRange)
        reportStringFile(name, "entries with an id of 533 or more are ignored");
    if (skippedOutOfOrder)
        reportStringFile(name, "entries out of ascending id order are ignored");
    in->close();
}

std::int32_t AppZEBKROX::_prepareStringResourceLoading() {
    std::int32_t count = 0;
    for (std::int32_t id = 0; id < LOADED_STRING_COUNT; ++id) {
        if (!haveSameGroups(readDatabase(Table::STRING_GROUPS, id, 0), _resourceGroupsToLoadLoader))
            _loadedStrings[id] = nullptr;
        else if (_loadedStrings[id] == nullptr && _stringOffsets[id] != 0)
            ++count;
    }
    return count;
}

void AppZEBKROX::_openStringDataStreamIfNeeded() {
    if (_resourceStream != nullptr)
        return;
    _resourceStream = openResourceStream(stringFileName());
    _alreadySkippedBytes = 0;
    _nextResourceToLoad = nextWantedString(0);
}

bool AppZEBKROX::_loadNextString() {
    const com::velmora::memory::HeapOwner::Scope texts(com::velmora::memory::HeapOwner::TEXTS);
    bool decoded = false;
    for (;;) {
        // The file vanished since it was indexed: nothing more can be read.
        if (_nextResourceToLoad >= LOADED_STRING_COUNT || _resourceStream == nullptr) {
            if (_resourceStream != nullptr)
                _resourceStream->close();
            _resourceStream = nullptr;
            _nextResourceToLoad = LOADED_STRING_COUNT;
            return true;
        }
        if (decoded)
            return false;
        std::int32_t id = _nextResourceToLoad;
        std::int32_t offset = _stringOffsets[id];
        skipFully(*_resourceStream, offset - _alreadySkippedBytes);
        std::int32_t length = _resourceStream->readUnsignedShort();
        if (_loadedStrings[id] == nullptr) {
            _loadedStrings[id] = decodeEntry(*_resourceStream, length);
            progressBar[1] += 1;
            decoded = true;
        } else {
            skipFully(*_resourceStream, length);
        }
        _alreadySkippedBytes = offset + 2 + length;
        _nextResourceToLoad = nextWantedString(id + 1);
    }
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getString(std::int32_t id) {
    if (id < 0 || id >= LOADED_STRING_COUNT)
        return nullptr;
    return _loadedStrings[id];
}

// ---------------------------------------------------------------------------
// [SECTION] Tag expansion
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<StringBuffer> AppZEBKROX::initStringBuffer(Ref<String> s) {
    sb->setLength(0);
    if (s != nullptr)
        sb->append(s->units(), s->length());
    return sb;
}

void AppZEBKROX::expandTag(Ref<StringBuffer> buffer, std::int32_t n, Ref<String> value) {
    std::int32_t i = 0;
    while (i < buffer->length()) {
        std::int32_t end = 0;
        if (TextMarkup::placeholderAt(buffer->units(), buffer->length(), i, end) != n) {
            ++i;
            continue;
        }
        buffer->delete_kw(i, end);
        if (value != nullptr) {
            buffer->insert(i, value->units(), value->length());
            i += value->length(); // the inserted text is never expanded again
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Languages
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getLanguageCount() {
    return 1;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getLanguageCode() {
    return Config::DEFAULT_LANGUAGE;
}

std::int32_t AppZEBKROX::getSelectedLanguageIndex() {
    return 0;
}

void AppZEBKROX::changeLanguage(std::int32_t) {}

bool AppZEBKROX::isInLanguageMenu() {
    return false;
}

void AppZEBKROX::_setSelectedLanguage(std::int32_t) {}

void AppZEBKROX::paintCustomLanguageSelection(Ref<Graphics>, std::int32_t, std::int32_t) {}

AppZEBKROX::Array<AppZEBKROX::Ref<java::lang::String>> AppZEBKROX::getSupportedLanguages() {
    auto names = Array<Ref<String>>::create(1);
    names[0] = Config::LANGUAGE_NAMES;
    return names;
}

std::int32_t AppZEBKROX::getListItemCount_Language() {
    return static_cast<_ILanguageSupport*>(this)->getLanguageCount();
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_Language(std::int32_t index) {
    return getSupportedLanguages()[index];
}

void AppZEBKROX::hook_languageChanged() {
    hook_playMenuMusic();
}

bool AppZEBKROX::hook_isLanguageChangeNeeded() {
    std::int32_t selected;
    switch (_currentView) {
    case View::MatchOutroDecision:
        selected = selectedMatchOutroList;
        break;
    case View::HelpMenu:
        selected = selectedHelpChapter;
        break;
    case View::WrestlerMenu:
        selected = selectedWrestlerMenuList;
        break;
    case View::CharacterMenu:
        selected = selectedCharacterMenuList;
        break;
    case View::CareerMenu:
        selected = selectedCareerMenuList;
        break;
    case View::AddAttributesMenu:
        selected = selectedAddAttributesList;
        break;
    case View::GameIntroDecision:
        selected = selectedIntroDecisionList;
        break;
    case View::CawEditor:
    case View::CawColorPicker:
    case View::CawSubColorPicker:
        selected = selectedCawEditorMenuList;
        break;
    case View::CawEditorSubMenu:
        selected = selectedCawEditorSubMenuList;
        break;
    case View::GameModeMenu:
        selected = selectedGameMode;
        break;
    case View::WrestlerSubMenu:
        selected = selectedWrestlerSubMenuList;
        break;
    default:
        selected = _selectedMenuItemIndices[_currentView];
        break;
    }
    return selected != static_cast<_ILanguageSupport*>(this)->getSelectedLanguageIndex();
}

void AppZEBKROX::execute_changeLanguage() {}

// ---------------------------------------------------------------------------
// [SECTION] Platform basic data
// ---------------------------------------------------------------------------

void AppZEBKROX::_initPlatformBasicData() {
    const Ref<String> labels[PLATFORM_STRING_COUNT] = {
        Config::PAUSE_LABEL,
        Config::ENABLE_SOUNDS_LABEL,
        Config::LOADING_LABEL,
        Config::SELECT_BUTTON_LABEL,
        Config::EXIT_BUTTON_LABEL,
        Config::RESUME_BUTTON_LABEL,
        Config::YES_BUTTON_LABEL,
        Config::NO_BUTTON_LABEL,
        Config::MORE_BUTTON_LABEL,
        Config::BACK_BUTTON_LABEL,
        Config::ACCEPT_BUTTON_LABEL,
        Config::START_BUTTON_LABEL,
        Config::YES_BUTTON_LABEL,
        Config::NO_BUTTON_LABEL,
        Config::LANDSCAPE_NOT_SUPPORTED_LABEL,
        Config::POSITION_EXT_FIRST_LABEL,
        Config::POSITION_EXT_SECOND_LABEL,
        Config::POSITION_EXT_THIRD_LABEL,
        Config::POSITION_EXT_DEFAULT_LABEL,
    };
    for (std::int32_t i = 0; i < PLATFORM_STRING_COUNT; ++i)
        _platformStrings[i] = labels[i];
    _registerPlatformSystemFont(CFonts::PLATFORMSYSTEM_DARK, 0x006AA6);
    _registerPlatformSystemFont(CFonts::PLATFORMSYSTEM_LIGHT, 0xFFFFFF);
}

} // namespace defaultpkg
