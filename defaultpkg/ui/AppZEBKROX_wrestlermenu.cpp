// The wrestler menus: in career mode a created wrestler's slot (first level) and what
// to do with it (second level), in exhibition the player and then the opponent from
// one carousel of the roster followed by the created wrestlers. The highlighted
// wrestler turns as a 3D preview whose texture is built in a loading view of its own
// once the highlight settles. Then the match set-up: both wrestlers, rules, venue and
// difficulty, from the menus or at random.
//
// Sections:
//   [SECTION] Highlight and preview scheduling
//   [SECTION] Menu hooks
//   [SECTION] The preview's loading view
//   [SECTION] Exhibition picking and the match set-up
//   [SECTION] Predicates
//   [SECTION] Painting

#include <algorithm>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/UiLocal.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Texture2D.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t GAME_MODE_CAREER = 0;
constexpr std::int32_t GAME_MODE_EXHIBITION = 1;

// Sub-menu entries 0-10 are the roster's wrestlers, the created ones follow.
constexpr std::int32_t LAST_ROSTER_ENTRY = 10;
constexpr std::int32_t FIRST_CAW_ENTRY = LAST_ROSTER_ENTRY + 1;

// The preview is loaded this long after the last arrow step, so that stepping through
// the carousel does not load every wrestler passed.
constexpr std::int32_t PREVIEW_DELAY_MS = 800;
// The loading view stays at least this long, also for a texture ready at once.
constexpr std::int32_t LOAD_VIEW_MIN_MS = 1000;

// The loading view builds the preview afresh from these.
constexpr std::int32_t PREVIEW_CAMERA_Y = 100, PREVIEW_CAMERA_DISTANCE = 250, PREVIEW_CAMERA_ANGLE = 200,
                       PREVIEW_LOOK_AT_Y = 100;
// The camera turns this much a frame (512 a turn) and eases to its rest by 30/256.
constexpr std::int32_t CAMERA_TURN = 2, CAMERA_ANGLE_MASK = 511, CAMERA_EASE = 30;

constexpr std::int32_t GRADIENT_TOP = 0x212121, GRADIENT_BOTTOM = 0xC8C8C8;

constexpr PackedElement TOP_DOTS = element::pack(0, 4, 480, 14);
constexpr PackedElement TITLE = element::pack(0, 16, 480, 34);
constexpr PackedElement SUB_DOTS = element::pack(0, 48, 480, 14);
constexpr PackedElement LEFT_ARROW = element::pack(4, 130, 24, 42);
constexpr PackedElement RIGHT_ARROW = element::pack(452, 130, 24, 42);
constexpr PackedElement NAME_STRIP = element::pack(0, 212, 480, 44);
constexpr std::int32_t LEFT_ARROW_X = 16, RIGHT_ARROW_X = 464, ARROW_Y = 151;
// The sub menu's dots: kind 4 in career mode, the exhibition carousel's kind 3.
constexpr std::int32_t CAREER_TOP_DOTS = 2, CAREER_SUB_DOTS = 4, EXHIBITION_DOTS = 3;

bool isCareer() {
    return A::selectedGameMode == GAME_MODE_CAREER;
}

bool isExhibition() {
    return A::selectedGameMode == GAME_MODE_EXHIBITION;
}

std::int32_t now() {
    return A::_clock->getTime();
}

// The shown level's entry count.
std::int32_t levelCount() {
    return A::secondWrestlerMenuLevel ? A::Instance->getListItemCount_WrestlerSubMenuList()
                                      : A::Instance->getListItemCount_WrestlerMenuList();
}

// The career's first level ends with the entry that creates a new wrestler.
bool isNewWrestlerHighlighted() {
    return isCareer() && !A::secondWrestlerMenuLevel &&
           A::selectedWrestlerMenuList == A::Instance->getListItemCount_WrestlerMenuList() - 1;
}

// The preview is due from clock time `at`; the name swings from now.
void schedulePreview(std::int32_t at) {
    A::loadWrestlerDelay = at;
    A::selectionInWrestlerTime = now();
    A::wrestlerLoaded = false;
}

bool firstTouchDown() {
    if (A::_pointerCount <= 0)
        return false;
    const std::int32_t state = A::_pointerData[0][PointerTrack::STATE];
    return state == PointerTrack::PRESSED || state == PointerTrack::HELD;
}

// The wrestler the loading view builds: the opponent once the player is picked in
// exhibition, else the player.
A::Ref<Wrestler> previewedWrestler() {
    if (!isCareer() && A::wrestlersSelectedCount != 0 && A::opponent != A::player)
        return A::opponent;
    return A::player;
}

// One carousel arrow: steps the highlight by `step` on its touches; drawn lit while
// pressed.
void paintArrow(PackedElement arrow, std::int32_t outfit, std::int32_t x, std::int32_t step) {
    A::_if(arrow, 0, 0);
    std::int32_t r = 0;
    if (!A::doNotHandleCawEditorDotPointerSupport) {
        r = A::resolvePointerActions(arrow, arrow,
                                     {.actOnDown = true, .actOnRelease = true, .margin = ARROW_MARGIN});
        if ((r & A::POINTERACTION_ACT) != 0)
            A::tickWrestlerMenuLists(step);
    }
    A::_endIf();
    A::drawOutfit(A::graphics, outfit, x, ARROW_Y, (r & A::POINTERACTION_HIGHLIGHT) != 0 ? 0 : 1);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Highlight and preview scheduling
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getHighlightedWrestler() {
    if (secondWrestlerMenuLevel && isExhibition())
        return selectedWrestlerSubMenuList;
    return selectedWrestlerMenuList;
}

bool AppZEBKROX::isLoadingWrestlerRequired() {
    const std::int32_t h = getHighlightedWrestler();
    if (isCareer()) {
        if (isNewWrestlerHighlighted())
            return false;
        return h != lastWrestlerLoaded;
    }
    if (wrestlersSelectedCount > 0 && h == selectedPlayer) {
        characterLockedReasonStringIndex = Text::WRESTLER_TAKEN;
        return false;
    }
    return h != lastWrestlerLoaded;
}

void AppZEBKROX::tickWrestlerMenuLists(std::int32_t d) {
    const std::int32_t n = levelCount();
    if (n > 0) {
        std::int32_t& selection =
            secondWrestlerMenuLevel ? selectedWrestlerSubMenuList : selectedWrestlerMenuList;
        selection = (n + d + selection) % n;
    }
    if (isLoadingWrestlerRequired())
        schedulePreview(now() + PREVIEW_DELAY_MS);
    else
        wrestlerLoaded = true;
    resetAllKeys();
    _actions = 0;
    refreshCommands();
}

// ---------------------------------------------------------------------------
// [SECTION] Menu hooks
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initGameMode() {
    wrestlersSelectedCount = 0;
    selectedWrestlerMenuList = 0;
    selectedWrestlerSubMenuList = 0;
    lastWrestlerLoaded = 0;
    if (isCareer())
        initCawWrestler(player, 0);
    else
        initExhibitionWrestler(player);
    wrestlerLoaded = true;
    hook_initLoadMenu();
    initLoadCharacter();
}

void AppZEBKROX::hook_initWrestlerMenu() {
    secondWrestlerMenuLevel = false;
    playMusic(Sound::MENU_MUSIC, 100, 1000);
}

void AppZEBKROX::hook_initWrestlerSubMenu() {
    secondWrestlerMenuLevel = true;
    if (isLoadingWrestlerRequired())
        _lastTrigger = Trigger::LOAD_WRESTLER;
}

// A finger on a dot holds the preview back; its release lets it load at once.
void AppZEBKROX::hook_tickWrestlerMenu() {
    if (pointerPressedInCawDot) {
        if (!isLoadingWrestlerRequired() || firstTouchDown())
            wrestlerLoaded = true;
        else
            schedulePreview(now());
    }
    if (!firstTouchDown())
        pointerPressedInCawDot = false;
    doNotHandleCawEditorDotPointerSupport = false;
    if (now() >= loadWrestlerDelay && !wrestlerLoaded) {
        _lastTrigger = Trigger::LOAD_WRESTLER;
        // The dots and arrows leave this frame's touch alone.
        doNotHandleCawEditorDotPointerSupport = true;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The preview's loading view
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initLoadWrestler() {
    Ref<Wrestler> w = player;
    if (isCareer()) {
        initCawWrestler(w, selectedWrestlerMenuList);
    } else {
        w = previewedWrestler();
        initExhibitionWrestler(w);
    }
    cawCameraY = PREVIEW_CAMERA_Y;
    cawCameraDistance = PREVIEW_CAMERA_DISTANCE;
    cawCameraAngle = PREVIEW_CAMERA_ANGLE;
    cawLookAtY = PREVIEW_LOOK_AT_Y;
    // The next load step builds the texture anew.
    if (w->isPlayer)
        m3gCharacter1Texture = nullptr;
    else
        m3gCharacter2Texture = nullptr;
}

void AppZEBKROX::hook_tickLoadWrestler() {
    Ref<Wrestler> w = player;
    if (isExhibition()) {
        w = previewedWrestler();
        initQuickMatchWrestler(w, selectedWrestlerSubMenuList);
    }
    if ((w->isPlayer ? loadCharacter1(true) : loadCharacter2(true)) != 0)
        return;
    // The view stays for more than a second, also when the texture was ready at once.
    const std::int64_t shown =
        std::min<std::int64_t>(std::int64_t{now()} - _entryTime, std::int64_t{_timeout} - _entryTime);
    if (shown <= LOAD_VIEW_MIN_MS)
        return;
    wrestlerLoaded = true;
    lastWrestlerLoaded = getHighlightedWrestler();
    _lastTrigger = Trigger::LOADED;
}

// ---------------------------------------------------------------------------
// [SECTION] Exhibition picking and the match set-up
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getFirstUnlockedExhibitionWrestler() {
    const std::int32_t n = Instance->getListItemCount_WrestlerSubMenuList();
    for (std::int32_t i = 0; i < n; ++i) {
        if (wrestlersSelectedCount > 0 && i == selectedPlayer) {
            characterLockedReasonStringIndex = Text::WRESTLER_TAKEN;
            continue;
        }
        return i;
    }
    return 0;
}

void AppZEBKROX::initQuickMatchWrestler(Ref<Wrestler> wrestler, std::int32_t entry) {
    if (entry <= LAST_ROSTER_ENTRY)
        initNormalWrestler(wrestler, entry);
    else
        initCawWrestler(wrestler, entry - FIRST_CAW_ENTRY);
}

void AppZEBKROX::initExhibitionWrestler(Ref<Wrestler> wrestler) {
    initQuickMatchWrestler(wrestler, selectedWrestlerSubMenuList);
}

void AppZEBKROX::initExhibition() {
    initQuickMatchWrestler(player, selectedPlayer);
    initQuickMatchWrestler(opponent, selectedWrestlerSubMenuList);
    currentCutScene = CutScene::MATCH_INTRO; // the plain entrance, no story
}

void AppZEBKROX::hook_setPlayer() {
    selectedPlayer = selectedWrestlerSubMenuList;
    selectedWrestlerSubMenuList = getFirstUnlockedExhibitionWrestler();
}

void AppZEBKROX::hook_increaseWrestlerSelectedCount() {
    wrestlersSelectedCount += 1;
}

void AppZEBKROX::hook_setPlayerSelectionMode() {
    wrestlersSelectedCount = 0;
    selectedWrestlerSubMenuList = selectedPlayer;
}

void AppZEBKROX::hook_setOpponentSelectionMode() {
    wrestlersSelectedCount = 1;
}

void AppZEBKROX::hook_setVenue() {
    matchVenue = selectedVenueList;
    initExhibition();
}

// Every draw lands in 0..n-1, the smallest int included: a negative entry would reach
// the roster as an index.
void AppZEBKROX::hook_randomizeRestExhibitionParameters() {
    const std::int32_t n = Instance->getListItemCount_WrestlerSubMenuList();
    const std::int32_t p = getPositiveRandom(n);
    initQuickMatchWrestler(player, p);
    std::int32_t o = getPositiveRandom(n);
    if (o == p) {
        o = p + 1;
        if (o == n)
            o = 0;
    }
    initQuickMatchWrestler(opponent, o);
    difficultyLevel = selectedDifficultyList;
    matchRules = getPositiveRandom(MatchRule::MENU_COUNT);
    matchVenue = getPositiveRandom(VENUE_COUNT);
    currentCutScene = CutScene::MATCH_INTRO; // the plain entrance, no story
}

// ---------------------------------------------------------------------------
// [SECTION] Predicates
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isExhibitionMode() {
    return isExhibition();
}

bool AppZEBKROX::hook_isExhibitionModeSelected() {
    return isExhibition();
}

// Career mode starts on the slots' level.
bool AppZEBKROX::hook_isPrimaryWrestlerMenuNeeded() {
    return isCareer();
}

bool AppZEBKROX::hook_isOpponentSelected() {
    return wrestlersSelectedCount == 2;
}

// Back on the wrestler menu leaves a level (or the opponent's picking) before the menu.
bool AppZEBKROX::hook_isBackSoftkey() {
    if (isCareer())
        return secondWrestlerMenuLevel;
    return wrestlersSelectedCount > 0;
}

// The player's own pick while the opponent is picked; the locked notice reads the
// reason set here.
bool AppZEBKROX::hook_isCharacterLocked() {
    if (wrestlersSelectedCount > 0 && selectedWrestlerSubMenuList == selectedPlayer) {
        characterLockedReasonStringIndex = Text::WRESTLER_TAKEN;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Painting
// ---------------------------------------------------------------------------

void AppZEBKROX::paintWrestlerMenu(bool arrows, bool model) {
    fillVerticalGradient(GRADIENT_TOP, GRADIENT_BOTTOM, 0, ch, true);

    // The camera keeps turning and eases back to its rest after the loading view.
    cawCameraAngle = (cawCameraAngle + CAMERA_TURN) & CAMERA_ANGLE_MASK;
    cawCameraY += ((PREVIEW_CAMERA_Y - cawCameraY) * CAMERA_EASE) >> 8;
    cawCameraDistance += ((PREVIEW_CAMERA_DISTANCE - cawCameraDistance) * CAMERA_EASE) >> 8;
    cawLookAtY += ((PREVIEW_LOOK_AT_Y - cawLookAtY) * CAMERA_EASE) >> 8;
    cawAnimation = 0;

    const bool career = isCareer();
    if (model) {
        // A new wrestler and one already taken have no look of their own to show.
        const bool untextured = career ? isNewWrestlerHighlighted() : Instance->hook_isCharacterLocked();
        paintCAWEditorM3G(untextured);
    }

    _if(TOP_DOTS, 0, 0);
    if (career)
        paintOptionDots(Instance->getListItemCount_WrestlerMenuList(), selectedWrestlerMenuList,
                        !secondWrestlerMenuLevel, CAREER_TOP_DOTS);
    else
        paintOptionDots(1, 0, false, EXHIBITION_DOTS);
    _endIf();

    _if(TITLE, 0, 0);
    Ref<String> title;
    if (career)
        title = Instance->getListItemLabel_WrestlerMenuList(selectedWrestlerMenuList);
    else
        title = getString(wrestlersSelectedCount == 0 ? Text::PICK_PLAYER : Text::PICK_OPPONENT);
    drawString(CFonts::DEFAULT, title, cw / 2, ch / 2, CENTRED);
    _endIf();

    if (secondWrestlerMenuLevel) {
        _if(SUB_DOTS, 0, 0);
        paintOptionDots(Instance->getListItemCount_WrestlerSubMenuList(), selectedWrestlerSubMenuList, true,
                        career ? CAREER_SUB_DOTS : EXHIBITION_DOTS);
        _endIf();
    }

    if (Instance->hook_isCharacterLocked())
        paintLockedMessage(characterLockedReasonStringIndex);

    if (arrows && levelCount() > 1) {
        paintArrow(LEFT_ARROW, Outfit::CarouselLeft, LEFT_ARROW_X, -1);
        paintArrow(RIGHT_ARROW, Outfit::CarouselRight, RIGHT_ARROW_X, 1);
    }

    if (secondWrestlerMenuLevel) {
        _if(NAME_STRIP, 0, 0);
        paintWrestlerName(Instance->getListItemLabel_WrestlerSubMenuList(selectedWrestlerSubMenuList), true);
        _endIf();
    }
}

void AppZEBKROX::paintView_WrestlerMenu() {
    paintWrestlerMenu(true, true);
    paintButtons(false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_WrestlerSubMenu() {
    paintWrestlerMenu(true, true);
    paintButtons(false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_LoadWrestler() {
    paintWrestlerMenu(false, false);
    _enterScreenFrame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawOutfit(graphics, Outfit::Busy, cw / 2, ch / 2, tickNumber);
    _endIf();
}

} // namespace defaultpkg
