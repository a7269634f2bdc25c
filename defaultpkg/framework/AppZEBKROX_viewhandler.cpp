// The view handler: the data-driven state machine that moves the game between its
// views. Views, commands, junctions and transitions are rows of database tables 0 to
// 4; the handler acts only through numbered operations and predicates, each one hook
// method of the game, called on Instance through the dispatch tables below.
//
// The tables are trusted, but a few of their mistakes would read past the junction
// table, the menu or the history, or strand the game in view 0. Those stay in the
// current view, and checked builds stop with an assertion naming the mistake.

#include <array>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/System.h"
#include "platform/ShellServices.h"

namespace defaultpkg {

namespace {

using OperationHook = void (AppZEBKROX::*)();
using PredicateHook = bool (AppZEBKROX::*)();

constexpr std::array<OperationHook, Operation::LAST + 1> kOperationHooks = [] {
    std::array<OperationHook, Operation::LAST + 1> hooks{};
#define KROX_OPERATION_HOOK(number, name) hooks[number] = &AppZEBKROX::hook_##name;
    KROX_OPERATIONS(KROX_OPERATION_HOOK)
#undef KROX_OPERATION_HOOK
    return hooks;
}();

constexpr std::array<PredicateHook, Predicate::LAST + 1> kPredicateHooks = [] {
    std::array<PredicateHook, Predicate::LAST + 1> hooks{};
#define KROX_PREDICATE_HOOK(number, name) hooks[number] = &AppZEBKROX::hook_##name;
    KROX_PREDICATES(KROX_PREDICATE_HOOK)
#undef KROX_PREDICATE_HOOK
    return hooks;
}();

std::int32_t tableRowCount(std::int32_t table) {
    return AppZEBKROX::_dbRowCounts[table] & 0xFFFF;
}

std::int32_t viewColumn(std::int32_t column) {
    return AppZEBKROX::readDatabase(Table::VIEWS, AppZEBKROX::_currentView, column);
}

std::int32_t transitionPredicate(std::int32_t value) {
    return value & 0xFF;
}
std::int32_t transitionOperation(std::int32_t value) {
    return (value >> 8) & 0xFF;
}
std::int32_t transitionTarget(std::int32_t value) {
    return value >> 16;
} // signed 16 bits

} // namespace

std::int32_t AppZEBKROX::findTransition(std::int32_t view, std::int32_t trigger) {
    std::int32_t key = static_cast<std::int32_t>(static_cast<std::uint32_t>(view) |
                                                 (static_cast<std::uint32_t>(trigger) << 16));
    std::int32_t rows = tableRowCount(Table::TRANSITIONS);
    for (std::int32_t row = 0; row < rows; ++row) {
        if (readDatabase(Table::TRANSITIONS, row, 0) == key)
            return readDatabase(Table::TRANSITIONS, row, 1);
    }
    return 0;
}

void AppZEBKROX::performOperation(std::int32_t id) {
    if (id < 1 || id > Operation::LAST)
        return;
    OperationHook hook = kOperationHooks[id];
    if (hook)
        (Instance.get()->*hook)();
}

bool AppZEBKROX::invokePredicate(std::int32_t id) {
    std::int32_t number = id & Predicate::NUMBER_MASK;
    bool result = true;
    if (number >= 1 && number <= Predicate::LAST) {
        PredicateHook hook = kPredicateHooks[number];
        result = hook ? (Instance.get()->*hook)() : false;
    }
    return id > 127 ? !result : result;
}

bool AppZEBKROX::_triggerNow(std::int32_t trigger) {
    _lastTrigger = Trigger::NONE;
    if (_textBox && trigger == _textBox->_getMoreCommand()) {
        _textBox->nextPage();
        swapComponentCommands();
        return true;
    }
    std::int32_t view = _currentView;
    std::int32_t value = findTransition(view, trigger);
    if (!invokePredicate(transitionPredicate(value)))
        return false;
    performOperation(transitionOperation(value));
    // An operation that moved to another view has decided where to go.
    if (_currentView != view)
        return false;
    return enterTarget(transitionTarget(value));
}

bool AppZEBKROX::enterTarget(std::int32_t target) {
    if (target == Target::NOTHING)
        return false;
    if (target == Target::HANDLED)
        return true;
    if (target == Target::SELECTED_MENU_ITEM) {
        std::int32_t index = _selectedMenuItemIndices[_currentView];
        if (index < 0 || index >= _menuItemCount) {
            KROX_ASSERT(false, "view table: selected-menu-item target in a view without that menu item");
            return false;
        }
        _triggerNow(_menuItems[index]);
        return true;
    }
    if (target == Target::QUIT) {
        _currentView = View::NONE;
        _menuItemCount = 0;
        emptyCommandSlots();
        Ref<AppZEBKROX> instance = Instance;
        // Opening the browser has ended the game already.
        if (!instance->destroyed) {
            instance->destroyApp(true);
            instance->notifyDestroyed();
        }
        // The shell ends the program once it has finalised the game.
        host::ShellServices::current().quit(0);
        return true;
    }
    if (target == Target::BACK) {
        std::int32_t previous = _lastView[_currentView];
        if (previous == View::NONE) {
            KROX_ASSERT(false, "view table: back target in a view without a predecessor");
            return false;
        }
        enterView(previous, true);
        return true;
    }
    if (target >= Target::FIRST_JUNCTION) {
        enterJunction(target);
        return true;
    }
    if (target >= 1 && target < View::COUNT) {
        enterView(target, false);
        return true;
    }
    KROX_ASSERT(false, "transition table: invalid target");
    return false;
}

bool AppZEBKROX::enterJunction(std::int32_t target) {
    std::int32_t junction = target - Target::FIRST_JUNCTION;
    if (junction >= tableRowCount(Table::JUNCTION_STARTS)) {
        KROX_ASSERT(false, "junction table: junction without a start row");
        return false;
    }
    std::int32_t rows = tableRowCount(Table::JUNCTIONS);
    std::int32_t row = readDatabase(Table::JUNCTION_STARTS, junction, 0);
    std::int32_t value = 0;
    for (;; ++row) {
        if (row < 0 || row >= rows) {
            KROX_ASSERT(false, "junction table: no candidate of the junction holds");
            return false;
        }
        value = readDatabase(Table::JUNCTIONS, row, 0);
        if (invokePredicate(transitionPredicate(value)))
            break;
    }
    performOperation(transitionOperation(value));
    return enterTarget(transitionTarget(value));
}

void AppZEBKROX::enterView(std::int32_t view, bool back) {
    std::int32_t current = _currentView;
    if (back) {
        _lastView[current] = View::NONE;
    } else if (_lastView[view] == View::NONE) {
        _lastView[view] = current;
    } else if (current != View::NONE && current != view) {
        // The view is already in the history: forget the views entered since.
        for (std::int32_t x = current;;) {
            std::int32_t next = _lastView[x];
            _lastView[x] = View::NONE;
            if (next == View::NONE || next == view)
                break;
            x = next;
        }
    }
    if (view != current) {
        // A touch begun on the view being left is not the new view's: its release, or
        // a tap landing while the new view settles (the second tap of a double tap on
        // the old view), would act on whatever the new view has in that place.
        _dropPointerTracks();
        _clock->update();
        _viewChangeTime = _clock->getTime();
        _viewSettling = true;
    }
    _inTransition = true;
    exitCurrentView();
    _currentView = view;
    host::ShellServices::current().viewEntered(view);
    enterCurrentView();
    _inTransition = false;
    Instance->_commandsChanged();
    requestRepaint(view != current);
}

void AppZEBKROX::exitCurrentView() {
    std::int32_t operations = viewColumn(0);
    if (!_viewSpecificOperationAlreadyPerformed) {
        performOperation(static_cast<std::int32_t>(static_cast<std::uint32_t>(operations) >> 24));
        _viewSpecificOperationAlreadyPerformed = true;
    }
    performOperation((operations >> 8) & 0xFF);
    if (_textBox) {
        _textBox->_empty();
        _textBox = nullptr;
    }
    _listItemCount = 0;
    _selectedListItemIndex = 0;
    _menuItemCount = 0;
    emptyCommandSlots();
    _lastKeyPressTime = 0;
    _lastKeyReleaseTime = 0;
    resetKeyEventBuffer();
}

void AppZEBKROX::enterCurrentView() {
    _viewSpecificOperationAlreadyPerformed = false;
    _viewAlreadyPainted = false;
    _viewSpecificThreadAlreadyStarted = false;
    performOperation((viewColumn(0) >> 16) & 0xFF);
    switch (viewColumn(2) & 0xFF) {
    case Component::TEXT_BOX:
        _setUpTextBoxForCurrentState();
        break;
    case Component::LIST: {
        _listItemCount = getListItemCount();
        _selectedListItemIndex = getSelectedListItemIndex();
        if (_selectedListItemIndex >= _listItemCount) {
            _selectedListItemIndex = _listItemCount - 1;
            setSelectedListItemIndex(_listItemCount - 1);
        }
        break;
    }
    default:
        break;
    }
    addCommandsForCurrentView();
    setTimeoutForCurrentView();
}

void AppZEBKROX::setTimeoutForCurrentView() {
    _clock->update();
    _entryTime = _clock->getTime();
    // A view whose timeout transition does not hold at entry has no deadline; the
    // previous view's deadline must not carry over into it.
    if (!invokePredicate(transitionPredicate(findTransition(_currentView, Trigger::TIMEOUT)))) {
        _timeout = NO_TIMEOUT;
        return;
    }
    std::uint32_t timeout = static_cast<std::uint32_t>(viewColumn(1)) >> 16;
    _timeout = timeout == 0 ? NO_TIMEOUT
                            : static_cast<std::int32_t>(static_cast<std::uint32_t>(_entryTime) + timeout);
}

void AppZEBKROX::_tickViewHandler() {
    // Past the deadline the timeout fires every frame until a transition leaves.
    if (_lastPaintTime >= _timeout)
        _triggerNow(Trigger::TIMEOUT);
    std::int32_t operations = viewColumn(0);
    performOperation(operations & 0xFF);
    if (_viewAlreadyPainted) {
        if (!_viewSpecificOperationAlreadyPerformed) {
            _viewSpecificOperationAlreadyPerformed = true;
            performOperation(static_cast<std::int32_t>(static_cast<std::uint32_t>(operations) >> 24));
        }
        if (!_viewSpecificThreadAlreadyStarted) {
            _viewSpecificThreadAlreadyStarted = true;
            std::int32_t slot = (viewColumn(1) >> 8) & 0xFF;
            if (slot != 0xFF)
                startThread(slot, 1);
        }
    }
    std::int32_t component = viewColumn(2);
    if ((component & 0xFF) == Component::LOADING) {
        Array<std::int8_t> groups = readResourceGroupFromDatabase((component >> 8) & 0xFF);
        groups = callbackGroups(groups);
        bool done = tickLoadingWithAdditionalOutfits(groups, nullptr);
        if (done && haveSameGroups(3, groups))
            java::lang::System::gc();
    }
    if (_textBox) {
        _textBox->_tick();
        swapComponentCommands();
    }
}

void AppZEBKROX::_initializeViewHandler(Ref<AppCanvas> canvas) {
    _menuItemCount = 0;
    emptyCommandSlots();
    _initializeViewCommands();
    enterView(View::FIRST, false);
}

} // namespace defaultpkg
