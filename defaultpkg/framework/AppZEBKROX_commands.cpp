// Commands and soft keys. Each view offers a fixed set of commands (0-63, each also
// the trigger it fires); the command table places a command in a soft-key slot or
// appends it to the view's menu, and the command is offered exactly while the
// predicate of the view's transition for it holds. A text box with further pages
// puts its more-command in place of the primary commands. Of the keys, code 0 is
// the primary soft key and the right soft key (AppCanvas::KEY_SOFT_RIGHT) the
// secondary one.

#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "defaultpkg/framework/ViewCommands.h"
#include "defaultpkg/ui/TextBox.h"

namespace defaultpkg {

namespace {

// Command ids a view's 9 command bytes can name; 64-71 are never set.
constexpr std::int32_t kCommandBits = AppZEBKROX::VIEW_COMMAND_BYTES * 8;

// Reads bit `command & 7` of byte `command >> 3` of the view's command bytes; for example, command
// 13 is bit 5 of byte 1.
bool inCommandSet(std::int32_t view, std::int32_t command) {
    return (AppZEBKROX::_viewCommands[view][command >> 3] >> (command & 7)) & 1;
}

// Column 0 of the commands table is a soft-key slot index or `CommandSlot::MENU_ITEM`.
std::int32_t commandPlace(std::int32_t command) {
    return AppZEBKROX::readDatabase(Table::COMMANDS, command, 0);
}

bool isMenuItem(std::int32_t command) {
    for (std::int32_t i = 0; i < AppZEBKROX::_menuItemCount; ++i) {
        if (AppZEBKROX::_menuItems[i] == command)
            return true;
    }
    return false;
}

// At capacity the command is dropped and the count stays unchanged, so the menu array is never
// overrun.
void appendMenuItem(std::int32_t command) {
    if (AppZEBKROX::_menuItemCount >= AppZEBKROX::MENU_ITEM_CAPACITY) {
        KROX_ASSERT(false, "view commands: more menu items than the menu holds");
        return;
    }
    AppZEBKROX::_menuItems[AppZEBKROX::_menuItemCount++] = command;
}

// A bad slot from the table is reported and ignored instead of writing outside `_currentCommands`.
void placeInSlot(std::int32_t slot, std::int32_t command) {
    if (slot < 0 || slot >= CommandSlot::COUNT) {
        KROX_ASSERT(false, "command table: invalid command slot");
        return;
    }
    AppZEBKROX::_currentCommands[slot] = command;
}

} // namespace

// Bits are only ORed in, so two sets for the same view merge and nothing is ever cleared here.
void AppZEBKROX::_initializeViewCommands() {
    for (const ViewCommandSet& set : kViewCommandSets) {
        for (std::int32_t command = 0; command < Command::COUNT; ++command) {
            if ((set.commands >> command) & 1)
                _viewCommands[set.view][command >> 3] |= static_cast<std::int8_t>(1 << (command & 7));
        }
    }
}

// The low byte of the view's transition for the command is its predicate index, so a command
// counts as enabled exactly while that predicate holds.
bool AppZEBKROX::isCommandEnabled(std::int32_t view, std::int32_t command) {
    return invokePredicate(findTransition(view, command) & 0xFF);
}

// Menu items go first, in command-id order, so the saved selection can be clamped to the new last
// item; for example, a selection of 5 with 3 items becomes 2. Slot commands follow, and a later
// command with the same place overwrites an earlier one. Clearing `_lastComponentPrimaryCommand`
// makes `swapComponentCommands` treat the text box's more-command as new.
void AppZEBKROX::addCommandsForCurrentView() {
    std::int32_t view = _currentView;
    for (std::int32_t command = 0; command < kCommandBits; ++command) {
        if (inCommandSet(view, command) && commandPlace(command) == CommandSlot::MENU_ITEM &&
            isCommandEnabled(view, command))
            appendMenuItem(command);
    }
    std::int32_t& selected = _selectedMenuItemIndices[view];
    if (selected > 0 && selected > _menuItemCount - 1)
        selected = _menuItemCount - 1;
    for (std::int32_t command = 0; command < kCommandBits; ++command) {
        if (!inCommandSet(view, command))
            continue;
        std::int32_t place = commandPlace(command);
        if (place != CommandSlot::MENU_ITEM && isCommandEnabled(view, command))
            placeInSlot(place, command);
    }
    _lastComponentPrimaryCommand = Command::EMPTY;
    swapComponentCommands();
}

// Returns true on the first command whose enabled state differs from whether it sits in its place;
// a place outside the slot range counts as not placed.
bool AppZEBKROX::areCommandsChanged() {
    std::int32_t view = _currentView;
    for (std::int32_t command = 0; command < kCommandBits; ++command) {
        if (!inCommandSet(view, command))
            continue;
        std::int32_t place = commandPlace(command);
        bool inPlace = place == CommandSlot::MENU_ITEM
                           ? isMenuItem(command)
                           : place >= 0 && place < CommandSlot::COUNT && _currentCommands[place] == command;
        if (isCommandEnabled(view, command) != inPlace)
            return true;
    }
    return false;
}

// Skipped during a transition. Otherwise it rebuilds from empty only when something differs, so an
// unchanged view keeps its menu and slots as they are.
void AppZEBKROX::refreshCommands() {
    if (_inTransition || !areCommandsChanged())
        return;
    _menuItemCount = 0;
    emptyCommandSlots();
    addCommandsForCurrentView();
    Instance->_commandsChanged();
}

// A slot is emptied by the command's place without checking that the slot holds this command. A
// menu item is removed by shifting the later entries down, and an absent item changes nothing.
void AppZEBKROX::removeCommand(std::int32_t command) {
    if (command == Command::EMPTY)
        return;
    std::int32_t place = commandPlace(command);
    if (place != CommandSlot::MENU_ITEM) {
        placeInSlot(place, Command::EMPTY);
        return;
    }
    for (std::int32_t i = 0; i < _menuItemCount; ++i) {
        if (_menuItems[i] != command)
            continue;
        for (std::int32_t j = i + 1; j < MENU_ITEM_CAPACITY; ++j)
            _menuItems[j - 1] = _menuItems[j];
        --_menuItemCount;
        return;
    }
}

// Acts only when the text box's more-command differs from the last one seen. The more-command
// takes the place of the primary and fire commands. Once it becomes `EMPTY`, `refreshCommands`
// finds the primaries missing and rebuilds; the nested `addCommandsForCurrentView` call resets the
// last command to `EMPTY` and calls back in here, where the equal values stop the recursion.
void AppZEBKROX::swapComponentCommands() {
    if (!_textBox)
        return;
    std::int32_t more = _textBox->_getMoreCommand();
    if (more == _lastComponentPrimaryCommand)
        return;
    removeCommand(_currentCommands[CommandSlot::PRIMARY]);
    removeCommand(_currentCommands[CommandSlot::FIRE]);
    _lastComponentPrimaryCommand = more;
    if (more == Command::EMPTY) {
        refreshCommands();
    } else {
        std::int32_t place = commandPlace(more);
        if (place == CommandSlot::MENU_ITEM)
            appendMenuItem(more);
        else
            placeInSlot(place, more);
    }
    Instance->_commandsChanged();
}

// Ids up to `LAST_LOADED_LABEL` read loaded strings offset by 167, so command 3 reads entry 170;
// later ids read platform strings offset by 50.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getCommandLabel(std::int32_t command) {
    if (command < 0 || command >= Command::COUNT)
        return nullptr;
    if (command <= Command::LAST_LOADED_LABEL)
        return _loadedStrings[command + 167];
    return _platformStrings[command - 50];
}

// With no primary command, the fire command's label is shown on the key.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getPrimarySoftKeyLabel() {
    if (_currentCommands[CommandSlot::PRIMARY] != Command::EMPTY)
        return getCommandLabel(_currentCommands[CommandSlot::PRIMARY]);
    if (_currentCommands[CommandSlot::FIRE] != Command::EMPTY)
        return getCommandLabel(_currentCommands[CommandSlot::FIRE]);
    return nullptr;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getSecondarySoftKeyLabel() {
    if (_currentCommands[CommandSlot::SECONDARY] != Command::EMPTY)
        return getCommandLabel(_currentCommands[CommandSlot::SECONDARY]);
    if (_currentCommands[CommandSlot::SECONDARY_ALTERNATIVE] != Command::EMPTY)
        return getCommandLabel(_currentCommands[CommandSlot::SECONDARY_ALTERNATIVE]);
    return nullptr;
}

// While suspended, every key is consumed and only code 0 resumes. The right soft key is always
// consumed. Code 0 is left unhandled when neither the primary nor the fire slot holds a command.
bool AppZEBKROX::_handleSoftKey(std::int32_t code) {
    if (_applicationSuperState == SUPER_STATE_SUSPENDED) {
        if (code == 0)
            _resumeFromSuspendedState();
        return true;
    }
    if (code == AppCanvas::KEY_SOFT_RIGHT) {
        // The secondary soft key, as its touch key fires it; nothing where the view
        // has none.
        std::int32_t command = _currentCommands[CommandSlot::SECONDARY];
        if (command == Command::EMPTY)
            command = _currentCommands[CommandSlot::SECONDARY_ALTERNATIVE];
        if (command != Command::EMPTY)
            _triggerNow(command);
        return true;
    }
    if (code != 0)
        return false;
    std::int32_t command = _currentCommands[CommandSlot::PRIMARY];
    if (command == Command::EMPTY)
        command = _currentCommands[CommandSlot::FIRE];
    if (command == Command::EMPTY)
        return false;
    _triggerNow(command);
    return true;
}

bool AppZEBKROX::_sendActionEvent(std::int32_t action) {
    // Action 8 uses the fire slot and action 0 the key slot. When that slot is set, its command
    // fires and all keys are reset; otherwise the negated action is sent as the trigger.
    std::int32_t slot = action == 8 ? CommandSlot::FIRE : action == 0 ? CommandSlot::KEY : -1;
    if (slot >= 0 && _currentCommands[slot] != Command::EMPTY) {
        _triggerNow(_currentCommands[slot]);
        resetAllKeys();
        return true;
    }
    return _triggerNow(-action);
}

// Native soft keys would hook in here; this platform draws its own.
void AppZEBKROX::_initializeCommandSupport() {}
void AppZEBKROX::_commandsChanged() {}
void AppZEBKROX::_performBufferedCommands() {}

} // namespace defaultpkg
