// Property files, the browser flow and the get-more-games link.
//
// Sections:
//   [SECTION] Property files
//   [SECTION] The browser flow
//   [SECTION] Get more games
//
// A property file is one byte per character: "\uXXXX" escapes are decoded over the
// whole text first (so an escape can make a line feed, "=" or "!"), then the text is
// cut at line feeds. A line whose first character is "!" is a comment; any other line
// is cut at its first "=" into a key and a value, each trimmed of characters up to
// U+0020; a line without "=" is skipped. The table holds 64 pairs: further pairs are
// ignored with one warning. A marker without four hexadecimal digits after it stays as
// plain text.
//
// Opening a page ends the game, as it does on the phone: the clock, the main loop and
// the sounds stop, the MIDlet is marked destroyed, the address goes to the system
// browser (only http and https addresses are handed over, never through a shell) and
// the program ends.

#include <string>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "java/io/PrintStream.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Image.h"
#include "platform/Browser.h"
#include "platform/ShellServices.h"

namespace defaultpkg {

namespace {

using StringRef = AppZEBKROX::Ref<java::lang::String>;

constexpr std::int32_t PROPERTY_CAPACITY = 64;
constexpr std::int32_t ESCAPE_DIGITS = 4;

std::int32_t hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character of the four hexadecimal digits at `at`, or -1.
std::int32_t escapedUnit(const java::lang::String& text, std::int32_t at) {
    if (at + ESCAPE_DIGITS > text.length())
        return -1;
    std::int32_t value = 0;
    for (std::int32_t i = 0; i < ESCAPE_DIGITS; ++i) {
        std::int32_t digit = hexDigit(text.charAt(at + i));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

StringRef trimmed(const StringRef& text, std::int32_t begin, std::int32_t end) {
    return text->substring(begin, end)->trim();
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Property files
// ---------------------------------------------------------------------------

void AppZEBKROX::initializeProperties() {
    if (!properties) {
        properties = Array<Array<Ref<String>>>::create(PROPERTY_CAPACITY);
        for (std::int32_t i = 0; i < PROPERTY_CAPACITY; ++i)
            properties[i] = Array<Ref<String>>::create(2);
    }
    propertiesCount = 0;
}

bool AppZEBKROX::readPropertyFileFromResource(Ref<String> name) {
    initializeProperties();
    // The whole file; one longer than the resource buffer does not count as read.
    std::int32_t size = loadResourceToResourceBuffer(getResourceFile(name));
    if (size < 0)
        return false;
    Ref<String> text = convertStringToUnicode(Ref<String>(new String(resourceBuffer, 0, size)));

    const std::int32_t n = text->length();
    std::int32_t count = 0;
    bool overflow = false;
    std::int32_t line = 0, badLine = 0; // the first line that is neither a pair, a comment nor blank
    for (std::int32_t start = 0; start < n;) {
        ++line;
        std::int32_t end = start;
        while (end < n && text->charAt(end) != u'\n')
            ++end;
        if (end > start && text->charAt(start) != u'!') {
            std::int32_t equals = start;
            while (equals < end && text->charAt(equals) != u'=')
                ++equals;
            if (equals == end && badLine == 0 && trimmed(text, start, end)->length() > 0)
                badLine = line;
            if (equals < end) {
                if (count < PROPERTY_CAPACITY) {
                    properties[count][0] = trimmed(text, start, equals);
                    properties[count][1] = trimmed(text, equals + 1, end);
                    ++count;
                } else {
                    overflow = true;
                }
            }
        }
        start = end + 1;
    }
    propertiesCount = count;
    if (size == 0)
        reportProblem("the property file " + name->toUtf8() + " is empty");
    else if (badLine > 0)
        reportProblem("the property file " + name->toUtf8() + ": line " + std::to_string(badLine) +
                      " is not key=value; it is skipped");
    if (overflow)
        reportProblem("the property file " + name->toUtf8() +
                      " holds more than 64 pairs; the rest are ignored");
    return true;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getPropertyValue(Ref<String> key) {
    if (!key)
        return nullptr;
    for (std::int32_t i = 0; i < propertiesCount; ++i)
        if (key->equals(properties[i][0]))
            return properties[i][1];
    return nullptr;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::convertStringToUnicode(Ref<String> text) {
    return convertStringToUnicode(text, Ref<String>(new String(u"\\u")));
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::convertStringToUnicode(Ref<String> text, Ref<String> marker) {
    Ref<StringBuffer> out(new StringBuffer(16));
    if (!text)
        return out->toString();
    const bool escapes = marker && marker->length() == 2;
    const std::int32_t n = text->length();
    for (std::int32_t i = 0; i < n;) {
        if (escapes && i + 1 < n && text->charAt(i) == marker->charAt(0) &&
            text->charAt(i + 1) == marker->charAt(1)) {
            std::int32_t unit = escapedUnit(*text, i + 2);
            if (unit >= 0) {
                out->append(static_cast<char16_t>(unit));
                i += 2 + ESCAPE_DIGITS;
                continue;
            }
        }
        out->append(text->charAt(i));
        ++i;
    }
    return out->toString();
}

// ---------------------------------------------------------------------------
// [SECTION] The browser flow
// ---------------------------------------------------------------------------
// A feature starts a flow with its texts; the view handler walks the user through
// views 15 (open the page?), 17 (leave the game to open it?) and 16 (after opening),
// and runs operation 24 or 25 to open it.

std::int32_t AppZEBKROX::enterBrowser(std::int32_t background, Ref<String> url, Ref<String> noBrowserText,
                                      Ref<String> openLaterText, Ref<String> afterExitText,
                                      Ref<String> exitConfirmText) {
    browserSessionId = _clock->getTime();
    browserBg = background;
    browserUrl = url;
    browserNoBrowserMsg = noBrowserText;
    browserOpenLaterMsg = openLaterText;
    // Every flow asks the same question first.
    browserOpenConfirmMsg = getString(Text::OPEN_BROWSER_CONFIRM);
    browserAfterExitMsg = afterExitText;
    browserExitConfirmMsg = exitConfirmText;
    return browserSessionId;
}

std::int32_t AppZEBKROX::openBrowser(Ref<String> url) {
    _exitUrl = url;
    Ref<AppZEBKROX> instance = Instance;
    instance->destroyApp(true);
    instance->notifyDestroyed();
    _openBrowserFromDestroyApp();
    if (!url)
        reportProblem("no web address to open");
    // The clock and the main loop have stopped for good: the program ends, as when the
    // game quits (target -1 then finds the game destroyed already).
    host::ShellServices::current().quit(0);
    return 2;
}

void AppZEBKROX::_openBrowserFromDestroyApp() {
    if (!_exitUrl)
        return;
    if (Instance->platformRequest(_exitUrl))
        return;
    const std::string url = _exitUrl->toUtf8();
    if (!host::Browser::isWebAddress(url))
        reportProblem("refused the address " + url + ": only http and https addresses are handed over");
    else
        reportProblem("no browser took the address " + url);
}

void AppZEBKROX::runThread_OpenBrowser() {}

void AppZEBKROX::hook_enableBrowser() {
    _ignorePauseEvents = true;
}

void AppZEBKROX::hook_disableBrowser() {
    _ignorePauseEvents = false;
}

void AppZEBKROX::hook_tryOpenBrowser() {
    browserStatus = openBrowser(browserUrl);
}

void AppZEBKROX::hook_tryOpenBrowserBeforeExit() {
    browserStatus = openBrowser(browserUrl);
}

bool AppZEBKROX::hook_canOpenBrowser() {
    return true;
}

// Opening always ends the game first.
bool AppZEBKROX::hook_canOpenBrowserWithoutExitingApplication() {
    return false;
}

// Never in this system: the page opens at once or not at all.
bool AppZEBKROX::hook_isBrowserOpeningLater() {
    return browserStatus == 1;
}

bool AppZEBKROX::hook_showMessageAfterExit() {
    return browserAfterExitMsg != nullptr;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_OpenBrowserConfirm() {
    return browserOpenConfirmMsg;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_BrowserMessage() {
    return browserStatus == 1 ? browserOpenLaterMsg : browserAfterExitMsg;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_ExitToOpenBrowserConfirm() {
    return browserExitConfirmMsg;
}

void AppZEBKROX::paintView_OpenBrowserConfirm() {
    paintMessageScreen(nullptr, browserBg);
    paintPointerFlash();
}

void AppZEBKROX::paintView_BrowserMessage() {
    paintMessageScreen(nullptr, browserBg);
    paintPointerFlash();
}

void AppZEBKROX::paintView_ExitToOpenBrowserConfirm() {
    paintMessageScreen(nullptr, browserBg);
    paintPointerFlash();
}

// The alert that saving is not possible, drawn like the browser's messages.
void AppZEBKROX::paintView_SavingNotPossibleAlert() {
    paintMessageScreen(nullptr, 0);
    paintPointerFlash();
}

// ---------------------------------------------------------------------------
// [SECTION] Get more games
// ---------------------------------------------------------------------------
// "/get-more-games-simple.txt" switches the main menu's entry on
// ("GetMoreGamesSimpleEnabled=TRUE", exactly) and gives its label and page address
// per language ("MenuItem-" and "Url-" + the language code).

namespace {

// The value of prefix + the language code, the key built in sb.
StringRef localizedProperty(const StringRef& prefix) {
    StringRef language = AppZEBKROX::Instance->getLanguageCode();
    AppZEBKROX::Ref<java::lang::StringBuffer> key = AppZEBKROX::initStringBuffer(prefix);
    if (language)
        key->append(language->units(), language->length());
    return AppZEBKROX::getPropertyValue(key->toString());
}

} // namespace

void AppZEBKROX::initGetMoreGamesSimple() {
    if (!readPropertyFileFromResource(GMG_SIMPLE_RESOURCE_FILE)) {
        reportProblem("the property file " + GMG_SIMPLE_RESOURCE_FILE->toUtf8() +
                      " is missing; the main menu offers no more games");
        initFailedMessage = new String(u"Get More Games Simple initialization failed!");
        _lastTrigger = Trigger::GET_MORE_GAMES_READY;
        return;
    }
    if (getPropertyValue(GMG_SIMPLE_ENABLED_PROPERTY) == nullptr)
        reportProblem("the property file " + GMG_SIMPLE_RESOURCE_FILE->toUtf8() + " does not say " +
                      GMG_SIMPLE_ENABLED_PROPERTY->toUtf8() + "; the main menu offers no more games");
    gmgSimpleEnabled =
        GMG_SIMPLE_SET_ENABLED_PROPERTY_VALUE->equals(getPropertyValue(GMG_SIMPLE_ENABLED_PROPERTY));
    if (!gmgSimpleEnabled)
        return;
    gmgSimpleMenuItemLabel = localizedProperty(GMG_SIMPLE_MENU_ITEM_PROPERTY_PREFIX);
    gmgSimpleURL = localizedProperty(GMG_SIMPLE_URL_PROPERTY_PREFIX);
    gmgSimpleUseImage = false;
}

void AppZEBKROX::loadGetMoreGamesSimpleResources() {
    if (gmgSimpleUseImage)
        simpleAdvert = loadImage(getResourceFile(GMG_ADVERT_RESOURCE));
    gmgSimpleLoaded = true;
}

bool AppZEBKROX::hook_isGetMoreGamesSimpleEnabled() {
    return gmgSimpleEnabled;
}

bool AppZEBKROX::hook_wasBrowserEnteredFromGetMoreGamesSimple() {
    return gmgSimpleBrowserSessionId == browserSessionId;
}

void AppZEBKROX::hook_enterBrowserFromGetMoreGamesSimple() {
    gmgSimpleBrowserSessionId =
        enterBrowser(CUIBackground::MENU, gmgSimpleURL, getString(Text::NO_BROWSER),
                     getString(Text::OPEN_LATER), getString(Text::AFTER_EXIT), getString(Text::EXIT_CONFIRM));
}

void AppZEBKROX::hook_exitBrowserFromGetMoreGamesSimple() {
    gmgSimpleBrowserSessionId = -1;
}

void AppZEBKROX::paintView_LoadGetMoreGamesSimple() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::MENU);
}

} // namespace defaultpkg
