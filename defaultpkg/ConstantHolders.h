/*
 * ConstantHolder<Holder> is a separate FlagOnlyClass instantiation for each holder, so each of the
 * 43 holders gets its own initialisation flag. Because the inherited default constructor is
 * deleted, no holder can be default-constructed. KROX_CONSTANT_HOLDERS is an X-macro: a caller
 * defines X and gets one expansion per holder, so the list and the class definitions below must
 * name the same 43 classes. The constants are static constexpr int32 values, so they work in
 * switch cases and other constant expressions. Holders with nothing to name are left empty, but
 * any expansion that names them still needs the class to exist.
 */
#pragma once
// The game's constant holders CActions ... CWrestlingStyles: static-only classes that
// name the numbers the game's code refers to by name (animations, colours, outfits,
// strings, sounds, locators ...). Every other number of these families is written as
// its value where it is used. Numbers that Ids.h already names (triggers, sounds,
// strings, outfits, cut scenes) are taken from there, so each lives once.
//
// Each holder has only its constants and the class-initialisation flag, which its
// __clinit sets and its __clfinalize clears; StaticData runs both in class order.

#include <cstdint>

#include "defaultpkg/FlagOnlyClasses.h"
#include "defaultpkg/Ids.h"

namespace defaultpkg {

// The flag and the flag-only initialiser and finaliser of one holder class.
template <class Holder> using ConstantHolder = FlagOnlyClass<Holder>;

// Every holder, in the order StaticData runs them (ASCII order of the names).
#define KROX_CONSTANT_HOLDERS(X)                                                                             \
    X(CActions)                                                                                              \
    X(CAnimations)                                                                                           \
    X(CBinaryResources)                                                                                      \
    X(CCawEditorItems)                                                                                       \
    X(CCharacter)                                                                                            \
    X(CCharacterData)                                                                                        \
    X(CCharacterTex)                                                                                         \
    X(CColors)                                                                                               \
    X(CCommands)                                                                                             \
    X(CControls)                                                                                             \
    X(CCustomResources)                                                                                      \
    X(CDirections)                                                                                           \
    X(CEvents)                                                                                               \
    X(CFameLimits)                                                                                           \
    X(CFeatures)                                                                                             \
    X(CFonts)                                                                                                \
    X(CGameConstants)                                                                                        \
    X(CItem)                                                                                                 \
    X(CItemStatus)                                                                                           \
    X(CJunctionCases)                                                                                        \
    X(CJunctions)                                                                                            \
    X(CList)                                                                                                 \
    X(CLocators)                                                                                             \
    X(CMoves)                                                                                                \
    X(COutfitData)                                                                                           \
    X(COutfits)                                                                                              \
    X(CPlatformColors)                                                                                       \
    X(CRankMultipliers)                                                                                      \
    X(CResourceGroups)                                                                                       \
    X(CSounds)                                                                                               \
    X(CStage)                                                                                                \
    X(CStageAlpha)                                                                                           \
    X(CStageTex)                                                                                             \
    X(CStrings)                                                                                              \
    X(CTables)                                                                                               \
    X(CTextBoxes)                                                                                            \
    X(CThreads)                                                                                              \
    X(CTransitions)                                                                                          \
    X(CUIBackground)                                                                                         \
    X(CViews)                                                                                                \
    X(CWeapons)                                                                                              \
    X(CWrestlerStates)                                                                                       \
    X(CWrestlingStyles)

// A new holder goes both here and in KROX_CONSTANT_HOLDERS, at its ASCII place. Uppercase sorts
// before lowercase in ASCII, so COutfitData comes before COutfits and CStageTex before CStrings.
class CActions final : public ConstantHolder<CActions> {};

// Animation indices of the wrestler model's animation set.
class CAnimations final : public ConstantHolder<CAnimations> {
public:
    // The indices are not contiguous: 4, 5, 9, 10, 20, 21, 27, 28, 31 and 33 to 37, among others,
    // have no name here. By the rule above, code that uses them writes the number itself, so a
    // name added later for one of them must keep its existing value.
    static constexpr std::int32_t STANDING_ACTIVE = 0;
    static constexpr std::int32_t STANDING_INACTIVE = 1;
    static constexpr std::int32_t STANDING_FATIGUED = 2;
    static constexpr std::int32_t FALL = 3;
    static constexpr std::int32_t STRAFE_RIGHT = 6;
    static constexpr std::int32_t STRAFE_LEFT = 7;
    // RUN_ACTIVE and RUN_INACTIVE are 8 and 11, three apart, while the DOWN_ pairs below differ by
    // one. An inactive index therefore cannot be found by adding a fixed step to the active one.
    static constexpr std::int32_t RUN_ACTIVE = 8;
    static constexpr std::int32_t RUN_INACTIVE = 11;
    static constexpr std::int32_t DOWN_BACK_ACTIVE = 12;
    static constexpr std::int32_t DOWN_BACK_INACTIVE = 13;
    static constexpr std::int32_t DOWN_STOMACH_ACTIVE = 14;
    static constexpr std::int32_t DOWN_STOMACH_INACTIVE = 15;
    // The back rolls are 16 and 17 and the stomach rolls 18 and 19, each pair left then right. The
    // RECEIVE_STOMP pair (22, 23) keeps the same back-before-stomach order.
    static constexpr std::int32_t ROLL_BACK_LEFT = 16;
    static constexpr std::int32_t ROLL_BACK_RIGHT = 17;
    static constexpr std::int32_t ROLL_STOMACH_LEFT = 18;
    static constexpr std::int32_t ROLL_STOMACH_RIGHT = 19;
    static constexpr std::int32_t RECEIVE_STOMP_BACK = 22;
    static constexpr std::int32_t RECEIVE_STOMP_STOMACH = 23;
    static constexpr std::int32_t COLLAR_PUNCH = 24;
    static constexpr std::int32_t PUNCH = 25;
    static constexpr std::int32_t RECEIVE_PUNCH = 26;
    static constexpr std::int32_t COLLAR_KICK = 29;
    static constexpr std::int32_t KICK = 30;
    static constexpr std::int32_t SHOWBOATING = 32;
    static constexpr std::int32_t WEAPON_RELEASE = 38;
    static constexpr std::int32_t WEAPON_RELEASE_GROUND = 39;
    // SHOWBOAT_WALK1 and SHOWBOAT_WALK2 are 80 and 87, not adjacent; 81 to 86 and 88 have no name
    // here.
    static constexpr std::int32_t SHOWBOAT_WALK1 = 80;
    static constexpr std::int32_t SHOWBOAT_WALK2 = 87;
    static constexpr std::int32_t FINISHER_CHOKESLAM = 89;
    static constexpr std::int32_t FINISHER_RECEIVE_CHOKESLAM = 90;
};

// These three, like the other empty holders, carry only the inherited flag, set by the __clinit
// and cleared by the __clfinalize that FlagOnlyClass supplies.
class CBinaryResources final : public ConstantHolder<CBinaryResources> {};
class CCawEditorItems final : public ConstantHolder<CCawEditorItems> {};
class CCharacter final : public ConstantHolder<CCharacter> {};

// Roster indices.
class CCharacterData final : public ConstantHolder<CCharacterData> {
public:
    // Only roster slots 3 and 5 are named; any other roster index appears as a number where it is
    // used.
    static constexpr std::int32_t ROSTER_CHAR_TALVIRO = 3;
    static constexpr std::int32_t ROSTER_CHAR_BRANOK = 5;
};

class CCharacterTex final : public ConstantHolder<CCharacterTex> {};

// 0xRRGGBB.
class CColors final : public ConstantHolder<CColors> {
public:
    // Each value fits in 24 bits; for example, 0xCCCCCC has red, green and blue each equal to
    // 0xCC, which is 204. JOYSTICK_ARROW_FILL and WHITE both hold 0xFFFFFF but are separate names,
    // so changing one leaves the other as it is.
    static constexpr std::int32_t CAW_COLOR_PICKER_UNSELECTED = 0xCCCCCC;
    static constexpr std::int32_t CHARACTER_ATTRIBUTE_BAR_GRADIENT1 = 0x52211B;
    static constexpr std::int32_t CHARACTER_ATTRIBUTE_BAR_GRADIENT2 = 0xDDD6D5;
    static constexpr std::int32_t CHARACTER_ATTRIBUTE_BAR_GRADIENT3 = 0x07A717;
    static constexpr std::int32_t CHARACTER_ATTRIBUTE_BAR_GRADIENT4 = 0x12CD5B;
    static constexpr std::int32_t CHARACTER_ATTRIBUTE_BAR_GRADIENT5 = 0x2AD2B9;
    // Each power bar has a filled and an empty colour: bar 1 takes the BAR1 pair and bar 2 the
    // BAR2 pair.
    static constexpr std::int32_t POWER_BAR1_FILLED = 0xE53218;
    static constexpr std::int32_t POWER_BAR2_FILLED = 0xFCBA27;
    static constexpr std::int32_t POWER_BAR1_EMPTY = 0xF4752A;
    static constexpr std::int32_t POWER_BAR2_EMPTY = 0xFDE27D;
    static constexpr std::int32_t WHITE = 0xFFFFFF;
    static constexpr std::int32_t STAMINA_BAR_FATIGUED = 0x7E2A3C;
    static constexpr std::int32_t JOYSTICK_ARROW_FILL = 0xFFFFFF;
    static constexpr std::int32_t JOYSTICK_ARROW_OUTLINE = 0xD3D2D2;
    static constexpr std::int32_t JOYSTICK_ARROW_DISABLED_FILL = 0xD82714;
    static constexpr std::int32_t JOYSTICK_ARROW_DISABLED_OUTLINE = 0x91190D;
};

class CCommands final : public ConstantHolder<CCommands> {};
class CControls final : public ConstantHolder<CControls> {};
class CCustomResources final : public ConstantHolder<CCustomResources> {};
class CDirections final : public ConstantHolder<CDirections> {};

// Triggers that the match logic posts at the end of a match.
class CEvents final : public ConstantHolder<CEvents> {
public:
    // These alias Trigger::LOSE and Trigger::WIN from Ids.h, so both names always hold the same
    // number, and a change in Ids.h carries over here.
    static constexpr std::int32_t LOSE = Trigger::LOSE;
    static constexpr std::int32_t WIN = Trigger::WIN;
};

class CFameLimits final : public ConstantHolder<CFameLimits> {};
class CFeatures final : public ConstantHolder<CFeatures> {};

// Font slots.
class CFonts final : public ConstantHolder<CFonts> {
public:
    // Slots 0 and 4 have no name here. PLATFORM_DARK is 3, while the PLATFORMSYSTEM pair is 5 and
    // 6.
    static constexpr std::int32_t DEFAULT = 1;
    static constexpr std::int32_t NAME = 2;
    static constexpr std::int32_t PLATFORM_DARK = 3;
    static constexpr std::int32_t PLATFORMSYSTEM_DARK = 5;
    static constexpr std::int32_t PLATFORMSYSTEM_LIGHT = 6;
    static constexpr std::int32_t SMALL = 7;
};

// Per-tick speeds of the pin and submission struggle bars.
class CGameConstants final : public ConstantHolder<CGameConstants> {
public:
    // The player's and the opponent's pin values have opposite signs. The player's are negative:
    // -52 with no key and -203 with the correct key, nearly four times as large. The opponent's
    // are positive: 252 and 68.
    static constexpr std::int32_t PLAYER_PIN_NO_KEY = -52;
    static constexpr std::int32_t PLAYER_PIN_CORRECT_KEY = -203;
    static constexpr std::int32_t OPPONENT_PIN_NO_KEY = 252;
    static constexpr std::int32_t OPPONENT_PIN_CORRECT_KEY = 68;
    // In the submission values the correct key flips the sign for both sides: the player goes from
    // 64 to -97 and the opponent from 54 to -90.
    static constexpr std::int32_t PLAYER_SUBMISSION_NO_KEY = 64;
    static constexpr std::int32_t PLAYER_SUBMISSION_CORRECT_KEY = -97;
    static constexpr std::int32_t OPPONENT_SUBMISSION_NO_KEY = 54;
    static constexpr std::int32_t OPPONENT_SUBMISSION_CORRECT_KEY = -90;
};

class CItem final : public ConstantHolder<CItem> {};

// List item status.
class CItemStatus final : public ConstantHolder<CItemStatus> {
public:
    // Statuses start at 1; 0 has no name here.
    static constexpr std::int32_t STATUS_LOCKED = 1;
    static constexpr std::int32_t STATUS_UNLOCKED = 2;
    static constexpr std::int32_t STATUS_NEW = 3;
};

class CJunctionCases final : public ConstantHolder<CJunctionCases> {};
class CJunctions final : public ConstantHolder<CJunctions> {};
class CList final : public ConstantHolder<CList> {};

// Entrance staging. A packed translation holds three signed coordinates: coordinate 0
// in bits 0-9, coordinate 1 in bits 20-29, coordinate 2 in bits 10-19; in each field
// the low 9 bits are the magnitude / 8 and the top bit is the sign (set = negative).
class CLocators final : public ConstantHolder<CLocators> {
public:
    // These Y_I values are plain signed coordinates, not packed like the ENTRANCE translations
    // below. ENTER2 is exactly 0 and ENTER1 is negative.
    static constexpr std::int32_t LOCATOR_CATWALK_END_TRANSLATE_Y_I = 163;
    static constexpr std::int32_t LOCATOR_STAGE_ENTER0_TRANSLATE_Y_I = 63;
    static constexpr std::int32_t LOCATOR_STAGE_ENTER1_TRANSLATE_Y_I = -4;
    static constexpr std::int32_t LOCATOR_STAGE_ENTER2_TRANSLATE_Y_I = 0;
    // By the layout described above, a coordinate of -16 packs as magnitude 16 / 8 = 2 with the
    // sign bit 0x200 set, giving the field value 0x202. Magnitudes run up to 511 × 8 = 4088, in
    // steps of 8. Bits 30 and 31 are clear in every value here, so each one stays positive as an
    // int32.
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER1_KROX_TRANSLATE_I = 0x223072F0;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER2_KROX_TRANSLATE_I = 0x20D072EB;
    // ENTER3 holds the same value, 0x202072DC, in the KROX, MX and KV variants; only the BD
    // variant differs. These are separate constants, so editing one does not change the others.
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER3_KROX_TRANSLATE_I = 0x202072DC;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER1_MX_KROX_TRANSLATE_I = 0x223072F5;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER2_MX_KROX_TRANSLATE_I = 0x211072E6;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER3_MX_KROX_TRANSLATE_I = 0x202072DC;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER1_KV_KROX_TRANSLATE_I = 0x00107309;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER2_KV_KROX_TRANSLATE_I = 0x201072F1;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER3_KV_KROX_TRANSLATE_I = 0x202072DC;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER1_BD_KROX_TRANSLATE_I = 0x235072E4;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER2_BD_KROX_TRANSLATE_I = 0x222072DC;
    static constexpr std::int32_t LOCATOR_ENTRANCE_ENTER3_BD_KROX_TRANSLATE_I = 0x212072CD;
};

class CMoves final : public ConstantHolder<CMoves> {};

// Pixel widths.
class COutfitData final : public ConstantHolder<COutfitData> {
public:
    // The big width is 1.5 times the small one: 52 × 3 / 2 = 78.
    static constexpr std::int32_t FAME_STARS_BIG_WIDTH = 78;
    static constexpr std::int32_t FAME_STARS_SMALL_WIDTH = 52;
};

// Outfit ids, named in Ids.h.
class COutfits final : public ConstantHolder<COutfits> {
public:
    // Each name aliases an Outfit value from Ids.h, but the word order can differ:
    // FAME_STARS_TINY_SMALL is Outfit::TinyStarSmall. A value is therefore best looked up by its
    // right-hand side.
    static constexpr std::int32_t FAME_STARS_BIG = Outfit::FameStarBig;
    static constexpr std::int32_t FAME_STARS_SMALL = Outfit::FameStarSmall;
    static constexpr std::int32_t FAME_STARS_TINY_SMALL = Outfit::TinyStarSmall;
    static constexpr std::int32_t FAME_STARS_TINY_BIG = Outfit::TinyStarBig;
    static constexpr std::int32_t COMPASS_RED = Outfit::CompassRed;
    static constexpr std::int32_t COMPASS_GREEN = Outfit::CompassGreen;
    // The menu buttons come in two sets of four, the GMG set and the plain set. Each set has a
    // fill and a cap, each in single and double form, and each name maps to exactly one Outfit id.
    static constexpr std::int32_t MENU_BUTTON_FILL_GMG = Outfit::GmgButtonFill;
    static constexpr std::int32_t MENU_BUTTON_FILL_DOUBLE_GMG = Outfit::GmgButtonFillDouble;
    static constexpr std::int32_t MENU_BUTTON_CAP_GMG = Outfit::GmgButtonCap;
    static constexpr std::int32_t MENU_BUTTON_CAP_DOUBLE_GMG = Outfit::GmgButtonCapDouble;
    static constexpr std::int32_t MENU_BUTTON_FILL = Outfit::MenuButtonFill;
    static constexpr std::int32_t MENU_BUTTON_FILL_DOUBLE = Outfit::MenuButtonFillDouble;
    static constexpr std::int32_t MENU_BUTTON_CAP = Outfit::MenuButtonCap;
    static constexpr std::int32_t MENU_BUTTON_CAP_DOUBLE = Outfit::MenuButtonCapDouble;
};

class CPlatformColors final : public ConstantHolder<CPlatformColors> {};
class CRankMultipliers final : public ConstantHolder<CRankMultipliers> {};
class CResourceGroups final : public ConstantHolder<CResourceGroups> {};

// Sound ids.
class CSounds final : public ConstantHolder<CSounds> {
public:
    // These alias Sound ids from Ids.h, so the two names always stay equal.
    static constexpr std::int32_t MAJOR_MILESTONE = Sound::MAJOR_MILESTONE;
    static constexpr std::int32_t MINOR_MILESTONE = Sound::MINOR_MILESTONE;
};

class CStage final : public ConstantHolder<CStage> {};
class CStageAlpha final : public ConstantHolder<CStageAlpha> {};
class CStageTex final : public ConstantHolder<CStageTex> {};

// String ids, named in Ids.h.
class CStrings final : public ConstantHolder<CStrings> {
public:
    // Each string id here comes in a ZORVANDE form and a VREK form, both aliased from Text in
    // Ids.h. The VENUE pair lists VREK first, unlike the others.
    static constexpr std::int32_t EVENT_CONFIRMATION_CUTSCENE_8_ZORVANDE =
        Text::EVENT_CONFIRMATION_CUTSCENE_8_ZORVANDE;
    static constexpr std::int32_t EVENT_CONFIRMATION_CUTSCENE_8_VREK =
        Text::EVENT_CONFIRMATION_CUTSCENE_8_VREK;
    static constexpr std::int32_t EVENT_CONFIRMATION_CUTSCENE_10_ZORVANDE =
        Text::EVENT_CONFIRMATION_CUTSCENE_10_ZORVANDE;
    static constexpr std::int32_t EVENT_CONFIRMATION_CUTSCENE_10_VREK =
        Text::EVENT_CONFIRMATION_CUTSCENE_10_VREK;
    static constexpr std::int32_t TITLE_ZORVANDE = Text::TITLE_ZORVANDE;
    static constexpr std::int32_t TITLE_VREK = Text::TITLE_VREK;
    static constexpr std::int32_t VENUE_VREK = Text::VENUE_VREK;
    static constexpr std::int32_t VENUE_ZORVANDE = Text::VENUE_ZORVANDE;
};

class CTables final : public ConstantHolder<CTables> {};
class CTextBoxes final : public ConstantHolder<CTextBoxes> {};
class CThreads final : public ConstantHolder<CThreads> {};
class CTransitions final : public ConstantHolder<CTransitions> {};

// Background kinds.
class CUIBackground final : public ConstantHolder<CUIBackground> {
public:
    // The kinds are not contiguous: 1 has no name here.
    static constexpr std::int32_t BLANK = 0;
    static constexpr std::int32_t MENU = 2;
    static constexpr std::int32_t MATCH = 3;
    static constexpr std::int32_t MATCH_VIEWPORT = 4; // the arena without the HUD
    static constexpr std::int32_t EDITOR = 5;
    static constexpr std::int32_t GREY = 6;
    static constexpr std::int32_t CAREER = 7;
    static constexpr std::int32_t WRESTLER_MENU = 8;
};

class CViews final : public ConstantHolder<CViews> {};

// Weapon animation indices.
class CWeapons final : public ConstantHolder<CWeapons> {
public:
    // These numbers are separate from CAnimations, where 6 is STRAFE_RIGHT and 5 has no name, so
    // an index from one set must not be used where the other is expected.
    static constexpr std::int32_t ANIM_WEAPON_DROP = 5;
    static constexpr std::int32_t ANIM_WEAPON_BREAK = 6;
};

class CWrestlerStates final : public ConstantHolder<CWrestlerStates> {};
// Last in KROX_CONSTANT_HOLDERS, so StaticData runs this holder last.
class CWrestlingStyles final : public ConstantHolder<CWrestlingStyles> {};

} // namespace defaultpkg
