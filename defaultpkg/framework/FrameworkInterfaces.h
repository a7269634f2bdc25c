/*
 * Declares the abstract classes the framework calls through, each opened by KROX_INTERFACE_MEMBERS
 * so that every one carries the same class-id test, initialiser pair and flag. The families of
 * similar methods are not written out by hand: each X-macro list is run through a declaring macro
 * defined just before its use and undefined right after, so one list entry yields a fixed set of
 * methods with the entry's name pasted in. Graphics and String values travel as Reference handles
 * and byte buffers as ArrayReference, so no method parameter is a raw pointer. Changing any list
 * changes the pure virtuals every implementer must define.
 */
#pragma once
// The sixteen framework interfaces through which the framework reaches the game:
// the main control, commands, language, text boxes, lists, threads, lifetime,
// splash screens, the view handler's hooks and painters, the canvas, and a few
// markers. The game class AppZEBKROX implements all but _IAppCanvas (AppCanvas).
//
// Each is an abstract class on a virtual java::lang::Object base with its own class
// id; it answers instanceOf and queryInterface for that id only. Interfaces have no
// statics: their class initialiser and finaliser only set and clear __initialized.
//
// The per-view and per-list providers and the hooks are generated from X-macro
// lists (here and in Ids.h), so the interface, the game class and the dispatch
// tables declare the same methods in the same order.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "defaultpkg/Ids.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace javax::microedition::lcdui {
// Only declared, since the interfaces name Graphics solely as the target of GraphicsRef and use
// none of its members.
class Graphics;
}

// Views whose text box text is built in code: X(view name). Slot order of
// ICustomTextBoxSupport.
#define KROX_TEXT_BOX_VIEWS(X)                                                                               \
    X(Hint)                                                                                                  \
    X(ConfirmQuitToMenu)                                                                                     \
    X(OpenBrowserConfirm)                                                                                    \
    X(BrowserMessage)                                                                                        \
    X(ExitToOpenBrowserConfirm)                                                                              \
    X(Help)                                                                                                  \
    X(CawDeleteAlert)                                                                                        \
    X(NoRoomForNewAlert)                                                                                     \
    X(CharacterGroupLocked)                                                                                  \
    X(Journal)                                                                                               \
    X(EventConfirmation)                                                                                     \
    X(SomethingUnlocked)                                                                                     \
    X(WrestlingStyleMenuEnter)                                                                               \
    X(WrestlingStyleMenu)                                                                                    \
    X(WrestlingStyleAlert)                                                                                   \
    X(AddAttributesEnter)                                                                                    \
    X(AttributesAssigned)                                                                                    \
    X(AttributeInfo)                                                                                         \
    X(FirstCareerAlert)                                                                                      \
    X(EndingCredits)                                                                                         \
    X(ConfirmResetGame)                                                                                      \
    X(AboutView)                                                                                             \
    X(CawNameInvalid)                                                                                        \
    X(CawEditorCloseConfirmation)                                                                            \
    X(Rules)                                                                                                 \
    X(Difficulty)                                                                                            \
    X(Venue)                                                                                                 \
    X(Summary)

// The lists of IListSupport in slot order: X(list name) for lists with a count and a
// label provider, S(list name) for those with an item status provider as well.
#define KROX_LISTS(X, S)                                                                                     \
    X(IntroDecisionList)                                                                                     \
    X(MatchOutroList)                                                                                        \
    X(HelpChapter)                                                                                           \
    X(AboutPage)                                                                                             \
    X(CawEditorMenuList)                                                                                     \
    X(CawEditorSubMenuList)                                                                                  \
    X(WrestlerMenuList)                                                                                      \
    X(GameMode)                                                                                              \
    X(WrestlerSubMenuList)                                                                                   \
    X(DifficultyList)                                                                                        \
    X(MatchRulesList)                                                                                        \
    X(VenueList)                                                                                             \
    S(CareerMenuList)                                                                                        \
    S(CharacterMenuList)                                                                                     \
    X(WrestlingStyleList)                                                                                    \
    X(AddAttributesList)                                                                                     \
    X(JournalList)                                                                                           \
    X(Language)

// The four splash screens of ISplashSupport, in slot order.
#define KROX_SPLASHES(X)                                                                                     \
    X(ZEB)                                                                                                   \
    X(Velmora)                                                                                               \
    X(Licensor)                                                                                              \
    X(Game)

namespace defaultpkg {

// The class-id protocol and the empty class initialiser shared by the interfaces.
#define KROX_INTERFACE_MEMBERS(Name, id)                                                                     \
public:                                                                                                      \
    static constexpr ClassId CLASS_ID = id;                                                                  \
    bool instanceOf(ClassId classId) override {                                                              \
        return classId == CLASS_ID;                                                                          \
    }                                                                                                        \
    void* queryInterface(ClassId classId) override {                                                         \
        return classId == CLASS_ID ? this : nullptr;                                                         \
    }                                                                                                        \
    static void __clinit() {                                                                                 \
        __initialized = true;                                                                                \
    }                                                                                                        \
    static void __clfinalize() {                                                                             \
        __initialized = false;                                                                               \
    }                                                                                                        \
    static bool __initialized;                                                                               \
    ~Name() override = default

using GraphicsRef = com::velmora::memory::Reference<javax::microedition::lcdui::Graphics>;
using StringRef = com::velmora::memory::Reference<java::lang::String>;

class _IMainControl : public virtual java::lang::Object {
    // The macro opens with public:, so the pure virtuals after it are public, and it ends without
    // a semicolon, which this use supplies. Since every interface overrides instanceOf and
    // queryInterface on the shared virtual Object base, a class deriving from two or more of them
    // has no unique final overrider and must override both itself to answer for all its ids.
    // queryInterface hands back this as void*, the address of the interface subobject, so the
    // caller must cast it back to exactly this interface type.
    KROX_INTERFACE_MEMBERS(_IMainControl, 0x70000011);
    virtual void _initializeMainControl() = 0;
    virtual void _startMainLoop() = 0;
    virtual void _pauseMainLoop() = 0;
    virtual void _stopMainLoop() = 0;
    // _paintFrame and _paintFrameSecondary take the same three arguments: the graphics handle and
    // the width and height of the area.
    virtual void _paintFrame(GraphicsRef g, std::int32_t width, std::int32_t height) = 0;
    virtual void _paintFrameSecondary(GraphicsRef g, std::int32_t width, std::int32_t height) = 0;
};

// A marker without operations.
class ISoundManipulation : public virtual java::lang::Object {
    // Only the protocol: instanceOf and queryInterface answer for 0x70000044, which is all a
    // caller can learn of an object through this marker.
    KROX_INTERFACE_MEMBERS(ISoundManipulation, 0x70000044);
};

// Text drawing and measuring in the game's own fonts, chosen by an int32 font number; the text is
// handed over as an Object reference and narrowed by offset and length, so one call can serve for
// part of a longer text.
class IFontSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(IFontSupport, 0x7000006b);
    // (font, graphics, text, offset, length, x, y, anchor) -> width drawn.
    virtual std::int32_t drawString_CustomFont(std::int32_t font, GraphicsRef g,
                                               com::velmora::memory::Reference<java::lang::Object> text,
                                               std::int32_t offset, std::int32_t length, std::int32_t x,
                                               std::int32_t y, std::int32_t anchor) = 0;
    // Takes a single UTF-16 code unit, not a code point.
    virtual std::int32_t charWidth_CustomFont(std::int32_t font, char16_t ch) = 0;
    // Takes the same font, text, offset and length as drawString_CustomFont but no graphics handle
    // or position, so it can be asked before anything is drawn.
    virtual std::int32_t stringWidth_CustomFont(std::int32_t font,
                                                com::velmora::memory::Reference<java::lang::Object> text,
                                                std::int32_t offset, std::int32_t length) = 0;
};

// isCustomFireKey is given a raw key code; the two direction getters take nothing and return int32
// values.
class ICustomKeySupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(ICustomKeySupport, 0x70000039);
    virtual std::int32_t getCustomCurrentDirection() = 0;
    virtual std::int32_t getAllCustomCurrentDirections() = 0;
    virtual bool isCustomFireKey(std::int32_t keyCode) = 0;
};

// The buffer and offset let several records share one byte array: store returns the offset after
// its record, so the next record can start there. The two failure callbacks take only the key.
class IPersistenceSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(IPersistenceSupport, 0x70000026);
    // Writes the record of `key` into buffer from offset; the offset after it.
    virtual std::int32_t storePersistentData(StringRef key,
                                             com::velmora::memory::ArrayReference<std::int8_t> buffer,
                                             std::int32_t offset) = 0;
    virtual std::int32_t restorePersistentData(StringRef key,
                                               com::velmora::memory::ArrayReference<std::int8_t> buffer,
                                               std::int32_t offset) = 0;
    virtual void restoringPersistentDataFailed(StringRef key) = 0;
    virtual void storingPersistentDataFailed(StringRef key) = 0;
};

// _handleSoftKey answers with a bool for each soft-key code it is given; the other three take and
// return nothing.
class _ICommandSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(_ICommandSupport, 0x7000003c);
    virtual void _initializeCommandSupport() = 0;
    virtual bool _handleSoftKey(std::int32_t code) = 0;
    virtual void _commandsChanged() = 0;
    virtual void _performBufferedCommands() = 0;
};

// Language by index: getSelectedLanguageIndex reads the index, changeLanguage and
// _setSelectedLanguage both take one, and getLanguageCount gives the number of languages.
class _ILanguageSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(_ILanguageSupport, 0x70000028);
    virtual std::int32_t getLanguageCount() = 0;
    virtual StringRef getLanguageCode() = 0;
    virtual std::int32_t getSelectedLanguageIndex() = 0;
    virtual void changeLanguage(std::int32_t index) = 0;
    virtual bool isInLanguageMenu() = 0;
    virtual void _setSelectedLanguage(std::int32_t index) = 0;
};

// Takes the same graphics handle, width and height as the frame painters of _IMainControl.
class ICustomLanguageSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(ICustomLanguageSupport, 0x7000005d);
    virtual void paintCustomLanguageSelection(GraphicsRef g, std::int32_t width, std::int32_t height) = 0;
};

// A single text provider without a view argument, unlike the one-per-view providers of
// ICustomTextBoxSupport.
class _ITextBoxSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(_ITextBoxSupport, 0x70000024);
    virtual StringRef _getCustomTextBoxText() = 0;
};

// One provider per entry of KROX_TEXT_BOX_VIEWS, twenty-eight in all, declared in list order.
class ICustomTextBoxSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(ICustomTextBoxSupport, 0x70000051);
// Pastes the view name into the method name, so X(Hint) becomes virtual StringRef
// getTextForView_Hint() = 0; the macro is undefined after its one expansion so the name can be
// reused. Adding a view to the list adds a pure virtual that every implementer must define before
// it is a concrete class.
#define KROX_DECLARE_TEXT_PROVIDER(view) virtual StringRef getTextForView_##view() = 0;
    KROX_TEXT_BOX_VIEWS(KROX_DECLARE_TEXT_PROVIDER)
#undef KROX_DECLARE_TEXT_PROVIDER
};

// Eighteen lists, sixteen X entries and two S entries, plus getMenuStatus, which takes a command
// rather than a list.
class IListSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(IListSupport, 0x70000004);
    virtual std::int32_t getMenuStatus(std::int32_t command) = 0;
// An X entry yields two methods, e.g. X(GameMode) gives getListItemCount_GameMode() and
// getListItemLabel_GameMode(index).
#define KROX_DECLARE_LIST(list)                                                                              \
    virtual std::int32_t getListItemCount_##list() = 0;                                                      \
    virtual StringRef getListItemLabel_##list(std::int32_t index) = 0;
// An S entry first expands the X declarations and then adds a status by index, so CareerMenuList
// and CharacterMenuList get three methods each: 16 x 2 + 2 x 3 = 38 list methods after
// getMenuStatus.
#define KROX_DECLARE_STATUS_LIST(list)                                                                       \
    KROX_DECLARE_LIST(list)                                                                                  \
    virtual std::int32_t getListItemStatus_##list(std::int32_t index) = 0;
    // Both declaring macros are undefined straight after this expansion, so any other expansion of
    // KROX_LISTS must supply two macros of its own.
    KROX_LISTS(KROX_DECLARE_LIST, KROX_DECLARE_STATUS_LIST)
#undef KROX_DECLARE_STATUS_LIST
#undef KROX_DECLARE_LIST
};

// The bodies of thread slots 0 to 4; the slots never run on a thread of their own.
class IThreadSupport : public virtual java::lang::Object {
    // Five bodies, declared in slot order 0 to 4; none takes arguments or returns a value.
    KROX_INTERFACE_MEMBERS(IThreadSupport, 0x7000000f);
    virtual void runThread_VmStopDetection() = 0;
    virtual void runThread_ResourceLoader() = 0;
    virtual void runThread_CharacterModelLoader() = 0;
    virtual void runThread_OpenBrowser() = 0;
    virtual void runThread_Initialization() = 0;
};

// Two notices for the application's pause and resume, without arguments or results.
class ICustomLifetimeSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(ICustomLifetimeSupport, 0x70000021);
    virtual void applicationPaused() = 0;
    virtual void applicationResumed() = 0;
};

// Each of the four KROX_SPLASHES entries gives a load, a paint and an unload method, e.g.
// loadSplash_ZEB(), paintSplash_ZEB(elapsed), unloadSplash_ZEB(), twelve in all, followed by
// paintView_SplashScreensShown.
class ISplashSupport : public virtual java::lang::Object {
    KROX_INTERFACE_MEMBERS(ISplashSupport, 0x7000002d);
// paintSplash_ is the only one of the three with an argument and a result: it gets the elapsed
// time and answers with a bool.
#define KROX_DECLARE_SPLASH(name)                                                                            \
    virtual void loadSplash_##name() = 0;                                                                    \
    virtual bool paintSplash_##name(std::int32_t elapsed) = 0;                                               \
    virtual void unloadSplash_##name() = 0;
    KROX_SPLASHES(KROX_DECLARE_SPLASH)
#undef KROX_DECLARE_SPLASH
    virtual void paintView_SplashScreensShown() = 0;
};

// The view painters in ViewId order, the operation hooks in OperationId order, the
// predicate hooks in PredicateId order, then cheat.
class IViewHandlerHooks : public virtual java::lang::Object {
    // Three expansions from Ids.h: each view gives a void paintView_<name>(), each operation a
    // void hook_<name>() and each predicate a bool hook_<name>(); the numbers in the list entries
    // are ignored, so declaration order is list order alone. The last method, cheat, takes an
    // int32 code.
    KROX_INTERFACE_MEMBERS(IViewHandlerHooks, 0x7000004d);
// An operation and a predicate sharing a name would both declare hook_<name>() without parameters,
// differing only in return type, which does not compile, so the two lists must keep their names
// apart.
#define KROX_DECLARE_PAINTER(number, view) virtual void paintView_##view() = 0;
    KROX_VIEWS(KROX_DECLARE_PAINTER)
#undef KROX_DECLARE_PAINTER
#define KROX_DECLARE_OPERATION(number, name) virtual void hook_##name() = 0;
    KROX_OPERATIONS(KROX_DECLARE_OPERATION)
#undef KROX_DECLARE_OPERATION
#define KROX_DECLARE_PREDICATE(number, name) virtual bool hook_##name() = 0;
    KROX_PREDICATES(KROX_DECLARE_PREDICATE)
#undef KROX_DECLARE_PREDICATE
    virtual void cheat(std::int32_t code) = 0;
};

// Implemented by AppCanvas.
class _IAppCanvas : public virtual java::lang::Object {
    // Two calls the framework makes on the canvas: _repaintGraphics without arguments, and the
    // orientation-switch repaint, which takes the bool force.
    KROX_INTERFACE_MEMBERS(_IAppCanvas, 0x70000041);
    virtual void _repaintGraphics() = 0;
    virtual void _forceRepaintAfterOrientationSwitchIfNecessary(bool force) = 0;
};

#undef KROX_INTERFACE_MEMBERS

} // namespace defaultpkg
