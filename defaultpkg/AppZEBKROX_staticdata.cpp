// The statics of the game class: their definitions (empty holders and zero scalars
// from program load), the class initialiser that gives them their initial values in
// declaration order, the finaliser that releases every reference, and the instance
// field initialiser.

#include "defaultpkg/AppCanvas.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Clock.h"
#include "defaultpkg/Config.h"
#include "defaultpkg/TextBox.h"
#include "defaultpkg/TickerTask.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;

bool AppZEBKROX::__initialized = false;

// Application objects and item frames.
Reference<String> AppZEBKROX::initFailedMessage;
std::int32_t AppZEBKROX::tickInterval;
Reference<AppCanvas> AppZEBKROX::appCanvas;
Reference<javax::microedition::lcdui::Display> AppZEBKROX::display;
Reference<AppZEBKROX> AppZEBKROX::Instance;
ArrayReference<std::int8_t> AppZEBKROX::_testModeOverHead;
std::int32_t AppZEBKROX::_testModeToggleTime;
Reference<javax::microedition::lcdui::Graphics> AppZEBKROX::graphics;
std::int32_t AppZEBKROX::cw;
std::int32_t AppZEBKROX::ch;
std::int32_t AppZEBKROX::_translatedX;
std::int32_t AppZEBKROX::_translatedY;
ArrayReference<std::int32_t> AppZEBKROX::_itemStack;
std::int32_t AppZEBKROX::itemStackStop;
ArrayReference<Reference<String>> AppZEBKROX::_loadedStrings;

// Resource loader, outfits and fonts.
ArrayReference<std::int8_t> AppZEBKROX::resourceBuffer;

// Input, database, drawing, text boxes and list selections.
std::int64_t AppZEBKROX::_actions;
std::int64_t AppZEBKROX::_actionsOnCurrentTick;
std::int64_t AppZEBKROX::_actionReleases;
ArrayReference<std::int8_t> AppZEBKROX::_keyPresses;
ArrayReference<std::int8_t> AppZEBKROX::_keyPressesOnCurrentTick;
ArrayReference<std::int8_t> AppZEBKROX::_keyReleases;
std::int32_t AppZEBKROX::_lastKeyPressTime;
std::int32_t AppZEBKROX::_lastKeyReleaseTime;
Reference<String> AppZEBKROX::_DATABASE_RESOURCE_NAME;
Reference<String> AppZEBKROX::_DATABASE_GAME_RESOURCE_NAME;
Reference<String> AppZEBKROX::_DATABASE_METADATA_NAME;
std::int32_t AppZEBKROX::_dbTableCount;
std::int32_t AppZEBKROX::_dbTableGameCount;
ArrayReference<ArrayReference<std::int8_t>> AppZEBKROX::_dbTables;
ArrayReference<ArrayReference<std::int8_t>> AppZEBKROX::_dbFieldLengths;
ArrayReference<std::int16_t> AppZEBKROX::_dbRowCounts;
ArrayReference<std::int8_t> AppZEBKROX::_dbResourceGroups;
std::int32_t AppZEBKROX::selectedIntroDecisionList;
std::int32_t AppZEBKROX::selectedMatchOutroList;
std::int32_t AppZEBKROX::selectedHelpChapter;
std::int32_t AppZEBKROX::selectedCawEditorMenuList;
std::int32_t AppZEBKROX::selectedCawEditorSubMenuList;
std::int32_t AppZEBKROX::selectedWrestlerMenuList;
std::int32_t AppZEBKROX::selectedGameMode;
std::int32_t AppZEBKROX::selectedWrestlerSubMenuList;
std::int32_t AppZEBKROX::selectedCareerMenuList;
std::int32_t AppZEBKROX::selectedCharacterMenuList;
std::int32_t AppZEBKROX::selectedAddAttributesList;

// View handler, pointer and application state.
ArrayReference<Reference<String>> AppZEBKROX::_platformStrings;
std::int32_t AppZEBKROX::tickNumber;
std::int32_t AppZEBKROX::_applicationSuperState;
bool AppZEBKROX::_ignorePauseEvents;
bool AppZEBKROX::_platformInitialized;
ArrayReference<ArrayReference<std::int8_t>> AppZEBKROX::_viewCommands;
ArrayReference<std::int32_t> AppZEBKROX::_selectedMenuItemIndices;
Reference<Clock> AppZEBKROX::_clock;
std::int32_t AppZEBKROX::_currentView;
std::int32_t AppZEBKROX::_lastTrigger;
ArrayReference<std::int32_t> AppZEBKROX::_currentCommands;
ArrayReference<std::int32_t> AppZEBKROX::_menuItems;
std::int32_t AppZEBKROX::_menuItemCount;
std::int32_t AppZEBKROX::_entryTime;
std::int32_t AppZEBKROX::_timeout;
std::int32_t AppZEBKROX::_lastPaintTime;
bool AppZEBKROX::_repaintRequested;
bool AppZEBKROX::_fullRepaintInternal;
bool AppZEBKROX::_fullRepaintPublic;
Reference<TextBox> AppZEBKROX::_textBox;
std::int32_t AppZEBKROX::_listItemCount;
std::int32_t AppZEBKROX::_selectedListItemIndex;
bool AppZEBKROX::_viewSpecificOperationAlreadyPerformed;
bool AppZEBKROX::_viewSpecificThreadAlreadyStarted;
bool AppZEBKROX::_viewAlreadyPainted;
bool AppZEBKROX::_inTransition;
std::int32_t AppZEBKROX::_lastComponentPrimaryCommand;
ArrayReference<std::int32_t> AppZEBKROX::_lastView;
std::int32_t AppZEBKROX::_pointerCount;

// Match, controls, AI, cut scenes, tutorial and effects.
ArrayReference<std::int8_t> AppZEBKROX::fxType;
std::int32_t AppZEBKROX::firstEmptyFx;
std::int32_t AppZEBKROX::currentMaxId;
Reference<Clock> AppZEBKROX::gameClock;

// Menus, lists and wrestler selection.
std::int32_t AppZEBKROX::loadingBarType;
std::int32_t AppZEBKROX::loadingBackground;

namespace {

ArrayReference<ArrayReference<std::int8_t>> newByteRows(std::int32_t rows, std::int32_t columns) {
    auto array = ArrayReference<ArrayReference<std::int8_t>>::create(rows);
    for (std::int32_t i = 0; i < rows; ++i)
        array[i] = ArrayReference<std::int8_t>::create(columns);
    return array;
}

} // namespace

void AppZEBKROX::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
    initFailedMessage = nullptr;
    Config::__clinit();

    // Application objects and item frames.
    tickInterval = TICK_INTERVAL;
    appCanvas = nullptr;
    display = nullptr;
    Instance = nullptr;
    _testModeOverHead = nullptr;
    _testModeToggleTime = 0;
    graphics = nullptr;
    cw = 0;
    ch = 0;
    _translatedX = 0;
    _translatedY = 0;
    _itemStack = ArrayReference<std::int32_t>::create(ITEM_STACK_LENGTH);
    itemStackStop = 0;
    _loadedStrings = ArrayReference<Reference<String>>::create(LOADED_STRING_COUNT);

    // Resource loader, outfits and fonts.
    resourceBuffer = ArrayReference<std::int8_t>::create(RESOURCE_BUFFER_LENGTH);

    // Input, database, drawing, text boxes and list selections.
    _actions = 0;
    _actionsOnCurrentTick = 0;
    _actionReleases = 0;
    _keyPresses = ArrayReference<std::int8_t>::create(KEY_SLOTS);
    _keyPressesOnCurrentTick = ArrayReference<std::int8_t>::create(KEY_SLOTS);
    _keyReleases = ArrayReference<std::int8_t>::create(KEY_SLOTS);
    _lastKeyPressTime = 0;
    _lastKeyReleaseTime = 0;
    _DATABASE_RESOURCE_NAME = new String(u"/db");
    _DATABASE_GAME_RESOURCE_NAME = new String(u"/dbgame");
    _DATABASE_METADATA_NAME = new String(u"/dbmeta");
    _dbTableCount = 0;
    _dbTableGameCount = 0;
    _dbTables = nullptr;
    _dbFieldLengths = nullptr;
    _dbRowCounts = nullptr;
    _dbResourceGroups = nullptr;
    selectedIntroDecisionList = 0;
    selectedMatchOutroList = 0;
    selectedHelpChapter = 0;
    selectedCawEditorMenuList = 0;
    selectedCawEditorSubMenuList = 0;
    selectedWrestlerMenuList = 0;
    selectedGameMode = 0;
    selectedWrestlerSubMenuList = 0;
    selectedCareerMenuList = 0;
    selectedCharacterMenuList = 0;
    selectedAddAttributesList = 0;

    // View handler, pointer and application state.
    _platformStrings = ArrayReference<Reference<String>>::create(PLATFORM_STRING_COUNT);
    tickNumber = 0;
    _applicationSuperState = SUPER_STATE_NOT_STARTED;
    _ignorePauseEvents = false;
    _platformInitialized = false;
    _viewCommands = newByteRows(View::COUNT, VIEW_COMMAND_BYTES);
    _selectedMenuItemIndices = ArrayReference<std::int32_t>::create(View::COUNT);
    _clock = new Clock(nullptr);
    _currentView = View::NONE;
    _lastTrigger = Trigger::NONE;
    _currentCommands = ArrayReference<std::int32_t>::create(CommandSlot::COUNT);
    _menuItems = ArrayReference<std::int32_t>::create(MENU_ITEM_CAPACITY);
    _menuItemCount = 0;
    _entryTime = 0;
    _timeout = NO_TIMEOUT;
    _lastPaintTime = 0;
    _repaintRequested = false;
    _fullRepaintInternal = false;
    _fullRepaintPublic = false;
    _textBox = nullptr;
    _listItemCount = 0;
    _selectedListItemIndex = 0;
    _viewSpecificOperationAlreadyPerformed = false;
    _viewSpecificThreadAlreadyStarted = false;
    _viewAlreadyPainted = false;
    _inTransition = false;
    _lastComponentPrimaryCommand = Command::EMPTY;
    _lastView = ArrayReference<std::int32_t>::create(View::COUNT);
    _pointerCount = 0;

    // Match, controls, AI, cut scenes, tutorial and effects.
    fxType = ArrayReference<std::int8_t>::create(FX_SLOTS);
    firstEmptyFx = 0;
    currentMaxId = 0;
    gameClock = new Clock(_clock);

    // Menus, lists and wrestler selection.
    loadingBarType = 0;
    loadingBackground = 0;
}

void AppZEBKROX::__clfinalize() {
    initFailedMessage = nullptr;
    appCanvas = nullptr;
    display = nullptr;
    Instance = nullptr;
    _testModeOverHead = nullptr;
    graphics = nullptr;
    _itemStack = nullptr;
    _loadedStrings = nullptr;
    resourceBuffer = nullptr;
    _keyPresses = nullptr;
    _keyPressesOnCurrentTick = nullptr;
    _keyReleases = nullptr;
    _DATABASE_RESOURCE_NAME = nullptr;
    _DATABASE_GAME_RESOURCE_NAME = nullptr;
    _DATABASE_METADATA_NAME = nullptr;
    _dbTables = nullptr;
    _dbFieldLengths = nullptr;
    _dbRowCounts = nullptr;
    _dbResourceGroups = nullptr;
    _platformStrings = nullptr;
    _viewCommands = nullptr;
    _selectedMenuItemIndices = nullptr;
    _clock = nullptr;
    _currentCommands = nullptr;
    _menuItems = nullptr;
    _textBox = nullptr;
    _lastView = nullptr;
    fxType = nullptr;
    gameClock = nullptr;
    __initialized = false;
}

void AppZEBKROX::__fieldInitializer() {
    _mainLoopTimer = nullptr;
    _mainLoopTask = nullptr;
}

} // namespace defaultpkg
