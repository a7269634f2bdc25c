// The developer test mode: a touch keypad opened by a gesture in the top-left corner,
// the code decoder it feeds through the key path, the five test aids its codes start
// (the ballast with its banner, the string check, the bitmap-font check and its
// pages) and the overlays painted after every frame. DeveloperCodes.h holds the
// gesture's settings and the codes.
//
// Sections:
//   [SECTION] Codes
//   [SECTION] Test mode and string check
//   [SECTION] Gesture and keypad
//   [SECTION] Overlays
//
// "/$check" (StringCheckFile), big-endian, records until a string number of -1:
//   string (s16), count (s8), per check: kind (s8), area (u8), font (s8) and, for a
//   kind other than 0, a second font (s8).
// The reader counts its position against the file's size, because the runtime's
// stream answers -1 past the end instead of failing: a cut file ends the report with
// where it stopped; a string number outside 0..532 or a font outside 0..7 skips its
// check.

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/DeveloperCodes.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Font.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t KEY_STAR = 42;
constexpr std::int32_t KEY_POUND = 35;
constexpr std::int32_t KEY_0 = 48;
constexpr std::int32_t KEY_9 = 57;

constexpr std::int32_t BALLAST_BYTES = 2048;
constexpr std::int32_t FONT_SLOTS = 8;

bool isFontSlot(std::int32_t font) {
    return font >= 0 && font < FONT_SLOTS;
}

constexpr std::int32_t KEYPAD_OPEN = 4;
constexpr std::int32_t KEYPAD_CELLS = 15;
constexpr std::int32_t CELL_OK = 13;
constexpr const char16_t* CELL_LABELS[KEYPAD_CELLS] = {u"1", u"2", u"3", u"4", u"5",    u"6",  u"7",   u"8",
                                                       u"9", u"*", u"0", u"#", nullptr, u"ok", nullptr};

A::Ref<java::lang::String> text(const char16_t* units) {
    return A::Ref<java::lang::String>(new java::lang::String(units));
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Codes
// ---------------------------------------------------------------------------

void AppZEBKROX::_checkCheat(std::int32_t keyCode) {
    if (keyCode == KEY_STAR) {
        _cheatCode = 0;
    } else if (keyCode == KEY_POUND) {
        // Only a code begun with "*" and holding a digit other than leading zeros is
        // offered; "#" alone, or "*" then "#", leaves nothing.
        const std::int32_t code = _cheatCode;
        _cheatCode = -1;
        if (code <= 0)
            return;
        Instance->cheat(code);
        switch (code) {
        case DeveloperCode::TEST_MODE:
            _toggleTestMode();
            break;
        case DeveloperCode::STRING_CHECK:
            _checkStrings();
            break;
        case DeveloperCode::FONT_CHECK:
            _checkBitmapFonts();
            break;
        case DeveloperCode::FONT_PAGE_DOWN:
            _fontCheckYOffset += 1;
            requestRepaint(true);
            break;
        case DeveloperCode::FONT_PAGE_UP:
            _fontCheckYOffset -= 1;
            requestRepaint(true);
            break;
        default:
            break;
        }
    } else if (keyCode >= KEY_0 && keyCode <= KEY_9) {
        // Shifted as unsigned: a long run of digits wraps instead of overflowing.
        _cheatCode = static_cast<std::int32_t>(static_cast<std::uint32_t>(_cheatCode) << 4 |
                                               static_cast<std::uint32_t>(keyCode - KEY_0));
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Test mode and string check
// ---------------------------------------------------------------------------

void AppZEBKROX::_toggleTestMode() {
    if (_testModeOverHead != nullptr)
        _testModeOverHead = nullptr;
    else
        _testModeOverHead = Array<std::int8_t>::create(BALLAST_BYTES);
    // 0 means no banner, so a toggle at the clock's very start still shows one.
    const std::int32_t now = _clock->getTime();
    _testModeToggleTime = now > 0 ? now : 1;
    requestRepaint(true);
}

void AppZEBKROX::_loadStringsCompletely() {
    _prepareStringResourceLoading();
    _openStringDataStreamIfNeeded();
    while (!_loadNextString()) {
    }
}

void AppZEBKROX::_checkStrings() {
    requestRepaint(true);
    if (_stringCheckResult != nullptr) {
        _stringCheckResult = nullptr;
        return;
    }
    // The loader's stream and cursor are shared: a load in progress would lose its place.
    if (_resourceLoadingState != 0) {
        _stringCheckResult = text(u"string check refused while loading");
        return;
    }
    _oldLoaderStrings = _resourceGroupsToLoadLoader;
    _resourceGroupsToLoadLoader = readResourceGroupFromDatabase(Group::STRING_CHECK);
    _loadStringsCompletely();

    Ref<DataInputStream> in = openResourceStream(getResourceFile(_STRING_CHECK_RESOURCE_NAME));
    Ref<String> report = in == nullptr ? text(u"check file missing") : _runStringChecks(in, in->available());
    if (in != nullptr)
        in->close();

    _resourceGroupsToLoadLoader = _oldLoaderStrings;
    _oldLoaderStrings = nullptr;
    // Without earlier groups nothing was loaded for them: keep what the check loaded.
    if (_resourceGroupsToLoadLoader != nullptr)
        _loadStringsCompletely();
    _stringCheckResult = report;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::_runStringChecks(Ref<DataInputStream> in, std::int32_t size) {
    Ref<StringBuffer> report = new StringBuffer(16);
    Ref<StringBuffer> line = new StringBuffer(16);
    std::int32_t position = 0;
    std::int32_t damagedAt = -1;
    // False, with the place noted, when fewer than n bytes are left.
    auto have = [&](std::int32_t n) {
        if (position + n <= size)
            return true;
        damagedAt = position;
        return false;
    };

    while (have(2)) {
        const std::int32_t id = in->readShort();
        position += 2;
        if (id == -1 || !have(1))
            break;
        const std::int32_t count = in->readByte();
        position += 1;
        Ref<String> string = getString(id); // null for a number outside 0..532
        line->setLength(0);
        for (std::int32_t i = 0; i < count && have(3); ++i) {
            const std::int32_t kind = in->readByte();
            const std::int32_t area = in->readUnsignedByte();
            const std::int32_t font = in->readByte();
            position += 3;
            std::int32_t second = font;
            if (kind != 0) {
                if (!have(1))
                    break;
                second = in->readByte();
                position += 1;
            }
            if (string == nullptr || !isFontSlot(font) || !isFontSlot(second))
                continue;
            const std::int32_t err = _validateString(string, second, font, area, kind != 0, kind == 2);
            if (err == 0)
                continue;
            if (line->length() > 0)
                line->append(u",");
            line->append(i)->append(u":")->append(err);
        }
        if (line->length() > 0) {
            if (report->length() > 0)
                report->append(u"; ");
            report->append(id)->append(u"=")->append(line);
        }
        if (damagedAt >= 0)
            break;
    }
    if (damagedAt >= 0) {
        if (report->length() > 0)
            report->append(u"; ");
        report->append(u"check file damaged at byte ")->append(damagedAt);
    }
    return report->toString();
}

// ---------------------------------------------------------------------------
// [SECTION] Gesture and keypad
// ---------------------------------------------------------------------------

void AppZEBKROX::_paintPointerDebugEntryScreen(Ref<Graphics> g) {
    // After the frame: its own drawing state, on the canvas's graphics.
    prePaint(g);
    if (_pointerCheatState < KEYPAD_OPEN)
        _trackPointerDebugGesture();
    if (_pointerCheatState == KEYPAD_OPEN)
        _paintPointerDebugKeypad();
    graphics = nullptr;
}

void AppZEBKROX::_trackPointerDebugGesture() {
    if (_pointerCount == 0)
        return;
    const std::int32_t state = _pointerData[0][PointerTrack::STATE];
    if (state != PointerTrack::PRESSED && state != PointerTrack::RELEASED)
        return;
    const std::int32_t now = _clock->getTime();
    const std::int32_t since = now - _pointerCheatTime;
    const bool inRegion =
        px >= 0 && py >= 0 && px < DeveloperCode::GESTURE_REGION && py < DeveloperCode::GESTURE_REGION;
    bool accepted;
    switch (_pointerCheatState) {
    case 0: // the long press starts
        accepted = state == PointerTrack::PRESSED;
        break;
    case 1: // ... and ends after the minimum hold
        accepted = state == PointerTrack::RELEASED && since >= DeveloperCode::GESTURE_HOLD_MS;
        break;
    case 2: // a quick press
        accepted = state == PointerTrack::PRESSED && since <= DeveloperCode::GESTURE_STEP_MS;
        break;
    default: // and a quick release
        accepted = state == PointerTrack::RELEASED && since <= DeveloperCode::GESTURE_STEP_MS;
        break;
    }
    if (accepted && inRegion) {
        _pointerCheatState += 1;
        _pointerCheatTime = now;
        if (_pointerCheatState == KEYPAD_OPEN)
            requestRepaint(true);
        return;
    }
    _pointerCheatState = 0;
    _pointerCheatTime = 0;
    // A press that broke the sequence may still begin a new one.
    if (state == PointerTrack::PRESSED && inRegion) {
        _pointerCheatState = 1;
        _pointerCheatTime = now;
    }
}

void AppZEBKROX::_paintPointerDebugKeypad() {
    _enterScreenFrame(60, 40, 360, 240);
    const std::int32_t kw = cw, kh = ch;
    for (std::int32_t n = 0; n < KEYPAD_CELLS; ++n) {
        if (CELL_LABELS[n] == nullptr)
            continue;
        const std::int32_t x = n % 3 * (kw * 5 / 16) + kw / 16;
        const std::int32_t y = kh / 36 + n / 3 * (kh * 7 / 36);
        __if(x, y, kw / 4, kh / 6, x, y);
        const bool touched =
            _pointerCount > 0 && _pointerData[0][PointerTrack::STATE] != 0 && isInsideElement(px, py);
        const bool pressedNow = touched && _pointerData[0][PointerTrack::STATE] == PointerTrack::PRESSED;
        useItem(0x000000);
        if (!touched) {
            setColor(graphics, 0xFFFFFF);
            drawItemName(CFonts::PLATFORMSYSTEM_LIGHT, text(CELL_LABELS[n]),
                         Graphics::HCENTER | Graphics::VCENTER);
        }
        _endIf();
        if (!pressedNow)
            continue;
        requestRepaint(true);
        // A key's touch ends here, "ok" included: the screen under the keypad never
        // sees it (it would press whatever lies beneath, such as Exit or Yes).
        _pointerCount = 0;
        if (n == CELL_OK) {
            _pointerCheatState = 0;
            _pointerCheatTime = 0;
            break;
        }
        // A tap on a key is a press and a release of that key.
        const std::int32_t key = CELL_LABELS[n][0];
        _keyPressed(key);
        _keyReleased(key);
    }
    _endIf();
}

// ---------------------------------------------------------------------------
// [SECTION] Overlays
// ---------------------------------------------------------------------------

void AppZEBKROX::_paintStringCheckResults(Ref<Graphics> g, std::int32_t, std::int32_t) {
    if (_stringCheckResult == nullptr || _stringCheckResult->length() == 0)
        return;
    prePaint(g);
    _enterScreenFrame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // The report is red whatever colour the font slot carries: drawn line by line
    // with the slot's system font.
    Ref<Font> font = _systemFonts[CFonts::PLATFORMSYSTEM_DARK];
    if (font == nullptr)
        font = Font::getDefaultFont();
    graphics->setFont(font);
    setColor(graphics, 0xFF0000);
    const Ref<String> report = _stringCheckResult;
    std::int32_t y = 0;
    for (std::int32_t start = 0; start < report->length() && y < ch;) {
        const std::int32_t length = nextLine(CFonts::PLATFORMSYSTEM_DARK, cw, report, start);
        if (length <= 0)
            break;
        graphics->drawSubstring(report, start, length, 0, y, Graphics::TOP | Graphics::LEFT);
        start += length;
        y += font->getHeight();
    }
    _endIf();
    graphics = nullptr;
}

void AppZEBKROX::_paintFontCheckResults(Ref<Graphics> g, std::int32_t width, std::int32_t height) {
    if (_fontCheckString == nullptr)
        return;
    prePaint(g);
    setColor(graphics, 0x666666);
    fillRect(graphics, 0, 0, width, height);
    drawMultiLineStringNoScroll(graphics, 0, -160 * _fontCheckYOffset, width,
                                20 * getFontHeight(_fontToCheck), _fontCheckString, _fontToCheck,
                                _fontToCheck, Graphics::TOP | Graphics::LEFT);
    graphics = nullptr;
}

} // namespace defaultpkg
