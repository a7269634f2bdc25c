#pragma once
// AppZEBKROX: the game. One class that is at once the MIDlet the shell starts,
// pauses and destroys, and the implementation of every framework interface through
// which the framework reaches the game's hooks, painters, list and text providers
// and thread bodies. Exactly one object exists; it holds the two main-loop fields,
// and every other piece of game state is a static field.
//
// Its methods live in one source file per concern, AppZEBKROX_<concern>.cpp, in the
// folder of its area:
// defaultpkg/
//   staticdata   the statics' definitions, class initialiser and finaliser
// framework/
//   framework    start, pause, resume, destroy; main loop and frame; small members
//   viewhandler  views, transitions, junctions, timeouts, operation/predicate dispatch
//   viewpainting the per-frame view painting and its painter dispatch
//   commands     commands, menu items and soft keys
//   database     database files and table access
//   crc          CRC-32 and the texture key
//   input        keys, touches and the pointer actions of lists and buttons
//   threads      thread slots and the staged platform initialisation
//   maths        fixed-point and geometry helpers
//   testmode     the developer keypad, its codes and checks, and their overlays
// content/
//   resources    resource names, the resource buffer and its readers
//   outfits      the outfit file and records, outfit images loaded by group with
//                their palette swap
//   strings      the string file and loaded strings, tag expansion, the language,
//                the built-in platform labels
//   loader       resource groups, the progressive loader, custom resources and the
//                groups loading views add
//   fonts        font slots, text metrics and text runs
//   text         laid-out lines of marked-up text, string validation
//   sound        sound effects, music and its fades, volume levels and switches,
//                the sound descriptors and the loader's sound kind
//   links        property files, the browser flow, the get-more-games link
//   saves        the persistence driver, the options, game-file and new-unlocks
//                records, the save, restore and reset jobs and their screens
// ui/
//   screens      item frames and clipping, drawing primitives, labels, outfit drawing
//   panels       gradients and screen backgrounds, panel frames and title bar,
//                loading bars, the alert box and the locked notice
//   buttons      the corner icon keys and the tap flash, button faces and buttons,
//                soft keys, text-box panels and the section header
//   lists        the list model of every view, the window fitting, the list box
//                with its items, arrows and volume buttons, the carousel dots
//   templates    the six screen templates: progress, message, text, sectioned text,
//                list box and menu screens
//   textboxes    the five text boxes of the views and the texts of their views
//   menus        the menu-side view painters, the menu, option and match-setting
//                hooks and the texts of their views
//   about        the about screen's text and the ending credits
//   splash       the splash sequence and the plain screens around it
//   outro        the outro screens and the failed-initialisation screen
//   wrestlermenu the wrestler menus with their turning preview and its loading view,
//                exhibition picking, and the match set-up from the menus or at random
// match/         the match: wrestlers (the Wrestler class), rules, AI, controls, arena,
//                camera, lights; LightLayout.h and EntrancePaths.h hold the arena
//                lights' places and the entrance paths, shared with the bundle builder
//   effects      the effects list, its creators and end actions, the per-frame driver
//   weapons      the weapon slots: placing, dropping, the weapon mesh shown
//   aigrid       the AI's path grid: cells, their centres, path targets
//   lights       the arena lights: one light's or one set's beam, streak, colour and
//                brightness in the light vertex arrays
//   lightlayout  the light scene of the venue, its tables, the light sets, and building
//                the arena lights before a match
//   lighteffects the light effects the effects list runs (kinds 3-11): strobes, fades,
//                beam moves, twinkles, chases and the crowd's camera flashes
//   lightprograms the three entrance light shows on the application clock
//   intro        intro states, the entrance states 0-14 along their paths, the walk
//                rule, pyros
//   cutscenes    the cut-scene table, launching a scene, the intro director (op 7)
//   introdialogs dialogue and monologue states, the intro text box, the intro hooks
//   tutorial     the three tutorials: their states, completion, action masks and the
//                hooks before and after an action
//   engine       the stepped loaders' protocol, the engine pieces (camera set, stage,
//                stage alpha, character, animation table, weapons, World)
//   stage        the venue's stage and stage-alpha textures, the lightmap, the
//                light-beam appearance, the extra character's texture, stadium parts
//   texturetiles texture pieces drawn into the shared texture buffer, catalogue
//                pieces appended to a TexturePieceList
//   characters   the two match characters' textures and their cache, the preview's
//                set-up, the extra cut-scene character's look
//   camera       the camera's placement: easing, shake, the look-at matrix with its
//                integer basis and projection, screen locations of points
//   camerashots  the numbered shots: defaults and stadium masks, cuts, each shot's
//                per-frame animation, the match shot's framing, zoom and move reactions
//   wrestlerrender  the wrestlers' models: active clip, model time, placement, texture,
//                submeshes and the held weapon; the 3D preview of menus and editor
//   aipath       the AI's path search over the grid
//   ai           the computer's intention: weights, the draw, the reversal penalty
//   controls     the player's touch controls: joystick, action button, pads
//   struggles    the pin and submission struggles, the reversal pie
//   ringcommands the ring-entry and ring-exit commands and the tutorial hint
//   matchsetup   a match's set-up: every match static reset, the roster's wrestlers,
//                the match music
//   match        the match logic: starting, pausing and stopping it, the logic step
//                with the rules of the ten match kinds and the announced result
//   matchoutro   after the result: the winner's message, the fade, the fame tally or
//                the rematch list, the result screen, the unlocks by fame
//   cheats       the eight keypad cheats and whether one was used
// matchview/     the match on screen: the match frame, effects painting, HUD, joystick,
//                action ring, intro screens and tutorial overlays; Pass3D.h the 3D
//                calls of the match frame, which tests may record
//   matchframe   the frame compositor, the 3D pass (world, wrestlers, weapons, light
//                beams), the match, opening and match-loading views
//   matchload    the match-loading view's set-up: textures kept or released, the extra
//                cut-scene character, the loading bar's addition
//   introscreens the intro and cut-scene views: letterbox, nameplate, struggle
//                demonstration, dialogue box and decision panel; the intro's set-up
//   tutorialview the tutorial's instruction bubble and its scroll, the hint page
//   fxpainters   the painters of effect kinds 63-67, the effect hash, emitSparkles
//   hud          the HUD: bars, stars, names, the clock and the count-out numbers
//   joystick     the joystick arrow, the struggle compass, the touch discs
//   ring         the action ring: centre, side bubble, pads, charge sector, battles
// career/
//   career       career progression: the stepping of scenes and stages, the career
//                predicates and the career menu's choice; whether the intro is running
//   careerevents the next event's scene, opponent, rules and venue, the seeded draws,
//                a new career
//   careermenu   the career menu's set-up, list and screens, the first-career alert
//   results      the match results in and out of the career
//   fame         the fame a match earns, the tally's states, the timeline's widths
//   journal      the career journal: its statistics and unlocks pages
//   fametally    the tally painted on the match-end screen: lines, counter, total
//   careertexts  the intro lines and who speaks them, dialogue, questions, comments
//                and answers, the event confirmation and the summary
//   rewards      the fame stars, the rewards animation and its screen
//   timeline     the career timeline: both scales, the magma bar and the stars
//   statspanel   the character menu's attribute bars
// editor/        created wrestlers, the editor, colour picker, attributes and styles
//   caw          the created-wrestler slots, the item tree, default names, lock tests
//   unlocks      unlocking items, their new marks and counts, the unlock screens
//   cawlook      a created wrestler's look from its slot, the slot chosen for a
//                career, the colours of colour entries
//   cawnav       the editor's lists as the item tree sees them (effective group, real
//                list index, list kind, the preview-worthy test) and the dots' touches
//   editor       the editor's two levels of lists, stepping, entering, applying and
//                declining them, the working copy, the preview's delayed reload
//   cawsave      saving and deleting a slot, the character menu and its screens
//   keyboard     the name keyboard's keys, typing and the name check
//   attributes   attribute points owed, assigned and spent, the wrestling style, and
//                the style and attribute screens with the rows' bars
//   colorpicker  the colour picker's grids, touches, hooks and the picked-colour load
//   editorpaint  the editor's screen, colour keys, keyboard keys and item dots
//
// What the files of one area share is in the area's <Area>Local.h (FrameworkLocal.h,
// ContentLocal.h, UiLocal.h, MatchLocal.h, MatchViewLocal.h, CareerLocal.h,
// EditorLocal.h); what several areas share is in GameLocal.h beside this header.
//
// Hooks and painters are declared from the id lists of Ids.h and the provider lists
// of FrameworkInterfaces.h; the view handler dispatches operations and predicates
// to them by number.
//
// Everything runs on the main thread; nothing locks.

#include <array>
#include <cstdint>
#include <functional>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticLists.h"
#include "defaultpkg/framework/FrameworkInterfaces.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/io/DataInputStream.h"
#include "java/lang/Object.h"
#include "java/lang/Runnable.h"
#include "java/lang/String.h"
#include "java/util/Timer.h"
#include "javax/microedition/midlet/MIDlet.h"

namespace java::lang {
class StringBuffer;
class Thread;
} // namespace java::lang

namespace javax::microedition::lcdui {
class Display;
class Font;
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::m3g {
class AnimationController;
class Appearance;
class Background;
class Camera;
class Graphics3D;
class Mesh;
class Object3D;
class Texture2D;
class Transform;
class World;
} // namespace javax::microedition::m3g

namespace defaultpkg {

class AppCanvas;
class AudioFile;
class AudioPlayer;
class Clock;
class TextBox;
class TickerTask;
class Wrestler;

class AppZEBKROX : public javax::microedition::midlet::MIDlet,
                   public _IMainControl,
                   public ISoundManipulation,
                   public IFontSupport,
                   public ICustomKeySupport,
                   public IPersistenceSupport,
                   public _ICommandSupport,
                   public _ILanguageSupport,
                   public ICustomLanguageSupport,
                   public _ITextBoxSupport,
                   public ICustomTextBoxSupport,
                   public IListSupport,
                   public IThreadSupport,
                   public java::lang::Runnable,
                   public ICustomLifetimeSupport,
                   public ISplashSupport,
                   public IViewHandlerHooks {
public:
    template <class T> using Ref = com::velmora::memory::Reference<T>;
    template <class T> using Array = com::velmora::memory::ArrayReference<T>;
    using DataInputStream = java::io::DataInputStream;
    using Display = javax::microedition::lcdui::Display;
    using Font = javax::microedition::lcdui::Font;
    using Graphics = javax::microedition::lcdui::Graphics;
    using Image = javax::microedition::lcdui::Image;
    using String = java::lang::String;
    using StringBuffer = java::lang::StringBuffer;
    using Thread = java::lang::Thread;
    using Transform = javax::microedition::m3g::Transform;
    using AnimationController = javax::microedition::m3g::AnimationController;
    using Appearance = javax::microedition::m3g::Appearance;
    using Background = javax::microedition::m3g::Background;
    using Camera = javax::microedition::m3g::Camera;
    using Graphics3D = javax::microedition::m3g::Graphics3D;
    using Mesh = javax::microedition::m3g::Mesh;
    using Object3D = javax::microedition::m3g::Object3D;
    using Texture2D = javax::microedition::m3g::Texture2D;
    using World = javax::microedition::m3g::World;

    static constexpr ClassId CLASS_ID = 0x7000001a;

    AppZEBKROX();
    ~AppZEBKROX() override;

    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    // ---------------------------------------------------------------------------
    // [SECTION] Lifecycle (framework)
    // ---------------------------------------------------------------------------

    void destroyApp(bool unconditional) override;
    void pauseApp() override;
    void startApp() override;
    // The framework start, once per process; false when the bundle's database could
    // not be read, in which case the run loop is asked to end.
    virtual bool _frameworkStartApp();
    virtual void _frameworkDestroyApp(bool unconditional);

    static void _initializeRoot(Ref<AppZEBKROX> instance);
    static void _startAppImpl(bool fromSystem);
    static void _pauseAppImpl(bool fromSystem);
    static void _resumeFromSuspendedState();
    static void _showNotify();
    static void _hideNotify();
    static bool isApplicationSuspended();

    void applicationPaused() override;
    void applicationResumed() override;

    // Runs the body of thread slot 0-4; other slots do nothing.
    static void _runningThread(std::int32_t slot);
    void runThread_VmStopDetection() override;
    virtual void notifyGameStart();
    virtual void notifyGameEnd();
    virtual void initOperatorIntegration();
    // The assertion hook of the game code; it does nothing.
    static void ASSERT(bool condition, Ref<String> message);

    // ---------------------------------------------------------------------------
    // [SECTION] Main loop and frame (framework)
    // ---------------------------------------------------------------------------

    void _initializeMainControl() override;
    void _startMainLoop() override;
    void _pauseMainLoop() override;
    void _stopMainLoop() override;
    void _paintFrame(Ref<Graphics> g, std::int32_t width, std::int32_t height) override;
    void _paintFrameSecondary(Ref<Graphics> g, std::int32_t width, std::int32_t height) override;

    static void _paintAppCanvas(Ref<Graphics> g, std::int32_t width, std::int32_t height);
    static void _tick();
    static bool isFullRepaint();
    static void requestRepaint(bool full);
    static std::int32_t getGlobalTime();
    // 0 .. n - 1 from the shared generator; n > 0.
    static std::int32_t getPositiveRandom(std::int32_t n);

    // ---------------------------------------------------------------------------
    // [SECTION] View handler (viewhandler)
    // ---------------------------------------------------------------------------

    static void _initializeViewHandler(Ref<AppCanvas> canvas);
    static void _tickViewHandler();
    static bool _triggerNow(std::int32_t trigger);
    static bool enterTarget(std::int32_t target);
    static bool enterJunction(std::int32_t target);
    static void enterView(std::int32_t view, bool back);
    static void enterCurrentView();
    static void exitCurrentView();
    static void setTimeoutForCurrentView();
    static void performOperation(std::int32_t id);
    static bool invokePredicate(std::int32_t id);
    // The transition value (column 1) of the first transition row for (view, trigger),
    // or 0 when there is none.
    static std::int32_t findTransition(std::int32_t view, std::int32_t trigger);

    // ---------------------------------------------------------------------------
    // [SECTION] View painting (viewpainting)
    // ---------------------------------------------------------------------------

    static void _paintView(Ref<Graphics> g);
    static void prePaint(Ref<Graphics> g);
    static void postPaint();

    // ---------------------------------------------------------------------------
    // [SECTION] Commands and soft keys (commands)
    // ---------------------------------------------------------------------------

    void _initializeCommandSupport() override;
    bool _handleSoftKey(std::int32_t code) override;
    void _commandsChanged() override;
    void _performBufferedCommands() override;

    static void _initializeViewCommands();
    static bool isCommandEnabled(std::int32_t view, std::int32_t command);
    static void addCommandsForCurrentView();
    static bool areCommandsChanged();
    static void refreshCommands();
    static void removeCommand(std::int32_t command);
    static void swapComponentCommands();
    static Ref<String> getCommandLabel(std::int32_t command);
    static Ref<String> getPrimarySoftKeyLabel();
    static Ref<String> getSecondarySoftKeyLabel();
    static bool _sendActionEvent(std::int32_t action);

    // ---------------------------------------------------------------------------
    // [SECTION] Key and pointer input (input)
    // ---------------------------------------------------------------------------

    // From the canvas. A press may fire a soft key, a posted trigger, an action event
    // or trigger 65; true when one of them took it.
    static bool _keyPressed(std::int32_t keyCode);
    static void _keyReleased(std::int32_t keyCode);
    // Releases every held key (writing release events) and clears the held set.
    static void resetAllKeys();
    static void resetAllActions();
    static void resetKeyEventBuffer();
    // 8 (fire) for key 0, else the canvas's game action.
    static std::int32_t getGameAction(std::int32_t keyCode);
    // 64 x the lowest set bit of mask (an angle of 512 a turn); 2048 for none.
    static std::int32_t getKeyDirection(std::int32_t mask);
    static std::int32_t getControl();
    // Key repeat: positive (the next pressTime) when the caller should act now.
    static std::int32_t shouldDoDelayedKeyDrivenAction(std::int32_t pressTime, std::int32_t delay);

    // A touch event of type 1 (press), 2 (drag) or 4 (release), in screen coordinates.
    static void _setPointer(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t id);
    static void _setPointer(std::int32_t x, std::int32_t y, std::int32_t type);
    // Once per frame before painting: pressed (1) -> held (2) -> released (4) -> gone.
    static void _updatePointerState();
    // A new view ends every touch begun before it: none may act on it (enterView).
    static void _dropPointerTracks();
    // Touches begun while the view settled, still down once it has settled and held
    // longer than a tap, as new presses (once per frame, from _updatePointerState).
    static void _releaseHeldTouches();
    // History entry n of track t (0 the oldest kept), in the current frame's coordinates.
    static std::int32_t getPointerX(std::int32_t track, std::int32_t n);
    static std::int32_t getPointerY(std::int32_t track, std::int32_t n);
    static bool isPointerPressed();
    static bool isPointerReleased();
    // How a control answers the touches on it, e.g. {.hover = true, .actOnRelease = true}.
    struct PointerOptions {
        bool hover = false;        // a touch held or released over the element engages it
        bool pressActs = false;    // the press itself activates
        bool actOnDown = false;    // a touch held on the item activates, at most every 500 ms
        bool actOnRelease = false; // the release on the item activates
        bool lockItem = false;     // a press locks the item it started on, not only the element
        std::int32_t margin = 0;   // touches this far outside the current frame still count
    };
    // Bit 0: track 0 engages the element (highlight or select); bit 1: activate it now.
    static std::int32_t resolvePointerActions(std::int64_t element, std::int64_t item,
                                              PointerOptions options);

    // ---------------------------------------------------------------------------
    // [SECTION] Thread slots and the staged platform initialisation (threads)
    // ---------------------------------------------------------------------------

    // Stores a thread for the slot's job; threads never run, so nothing else happens.
    static void startThread(std::int32_t slot, std::int32_t priority);
    static bool stopRequestedForCurrentThread(std::int32_t slot);

    // ---------------------------------------------------------------------------
    // [SECTION] Fixed-point and geometry helpers (maths)
    // ---------------------------------------------------------------------------
    // Angles have 512 units a turn, growing clockwise on screen. sin and cos give
    // 1.0 = 65536; intToFixed, fixedToInt and sqrtF use 1.0 = 4096. A PackedVector
    // holds x in its high and y in its low 32 bits.

    static std::int32_t abs(std::int32_t v);
    static std::int32_t max(std::int32_t a, std::int32_t b);
    static std::int32_t min(std::int32_t a, std::int32_t b);
    // low when v < low (tested first), high when v > high, else v.
    static std::int32_t limitBetween(std::int32_t v, std::int32_t low, std::int32_t high);
    static std::int32_t positive(std::int32_t v);
    static std::int32_t countBits(std::int32_t v);
    static std::int32_t setFlags(std::int32_t flags, std::int32_t mask, bool on);
    static std::int32_t x(std::int64_t p);
    static std::int32_t y(std::int64_t p);
    static std::int64_t pack(std::int32_t x, std::int32_t y);
    static std::int32_t fixedToInt(std::int32_t v);
    static std::int32_t intToFixed(std::int32_t v);
    // floor(sqrt(v * 4096)) for v >= 0.
    static std::int32_t sqrtF(std::int32_t v);
    static std::int32_t sin(std::int32_t angle);
    static std::int32_t cos(std::int32_t angle);
    // value * sin(angle), shifted right 16 (rounding towards minus infinity).
    static std::int32_t sin(std::int32_t angle, std::int32_t value);
    static std::int32_t cos(std::int32_t angle, std::int32_t value);
    static std::int32_t getNearestCardinalAngle(std::int32_t angle);
    // a - b brought into (-256, 256] for inputs within one turn.
    static std::int32_t angleDifference(std::int32_t a, std::int32_t b);
    static bool circleCollision(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::int32_t r);
    // The direction of a vector by a polynomial approximation; (0, 0) gives 0.
    static std::int32_t angle(std::int64_t p);
    static std::int32_t angle(std::int32_t x, std::int32_t y);
    static std::int64_t rotateCW(std::int64_t p, std::int32_t angle);
    // Ascending insertion sort, flags moved along; an entry -1 never moves back itself.
    static void sort(Array<std::int32_t> values, Array<std::int8_t> flags);

    // ---------------------------------------------------------------------------
    // [SECTION] Database (database)
    // ---------------------------------------------------------------------------

    // Reads "/dbmeta" and loads the base tables of group 0. False, with no table
    // loaded, when the catalogue is missing or malformed or a table file is cut short.
    static bool _initializeDatabase();
    // Loads the tables of group 0 and releases the others, of "/db" (game 0) or
    // "/dbgame"; false when a wanted table could not be read.
    static bool _loadDatabaseTables(std::int32_t game);
    // Brings the tables in line with a resource request: with null the base tables of
    // "/db", else the game tables of "/dbgame"; a table is wanted when its group is 0
    // or shares a bit with the request. A table that cannot be read is reported and
    // stays unloaded.
    static void _loadDatabaseTables(Array<std::int8_t> groups);
    // Brings the loaded tables of one file in line with `wanted` (table number ->
    // whether it should be loaded); reads the file at most once, and not at all when
    // nothing has to be loaded. False when a wanted table could not be read.
    static bool loadTablesOfFile(bool game, const std::function<bool(std::int32_t table)>& wanted);
    static std::int32_t readDatabase(std::int32_t table, std::int32_t row, std::int32_t column);
    static void releaseDatabase();

    // ---------------------------------------------------------------------------
    // [SECTION] Resource files and the resource buffer (resources)
    // ---------------------------------------------------------------------------

    static Ref<String> getResourceFile(Ref<String> name);
    static Ref<javax::microedition::lcdui::Image> loadImage(Ref<String> name);
    // The whole file into resourceBuffer: its size, or -1 when the file is missing
    // or longer than the buffer.
    static std::int32_t loadResourceToResourceBuffer(Ref<String> name);
    // Entry `index` of an entry file into resourceBuffer: its length, 0 when a zero
    // length ends the entries first, -1 when the file is missing or cut short.
    static std::int32_t loadResourceToResourceBuffer(Ref<String> name, std::int32_t index, bool hasHeader);
    // length, or -1 when the stream ends first (the bytes that came are stored).
    static std::int32_t _readFully(Ref<java::io::DataInputStream> stream, Array<std::int8_t> buffer,
                                   std::int32_t offset, std::int32_t length);
    static Ref<javax::microedition::lcdui::Image> _createImageFromPngData(Array<std::int8_t> data,
                                                                          std::int32_t length);
    // A data stream over the named bundle resource, or null when it is missing.
    static Ref<DataInputStream> openResourceStream(Ref<String> name);

    // ---------------------------------------------------------------------------
    // [SECTION] Outfits (outfits)
    // ---------------------------------------------------------------------------

    static constexpr std::int32_t OUTFIT_SLOTS = 112;
    static constexpr std::int32_t OWN_PALETTE = 0x7FFF;

    // Reads "/outfits" into the outfit tables. A missing or malformed file (a count
    // running past its end, an index out of range, specs out of data-index order) is
    // reported and leaves no outfits at all; outfits past the 112 slots are reported
    // and ignored.
    static void _initOutfitSupport();
    // M, the image count of outfit n; 0 for an outfit without a record.
    static std::int32_t _imageSpecReferenceCount(std::int32_t outfit);
    static std::int32_t _outfitImageDataIndex(std::int32_t spec);
    // Image k mod M of outfit n, or null: no record, no images, or not loaded. Every
    // reader of the outfit records copes with a missing record or image: a refused
    // outfit file leaves all 112 slots empty.
    static Ref<javax::microedition::lcdui::Image> getOutfitImage(std::int32_t outfit, std::int32_t k);

    // The outfit-image kind of the loader: marks the wanted specs, releases the
    // unwanted images and returns the number of wanted images not loaded yet.
    static std::int32_t _prepareOutfitResourceLoading();
    // Loads at most one image; true when every spec has been visited (the image file
    // is then closed). A PNG that cannot be read or decoded leaves its slot empty and
    // still counts its progress unit.
    static bool _loadNextImage();
    static bool _loadNextImageImpl();
    static Ref<javax::microedition::lcdui::Image> _loadOutfitImageData(bool reuse);
    static Ref<javax::microedition::lcdui::Image> _loadPngImage(bool reuse);
    // Handles the chunk at `position` of the PNG in resourceBuffer: a PLTE chunk is
    // saved (unless reusing) and, with a palette, overwritten by it and given its new
    // CRC. Returns the next chunk's position, or the PNG's size at a broken chunk.
    static std::int32_t _readNextChunk(bool reuse, std::int32_t position, Array<std::int8_t> palette);
    static std::int32_t _readSignature(std::int32_t position);
    static bool _endOfPNG(std::int32_t position);
    // The next u16 of the image file, or -1 at its end.
    static std::int32_t _readOutfitImageDataSize();
    static bool _hasAlreadyLoadedImageData(std::int32_t dataIndex, std::int32_t spec);

    // ---------------------------------------------------------------------------
    // [SECTION] CRC-32 and the texture key (crc)
    // ---------------------------------------------------------------------------

    // The CRC-32 of PNG and zlib over data[offset, offset + length), as an unsigned
    // value; 0 for a length below 1.
    static std::int64_t calculateCRC(Array<std::int8_t> data, std::int32_t offset, std::int32_t length);
    // The CRC-32 of the ints written big-endian at the start of resourceBuffer.
    static std::int64_t calculateChecknum(Array<std::int32_t> values);

    // ---------------------------------------------------------------------------
    // [SECTION] Strings, markup and languages (strings)
    // ---------------------------------------------------------------------------

    // Indexes the string file: where each id's entry is, no text decoded. A missing
    // file is reported once and leaves every string absent; entries that are cut off,
    // out of range or out of order are reported and skipped.
    static void _initStringSupport();
    // Releases the strings the loader's request no longer wants; the number of strings
    // still to decode for it.
    static std::int32_t _prepareStringResourceLoading();
    static void _openStringDataStreamIfNeeded();
    // Decodes at most one wanted string; true once none is left (the file is closed).
    static bool _loadNextString();
    // Null for an id outside 0..532 and for a string that is not loaded.
    static Ref<String> getString(std::int32_t id);
    // The shared buffer sb, emptied and holding s (nothing for a null s).
    static Ref<StringBuffer> initStringBuffer(Ref<String> s);
    // Replaces every placeholder n in the buffer by value (a null value by nothing).
    static void expandTag(Ref<StringBuffer> buffer, std::int32_t n, Ref<String> value);
    static Array<Ref<String>> getSupportedLanguages();
    virtual void hook_languageChanged();
    virtual bool hook_isLanguageChangeNeeded();
    // The built-in labels, then the two platform system fonts.
    static void _initPlatformBasicData();

    // ---------------------------------------------------------------------------
    // [SECTION] Resource groups, the progressive loader and custom resources (loader)
    // ---------------------------------------------------------------------------

    // A new 6-byte array with the mask of `group` (table 8); empty for a group the
    // table does not hold.
    static Array<std::int8_t> readResourceGroupFromDatabase(std::int32_t group);
    // True when the mask of `group` and `groups` share a bit; false for null groups.
    static bool haveSameGroups(std::int32_t group, Array<std::int8_t> groups);
    // One frame of a load of `groups`: true on the frame that completes it, with
    // trigger 92 (93 after a failed save) posted.
    static bool tickLoadingWithAdditionalOutfits(Array<std::int8_t> groups, Array<std::int32_t> outfits);
    static bool _tickLoader(Array<std::int8_t> groups, Array<std::int32_t> outfits);
    // One tick of the loader's states; with timeSliced as many steps as fit in one
    // main-loop period (at least one), else exactly one.
    static bool _tickLoaderImpl(Array<std::int8_t> groups, Array<std::int32_t> outfits, bool timeSliced);
    // One step of the first unfinished kind; false when every kind is finished.
    static bool _loadNextResource();
    // Counts the custom resources the request wants, after running every unload.
    static void _prepareCustomResourceLoading();
    // One step of the high-priority (true) or low-priority pass; true when it is over.
    static bool _loadNextCustomResource(bool highPriority);
    // Whether a custom resource runs in the high-priority pass (the 3D actions and the
    // inert ids 5-8 and 14) or in the low-priority one.
    static bool isHighPriorityCustomResource(std::int32_t id);
    // The request with the groups that the current view adds (views 10 and 99).
    static Array<std::int8_t> callbackGroups(Array<std::int8_t> groups);
    virtual Array<std::int8_t> combineTutorials(Array<std::int8_t> groups);
    virtual Array<std::int8_t> loader_groupsForLoadGame(Array<std::int8_t> groups);
    virtual Array<std::int8_t> loader_groupsForOpenGame(Array<std::int8_t> groups);
    virtual Array<std::int8_t> loader_groupsForLoadGameAfterIntro(Array<std::int8_t> groups);

    // The custom-resource actions, in the order of the game's table of virtual
    // operations, then their dispatchers.
    virtual void execute_storeOptions();
    virtual void execute_restoreOptions();
    virtual void execute_storeGame();
    virtual void execute_restartGame();
    virtual void execute_restoreGame();
    virtual void execute_loadEngine();
    virtual void execute_unloadEngine();
    virtual void execute_loadStage();
    virtual void execute_unloadStage();
    virtual void execute_loadCharacter1();
    virtual void execute_unloadCharacter1();
    virtual void execute_loadCharacter2();
    virtual void execute_unloadCharacter2();
    virtual void execute_resetGame();
    virtual void execute_loadOutroSplash();
    virtual void execute_storeGameWithOptions();
    virtual void execute_storeNewUnlocks();
    virtual void execute_restoreNewUnlocks();
    virtual void execute_changeLanguage();
    // True when `id` has an action of that priority (which then ran).
    virtual bool _loadLowPriorityCustomResource(std::int32_t id);
    virtual bool _loadHighPriorityCustomResource(std::int32_t id);
    // Only the get-more-games advert (id 20) leaves something to undo.
    virtual void _unloadCustomResource(std::int32_t id);

    // ---------------------------------------------------------------------------
    // [SECTION] Item frames and clipping (screens)
    // ---------------------------------------------------------------------------

    // Opens a frame at (x, y) of the current frame's drawn origin, w x h, moving the
    // logical origin by (dx, dy). A frame past the stack's room is refused: nothing
    // opens, and its own _endIf is ignored.
    static void __if(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t dx,
                     std::int32_t dy);
    // Opens an element given in screen coordinates, drawn shifted by (ox, oy).
    static void _if(PackedElement e, std::int32_t ox, std::int32_t oy);
    // Opens e scaled by scale / 1024 about its centre; e is relative to the current frame.
    static void enterScaledElement(PackedElement e, std::int32_t scale);
    // Closes the current frame; the clip becomes the whole enclosing frame. A close
    // without an open frame is ignored.
    static void _endIf();
    static PackedElement getCurrentItem();
    static std::int32_t itemD3(PackedElement e);
    static std::int32_t itemD4(PackedElement e);
    // Edges included.
    static bool isInsideElement(std::int32_t x, std::int32_t y);
    static PackedElement expandElement(PackedElement e, std::int32_t ex, std::int32_t ey);
    static void setClip(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height);
    static void clipRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height);
    static void saveClip(Ref<Graphics> g);
    static void restoreClip(Ref<Graphics> g);

    // ---------------------------------------------------------------------------
    // [SECTION] Drawing primitives and labels (screens)
    // ---------------------------------------------------------------------------

    static void setARGBColor(Ref<Graphics> g, std::int32_t argb);
    // Opaque rgb; remembers its complement as _argbColor, so triangles fill opaque.
    static void setColor(Ref<Graphics> g, std::int32_t rgb);
    static void fillRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    static void drawLine(Ref<Graphics> g, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    static void drawHorizontalLine(Ref<Graphics> g, std::int32_t x1, std::int32_t y, std::int32_t x2);
    static void drawVerticalLine(Ref<Graphics> g, std::int32_t x, std::int32_t y1, std::int32_t y2);
    // Translucent in _argbColor while the current colour is the one it set; else opaque.
    static void fillTriangle(Ref<Graphics> g, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2, std::int32_t x3, std::int32_t y3);
    // Blends argb over exactly the rectangle's part inside the clip.
    static void fillTransparentRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w,
                                    std::int32_t h, std::int32_t argb);
    static void fillEllipse(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // Fills the whole current frame.
    static void useItem(std::int32_t rgb);
    static void _drawRegion(Ref<Graphics> g, Ref<Image> img, std::int32_t xSrc, std::int32_t ySrc,
                            std::int32_t w, std::int32_t h, std::int32_t transform, std::int32_t x,
                            std::int32_t y, std::int32_t anchor);
    static void _drawImage(Ref<Graphics> g, Ref<Image> img, std::int32_t x, std::int32_t y,
                           std::int32_t anchor, std::int32_t transform);
    // Tile `tile` of a sheet of w x h tiles, row by row, top-left at (x, y).
    static void _paintTile(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           Ref<Image> sheet, std::int32_t tile, std::int32_t transform);
    // s at the point of the current frame that the anchor names; 0 for a null s.
    static std::int32_t drawItemName(std::int32_t font, Ref<String> s, std::int32_t anchor);
    // A name centred in the current frame; a wider one right-aligned, or swinging.
    static void paintWrestlerName(Ref<String> name, bool swing);

    // Where drawItemName and paintWrestlerName draw, in the current frame.
    struct TextPlacement {
        std::int32_t x;
        std::int32_t y;
        std::int32_t anchor;
        bool operator==(const TextPlacement&) const = default;
    };
    static TextPlacement itemNamePlacement(std::int32_t font, std::int32_t anchor);
    static TextPlacement wrestlerNamePlacement(std::int32_t textWidth, bool swing);

    // ---------------------------------------------------------------------------
    // [SECTION] Outfit drawing (screens)
    // ---------------------------------------------------------------------------

    // For an animated outfit time (ms) picks the frame; for one without frames it is
    // the image index. An outfit whose image is not loaded draws nothing.
    static void drawOutfit(Ref<Graphics> g, std::int32_t id, std::int32_t x, std::int32_t y,
                           std::int32_t time);
    // At the point of the box that the outfit's anchor names.
    static void drawOutfit(Ref<Graphics> g, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h, std::int32_t time);
    // Outfits id .. id + 3 as the quadrants of one picture.
    static void drawSlicedOutfit(std::int32_t id, std::int32_t sx, std::int32_t sy);

    // ---------------------------------------------------------------------------
    // [SECTION] Font slots, text metrics and text runs (fonts)
    // ---------------------------------------------------------------------------

    // A character map: blocks of 64 signed bytes, block b covering b * 64 .. b * 64 + 63;
    // a null block (or map) covers nothing.
    using CharacterMap = Array<Array<std::int8_t>>;

    // Reads "/fnt" into the slot tables, then makes the system font of every type-0
    // slot. A missing or damaged file is reported once per fault on stderr; what could
    // be read is kept, and a slot left without a sound record draws nothing.
    static void _initFontSupport();
    // Reads the character map at pos of resourceBuffer into maps[index]; the position
    // after it (a map cut off by the buffer's end is kept as far as it was read).
    static std::int32_t _readFontData(std::int32_t index, Array<CharacterMap> maps, std::int32_t pos,
                                      std::int32_t defaultValue);
    // Sets the entry of ch, creating its block filled with defaultValue; nothing for an
    // absent map or a block past the map's block count.
    static void _updateFontData(char16_t ch, CharacterMap map, std::int32_t value, std::int32_t defaultValue);
    // The slot becomes the plain medium system font in colour 0xRRGGBB.
    static void _registerPlatformSystemFont(std::int32_t slot, std::int32_t rgb);
    // Record byte `field` sign-extended; fields 7 and 10 are little-endian u16 outfit ids.
    // 0 for a slot without a record and for a field past it.
    static std::int32_t getFontData(std::int32_t slot, std::int32_t field);
    // One step of the developer font check: the next bitmap slot whose glyph images are
    // loaded gets its covered characters in _fontCheckString; after the last, the check ends.
    static void _checkBitmapFonts();

    // Metrics. A slot whose record is neither a system (0) nor a bitmap (1) font, or that
    // has no record, measures 0. Texts are Strings or char16_t arrays; a null text is empty.
    static std::int32_t charWidth(std::int32_t slot, char16_t ch);
    static std::int32_t charSpacing(std::int32_t slot, char16_t ch);
    static std::int32_t _charWidth_BitmapFont(Array<std::int8_t> record, CharacterMap widthMap, char16_t ch,
                                              bool widthMapInUse);
    static std::int32_t _charSpacing_BitmapFont(Array<std::int8_t> record, CharacterMap glyphMap,
                                                char16_t ch);
    // -1 blank (the space), -2 missing, else the glyph number.
    static std::int32_t _getGlyphForChar(CharacterMap glyphMap, char16_t ch);
    static std::int32_t _getAccentForChar(CharacterMap accentMap, char16_t ch);
    static std::int32_t getFontHeight(std::int32_t slot);
    // The distance from a line's top to its baseline.
    static std::int32_t getBaselinePosition(std::int32_t slot);
    static std::int32_t _getFontHeight_BitmapFont(std::int32_t slot);
    static std::int32_t _getBaselinePosition_BitmapFont(std::int32_t slot);
    static std::int32_t substringWidth(std::int32_t slot, Ref<java::lang::Object> text, std::int32_t offset,
                                       std::int32_t length);
    static std::int32_t stringWidth(std::int32_t slot, Ref<java::lang::Object> text);
    static std::int32_t _stringWidth_BitmapFont(std::int32_t slot, Ref<java::lang::Object> text,
                                                std::int32_t offset, std::int32_t length);

    // Runs of text at an anchor point; each returns the width drawn.
    static std::int32_t drawSubstring(std::int32_t slot, Ref<Graphics> g, Ref<java::lang::Object> text,
                                      std::int32_t offset, std::int32_t length, std::int32_t x,
                                      std::int32_t y, std::int32_t anchor);
    static std::int32_t drawString(std::int32_t slot, Ref<Graphics> g, Ref<String> text, std::int32_t x,
                                   std::int32_t y, std::int32_t anchor);
    // On the current graphics.
    static std::int32_t drawString(std::int32_t slot, Ref<String> text, std::int32_t x, std::int32_t y,
                                   std::int32_t anchor);
    static std::int32_t _drawSubstring_SystemFont(std::int32_t slot, Ref<Graphics> g,
                                                  Ref<java::lang::Object> text, std::int32_t offset,
                                                  std::int32_t length, std::int32_t x, std::int32_t y,
                                                  std::int32_t anchor);
    static std::int32_t _drawSubstring_BitmapFont(std::int32_t slot, Ref<Graphics> g,
                                                  Ref<java::lang::Object> text, std::int32_t offset,
                                                  std::int32_t length, std::int32_t x, std::int32_t y,
                                                  std::int32_t anchor);

    // ---------------------------------------------------------------------------
    // [SECTION] Laid-out lines of marked-up text (text)
    // ---------------------------------------------------------------------------

    // One laid-out line: trimmed, soft hyphens resolved when `hyphenate`, aligned by
    // _currentAlignment within a frame `width` wide, tags cut out, tabs to 48-pixel stops,
    // a "{r}" tail right-aligned. visibleLen < 0 shows the whole line.
    static void _drawSingleLine(Ref<Graphics> g, std::int32_t slot, Ref<String> text, std::int32_t start,
                                std::int32_t length, std::int32_t visibleLen, std::int32_t x, std::int32_t y,
                                std::int32_t anchor, bool hyphenate, std::int32_t width);
    // The first "{c}" whose "{" is at or after from and whose "}" is before to, else -1.
    static std::int32_t _findTag(Ref<String> text, char16_t c, std::int32_t from, std::int32_t to);
    // _currentAlignment from the last alignment tag at or before pos in its paragraph.
    static void _updateCurrentAlignment(Ref<String> text, std::int32_t pos);
    // The header font for the lines of a paragraph opening with "{h}", else the normal font.
    static std::int32_t _getFontForLine(std::int32_t prevFont, Ref<String> text, std::int32_t lineStart,
                                        std::int32_t headerFont, std::int32_t normalFont);
    static bool _isSoftHyphenedString(Ref<String> text);

    // Line breaking. The number of units of the line that starts at `start`: at least one
    // while text remains, 0 at its end.
    static std::int32_t nextLine(std::int32_t font, std::int32_t maxWidth, Ref<String> text,
                                 std::int32_t start);
    // The height of the text broken to `width`, its line lengths in _noScrollLineLengths
    // (-1 after the last); maxHeight + 1 when it needs more than 20 lines. Measuring stops
    // once the height reaches maxHeight.
    static std::int32_t getTextHeight(std::int32_t width, std::int32_t maxHeight, Ref<String> text,
                                      std::int32_t headerFont, std::int32_t normalFont);
    // The text broken to `width` and drawn in the box, placed by VCENTER or BOTTOM.
    static void drawMultiLineStringNoScroll(Ref<Graphics> g, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height, Ref<String> text,
                                            std::int32_t headerFont, std::int32_t normalFont,
                                            std::int32_t anchor, bool checkSoftHyphens);
    static void drawMultiLineStringNoScroll(Ref<Graphics> g, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height, Ref<String> text,
                                            std::int32_t headerFont, std::int32_t normalFont,
                                            std::int32_t anchor);
    // lineCount lines already broken (lineLengths from firstLine on), from text position
    // start, in the width of the current item frame; maxChars < 0 shows whole lines.
    static void _drawMultiLineString(Ref<Graphics> g, std::int32_t x, std::int32_t y, Ref<String> text,
                                     std::int32_t start, Array<std::int16_t> lineLengths,
                                     std::int32_t maxChars, std::int32_t firstLine, std::int32_t lineCount,
                                     std::int32_t headerFont, std::int32_t normalFont, std::int32_t anchor,
                                     bool softHyphened);

    // ---------------------------------------------------------------------------
    // [SECTION] String validation (text)
    // ---------------------------------------------------------------------------

    // The developer check of one string where it is shown: 0 fits, 2 a character without
    // a glyph, 3 a word cut, 4 too wide, 5 too tall, 6 too many lines. stringId names the
    // text area (TextAreas.h); an id without an area has no limit.
    static std::int32_t _validateString(Ref<String> text, std::int32_t headerFont, std::int32_t normalFont,
                                        std::int32_t stringId, bool multiLine, bool textBox);
    static std::int32_t _isValidTextBoxContent(Ref<String> text, std::int32_t width, std::int32_t headerFont,
                                               std::int32_t normalFont, bool textBox);
    static bool _refersToUndefinedGlyphs(Ref<String> text, std::int32_t start, std::int32_t count,
                                         std::int32_t font);

    // ---------------------------------------------------------------------------
    // [SECTION] Text boxes of views (textboxes)
    // ---------------------------------------------------------------------------

    // The five shared boxes: 0 the full-screen crawl, 1-4 the panels' pixel boxes.
    static void _initTextBoxSupport();
    static Ref<TextBox> createTextBox_Pixel();
    static Ref<TextBox> createTextBox_AutoPixelCenter();
    // The current view's box, or null when its component is not a text box.
    static Ref<TextBox> getTextBoxComponent();
    // Makes the view's box active with its text: loaded string 449 + k, or the view's
    // provider; a text that is missing shows as empty.
    static void _setUpTextBoxForCurrentState();

    // ---------------------------------------------------------------------------
    // [SECTION] Backgrounds, panels, loading bars and alerts (panels)
    // ---------------------------------------------------------------------------

    // c1 at t = 0 to c2 at t = 256: red and blue together, green alone, in wrapping
    // 32-bit arithmetic.
    static std::int32_t gradientColor(std::int32_t c1, std::int32_t c2, std::int32_t t);
    // A BackgroundKind 0-8 over the current frame; any other kind draws nothing.
    static void paintBackground(std::int32_t kind);
    // Left to right in 4-px strips; nothing for w <= 0.
    static void fillHorizontalGradientRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w,
                                           std::int32_t h, std::int32_t rgbLeft, std::int32_t rgbRight);
    // Rows y .. y + h of the current frame in at most 51 bands; with fillOutside the
    // rows above take rgbTop and those below rgbBottom.
    static void fillVerticalGradient(std::int32_t rgbTop, std::int32_t rgbBottom, std::int32_t y,
                                     std::int32_t h, bool fillOutside);
    // The current frame but its four 2 x 2 corners.
    static void drawRoundedFill(std::int32_t rgb);
    // Black at alpha 0-255 over the whole screen, inside the clip in force.
    static void darkenBackground(std::int32_t alpha);
    // The pill-shaped bar of the start-up loading bar over the current frame.
    static void _drawDecoratedBackground(bool dark, bool tallHighlight);
    // The start-up loading bar; a label only once the platform is initialised.
    static void _paintLoadingBar(Ref<String> label, std::int32_t done, std::int32_t total);

    // The soft shadow around the current frame, `width` wide and ch tall; it reaches
    // outside the frame's clip. Style 0 soft keys (pressed: further in), 2 list items,
    // any other panels.
    static void drawMenuShadow(bool pressed, std::int32_t style, std::int32_t width);
    // The shadowed, textured dark panel filling the current frame.
    static void drawElementBg();
    static void drawTitleBar(Ref<String> title);
    // The screen title bar; nothing for a null title. The int is not read.
    static void paintTitleBar(Ref<String> title, std::int32_t unused);
    // Minus for kind 8, plus for any other, centred in the current frame.
    static void drawArrowPlusMinus(std::int32_t kind, bool pressed);

    // The labelled progress bar of the loading views: done of total (plus
    // progressBarAdd in its own view) in the style of loadingBarType. A negative label
    // id draws no label.
    static void paintLoadingBar(std::int32_t labelId, std::int32_t done, std::int32_t total);
    // The bar's artwork over the current frame, empty or filled.
    static void drawLoadingBar(bool filled);
    // Extra steps for the loading bar of the view current now.
    static void setProgressBarAdd(std::int32_t step);

    // The fixed-size message box in the middle of the screen.
    static void paintAlertBox(Ref<String> text);
    // The black strip of a locked entry with string `stringId`; no text when negative.
    static void paintLockedMessage(std::int32_t stringId);

    // ---------------------------------------------------------------------------
    // [SECTION] Touch widgets (buttons)
    // ---------------------------------------------------------------------------

    // The corner icon key (width + 24 wide, left or right): lit while a touch is on
    // it; true, with _lastTrigger = trigger, on the frame a touch is released on it.
    static bool paintPointerIcon(std::int32_t trigger, std::int32_t width, std::int32_t outfit, bool left);
    // Follows the first touch and flashes where a tap ended, on the three ticks after it.
    static void paintPointerFlash();
    // A button face filling the current frame, cut from the 41-row art.
    static void drawSoftkeyBackground(bool pressed);
    // A push button at a screen element; posts `command` when a touch is released
    // within 8 px of it, unless the application is suspended.
    static void paintButton(PackedElement button, std::int32_t command, Ref<String> label);
    // The two soft keys stacked as a two-entry list.
    static void paintSoftkeysAsList(Ref<String> primaryLabel, Ref<String> secondaryLabel,
                                    std::int32_t primary, std::int32_t secondary);
    // The current view's soft keys as icon keys, a centre button or a stacked pair.
    static void paintPointerStyleSoftkeys(Ref<String> primaryLabel, Ref<String> secondaryLabel,
                                          std::int32_t primary, std::int32_t secondary);
    // The soft keys of the current view; the argument does not change the drawing.
    static void paintButtons(bool unused);
    // A text panel: the panel at `panel` (none for 0), the box's text, the optional
    // career portrait in the frame's bottom-right corner, and the page arrows while the
    // box can scroll that way. A null box draws only the panel.
    static void paintTextBox(Ref<TextBox> box, PackedElement panel, PackedElement up, PackedElement down,
                             bool portrait);
    // The same with the current view's text box.
    static void paintTextBox(PackedElement panel, PackedElement up, PackedElement down, bool portrait);
    // The continue button of the splash screens, once they have all been shown.
    static void paintSplashButton(bool show);
    // The page counter, the section's name and the arrows to the neighbouring sections.
    static void paintSectionHeader(Ref<String> name, std::int32_t page, std::int32_t count);

    // ---------------------------------------------------------------------------
    // [SECTION] List model and list box (lists)
    // ---------------------------------------------------------------------------

    // The list a view shows: one of its own (providers and selection static) or, with
    // null count and label, the generic menu of the view's commands. A null status
    // provider gives every item `fixedStatus`.
    struct ViewList {
        std::int32_t (AppZEBKROX::*count)();
        Ref<String> (AppZEBKROX::*label)(std::int32_t);
        std::int32_t (AppZEBKROX::*status)(std::int32_t);
        std::int32_t fixedStatus;
        std::int32_t* selection;
    };
    // The one per-view dispatch of every list function; view must be 0..99.
    static ViewList listOfView(std::int32_t view);

    // The current view's list.
    static std::int32_t getListItemCount();
    static Ref<String> getListItemLabel(std::int32_t index);
    // What the list box shows: the get-more-games label for menu command 42.
    static Ref<String> resolveListItemLabel(std::int32_t index);
    // 0 plain, CItemStatus 1-3, or a value item 0x20000000 | value.
    static std::int32_t getListItemStatus(std::int32_t index);
    static std::int32_t getSelectedListItemIndex();
    // Stores the selection; the commands follow when it changed.
    static void setSelectedListItemIndex(std::int32_t index);
    // Refreshes the commands when the selection moved since the list box last painted.
    static void adjustSelectedOption();
    // Layout by ListBoxKind (0 menu, 2 decision, 3 list box, 4 career, 6 attributes).
    static bool isMultiLineElement(std::int32_t kind, Ref<String> label);
    static std::int32_t getListItemHeight(std::int32_t kind, Ref<String> label);
    // Fits the window (firstVisibleListItem, visibleListItemCount) to the list area of
    // the kind; the height left free.
    static std::int32_t formatList(std::int32_t kind);
    // Turns the current sectioned screen's page by d within its pages, posting the
    // view's trigger when it turned; the page, or d outside the sectioned views.
    static std::int32_t moveSectionPage(std::int32_t d);
    static std::int32_t getSelectedItemInHorizontalList(std::int32_t count, std::int32_t selected,
                                                        std::int32_t trigger);

    // Draws the current view's list and turns touches into selections, scrolling and
    // the primary command; offset moves the list box down.
    static void paintListBox(std::int32_t kind, std::int32_t offset);
    static void paintListItem(std::int32_t kind, std::int32_t index, std::int32_t offset, bool highlighted);
    // An item's button over the current frame: type 0 menu, 3 get-more-games, 1 the
    // highlighted item of a panel list.
    static void drawItemBackground(bool highlighted, bool wrapped, std::int32_t type);
    // A row of count carousel dots centred in the current frame at y 0.
    static void paintOptionDots(std::int32_t count, std::int32_t selected, bool active, std::int32_t dotKind);
    static void paintOptionDotExhibitionWrestlerMenu(std::int32_t x, std::int32_t y, bool selected,
                                                     std::int32_t index, bool active);

    // ---------------------------------------------------------------------------
    // [SECTION] Wrestler selection and match set-up (wrestlermenu)
    // ---------------------------------------------------------------------------

    // The gradient, the turning preview (grey when untextured), the dots, the title,
    // the locked notice, with `arrows` the carousel arrows, and the name strip.
    static void paintWrestlerMenu(bool arrows, bool model);
    // The highlighted wrestler: the sub menu's entry in exhibition on the second level,
    // else the first level's.
    static std::int32_t getHighlightedWrestler();
    // Whether the highlighted wrestler's preview is still to be loaded; the player's
    // own pick while the opponent is picked never is (and sets the locked reason).
    static bool isLoadingWrestlerRequired();
    // Moves the shown level's highlight by d with wrap-around and schedules the
    // preview 800 ms on.
    static void tickWrestlerMenuLists(std::int32_t d);
    // The first sub-menu entry that is not the player's pick while the opponent is
    // picked; 0 when there is none.
    static std::int32_t getFirstUnlockedExhibitionWrestler();
    // Roster wrestler `entry` (0-10), else created slot entry - 11.
    static void initQuickMatchWrestler(Ref<Wrestler> wrestler, std::int32_t entry);
    static void initExhibitionWrestler(Ref<Wrestler> wrestler);
    // Both wrestlers from the two picks; no cut scene before the match.
    static void initExhibition();

    // ---------------------------------------------------------------------------
    // [SECTION] Splash screens (splash)
    // ---------------------------------------------------------------------------

    // Fills the whole screen with one colour, whatever translation and clip are in force.
    static void _paintPlainScreen(std::int32_t rgb);
    // Opens an item frame at screen position (x, y), w x h, whatever translation is in
    // force; close it with _endIf.
    static void _enterScreenFrame(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // The current splash on black with the view's buttons, when a full repaint is due or
    // the game is suspended; true once `elapsed` has reached `duration` (ms).
    static bool paintSplash(std::int32_t duration, std::int32_t elapsed);
    // `splash` = the image `name`, or null with a line on stderr when it cannot be read.
    static void _loadSplashImage(Ref<String> name);

    // ---------------------------------------------------------------------------
    // [SECTION] Outro screens (outro)
    // ---------------------------------------------------------------------------

    // The publisher's logo into `splash` (custom resource 15).
    static void loadOutroSplash();
    // Black, the logo band, the address line and the closing text, when a full repaint
    // is due or the game is suspended.
    static void paintOutroScreen();
    static void paintOutroSplash();
    static void paintOutroURL();
    static void paintOutroSummary();

    // ---------------------------------------------------------------------------
    // [SECTION] Developer test mode (testmode)
    // ---------------------------------------------------------------------------

    // Switches the 2 KiB ballast on or off and shows the banner.
    static void _toggleTestMode();
    // Checks every string that "/$check" lists against its text areas and keeps the
    // report in _stringCheckResult; the same code again hides the report.
    static void _checkStrings();
    // Loads the strings of the loader's current groups to the end, at once.
    static void _loadStringsCompletely();
    // The report of "/$check" read from `in` (`size` bytes): "id=check:error,...; ..."
    // with the failing checks only; a damaged file ends it with where it stopped.
    static Ref<String> _runStringChecks(Ref<DataInputStream> in, std::int32_t size);
    // The opening gesture of the keypad, and the keypad once it is open.
    static void _trackPointerDebugGesture();
    static void _paintPointerDebugKeypad();
    // The code decoder fed by every key press: "*", digits, "#".
    static void _checkCheat(std::int32_t keyCode);
    // The developer overlays, after every frame.
    static void _paintFontCheckResults(Ref<Graphics> g, std::int32_t width, std::int32_t height);
    static void _paintStringCheckResults(Ref<Graphics> g, std::int32_t width, std::int32_t height);
    static void _paintPointerDebugEntryScreen(Ref<Graphics> g);

    // ---------------------------------------------------------------------------
    // [SECTION] Screen templates (templates)
    // ---------------------------------------------------------------------------
    // Whole screens composed back to front on `graphics` with no item frame open:
    // background, body, title bar (none for a null title), soft keys.

    // The loading views: the loading bar with label `labelId` at progressBar's count;
    // no soft keys.
    static void paintProgressScreen(Ref<String> title, std::int32_t labelId, std::int32_t background);
    // The alert box with `text`, and the soft keys.
    static void paintMessageScreen(Ref<String> title, Ref<String> text, std::int32_t background,
                                   bool buttons);
    // The same with the text of the current view's text box.
    static void paintMessageScreen(Ref<String> title, std::int32_t background);
    // The view's text on the text panel.
    static void paintTextBoxScreen(Ref<String> title, std::int32_t background, bool portrait);
    // The view's text under a section header of `count` pages showing page `page`.
    static void paintSectionTextBoxScreen(Ref<String> title, Ref<String> section, std::int32_t page,
                                          std::int32_t count, std::int32_t background);
    // The view's list in the 416 x 156 list box; the title is drawn over the list.
    static void paintListBoxScreen(Ref<String> title, std::int32_t background);
    // The view's list as the menu's column of buttons, under the title.
    static void paintMenuScreen(Ref<String> title, std::int32_t background);

    // ---------------------------------------------------------------------------
    // [SECTION] Menu, option and match-setting hooks (menus)
    // ---------------------------------------------------------------------------

    // Selects the current language's entry of the language list.
    virtual void hook_prepareLanguageMenu();

    // ---------------------------------------------------------------------------
    // [SECTION] The ending credits (about)
    // ---------------------------------------------------------------------------

    // Enters state 0 (rolling), 1 (waiting) or 2 (fading out) now.
    static void changeEndingCreditsState(std::int32_t state);

    // ---------------------------------------------------------------------------
    // [SECTION] Game sound and music (sound)
    // ---------------------------------------------------------------------------

    // Plays effect `sound` at `volume` percent on a free player, while effects are on.
    static void playSoundEffect(std::int32_t sound, std::int32_t volume);
    // Requests a music track; a different track starts on the next frame, fading in
    // over `fadeIn` ms, the current one only changes its volume.
    static void playMusic(std::int32_t sound, std::int32_t volume, std::int32_t fadeIn);
    // Drops the request and stops the current track, at once (0) or over `fadeOut` ms.
    static void stopMusic(std::int32_t fadeOut);
    static void playEntranceMusic(Ref<Wrestler> wrestler);
    // The match-end bell, once per match.
    static void playMatchOutroBell();
    static void _stopAllSoundsInstantly();
    static bool _isAnySoundPlaying();
    // Once per frame: music requests, the end of the current track, fades.
    static void _tickAudioCommands();
    // A player of `sound` that is not playing, added to its chain when all play; null
    // when the sound is not loaded or cannot play.
    static Ref<AudioPlayer> getFreePlayer(std::int32_t sound);
    static void setMusicVolumeLevel(std::int32_t level);
    static void setSoundEffectVolumeLevel(std::int32_t level);
    static void setMusicOn(bool on);
    static void setSoundEffectsOn(bool on);
    // The volume item of the option lists: off, 1, 2, 3, 4 and round again.
    static void adjustVolume(std::int32_t step, std::int32_t command);
    virtual void hook_toggleEffects();

    // The sound descriptors from "/audio", once.
    static void _loadAudioData();
    static void _openSoundDataStreamIfNeeded();
    static void _closeSoundDataStreamIfExists();
    // The loader's sound kind: drops the players the request does not want and counts
    // the wanted sounds; then one sound id per step, true after id 37.
    static std::int32_t _prepareSoundResourceLoading();
    static bool _loadNextSound();

    // ---------------------------------------------------------------------------
    // [SECTION] Property files, the browser and the get-more-games link (links)
    // ---------------------------------------------------------------------------

    // The property table (64 pairs, made on first use) emptied; its entries are kept.
    static void initializeProperties();
    // The table filled with the pairs of the bundle resource `name`, in file order.
    // False, with an empty table, when the file cannot be read.
    static bool readPropertyFileFromResource(Ref<String> name);
    // The value of the first pair whose key equals `key`; null for a null key or none.
    static Ref<String> getPropertyValue(Ref<String> key);
    // `text` with every marker + four hexadecimal digits replaced by that character;
    // a marker without four digits after it stays as it is. Null gives "".
    static Ref<String> convertStringToUnicode(Ref<String> text);
    static Ref<String> convertStringToUnicode(Ref<String> text, Ref<String> marker);

    // Starts a browser flow: the background of its message views, the address and the
    // texts; its id (the clock's time) is the result.
    static std::int32_t enterBrowser(std::int32_t background, Ref<String> url, Ref<String> noBrowserText,
                                     Ref<String> openLaterText, Ref<String> afterExitText,
                                     Ref<String> exitConfirmText);
    // Ends the game as target -1 does and hands `url` to the system browser; 2.
    static std::int32_t openBrowser(Ref<String> url);
    static void _openBrowserFromDestroyApp();

    // Get-more-games: the link settings and the advert (custom resources 19 and 20).
    static void initGetMoreGamesSimple();
    static void loadGetMoreGamesSimpleResources();

    // ---------------------------------------------------------------------------
    // [SECTION] Saved data (saves)
    // ---------------------------------------------------------------------------

    // Builds the record of the store `key` names and writes it as record 1 of the store
    // Config::PROJECT_NAME + key. True when the store took the write and reads it back
    // as built; otherwise storingPersistentDataFailed(key) has run and the store holds
    // what it held before.
    static bool storeGameData(Ref<String> key);
    // Reads record 1 of that store into the game's state. A missing or empty store, or
    // a record that is not of its layout, gives restoringPersistentDataFailed(key). For
    // the options, the created wrestlers in use then follow the game file (its count,
    // or when the options were not read, the slots it holds).
    static void restoreGameData(Ref<String> key);
    // At start: says in one line when the documents folder cannot be read or written.
    static void checkDocumentsFolder();
    // The length of the record the key's store holds: 3, five game-file slots (-1
    // while any slot's lists do not exist), 70; -1 for any other key.
    static std::int32_t savedRecordLength(Ref<String> key);
    // The records: each writes or reads at `offset` of `buffer` and returns the offset
    // after its last byte.
    static std::int32_t storeOptions(Array<std::int8_t> buffer, std::int32_t offset);
    static std::int32_t restoreOptions(Array<std::int8_t> buffer, std::int32_t offset);
    static std::int32_t storeGameFile(Array<std::int8_t> buffer, std::int32_t offset);
    static std::int32_t restoreGameFile(Array<std::int8_t> buffer, std::int32_t offset);
    static std::int32_t storeNewUnlocks(Array<std::int8_t> buffer, std::int32_t offset);
    static std::int32_t restoreNewUnlocks(Array<std::int8_t> buffer, std::int32_t offset);

    // ---------------------------------------------------------------------------
    // [SECTION] Effects list and its driver (effects)
    // ---------------------------------------------------------------------------
    // 59 slots in the fx* statics. A kind's time base: gameTick for 1 and 2, _clock
    // for 3-10 and 62-64, gameClock for every other. Layers: 1 before the HUD, 2 after
    // it, 4 text. Progress runs 0..1024 over the slot's lifetime; a lifetime of 0 or
    // less never ends (progress stays 0).

    // EffectKind: what a slot does. 0 is an empty slot; 12-61 and codes above 67 are no
    // kind (no lifetime, painter or end action).
    static constexpr std::int8_t FX_PERFORM_MOVE = 1;
    static constexpr std::int8_t FX_RECEIVE_MOVE = 2;
    static constexpr std::int8_t FX_MOVE_LIGHT = 3;
    static constexpr std::int8_t FX_STROBE_LIGHT = 4;
    static constexpr std::int8_t FX_FADE_LIGHT = 5;
    static constexpr std::int8_t FX_STROBE_LIGHT_SET = 6;
    static constexpr std::int8_t FX_MOVE_LIGHT_SET = 7;
    static constexpr std::int8_t FX_FADE_LIGHT_SET = 8;
    static constexpr std::int8_t FX_TWINKLE_LIGHT_SET = 9;
    static constexpr std::int8_t FX_CYCLE_LIGHT_SET = 10;
    static constexpr std::int8_t FX_CAMERA_FLASHES = 11;
    static constexpr std::int8_t FX_PYRO_LAUNCH = 62;
    static constexpr std::int8_t FX_PYRO_EXPLOSION = 63;
    static constexpr std::int8_t FX_SPARKLES = 64;
    static constexpr std::int8_t FX_GAME_MESSAGE = 65;
    static constexpr std::int8_t FX_SLIDING_MESSAGE = 66;
    static constexpr std::int8_t FX_RUN_SWIPE = 67;
    static constexpr std::int32_t FX_KINDS = 68; // codes 0..67
    // EffectLayerMask bits.
    static constexpr std::int8_t FX_LAYER_BEFORE_HUD = 1;
    static constexpr std::int8_t FX_LAYER_AFTER_HUD = 2;
    static constexpr std::int8_t FX_LAYER_TEXT = 4;
    // A kind's painter: the slot, its progress and the time since it started.
    using FxPainter = void (*)(std::int32_t slot, std::int32_t progress, std::int32_t elapsed);
    using FxPainters = std::array<FxPainter, FX_KINDS>;

    // Fills the first free slot; its id, or -1 when all 59 are taken.
    static std::int32_t fxCreate(std::int8_t kind, std::int8_t layer, std::int32_t p1, std::int32_t p2,
                                 std::int32_t p3, std::int32_t p4, std::int32_t p5);
    // Runs the kind's end action and frees the slot.
    static void fxRemove(std::int32_t slot);
    // In the kind's time unit; -1 for the crowd flashes and codes that are no kind.
    static std::int32_t fxGetLifetime(std::int8_t kind, std::int32_t slot);
    // A strobe of light set `set` (kind 6); `set` unchanged when `duration` is shorter
    // than one period and nothing is created.
    static std::int32_t createFxStroboSet(std::int32_t set, std::int32_t duration, std::int32_t on,
                                          std::int32_t off, std::int32_t ramp);
    // A sliding message (kind 66) whose end plays `sound` (-1 none); the bell (27)
    // starts the match. -1 when no slot or no text element is free.
    static std::int32_t createFxMessageWithHorizontalSlide(Ref<String> text, std::int32_t duration,
                                                           std::int32_t sound);
    static std::int32_t createFxGameMessageWithHorizontalSlide(Ref<String> text, std::int32_t duration);
    // Loaded string `stringId` for 2 s (kind 65).
    static std::int32_t createFxGameMessage(std::int32_t stringId);
    // A delayed perform (kind 1) or receive (kind 2) of `move` by the player (who 1) or
    // the opponent; a receiver holding a weapon drops it at once.
    static std::int32_t createFxMove(std::int8_t kind, std::int32_t delayMs, std::int32_t move,
                                     std::int32_t who, std::int32_t argument);
    // Empties every slot without end actions, ids from 0 again, and starts the two
    // crowd-flash effects of SCENE.
    static void resetSceneLightEffects();
    // Once per frame and layer mask: every slot's progress, its kind's painter when
    // its layer is in the mask, and the removal of the slots that have ended.
    static void fxPaint(std::int32_t mask);
    // The same over another painter table.
    static void fxPaint(std::int32_t mask, const FxPainters& painters);
    // The game's painters by kind: 3-11 the light effects, 63-67 the 2D painters.
    static const FxPainters& fxPainters();

    // ---------------------------------------------------------------------------
    // [SECTION] Effect painters and sparkles (fxpainters)
    // ---------------------------------------------------------------------------
    // The 2D painters of effect kinds 63-67, run by fxPaint in the item frame open at
    // the time. Particles come from the effect hash seeded per effect, so every frame
    // of an effect draws the same particles.

    // currentRandSeed + 1 = s, then (s ^ 0xDEECE66D) * 0xDEECE66D + 11, wrapping.
    static std::int32_t fxHash();
    // Thirty sparks fanning out from the projected fxPar1 around direction fxPar3,
    // sized by their distance from the camera, in outfits 44 + fxPar4 or fxPar5.
    static void paintFxPyroExplosion(std::int32_t slot, std::int32_t progress, std::int32_t seed);
    // fxPar3 sparks of outfit 44 around (fxPar1, fxPar2), spread fxPar4; a spread of
    // 0 or less draws nothing.
    static void paintFxSparkles(std::int32_t slot, std::int32_t progress, std::int32_t seed);
    // Rises from below the frame to y 67, holds, leaves upwards; only in the running
    // match (view 5, gameState 1). A negative id draws no text.
    static void paintFxGameMessage(std::int32_t progress, std::int32_t stringId);
    // fxDynamicStrings[index] slides in from the right, holds, slides out to the left.
    static void paintFxMessageWithHorizontalSlide(std::int32_t progress, std::int32_t index);
    // Outfit 80 moving progress / 15 pixels in direction 0 right, 1 up, 2 left, 3 down.
    static void paintFxRunSwipe(std::int32_t progress, std::int32_t x, std::int32_t y,
                                std::int32_t direction);
    // On every fifth tickNumber (or at once with burst) a sparkle effect at (x, y) of
    // the open frame, stored in the enclosing frame's coordinates; glints of outfit 48
    // drawn now. Scales in 1/1024.
    static void emitSparkles(std::int8_t layer, std::int32_t x, std::int32_t y, std::int32_t spreadScale,
                             std::int32_t countScale, bool burst);

    // ---------------------------------------------------------------------------
    // [SECTION] The in-match HUD (hud)
    // ---------------------------------------------------------------------------
    // Drawn over the match in the full-screen frame: names, health and stamina bars,
    // star rows of the special meters, the clock of the timed rules, the count-out.

    static void paintHud();
    // type bit 0: the right-hand bar (fills from the right); bit 1: the second row
    // (stamina colours). Eases w's displayed value and runs its flash counter.
    static void paintPowerBar(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                              bool healthBar, Ref<Wrestler> w, std::int32_t type);
    // width / 20 + 1 stars for value 0..1000 (the displayed meter); moves the side's
    // sweep along the row, which lights newly earned stars with a burst each.
    static void paintStars(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t value, bool player, bool rightToLeft);

    // ---------------------------------------------------------------------------
    // [SECTION] Joystick, compass and touch discs (joystick)
    // ---------------------------------------------------------------------------

    // The arrow from the joystick's press point to the finger, shown 60 right and 40
    // up of the touch, every size grown by `grow`, in the current colour.
    static void drawJoystick(std::int32_t grow);
    // The struggle compass at (x, y) for a balance of 0 (all green) to 1000 (all red).
    static void drawCompass(std::int32_t x, std::int32_t y, std::int32_t value);
    // A translucent disc under a pressed direction pad.
    static void drawPadTouchFeedback(std::int32_t x, std::int32_t y, bool pressed);
    // One translucent disc a frame under the ring's centre button while a live touch
    // other than the joystick's lies within 48 pixels of (380, 163).
    static void drawActionButtonTouchFeedback(std::int32_t x, std::int32_t y, bool enabled);

    // ---------------------------------------------------------------------------
    // [SECTION] The action ring (ring)
    // ---------------------------------------------------------------------------

    // The ring at (380, 163) for the player's collar mode, with the charge the controls
    // measured (collarAngle), and its state: the side bubble, pads and reversal pads,
    // the battle prompt and speeds, which the next logic step reads.
    static void paintCollar();
    // Outfit base at (x, y) with outfit full revealed clockwise from 9 o'clock through
    // `amount` (512 a turn), and the black edge line; size is the sector's outfit size.
    static void drawCollar(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t base,
                           std::int32_t full, std::int32_t size, std::int32_t amount);

    // ---------------------------------------------------------------------------
    // [SECTION] The match frame, intro screens and tutorial overlays (matchframe,
    // introscreens, tutorialview)
    // ---------------------------------------------------------------------------

    // The in-match frame in screen coordinates, whatever frame is open: the 3D pass,
    // the effects of layer 1, with `hud` the HUD and the action ring, the joystick
    // (match view only), the effects of layers 2 and 4; then the tutorial bubble in
    // the enclosing frame. The camera moves here unless an intro view moves it.
    static void paintViewport(bool hud);
    // The arena, both wrestlers, the loose weapons and, in the intro and outro views
    // but at the training hall, the light beams; the renderer is released at its end.
    static void paintGameM3G();
    // The match frame through the cut scene's camera between black bands, with the
    // nameplate, the struggle demonstration, the dialogue or decision and the buttons.
    static void paintGameIntro();
    // The dialogue box with its speaker, or the decision or alert panel under the box;
    // nothing while the intro box holds no text.
    static void paintIntroTextBox();
    // The instruction bubble at the size tutorialActionTick gives, its text only when
    // fully open; advances the scroll by one frame.
    static void paintTutorialAction();
    // The darkened match under the current view's text panel, and the buttons.
    static void paintTutorialHint();

    // ---------------------------------------------------------------------------
    // [SECTION] Weapons (weapons)
    // ---------------------------------------------------------------------------
    // Two slots in the weapon* statics; weaponState 0 absent, 1 lying (can be picked
    // up), 2 held, WEAPON_DROPPED, WEAPON_BROKEN.

    // A fresh lying weapon of a random type on the border of the square of half-width
    // 63488 (never at y < 0), away from the other slot.
    static void insertWeapon(std::int32_t i);
    static void findWeaponLocation(std::int32_t i);
    // The slot lies at (x, y, z) facing `direction`, dropped or broken; its health
    // becomes the _clock time of the drop.
    static void dropWeapon(std::int32_t i, std::int32_t x, std::int32_t y, std::int32_t z, bool broken,
                           std::int32_t direction);
    // The weapon mesh shows the submesh of `type` alone.
    static void setVisibleWeapon(std::int32_t type);

    // ---------------------------------------------------------------------------
    // [SECTION] Arena and character loading (engine, stage, texturetiles, characters)
    // ---------------------------------------------------------------------------
    // The stepped loaders: a work call (step 0) performs one step of the first missing
    // piece, adds that step's share to progressBar[1] and returns the piece's whole
    // weight plus the weights still missing after it (0 when nothing was missing); a
    // count call (step 1) performs nothing and returns 1 plus the missing weights. The
    // bool forms subtract the step: work true loads, false counts.

    // Camera set 5, stage 45, stage alpha 45, character 80, animation table 5, weapons
    // 25, World 1 (its weight is the resource loader's own +1).
    static std::int32_t loadM3GEngine(std::int32_t step);
    static std::int32_t loadEngine(bool work);
    // The venue's stage texture 15, stage alpha 20, light-beam appearance 1, the extra
    // character's texture 15 x (pairs + 1).
    static std::int32_t loadM3GStage(std::int32_t step);
    static std::int32_t loadStage(bool work);
    // The stage-alpha key of a venue: 2 for venues 0-2, 5 for venue 5, else -1. A venue
    // of another key needs the stage-alpha appearance rebuilt.
    static std::int32_t stageAlphaKey(std::int32_t venue);
    // The lightmap: columns 0-271 of rows 0-255 of textureBuffer as a 512-wide RGBA image,
    // hue by column, brightness by row.
    static void generateLightmap();
    // Every submesh of the stage (stage alpha) shows the stage (stage-alpha) appearance
    // when the shot's set and the venue's mask share its bit i + 1, else nothing.
    static void updateStadiumVisibleParts();
    static void updateStadiumAlphaVisibleParts();

    // Starts a size x size texture in textureBuffer from the texture resource
    // `resource` (RGBA when alpha, cleared to transparent black; RGB is not cleared);
    // the resource's index is read once per name. skipKneePads is reset.
    static void initTexturePieces(Ref<String> resource, bool alpha, std::int32_t size);
    // Draws piece `piece` with `tint` (-1: own colours) into the texture started last;
    // nothing for a piece outside the index or with an empty entry, nor for piece 81
    // while skipKneePads.
    static void loadTexturePiece(std::int32_t piece, std::int32_t tint);
    // Appends the pieces of catalogue row `item` (the last row beyond the end) to `list`
    // from `position` as (piece, tint) pairs; the new position. Pieces 35, 41, 43 and 54
    // keep their own colours, 53 is white.
    static std::int32_t appendCawTexturePieces(Array<Array<std::int32_t>> catalogue, std::int32_t item,
                                               Array<std::int32_t> list, std::int32_t position,
                                               std::int32_t tint);

    // The texture of player (1) and opponent (2), cached by the CRC of their piece list:
    // one piece of weight 15 x (pairs + 1), one pair drawn per work call.
    static std::int32_t loadM3GCharacter1(std::int32_t step);
    static std::int32_t loadM3GCharacter2(std::int32_t step);
    static std::int32_t loadCharacter1(bool work);
    static std::int32_t loadCharacter2(bool work);
    // The wrestler-menu preview of player: its cached texture reused or dropped, the
    // orbit camera, the loading bar's extra steps.
    static void initLoadCharacter();
    // Puts the extra cut-scene character's look (mask, scale, texture) on the opponent,
    // or gives the opponent its own back.
    static void switchSecondaryCharacter();

    // ---------------------------------------------------------------------------
    // [SECTION] The AI's path grid (aigrid)
    // ---------------------------------------------------------------------------

    // The cell of a point: as a ring point one of the 7 x 7 ring cells; as a floor
    // point any cell, a point over the ring moved to the outside cell beside the ring
    // on its side.
    static std::int32_t aiConvertToGridIndex(std::int32_t x, std::int32_t y, bool ringPoint);
    // The centre of a cell as a PackedVector.
    static std::int64_t aiConvertToVector(std::int32_t cell);
    static bool aiIsGridIndexInsideRing(std::int32_t cell);
    // aiPathTargetIndex = the cell; a point with both |x| and |y| at most 40959 is a
    // ring point unless told.
    static void aiSetTarget(std::int32_t cell);
    static void aiSetTarget(std::int32_t x, std::int32_t y);
    static void aiSetTarget(std::int32_t x, std::int32_t y, bool ringPoint);

    // ---------------------------------------------------------------------------
    // [SECTION] Arena lights (lights)
    // ---------------------------------------------------------------------------
    // 111 lights drawn as textured triangles from lightPositions (x, y, z shorts) and
    // lightUvs (u, v shorts): light L's beam is vertices 3L..3L+2 (apex, then its two
    // floor points), arm k (0-3) of its streak vertices 333 + 12L + 3k..+2 (tip, then
    // the two base corners). u is the lightmap's hue column, v its brightness row (0
    // full, 127 dark). Brightness and beam positions run 0..1024; points are packed
    // positions (defaultpkg/match/LightLayout.h).

    // Light L with its beam's floor points A, B (position 0) and C, D (position 1024):
    // on, white, dark, its beam at position 0; a light that is no spot light gets a
    // beam of three equal vertices.
    static void createSceneLight(std::int32_t light, std::int32_t loc, std::int32_t a, std::int32_t b,
                                 std::int32_t c, std::int32_t d, bool isSpot);
    // The beam's three vertices as given; nothing else changes.
    static void setSceneLightPos(std::int32_t light, std::int32_t x0, std::int32_t y0, std::int32_t z0,
                                 std::int32_t x1, std::int32_t y1, std::int32_t z1, std::int32_t x2,
                                 std::int32_t y2, std::int32_t z2);
    // Beam position t: the floor points slide from (A, B) at 0 to (C, D) at 1024, and
    // lightPos keeps t; on or off, spot light or not.
    static void setSceneLightPos(std::int32_t light, std::int32_t t);
    // The three vertices of streak arm k.
    static void createLightTriangle(std::int32_t light, std::int32_t k, std::int32_t x0, std::int32_t y0,
                                    std::int32_t z0, std::int32_t x1, std::int32_t y1, std::int32_t z1,
                                    std::int32_t x2, std::int32_t y2, std::int32_t z2);
    // The four arms of the star round the beam's apex along the camera's screen
    // diagonals, of a length drawn from currentRandSeed and scaled by size / 1024; all
    // collapsed onto the apex unless visible.
    static void createSceneLightStreak(std::int32_t light, bool visible, std::int32_t size);
    // Clamped to the light's range, then written as the brightness row.
    static void setSceneLightBrightness(std::int32_t light, std::int32_t brightness);
    // The brightness the light's beam apex row stands for.
    static std::int32_t getSceneLightBrightness(std::int32_t light);
    // The hue column of an RGB colour (grey: the white column 129), or of a column
    // value when isRgb is false.
    static void setSceneLightColor(std::int32_t light, std::int32_t colour, bool isRgb);
    // Shown at full brightness with a streak of `size` / 1024; a spot light's beam
    // back at position 0.
    static void turnSceneLightOn(std::int32_t light, std::int32_t size);
    // Beam and streak collapsed; a light that is off stays exactly as it is.
    static void turnSceneLightOff(std::int32_t light);
    // The same for every light of a set, in set order.
    static void setSceneLightSetBrightness(std::int32_t set, std::int32_t brightness);
    static void setSceneLightSetColor(std::int32_t set, std::int32_t colour, bool isRgb);
    static void turnSceneLightSetOn(std::int32_t set);
    static void setSceneLightPosSet(std::int32_t set, std::int32_t t);
    // A new clamp range, applied to each light's brightness at once.
    static void setSceneLightSetBrightnessBoundaries(std::int32_t set, std::int32_t min, std::int32_t max);

    // ---------------------------------------------------------------------------
    // [SECTION] Arena light layout (lightlayout)
    // ---------------------------------------------------------------------------

    // New tables of every scene in lightLocations[0..3] and lightFlashesForCameras[0..3].
    static void getLightLocations();
    // SCENE from matchVenue, the lights 0-102 of that scene, the 29 light sets, the
    // effects list reset with the scene's crowd flashes; every light white, dark and
    // off, and no light program running.
    static void createSceneLights();

    // ---------------------------------------------------------------------------
    // [SECTION] Light effects (lighteffects)
    // ---------------------------------------------------------------------------
    // The painters of kinds 3-11; P1 is a light, or a set when isSet, and the slot's
    // parameters are as the effects list gives them per kind.

    // Strobe (kinds 4, 6): dark P4, up over P5, full P3, down over P5, repeated.
    static void fxStroboLight(std::int32_t slot, std::int32_t progress, std::int32_t elapsed, bool isSet);
    static void fxDoStrobo(std::int32_t slot, std::int32_t light, std::int32_t progress,
                           std::int32_t elapsed);
    // Fade (kinds 5, 8) from P3 to P4 over P2 after a delay of P5.
    static void fxFadeLight(std::int32_t slot, std::int32_t progress, bool isSet);
    // Beam move (kinds 3, 7) of the lights that are on, eased towards P2; lightPos is
    // written only by the end of the effect.
    static void fxMoveLight(std::int32_t slot, std::int32_t progress, bool isSet);
    static void fxDoMoveLight(std::int32_t slot, std::int32_t light, std::int32_t progress);
    // Twinkle (kind 9): each light flashes once every 3 * P3 and decays to P4.
    static void fxTwinkleLightSet(std::int32_t slot, std::int32_t progress, std::int32_t elapsed);
    // Chase (kind 10): the lights flash one after another every P3, fading over P4.
    static void fxCycleLightSet(std::int32_t slot, std::int32_t progress, std::int32_t elapsed);
    // Crowd flashes (kind 11): lights 103 + P5 .. 106 + P5, each at a point of the area
    // P1..P4 for one frame with cameraFlashProbability in 100000.
    static void fxCreateCamFlashes(std::int32_t slot, std::int32_t progress);

    // ---------------------------------------------------------------------------
    // [SECTION] Entrance light programs (lightprograms)
    // ---------------------------------------------------------------------------
    // Program 0 (the opponent's entrance), 1 (the player's), 2 (set 15 on, no tick);
    // states on _clock, a state's entry actions on the tick after it is entered.

    // Stops every program, clears the effects and darkens every light, then starts
    // `program` (0-2; any other number starts nothing).
    static void startLightProgram(std::int32_t program);
    static void startLpHeal();
    // Once per intro tick.
    static void tickLightPrograms();
    static void tickLpHeal(std::int32_t program);
    static void tickLpFace(std::int32_t program);

    // ---------------------------------------------------------------------------
    // [SECTION] The match camera (camera, camerashots)
    // ---------------------------------------------------------------------------
    // Camera units are match units * 7 / 1000, M3G world units camera units * 0.01;
    // fields of view are degrees * 256. The camera's statics move with or without the
    // engine: while m3gCamera or m3gTransform is null the M3G calls are skipped.

    // The target of a shot (CameraShotId) written into cameraValues (position, look-at,
    // fov), which it returns; the stadium masks of the shot, and the two stadium
    // updates when the shot differs from cameraNum, which becomes the shot.
    static Array<std::int32_t> getCameraDefaults(std::int32_t shot);
    // A cut: the shot's target applied with `blend`, the streaks of the lit lights
    // rebuilt for the new view, ticksSinceCameraSet 0.
    static void setCamera(std::int32_t shot, std::int32_t blend);
    // Moves the camera blend / 256 of the way to the target (256 jumps), shakes it while
    // a shake runs in the match, and derives cameraPersFactor, the integer basis and
    // cameraMatrix00..23 from the unshaken position.
    static void setCamera(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t lookX,
                          std::int32_t lookY, std::int32_t lookZ, std::int32_t fov, std::int32_t blend);
    // One frame of the current shot's animation, applied; blend is used when the shot
    // sets none.
    static void tickCamera(std::int32_t blend);
    // m3gCameraArray = the camera-to-world matrix of an eye at p looking along d with up
    // u (row-major), set into t unless t is null.
    static void lookAt(Ref<Transform> t, float px, float py, float pz, float dx, float dy, float dz, float ux,
                       float uy, float uz);
    // The camera shakes from `delay` ticks on for `duration` ticks (gameTick).
    static void setCameraShake(std::int32_t delay, std::int32_t duration);
    // screenLocationX/Y = where the point (x, y, z) lands, in the units of the camera
    // matrix (match units / 16, y up); kept when the point is level with the camera.
    static void calculateScreenLocation(std::int32_t x, std::int32_t y, std::int32_t z);
    // The same for the point 12000 match units above the wrestler's floor position.
    static void calculateScreenLocation(Ref<Wrestler> wrestler);

    // ---------------------------------------------------------------------------
    // [SECTION] Wrestler models (wrestlerrender)
    // ---------------------------------------------------------------------------
    // One character mesh, appearance, controller table and weapons mesh serve both
    // wrestlers and the preview, so each render sets them up again. A mesh keeps its
    // active controller as its user object.

    // Makes the mesh's object with the controller's user id its only controller at
    // weight 1; the unused flag is kept for the callers.
    static void setAnimationM3G(Ref<Mesh> mesh, Ref<AnimationController> controller, bool unused);
    // The same for a controller that is the mesh's own, found by its id before (the
    // clip tables): the mesh is not searched again. Nothing when either is null.
    static void activateAnimationM3G(Ref<Mesh> mesh, Ref<AnimationController> controller);
    // The weapons mesh's controller of a user id: from m3gWeaponAnims, made when the
    // mesh was loaded, else found in the mesh; null when it has none.
    static Ref<AnimationController> getWeaponAnimation(std::int32_t userId);
    // The model time of a clip whose controller ends at `end`, for a wrestler with
    // animationLength `length` ms, animationLoops `loops` and animationTime `time`
    // (256 a tick): wrapped when looping, held at end - 1 when not; 0 when end <= 0.
    static std::int32_t getModelTime(std::int32_t end, std::int32_t length, bool loops, std::int32_t time);
    // Poses, places, textures and draws one wrestler and its held weapon into the
    // bound target under the camera already set. Nothing for an invisible wrestler or
    // without the character mesh.
    static void renderWrestler(Ref<Wrestler> wrestler);
    // The player's model on the menu behind it, under the orbit camera of the caw*
    // statics: grey when untextured, with its reflection in the standing clip and the
    // move's partner in the others. Binds and releases graphics itself.
    static void paintCAWEditorM3G(bool untextured);

    // ---------------------------------------------------------------------------
    // [SECTION] The computer opponent (ai, aipath)
    // ---------------------------------------------------------------------------
    // The rules themselves, for either side, are in match/OpponentAi.h.

    // The intention for this step: a forced one, or a draw when the current one has no
    // weight left.
    static void tickAI();
    // The computer's weights against the player into aiStateProbability.
    static void calculateAIProbabilities();
    // Sets the intention, stamping its change tick even when it is already set; the
    // corner intention picks a random ring corner as the path target.
    static void setAIState(std::int32_t s);
    // The current intention gets no weight for `ticks`.
    static void setAIStateForbidden(std::int32_t ticks);
    static bool hasAIStateElapsed(std::int32_t ticks);
    // Keeps aiWeaponIndex on a lying weapon; with none the intention rests 36 ticks.
    static void aiCheckWeaponTarget();
    // Best-first search from cell start to cell end; aiPath then runs from end back
    // to start.
    static void aiFindPath(std::int32_t start, std::int32_t end);
    // Searches again when the target or the computer's cell changed.
    static void aiUpdatePath();
    static void aiFindWalkableGridLocations(std::int32_t cell);
    // Takes the earliest of the cheapest open cells and closes it; -1 when none is open.
    static std::int32_t aiFindCheapestFromOpenList();
    // What a reversal by the computer costs its chance: 300 / attribute (300 for 0 or
    // less), nothing with unbeatableSergeant.
    static std::int32_t aiReversalPossibilityPenalty(std::int32_t attribute);

    // ---------------------------------------------------------------------------
    // [SECTION] Touch controls and struggles (controls, struggles, ringcommands)
    // ---------------------------------------------------------------------------
    // Screen places are in match/TouchControls.h, action masks in match/MatchVocabulary.h.

    // One input step, first in every match logic step.
    static void tickControls();
    // Last in every match logic step, after the wrestlers have moved: the charge of the
    // held action (collarAngle), 0 to 512 over gamePrimaryActionTickCount - 3 ticks of
    // the hold, while a charged action is offered in collar mode 1; 0 once the button is
    // up. The next step's release performs the action at this power, and the ring
    // shows it.
    static void measureCharge();
    // The action button: kind 1 presses it (loading the primary actions), kind 2
    // releases it (1 when it was held); other kinds do nothing. Returns 0 otherwise.
    static std::int32_t fireAction(std::int32_t kind);
    // Empties the two remembered key presses.
    static void resetGameKeyPressings();
    // Where a touch may start the joystick.
    virtual bool isInsideJoystickArea(std::int32_t x, std::int32_t y);
    // gamePrimaryActionTickCount for a loaded action of one bit; others change nothing.
    virtual void calculateCollarTickCount(std::int32_t action);
    // The reversal pie of the action ring, and the pin and submission struggles.
    static void setPieAnim(std::int32_t pie);
    static void initPin(bool pinnerIsPlayer);
    static void initSubmission(bool holderIsPlayer);

    // ---------------------------------------------------------------------------
    // [SECTION] Intro and entrances (intro)
    // ---------------------------------------------------------------------------
    // The intro director's states: 0-14 the declaration and the two entrances, 16-25 a
    // dialogue, 26-29 a monologue. Times are _clock ms. The entering wrestler is
    // opponent while isOpponentIntro, else player; the other one is the other.

    // Enters `state` now (duration 0, first-enter flag set, text box removed) and runs
    // its set-up for the cut-scene type: 0 and 1 entrances, 2 dialogue, 3 monologue.
    static void setIntroState(std::int32_t state);
    static void setIntroState_declarationAndEntrances();
    // One frame of entrance states 0-14.
    static void tickIntroState_declarationAndEntrances(Ref<Wrestler> entering, Ref<Wrestler> other);
    // w stands on the path's first point and starts its first part; a path is (x, y,
    // height) triples in units of 128 match units (defaultpkg/match/EntrancePaths.h).
    static void setIntroPath(Array<std::int32_t> path, Ref<Wrestler> w);
    static void resetIntroPath(Ref<Wrestler> w);
    // One frame along the path (`speed` has no effect); true on arrival at its end.
    static bool moveIntroWrestler(std::int32_t speed, Ref<Wrestler> w);
    // The length of part `part` in 1/16 of a path unit; 0 for a path of one point.
    static std::int32_t getIntroPathPartLen(Ref<Wrestler> w, std::int32_t part);
    // A walk clip (80, 87 or 88) other than `current`, drawn from the shared generator.
    static std::int32_t nextIntroWalkAnimation(std::int32_t current);
    // Eight pyro launches in the entering wrestler's colours.
    static void launchPyros(Ref<Wrestler> w);

    // ---------------------------------------------------------------------------
    // [SECTION] Cut scenes and their director (cutscenes)
    // ---------------------------------------------------------------------------

    // Resets both wrestlers (the tutorial scenes only as their reset flags ask) and the
    // scene's statics, then starts scene `id` by its row of the cut-scene table; an id
    // outside 0-32 starts no state.
    static void launchCutScene(std::int32_t id);
    // The type's state machine from its first state: 0 for types 0 and 1, 16 for 2, 26
    // for 3.
    static void initCutScene(std::int32_t type);

    // ---------------------------------------------------------------------------
    // [SECTION] Intro dialogues, monologues and the intro text box (introdialogs)
    // ---------------------------------------------------------------------------

    static void setIntroState_dialog();
    // One frame of dialogue states 16-25 and the extra character's talking.
    static void tickIntroState_dialog(Ref<Wrestler> entering);
    static void setIntroState_monologue();
    // The current line in a new box at (26, 60), 428 x 64, scrolled by lines for the
    // alert line and decisions, typed out otherwise; it becomes the framework's box.
    static void initIntroTBox();
    static void removeIntroTBox();

    // ---------------------------------------------------------------------------
    // [SECTION] Tutorial (tutorial)
    // ---------------------------------------------------------------------------
    // A tutorial is a match of rule 7, 8 or 9 run through tutorial states 1-12, 13-20
    // and 21-23 (defaultpkg/match/TutorialSteps.h): each state shows an action text
    // and maybe a hint, may ask for a dialogue (trigger 70), limits what the wrestlers
    // may do and schedules its completion (gameTick), after which the next one begins.

    // The tutorial's player: the trainee's name and an all-default created look.
    static void initTutorialWrestler(Ref<Wrestler> w);
    static void setTutorialState(std::int32_t s);
    // Once per logic step, after the computer's control.
    static void tickTutorial();
    // The tutorial's hooks in the wrestler logic: the actions it allows a wrestler this
    // tick, before an action (true: the tutorial takes it over) and after it.
    static void tickTutorialActions(Ref<Wrestler> w);
    static bool tutorialPreAction(bool isPlayer, std::int32_t action, std::int32_t power);
    static void tutorialPostAction(bool isPlayer, std::int32_t action, std::int32_t power, bool hit);
    // The action text (-1 none) with its height in the 314-px bubble.
    static void setTutorialAction(std::int32_t stringId);
    // `count` dialogue lines from `firstString`, shown once the player stands or lies.
    static void setTutorialDialogues(std::int32_t firstString, std::int32_t count);
    // The state completes `ticks` from now, unless a completion is already scheduled.
    static void completeTutorialState(std::int32_t ticks);

    // ---------------------------------------------------------------------------
    // [SECTION] Match set-up and the match logic (matchsetup, match)
    // ---------------------------------------------------------------------------
    // matchState: MATCH_STATE_NONE until the rules message has ended (rules 0-6) or
    // the logic starts (tutorials), then STARTED until WON or LOST, which are final.

    // Every match static back to its start, both wrestlers placed, the weapons of the
    // rule laid out, cameras and lights reset; the logic clock stays stopped.
    virtual void initGame();
    // Fills the wrestler from roster index 0-16 (table 12, CHARACTERS, string 150 +
    // index): the computer's attributes scaled by the difficulty, the piece list
    // shared with CHARACTERS.
    static void initNormalWrestler(Ref<Wrestler> wrestler, std::int32_t index);
    // One logic step: rules message, controls, both wrestlers, the computer, the
    // ring commands, the rule's count-out, time limit and health, and the result
    // trigger once both wrestlers are in a pose that ends the match.
    virtual void tickGameLogic();
    // A pin or submission decides the match: matchState 2 (won) or 3.
    static void endMatch(bool won);

    // ---------------------------------------------------------------------------
    // [SECTION] Match outro and result screen (matchoutro)
    // ---------------------------------------------------------------------------
    // matchOutroState: 0 the winner's message, 1 the fade to black, 2 the fame tally
    // (career), 3 the rematch list (exhibition); on the application clock.

    static void changeMatchOutroState(std::int32_t state);
    // After the fade: trigger 92 for a career at the fame cap, else the tally (2) or
    // the list with trigger 72 (3).
    virtual void chooseMatchOutroEnd();
    // The arena behind, then by state the black cover, or the title with the list or
    // the tally; the soft keys.
    static void paintMatchEndScreen(std::int32_t background);

    // ---------------------------------------------------------------------------
    // [SECTION] Cheats (cheats)
    // ---------------------------------------------------------------------------

    // useCheats from the application property Enable-Cheats, once at start-up.
    static void initCheats();
    // Whether a cheat code was ever accepted (kept with the options).
    virtual bool hook_isCheatsUsed();

    // ---------------------------------------------------------------------------
    // [SECTION] Career progression (career)
    // ---------------------------------------------------------------------------

    // The current view is one of the match intro and cut-scene views (9, 50, 52, 53).
    static bool isGameIntro();

    // ---------------------------------------------------------------------------
    // [SECTION] Career events and opponents (careerevents)
    // ---------------------------------------------------------------------------

    // The next event of slot selectedCawIndex from its fame and stage: scene, opponent,
    // rules, venue; difficulty 3 and the unbeatable flag for the special match. Rows
    // that name no opponent or rules keep the previous event's.
    static void setCurrentCareerParameters();
    // A roster index from the pool of `brand` (0: 0-4, 1: 5-9, 6: 12-16; 2 gives 10,
    // any other brand 0), the next index when the draw is the last opponent.
    static std::int32_t getRandomCareerOpponentFromBrand(std::int32_t brand);
    // From brand 1 or brand 0 by the parity of the slot's count and seed.
    static std::int32_t getRandomCareerOpponentNotThirdBrandNorAmateur();
    // The rules of a drawn event match: 1, 3, 4, 5 or 6.
    static std::int32_t getRandomCareerMatchRules();
    // A new career in slot selectedCawIndex: the default name, zeroed statistics and
    // look, a fresh seed, the lock set of fame 0, and the player built from it.
    static void initCareer();

    // ---------------------------------------------------------------------------
    // [SECTION] The career menu and its screens (careermenu)
    // ---------------------------------------------------------------------------

    static void paintCareerMenu();

    // ---------------------------------------------------------------------------
    // [SECTION] Fame calculation and the tally's states (fame)
    // ---------------------------------------------------------------------------

    // The fame the match just ended earns slot selectedCawIndex (winner set, the
    // counters still those before the match); writes fameBase.
    static std::int32_t calculateTotalFame();
    // The tally's next state (11 is final) with its duration and sound.
    static void advanceFameCalculatorState(std::int32_t unused);
    // The tally line's multiplier label: string 319 with the factor.
    static Ref<String> getBonusFactorString(std::int32_t factor);
    // The timeline widths of the stars `fame` has reached into magmaFameAdd and
    // miniMagmaFameAdd; a star the fame stands on counts half when `half`.
    static void calcMagmaFameAdds(std::int32_t fame, bool half);

    // ---------------------------------------------------------------------------
    // [SECTION] The career's texts (careertexts)
    // ---------------------------------------------------------------------------

    // The current intro line: the announcer's in an entrance intro, else the dialogue,
    // question or comment; sets introTalkerName. Empty for a kind of scene without text.
    static Ref<String> getTextForView_GameIntro();
    // Compose in sb: the current dialogue line, the scene's question, the comment on the
    // chosen answer. A scene without a question or comment gives an empty text.
    static void getDialogCutSceneString();
    static void getInteractiveDecisionString();
    static void getInteractiveDecisionAnswerString();
    // The name of venue (or brand) v; the title of a brand.
    static Ref<String> venueName(std::int32_t venue);
    static Ref<String> titleName(std::int32_t brand);

    // ---------------------------------------------------------------------------
    // [SECTION] The fame tally on the match-end screen (fametally)
    // ---------------------------------------------------------------------------

    // One frame of the tally in the whole-screen frame; in a state's first frame books
    // its line's bonus. A line that does not apply is passed, drawing nothing.
    static void paintFameCalculator();
    // The fame-so-far band: at ch - 80, rising to the middle in state 10.
    static void drawGainedFame(std::int32_t fame, std::int32_t progress);
    // `text` in the band (0, y, cw, height) of the current frame, font slot `font`.
    static void drawFameCounterString(Ref<Graphics> g, std::int32_t font, Ref<String> text, std::int32_t x,
                                      std::int32_t y, std::int32_t height, std::int32_t anchor, bool unused1,
                                      bool unused2);
    static void drawFameCounterString(Ref<Graphics> g, std::int32_t font, Ref<String> text, std::int32_t x,
                                      std::int32_t y, std::int32_t height, std::int32_t anchor);

    // ---------------------------------------------------------------------------
    // [SECTION] Fame stars and the rewards screen (rewards), the timeline (timeline)
    // ---------------------------------------------------------------------------

    // Once at start-up: every fame at which something is earned, ascending, title
    // stages marked; at most MAX_STARS.
    static void calcFameStars();
    static void paintRewards();
    // Eases the two timeline cameras toward `fame` and paints the timeline.
    static void paintTimeline(std::int32_t fame);

    // ---------------------------------------------------------------------------
    // [SECTION] Created-wrestler slots and the item tree (caw)
    // ---------------------------------------------------------------------------

    // Once at start-up, from table 10: the child counts, each group's first list, each
    // list's first choice (-1 for a leaf), the fame-reward totals and the per-list
    // new-unlock counts; then no slot in use and six empty names and look lists.
    static void initializeCawEditorAndCaws();
    // The id that the editor's first-level selection is added to; for a new character
    // (group 6) the body lists come first, then the hair lists, then the name.
    static std::int32_t getFirstLevelCawItemStartId();
    // The item's locked bit; a negative id is never locked.
    virtual bool isCharacterMenuItemLocked(std::int32_t id);
    // The item's new bit for slot selectedCawIndex; a negative id is never new.
    virtual bool isCharacterMenuItemNew(std::int32_t id);
    // The first of the five default names that no slot in use has, compared trimmed
    // and upper-cased; the first one when all are taken. As the string table holds it.
    static Ref<String> findAvailableDefaultCawName();

    // ---------------------------------------------------------------------------
    // [SECTION] The editor's lists as the item tree sees them, and its dots (cawnav)
    // ---------------------------------------------------------------------------

    // The group whose lists the first level shows: currentItemGroup, or for a new
    // character the group of the selected entry (body, hair, then the name).
    static std::int32_t getEffectiveCawItemGroup();
    // The selected list's position inside its effective group.
    static std::int32_t getRealSelectedCawEditorList();
    // The selected list's kind: CAW_LIST_NAME, CAW_LIST_COLOR or CAW_LIST_ITEM.
    static std::int32_t getCawEditorListKind();
    static constexpr std::int32_t CAW_LIST_NAME = 0, CAW_LIST_COLOR = 1, CAW_LIST_ITEM = 2;
    // Whether choosing item id changes what the preview shows: not a signature move, an
    // item list's leaf, unlocked (-1 counts as unlocked) and not the one shown.
    static bool isCawItemPreviewWorthy(std::int32_t id);
    // The touches of one carousel dot at (x, y) of the current frame: a press or slide
    // selects it, a release schedules the preview (the wrestler's for itemId < 0) and,
    // on the dot the press began on when that was highlightable, fires the primary
    // command.
    static void resolveCawEditorPointerControls(std::int32_t index, std::int32_t x, std::int32_t y,
                                                bool active, bool highlightable, std::int32_t itemId);

    // ---------------------------------------------------------------------------
    // [SECTION] Item unlocks and the unlock screens (unlocks)
    // ---------------------------------------------------------------------------

    // Clears the item's locked bit and its ancestors'; with markNew sets their new bits
    // for slot selectedCawIndex, ancestors that were unlocked before included. Nothing
    // for an item already unlocked.
    static void unlockCawItem(std::int32_t id, bool markNew);
    // Every item whose fame needed is 0 to `fame` unlocked, those of positive fame
    // marked new when markNew; then the unlocked counts.
    static void unlockCawItemsByFame(std::int32_t fame, bool markNew);
    // Every item locked, then unlockCawItemsByFame(fame, markNew): the lock set of a
    // slot of that fame.
    static void setCawItemLocksFromFame(std::int32_t fame, bool markNew);
    // The unlocked outfit, tattoo and signature-move choices of positive fame.
    static void calcUnlockedCawItemAmounts();
    // Clears the new bits of the items highlighted since the editor opened, then of
    // the lists and groups left without a new child.
    static void markVisitedNewCawItems();

    // ---------------------------------------------------------------------------
    // [SECTION] A created wrestler's look and the slot chosen for a career (cawlook)
    // ---------------------------------------------------------------------------

    // Fills the wrestler from slot `slot` (name, brand, look, move, style, attributes
    // scaled for an opponent by the difficulty) and builds its look.
    static void initCawWrestler(Ref<Wrestler> wrestler, std::int32_t slot);
    // The submesh mask, texture piece list, model scale and knee-pad flag from the
    // wrestler's own look lists. Every index is clamped into its table.
    static void createCawCharacter(Ref<Wrestler> wrestler);
    // The RGB of colour entry (main, shade) of an outfit or hair colour; -1 (untinted)
    // for (0, 0).
    static std::int32_t colorPickerValuesToColor(std::int32_t main, std::int32_t shade);

    // ---------------------------------------------------------------------------
    // [SECTION] The editor's lists and the preview's reload (editor)
    // ---------------------------------------------------------------------------

    // The first level's entry count of `group`; group 6 counts the body, hair and name
    // lists.
    static std::int32_t getListItemCount_CawEditorMenuList(std::int32_t group);
    // The string of first-level entry i: its item's name, or -1 past the lists while
    // the first level is shown (the label is then string 440).
    static std::int32_t getCawEditorListStringIndex(std::int32_t i);
    // Moves the shown level's selection by step (-1 or +1), wrapping, and schedules
    // the preview of a choice worth showing 800 ms on.
    static void tickCawEditorLists(std::int32_t step);
    // The second-level selection from the slot's value of the selected list, clamped
    // into the list's choices.
    static void initSelectedListItemFromMemory();
    // The slot's name and look into the working copy, entry 5.
    static void copyCawItemValuesToTempCawChar();
    // The name or look differs from the working copy.
    static bool isCawCharacterModified();
    // The highlighted, not yet applied choice into the player's look lists.
    static void updateCareerWrestler();
    // Shows the held texture on the preview when the player's look has its key;
    // otherwise lets the next loadCharacter1 build it anew.
    static void reuseOrReleaseCharacter1Texture();

    // ---------------------------------------------------------------------------
    // [SECTION] Saving, deleting and the character menu (cawsave)
    // ---------------------------------------------------------------------------

    // Removes slot `slot` from the slots in use, moving the later ones down.
    static void deleteCawAndSortRestCaws(std::int32_t slot);
    // Slots `from` .. cawCount - 1 into the backup a failed store puts back.
    static void backUpCawSlots(std::int32_t from);
    // After a store that failed: the backed-up slots back in place (nothing when no
    // deletion was backed up); then the backup is dropped.
    static void restoreCawSlotsBackup();

    // ---------------------------------------------------------------------------
    // [SECTION] The name keyboard (keyboard)
    // ---------------------------------------------------------------------------

    // The effect of key `id`: a character, a space, backspace or enter (trigger 88).
    static void inputChar(std::int32_t id);
    // The screen rectangle of key `id` (x, y, width, height; both edges hit); false for
    // the cells under the enter key and ids without a key.
    static bool getKeyRect(std::int32_t id, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                           std::int32_t* h);
    // The key at screen point (x, y), -1 for none.
    static std::int32_t keyAt(std::int32_t x, std::int32_t y);
    // The buffer's text trimmed and upper-cased, as a name is stored.
    static Ref<String> getTypedCawName();

    // ---------------------------------------------------------------------------
    // [SECTION] The stats panel (statspanel)
    // ---------------------------------------------------------------------------

    // The eight attribute bars of slot selectedCawIndex with their labels, in the
    // current frame.
    static void paintStats();
    // One bar from x, growing leftwards when `left`.
    static void paintAttributeBar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t attribute,
                                  bool left);

    // ---------------------------------------------------------------------------
    // [SECTION] Attributes and wrestling styles (attributes)
    // ---------------------------------------------------------------------------

    // ATTRIBUTE_MAX_POINTS from the style of slot selectedCawIndex: 10 for its two
    // primaries, 8 for the rest; all 8 without a style.
    static void initAttributes();
    // The sum of the slot's saved attributes.
    static std::int32_t getAttributesAssignedCount();
    // 4 for each fame milestone 0-15 reached in order, 4 more past the style scene; never
    // more than the ceilings of the slot's style add up to (64 without a style).
    static std::int32_t getAttributesAssignedShouldCount();
    // The points the slot's attributes can still take below their ceilings.
    static std::int32_t getAttributePointsRoom();
    // pointsLeftString from attributePointsLeft (the attribute screen brought up to
    // date, also by the attribute-points cheat).
    virtual void setAttributePointsLeft();
    // One slider step of the highlighted attribute; the soft keys follow the points left.
    static void adjustAttribute(std::int32_t delta);
    // A row of the add-attributes list in the current item frame: shadow, capacity,
    // working, start and saved bars.
    static void drawAddAttributeListItemBackground(std::int32_t attribute, bool highlighted);
    // One three-slice bar of outfit 28 clipped to clipWidth of fullWidth; overlay lays
    // the hatch of automatically added points over it.
    static void drawAddAttributeListItemBackground(bool highlighted, std::int32_t clipWidth,
                                                   std::int32_t fullWidth, std::int32_t pieceHighlighted,
                                                   std::int32_t pieceNormal, bool overlay);
    // The saved points' gradient bar clipped to clipWidth of fullWidth.
    static void drawAddAttributeListItemGradientBackground(std::int32_t clipWidth, std::int32_t fullWidth);

    // ---------------------------------------------------------------------------
    // [SECTION] The career journal (journal)
    // ---------------------------------------------------------------------------

    // The journal's two pages for slot selectedCawIndex.
    static Ref<String> getStatisticsText();
    static Ref<String> getUnlocksText();

    // ---------------------------------------------------------------------------
    // [SECTION] The colour picker (colorpicker)
    // ---------------------------------------------------------------------------

    // Key sizes and the places of both grids for the rows `colors` has.
    static void initColorPickerLayout();
    // The slot's entry of the highlighted colour list into the picker, with the
    // palette its main grid shows (SKIN_COLORS for the skin).
    static void initSelectedColorsFromMemory();
    // The first touch against both grids (the shade grid not for the skin): keys under
    // the finger, choices on release, a second tap on the shown colour accepting it.
    static void handleColorPickerPointer();
    // A main colour chosen by touch.
    static void handleMainColorPickerInput(std::int32_t main);

    // ---------------------------------------------------------------------------
    // [SECTION] Painting the editor (editorpaint)
    // ---------------------------------------------------------------------------

    // The editor's screen in mode 0 (lists), 1 (keyboard) or 2 (colour picker); also
    // background kind 5, which repaints the last mode without arrows and preview.
    static void paintCawEditor(std::int8_t mode, bool showInfo, bool showArrows, bool showPreview);
    // One item dot of the editor's rows (dot kinds 0 and 1 of paintOptionDots).
    static void paintOptionDotCaw(std::int32_t x, std::int32_t y, std::int32_t selected, std::int32_t index,
                                  std::int32_t level, bool active);
    // Both colour grids with their key states in the current view.
    static void paintColorPicker();
    // One colour key in state 0-3; -1 is the untinted colour. isShade and index name
    // the key only.
    static void paintColorKey(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                              std::int32_t colour, bool isShade, std::int32_t index, std::int32_t state);
    static void paintVirtualKeyboard();
    // One keyboard key: 0 idle, 1 highlighted, 3 pressed (popped up 55 px).
    static void paintKey(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t id,
                         std::int32_t state);

    // ---------------------------------------------------------------------------
    // [SECTION] Interface operations implemented by the game's subsystems
    // ---------------------------------------------------------------------------

    std::int32_t drawString_CustomFont(std::int32_t font, Ref<Graphics> g, Ref<java::lang::Object> text,
                                       std::int32_t offset, std::int32_t length, std::int32_t x,
                                       std::int32_t y, std::int32_t anchor) override;
    std::int32_t charWidth_CustomFont(std::int32_t font, char16_t ch) override;
    std::int32_t stringWidth_CustomFont(std::int32_t font, Ref<java::lang::Object> text, std::int32_t offset,
                                        std::int32_t length) override;

    std::int32_t getCustomCurrentDirection() override;
    std::int32_t getAllCustomCurrentDirections() override;
    bool isCustomFireKey(std::int32_t keyCode) override;

    std::int32_t storePersistentData(Ref<String> key, Array<std::int8_t> buffer,
                                     std::int32_t offset) override;
    std::int32_t restorePersistentData(Ref<String> key, Array<std::int8_t> buffer,
                                       std::int32_t offset) override;
    void restoringPersistentDataFailed(Ref<String> key) override;
    void storingPersistentDataFailed(Ref<String> key) override;

    std::int32_t getLanguageCount() override;
    Ref<String> getLanguageCode() override;
    std::int32_t getSelectedLanguageIndex() override;
    void changeLanguage(std::int32_t index) override;
    bool isInLanguageMenu() override;
    void _setSelectedLanguage(std::int32_t index) override;
    void paintCustomLanguageSelection(Ref<Graphics> g, std::int32_t width, std::int32_t height) override;

    Ref<String> _getCustomTextBoxText() override;
#define KROX_OVERRIDE_TEXT_PROVIDER(view) Ref<String> getTextForView_##view() override;
    KROX_TEXT_BOX_VIEWS(KROX_OVERRIDE_TEXT_PROVIDER)
#undef KROX_OVERRIDE_TEXT_PROVIDER

    std::int32_t getMenuStatus(std::int32_t command) override;
#define KROX_OVERRIDE_LIST(list)                                                                             \
    std::int32_t getListItemCount_##list() override;                                                         \
    Ref<String> getListItemLabel_##list(std::int32_t index) override;
#define KROX_OVERRIDE_STATUS_LIST(list)                                                                      \
    KROX_OVERRIDE_LIST(list)                                                                                 \
    std::int32_t getListItemStatus_##list(std::int32_t index) override;
    KROX_LISTS(KROX_OVERRIDE_LIST, KROX_OVERRIDE_STATUS_LIST)
#undef KROX_OVERRIDE_STATUS_LIST
#undef KROX_OVERRIDE_LIST

    void runThread_ResourceLoader() override;
    void runThread_CharacterModelLoader() override;
    void runThread_OpenBrowser() override;
    void runThread_Initialization() override;
    void run() override;

#define KROX_OVERRIDE_SPLASH(name)                                                                           \
    void loadSplash_##name() override;                                                                       \
    bool paintSplash_##name(std::int32_t elapsed) override;                                                  \
    void unloadSplash_##name() override;
    KROX_SPLASHES(KROX_OVERRIDE_SPLASH)
#undef KROX_OVERRIDE_SPLASH

    // View painters, operation hooks and predicate hooks, by number (Ids.h).
#define KROX_OVERRIDE_PAINTER(number, view) void paintView_##view() override;
    KROX_VIEWS(KROX_OVERRIDE_PAINTER)
#undef KROX_OVERRIDE_PAINTER
#define KROX_OVERRIDE_OPERATION(number, name) void hook_##name() override;
    KROX_OPERATIONS(KROX_OVERRIDE_OPERATION)
#undef KROX_OVERRIDE_OPERATION
#define KROX_OVERRIDE_PREDICATE(number, name) bool hook_##name() override;
    KROX_PREDICATES(KROX_OVERRIDE_PREDICATE)
#undef KROX_OVERRIDE_PREDICATE
    void cheat(std::int32_t code) override;

    // ---------------------------------------------------------------------------
    // [SECTION] Class initialisation (staticdata)
    // ---------------------------------------------------------------------------

    static void __clinit();
    static void __clfinalize();
    void __fieldInitializer();
    static bool __initialized;

    // ---------------------------------------------------------------------------
    // [SECTION] Instance fields
    // ---------------------------------------------------------------------------

    Ref<java::util::Timer> _mainLoopTimer;
    Ref<TickerTask> _mainLoopTask;
    // Two remembered key presses of the match controls: the key, the tickNumber and the
    // _clock time of the press. Nothing records into them on this platform (the keypad
    // is not used), so they only ever hold no press.
    struct GameKeyPressing {
        std::int32_t key;
        std::int32_t tick;
        std::int32_t time;
    };
    std::array<GameKeyPressing, 2> gameKeyPressings{{{0, INT32_MIN, INT32_MIN}, {0, INT32_MIN, INT32_MIN}}};

    // ---------------------------------------------------------------------------
    // [SECTION] Statics, in declaration order. Each area's list in
    // defaultpkg/statics/ is the one place a static is written (StaticLists.h); the
    // class initialiser runs the areas' initialisers in this order.
    // ---------------------------------------------------------------------------

#define KROX_DECLARE_AREA(area, list)                                                                        \
    list(KROX_DECLARE_STATIC, KROX_SKIP_STATEMENT) static void __clinit_##area();
    KROX_STATIC_AREAS(KROX_DECLARE_AREA)
#undef KROX_DECLARE_AREA

    // ---------------------------------------------------------------------------
    // [SECTION] Named constants
    // ---------------------------------------------------------------------------

    static constexpr std::int32_t HIGHLIGHT_TYPE_SELECTED_TOUCH = 3;
    static constexpr std::int32_t HIGHLIGHT_TYPE_SELECTED = 1;
    static constexpr std::int32_t ITEM_BACKGROUND_GMG = 3;
    static constexpr std::int32_t ITEM_BACKGROUND_ROTATED = 0;
    static constexpr std::int32_t CAMERA_ENTRANCE_MIDDLE_VIEW = 19;
    static constexpr std::int32_t CAMERA_ENTRANCE_FAR_VIEW = 7;
    static constexpr std::int32_t FX_FALSE = 0;
    static constexpr std::int32_t FX_TRUE = 1;
    static constexpr std::int32_t CUTSCENE5_2_PART2 = CutScene::BRAND0_STYLE_CHOICE;
    static constexpr std::int32_t CUTSCENE5_2_PART1 = CutScene::BRAND0_THIRD_LESSON;
    static constexpr std::int32_t CUTSCENE5_1 = CutScene::BRAND0_FIRST_MATCH;
    static constexpr std::int32_t CUTSCENE4_2_PART2 = CutScene::BRAND1_STYLE_CHOICE;
    static constexpr std::int32_t CUTSCENE4_2_PART1 = CutScene::BRAND1_THIRD_LESSON;
    static constexpr std::int32_t CUTSCENE4_1 = CutScene::BRAND1_FIRST_MATCH;
    static constexpr std::int32_t WEAPON_TYPE_EXTINGUISHER = 2;
    static constexpr std::int32_t WEAPON_TYPE_CHAIR = 0;
    static constexpr std::int32_t WEAPON_BROKEN = 4;
    static constexpr std::int32_t WEAPON_DROPPED = 3;
    static constexpr std::int32_t MATCH_STATE_LOST = 3;
    static constexpr std::int32_t MATCH_STATE_WON = 2;
    static constexpr std::int32_t MATCH_STATE_STARTED = 1;
    static constexpr std::int32_t MATCH_STATE_NONE = 0;
    // ACTION bits: what a wrestler may start (availableActions, Wrestler::action).
    // 1024 is no action.
    static constexpr std::int32_t ACTION_ELBOW_DROP = 0x1000000;
    static constexpr std::int32_t ACTION_SHOVE = 0x80000;
    static constexpr std::int32_t ACTION_BODY_PUNCH = 0x10000;
    static constexpr std::int32_t ACTION_SPEAR = 8;
    static constexpr std::int32_t ACTION_RECOVER = 4;
    static constexpr std::int32_t ACTION_CLOTHESLINE = 2;
    static constexpr std::int32_t ACTION_SHOWBOAT = 1;
    static constexpr std::int32_t ACTION_PIN = 16;
    static constexpr std::int32_t ACTION_STAND_UP = 32;
    static constexpr std::int32_t ACTION_HOLD = 64;
    static constexpr std::int32_t ACTION_GRAPPLE = 128;
    static constexpr std::int32_t ACTION_WEAPON_STRIKE = 256;
    static constexpr std::int32_t ACTION_PUNCH = 512;
    static constexpr std::int32_t ACTION_KICK = 2048;
    static constexpr std::int32_t ACTION_PICK_UP_WEAPON = 4096;
    static constexpr std::int32_t ACTION_DIVE = 8192;
    static constexpr std::int32_t ACTION_HARD_GRAPPLE_MOVE_3 = 0x4000;
    static constexpr std::int32_t ACTION_HARD_GRAPPLE_MOVE_2 = 0x8000;
    static constexpr std::int32_t ACTION_WHIP = 0x20000;
    static constexpr std::int32_t ACTION_GRAPPLE_MOVE_1 = 0x40000;
    static constexpr std::int32_t ACTION_HARD_GRAPPLE_MOVE_1 = 0x100000;
    static constexpr std::int32_t ACTION_LIFT = 0x200000;
    static constexpr std::int32_t ACTION_THROW = 0x400000;
    static constexpr std::int32_t ACTION_FINISHER = 0x800000;
    static constexpr std::int32_t KEY_8 = 4;
    static constexpr std::int32_t KEY_6 = 1;
    static constexpr std::int32_t KEY_4 = 16;
    static constexpr std::int32_t KEY_2 = 64;
    static constexpr std::int32_t POINTERACTION_ACT = 2;
    static constexpr std::int32_t POINTERACTION_HIGHLIGHT = 1;
    static constexpr std::int32_t _COLOR_PLATFORM_LIGHT_MENU_ITEM_TOP_FILL = 0xC3F0FF;
    static constexpr std::int32_t _COLOR_PLATFORM_LIGHT_MENU_ITEM_FILL = 0x9FE5FF;
    static constexpr std::int32_t _COLOR_PLATFORM_LIGHT_MENU_ITEM_TOP_DECORATION = 0xC3F0FF;
    static constexpr std::int32_t _COLOR_PLATFORM_LIGHT_MENU_ITEM_BOTTOM_DECORATION = 0xC3E9F9;
    static constexpr std::int32_t _COLOR_PLATFORM_DARK_MENU_ITEM_TOP_FILL = 0x219AD9;
    static constexpr std::int32_t _COLOR_PLATFORM_DARK_MENU_ITEM_FILL = 0x0071B2;
    static constexpr std::int32_t _COLOR_PLATFORM_DARK_MENU_ITEM_TOP_DECORATION = 0x61BEEB;
    static constexpr std::int32_t _COLOR_PLATFORM_DARK_MENU_ITEM_BOTTOM_DECORATION = 0x61A9DE;

    // ---------------------------------------------------------------------------
    // Sizes of the statics above.
    // ---------------------------------------------------------------------------

    static constexpr std::int32_t TICK_INTERVAL = 60;
    static constexpr std::int32_t SCREEN_WIDTH = 480;
    static constexpr std::int32_t SCREEN_HEIGHT = 320;
    static constexpr std::int32_t ITEM_STACK_LENGTH = 72;
    static constexpr std::int32_t LOADED_STRING_COUNT = 533;
    static constexpr std::int32_t RESOURCE_BUFFER_LENGTH = 1679274;
    static constexpr std::int32_t KEY_SLOTS = 64;
    static constexpr std::int32_t PLATFORM_STRING_COUNT = 19;
    static constexpr std::int32_t VIEW_COMMAND_BYTES = 9;
    static constexpr std::int32_t MENU_ITEM_CAPACITY = 16;
    static constexpr std::int32_t FX_SLOTS = 59;
    static constexpr std::int32_t FONT_SLOTS = 8;
    static constexpr std::int32_t THREAD_SLOTS = 5;
    static constexpr std::int32_t POINTER_TRACKS = 8;
    static constexpr std::int32_t POINTER_TRACK_LENGTH = 256;
    // How long after a change of view a new touch waits before it reaches the view, in
    // ms of _clock: an ordinary double tap lands its second tap within it (AppZEBKROX_input.cpp).
    static constexpr std::int32_t NEW_VIEW_SETTLE_MS = 450;
    static constexpr std::int32_t WEAPON_SLOTS = 2;
    static constexpr std::int32_t AI_STATES = 13;
    static constexpr std::int32_t AI_GRID_CELLS = 13 * 13;
    static constexpr std::int32_t CAW_SLOTS = 5;
    static constexpr std::int32_t CAW_ITEM_COUNT = CawItem::COUNT;
    static constexpr std::int32_t CAW_ITEM_BYTES = (CAW_ITEM_COUNT + 7) / 8;
    static constexpr std::int32_t ATTRIBUTE_COUNT = 8;
    static constexpr std::int32_t LIGHT_COUNT = 111;
    static constexpr std::int32_t LIGHT_SETS = 29;
    static constexpr std::int32_t MAX_STARS = 40;
    static constexpr std::int32_t NO_TIMEOUT = 0x7FFFFFFF;
    static constexpr std::int32_t SUPER_STATE_NOT_STARTED = 0;
    static constexpr std::int32_t SUPER_STATE_RUNNING = 1;
    static constexpr std::int32_t SUPER_STATE_SUSPENDED = 2;
};

} // namespace defaultpkg
