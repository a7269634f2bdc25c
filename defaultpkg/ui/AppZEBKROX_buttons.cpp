// The touch widgets: the corner icon keys and the tap flash, the button face, push
// buttons, the soft keys of a view (as icon keys, a centre button or a stacked pair)
// and the splash screens' continue button, and the section header of the sectioned
// text screens and the text panel with its page arrows. Each control is hit-tested while it is painted and
// posts its command or trigger in _lastTrigger, which the view handler fires after the frame.
//
// Sections:
//   [SECTION] Touches on a control
//   [SECTION] Pointer icon and tap flash
//   [SECTION] Button face and buttons
//   [SECTION] Soft keys
//   [SECTION] Section header
//   [SECTION] Text panel

#include <cstdint>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/TextBox.h"
#include "defaultpkg/ui/UiLocal.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

// The button art is 41 rows high; shorter buttons lose rows from its middle.
constexpr std::int32_t BUTTON_ART_HEIGHT = 41;
constexpr std::int32_t BUTTON_PIECE = 24;

constexpr PackedElement CENTRE_BUTTON = element::pack(146, 284, 188, 32);
constexpr PackedElement SOFTKEY_LIST_ENTRIES[] = {element::pack(146, 250, 188, 32), CENTRE_BUTTON};
// Shared by both entries, so that a finger may slide from one onto the other.
constexpr PackedElement SOFTKEY_LIST_LOCK = element::pack(30, 72, 420, 177);
constexpr PackedElement SECTION_LEFT_ARROW = element::pack(14, 93, 36, 36);
constexpr PackedElement SECTION_RIGHT_ARROW = element::pack(430, 93, 36, 36);

constexpr std::int32_t ICON_KEY_WIDTH = 37;
constexpr std::int32_t PLATFORM_STRING_CONTINUE = 11;

using A = AppZEBKROX;

// What the touches of this frame do to a control filling the current frame: the
// newest position of each touch, edges included, the last touch inside deciding
// (ACT when it was released in this frame, else HIGHLIGHT), with its track (-1 none).
// The finger on the match joystick never presses a control.
struct Touch {
    std::int32_t action = 0;
    std::int32_t track = -1;
};

Touch touchOnControl() {
    Touch touch;
    for (std::int32_t i = 0; i < A::_pointerCount; ++i) {
        if (A::_currentView == View::Game && i == A::joystickPointerIndex)
            continue;
        const auto& track = A::_pointerData[i];
        std::int32_t positions = track[PointerTrack::COUNT];
        if (positions < 1)
            continue; // nothing recorded to test
        std::int32_t x = A::getPointerX(i, positions - 1);
        std::int32_t y = A::getPointerY(i, positions - 1);
        if (A::isInsideElement(x, y)) {
            touch.action = track[PointerTrack::STATE] == PointerTrack::RELEASED ? A::POINTERACTION_ACT
                                                                                : A::POINTERACTION_HIGHLIGHT;
            touch.track = i;
        }
    }
    return touch;
}

std::int32_t touchAction() {
    return touchOnControl().action;
}

// The touch that came down on a push button (_buttonPressId, where it came down) and
// the button's command at that moment (_buttonPressCommand). A release acts only with
// that command: a button whose command changes under a finger still down (a typed
// line's More that turns into Next as the line ends) does nothing for that finger.
// Returns whether the touch deciding `touch` may act on a button showing `command`.
bool actsWithCommand(const Touch& touch, std::int32_t command) {
    if (touch.track < 0)
        return false;
    const auto& track = A::_pointerData[touch.track];
    const std::int32_t id = track[PointerTrack::ID], x = track[PointerTrack::PRESS_X],
                       y = track[PointerTrack::PRESS_Y];
    if (track[PointerTrack::STATE] == PointerTrack::PRESSED) {
        A::_buttonPressId = id;
        A::_buttonPressX = x;
        A::_buttonPressY = y;
        A::_buttonPressCommand = command;
    }
    if ((touch.action & A::POINTERACTION_ACT) == 0)
        return false;
    // A touch whose coming down the button did not see acts as the button is now.
    if (A::_buttonPressId != id || A::_buttonPressX != x || A::_buttonPressY != y)
        return true;
    A::_buttonPressId = -1;
    return A::_buttonPressCommand == command;
}

// A label on a button face, raised with the face while it is held.
void drawButtonLabel(const A::Ref<java::lang::String>& label, bool raised) {
    A::drawString(CFonts::DEFAULT, label, A::cw / 2, A::ch / 2 - (raised ? 2 : 0), CENTRED);
}

struct IconKey {
    std::int32_t outfit;
    bool left;
};

// The icon soft key of a command; outfit 0 for a command without one.
IconKey iconKeyFor(std::int32_t command) {
    switch (command) {
    case 2:
    case 7:
    case 8:
    case 15:
    case 24:
        return {Outfit::IconBack, true};
    case 9:
        return {Outfit::IconMenu, true};
    case 10:
        return {Outfit::IconSkip, false};
    case 12:
        return {Outfit::IconPause, false};
    case 16:
        return {Outfit::IconResume, false};
    case 23:
        return {Outfit::IconDone, false};
    default:
        return {0, false};
    }
}

// The career portrait beside an event's text: 0 for none. The rules are tried in order.
std::int32_t eventPortrait() {
    if (A::careerOpponentIndex == 10)
        return Outfit::PortraitManager;
    if (A::currentCutScene == CutScene::BRAND1_FIRST_MATCH)
        return Outfit::PortraitAnnouncer;
    std::int32_t slot = A::selectedCawIndex;
    bool known = slot >= 0 && slot < A::CAW_SLOTS;
    std::int32_t progress = known ? A::CAW_CAREER_PROGRESS[slot] : -1;
    bool titleStage = known && (progress == 19 || progress == 24) && A::CAW_CAREER_PROGRESSED[slot];
    std::int32_t brand = known ? A::CAW_BRAND[slot] : -1;
    if (titleStage && brand == 1)
        return Outfit::PortraitAnnouncer;
    if (A::currentCutScene == CutScene::BRAND0_FIRST_MATCH)
        return Outfit::PortraitRival;
    if (titleStage && brand == 0)
        return Outfit::PortraitRival;
    return 0;
}

std::int32_t primaryCommand() {
    std::int32_t c = A::_currentCommands[CommandSlot::PRIMARY];
    return c != Command::EMPTY ? c : A::_currentCommands[CommandSlot::FIRE];
}

std::int32_t secondaryCommand() {
    std::int32_t c = A::_currentCommands[CommandSlot::SECONDARY];
    return c != Command::EMPTY ? c : A::_currentCommands[CommandSlot::SECONDARY_ALTERNATIVE];
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Pointer icon and tap flash
// ---------------------------------------------------------------------------

bool AppZEBKROX::paintPointerIcon(std::int32_t trigger, std::int32_t width, std::int32_t outfit, bool left) {
    std::int32_t keyWidth = width + 24;
    _if(element::pack(left ? 6 : 474 - keyWidth, 284, keyWidth, 32), 0, 0);
    std::int32_t action = touchAction();
    bool highlighted = (action & POINTERACTION_HIGHLIGHT) != 0;
    bool activated = (action & POINTERACTION_ACT) != 0;
    if (activated)
        _lastTrigger = trigger;
    drawSoftkeyBackground(highlighted);
    if (highlighted)
        drawOutfit(graphics, outfit, cw >> 1, (ch >> 1) - 2, 1);
    else
        drawOutfit(graphics, outfit, cw >> 1, ch >> 1, 0);
    _endIf();
    return activated;
}

void AppZEBKROX::paintPointerFlash() {
    if (_pointerCount > 0) {
        std::int32_t state = _pointerData[0][PointerTrack::STATE];
        if (state == PointerTrack::RELEASED) {
            pointerReleaseX = px;
            pointerReleaseY = py;
            std::int32_t dx = px - pointerDownX;
            std::int32_t dy = py - pointerDownY;
            // A drag of 20 px or more is no tap.
            if (dx * dx + dy * dy < 400)
                pointerReleaseTick = tickNumber;
        } else if (state == PointerTrack::PRESSED) {
            pointerDownX = px;
            pointerDownY = py;
        }
    }
    // Drawn over itself once, twice, three times: it brightens over three ticks.
    std::int32_t ticks = tickNumber - pointerReleaseTick;
    if (ticks >= 1 && ticks <= 3)
        for (std::int32_t i = 0; i < ticks; ++i)
            drawOutfit(graphics, Outfit::TapFlash, pointerReleaseX, pointerReleaseY, 0);
}

void AppZEBKROX::paintView_SoundSelected() {
    paintPointerFlash();
}

void AppZEBKROX::paintView_PauseSoundSelected() {
    paintPointerFlash();
}

// ---------------------------------------------------------------------------
// [SECTION] Button face and buttons
// ---------------------------------------------------------------------------

void AppZEBKROX::drawSoftkeyBackground(bool pressed) {
    const std::int32_t cut = BUTTON_ART_HEIGHT - ch;
    // Each piece twice: its top rows at the top, its bottom rows at the bottom, and
    // the `cut` rows between them left out.
    auto piece = [cut](std::int32_t outfit, std::int32_t x, std::int32_t time, std::int32_t clipWidth) {
        saveClip(graphics);
        setClip(graphics, 0, 0, clipWidth, ch - cut);
        drawOutfit(graphics, outfit, x, 0, time);
        restoreClip(graphics);
        saveClip(graphics);
        setClip(graphics, 0, ch - cut, clipWidth, cut);
        drawOutfit(graphics, outfit, x, -cut, time);
        restoreClip(graphics);
    };

    drawMenuShadow(pressed, 0, cw);
    piece(Outfit::MenuButtonCap, 0, pressed ? 2 : 0, cw);
    std::int32_t middles = (cw - BUTTON_PIECE) / BUTTON_PIECE;
    for (std::int32_t i = 0; i < middles; ++i)
        piece(Outfit::MenuButtonFill, BUTTON_PIECE + BUTTON_PIECE * i, pressed ? 1 : 0, cw - BUTTON_PIECE);
    piece(Outfit::MenuButtonCap, cw - BUTTON_PIECE, pressed ? 3 : 1, cw);

    // The pressed face is raised on a darker lip: its pattern stops short of the bottom.
    saveClip(graphics);
    if (pressed)
        setClip(graphics, 4, 1, cw - 8, ch - 5);
    else
        setClip(graphics, 4, 3, cw - 8, ch - 3);
    for (std::int32_t c = 0; c <= cw / PATTERN_TILE_WIDTH; ++c)
        for (std::int32_t r = 0; r <= ch / PATTERN_TILE_HEIGHT; ++r)
            drawOutfit(graphics, Outfit::ButtonPattern, PATTERN_TILE_WIDTH * c, PATTERN_TILE_HEIGHT * r, 0);
    restoreClip(graphics);
}

void AppZEBKROX::paintButton(PackedElement button, std::int32_t command, Ref<String> label) {
    // A finger may miss the button by 8 px and still press it.
    _if(expandElement(button, 8, 8), 0, 0);
    const Touch touch = touchOnControl();
    _endIf();
    bool held = (touch.action & POINTERACTION_HIGHLIGHT) != 0;
    _if(button, 0, 0);
    drawSoftkeyBackground(held);
    drawButtonLabel(label, held);
    if (actsWithCommand(touch, command) && _applicationSuperState != SUPER_STATE_SUSPENDED)
        _lastTrigger = command;
    _endIf();
}

// ---------------------------------------------------------------------------
// [SECTION] Soft keys
// ---------------------------------------------------------------------------

void AppZEBKROX::paintSoftkeysAsList(Ref<String> primaryLabel, Ref<String> secondaryLabel,
                                     std::int32_t primary, std::int32_t secondary) {
    const Ref<String> labels[] = {primaryLabel, secondaryLabel};
    const std::int32_t commands[] = {primary, secondary};
    std::int32_t highlighted = -1;
    for (std::int32_t i = 0; i < 2; ++i) {
        PackedElement entry = SOFTKEY_LIST_ENTRIES[i];
        _if(entry, 0, 0);
        std::int32_t r =
            resolvePointerActions(SOFTKEY_LIST_LOCK, entry, {.hover = true, .actOnRelease = true});
        if ((r & POINTERACTION_HIGHLIGHT) != 0) {
            setSelectedListItemIndex(i);
            highlighted = i;
        }
        if ((r & POINTERACTION_ACT) != 0)
            _lastTrigger = commands[i];
        _endIf();
        _if(entry, 0, 0);
        drawSoftkeyBackground(highlighted == i);
        drawButtonLabel(labels[i], highlighted == i);
        _endIf();
    }
}

void AppZEBKROX::paintPointerStyleSoftkeys(Ref<String> primaryLabel, Ref<String> secondaryLabel,
                                           std::int32_t primary, std::int32_t secondary) {
    std::int32_t flags = readDatabase(Table::VIEWS, _currentView, 2);
    if ((flags & ViewFlag::SOFTKEYS_STACKED) != 0) {
        paintSoftkeysAsList(primaryLabel, secondaryLabel, primary, secondary);
        return;
    }
    // The icon key shows the secondary command, or the primary one when it is alone.
    std::int32_t iconCommand = Command::EMPTY;
    if (secondaryLabel != nullptr)
        iconCommand = secondary;
    else if (primaryLabel != nullptr)
        iconCommand = primary;
    IconKey key = iconKeyFor(iconCommand);
    if (key.outfit != 0)
        paintPointerIcon(iconCommand, ICON_KEY_WIDTH, key.outfit, key.left);

    bool centreView = _currentView == View::Game || _currentView == View::MatchOutro ||
                      _currentView == View::GameIntro || _currentView == View::Rewards ||
                      _currentView == View::GameIntroDecisionComment;
    if (primaryLabel != nullptr && ((flags & ViewFlag::SOFTKEYS_CENTRE) != 0 || centreView))
        paintButton(CENTRE_BUTTON, primary, primaryLabel);

    if (_currentView == View::CawEditor)
        paintPointerIcon(Trigger::EDITOR_SAVE_KEY, ICON_KEY_WIDTH, Outfit::IconDone, false);
    else if (_currentView == View::AddAttributesMenu && iconCommand == 26)
        paintButton(CENTRE_BUTTON, secondary, secondaryLabel);
}

void AppZEBKROX::paintButtons(bool) {
    topSoftkeyButtonDistanceFromRightSide = 0;
    paintPointerStyleSoftkeys(getPrimarySoftKeyLabel(), getSecondarySoftKeyLabel(), primaryCommand(),
                              secondaryCommand());
}

void AppZEBKROX::paintSplashButton(bool show) {
    if (show && Instance->hook_isPlatformInitializedAndSplashScreensShown())
        paintButton(CENTRE_BUTTON, primaryCommand(), _platformStrings[PLATFORM_STRING_CONTINUE]);
}

// ---------------------------------------------------------------------------
// [SECTION] Section header
// ---------------------------------------------------------------------------

void AppZEBKROX::paintSectionHeader(Ref<String> name, std::int32_t page, std::int32_t count) {
    Ref<StringBuffer> counter = initStringBuffer(getString(Text::SECTION_COUNTER));
    expandTag(counter, 0, String::valueOf(page + 1));
    expandTag(counter, 1, String::valueOf(count));
    _if(element::pack(54, 64, 372, 30), 0, 0);
    drawItemName(CFonts::SMALL, counter->toString(), CENTRED);
    _endIf();

    _if(element::pack(54, 96, 372, 30), 0, 0);
    drawMultiLineStringNoScroll(graphics, 0, 0, cw, ch, name, CFonts::DEFAULT, CFonts::DEFAULT, CENTRED,
                                true);
    _endIf();

    auto arrow = [](PackedElement e, std::int32_t outfit, std::int32_t direction) {
        _if(e, 0, 0);
        std::int32_t r = resolvePointerActions(e, e, {.actOnRelease = true, .margin = ARROW_MARGIN});
        if ((r & POINTERACTION_ACT) != 0)
            moveSectionPage(direction);
        drawOutfit(graphics, outfit, cw / 2, ch / 2, r & POINTERACTION_HIGHLIGHT);
        _endIf();
    };
    if (page > 0)
        arrow(SECTION_LEFT_ARROW, Outfit::SectionLeft, -1);
    if (page < count - 1)
        arrow(SECTION_RIGHT_ARROW, Outfit::SectionRight, 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Text panel
// ---------------------------------------------------------------------------

void AppZEBKROX::paintTextBox(Ref<TextBox> box, PackedElement panel, PackedElement up, PackedElement down,
                              bool portrait) {
    if (panel != 0) {
        _if(panel, 0, 0);
        drawElementBg();
        _endIf();
    }
    if (box == nullptr)
        return;
    if (portrait) {
        // A zero-size box at the frame's corner: the outfit's own anchor places it.
        if (std::int32_t outfit = eventPortrait(); outfit != 0)
            drawOutfit(graphics, outfit, cw, ch, 0, 0, 0);
    }
    box->paint(graphics, 0, 0);

    // Each arrow turns the page on a release within 16 px of it.
    auto arrow = [&box](PackedElement e, std::int32_t outfit, bool next) {
        _if(e, 0, 0);
        std::int32_t r = resolvePointerActions(e, e, {.actOnRelease = true, .margin = ARROW_MARGIN});
        if ((r & POINTERACTION_ACT) != 0) {
            if (next)
                box->nextPage();
            else
                box->previousPage();
        }
        drawOutfit(graphics, outfit, cw / 2, ch / 2, r & POINTERACTION_HIGHLIGHT);
        _endIf();
    };
    if (box->canScrollDown())
        arrow(down, Outfit::TextBoxDown, true);
    if (box->canScrollUp())
        arrow(up, Outfit::TextBoxUp, false);
}

void AppZEBKROX::paintTextBox(PackedElement panel, PackedElement up, PackedElement down, bool portrait) {
    paintTextBox(getTextBoxComponent(), panel, up, down, portrait);
}

} // namespace defaultpkg
