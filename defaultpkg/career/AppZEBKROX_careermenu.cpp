// The career menu, the hub between events: its set-up (the fame timeline's positions,
// the fame's digits, the items the fame has reached), its three entries, its screen,
// the loading view before it and the alert before a first career.
//
// Sections:
//   [SECTION] Set-up
//   [SECTION] The list
//   [SECTION] Screens

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/lang/String.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The fame at the left edge of each timeline view when the fame stands in its middle.
constexpr std::int32_t CAMERA_FAME_LEAD = 1500;
constexpr std::int32_t MINI_CAMERA_FAME_LEAD = 5000;
constexpr std::int32_t FP_ONE = 4096;

constexpr std::int32_t CAREER_MENU_ENTRIES = 3;
// The entry that leads to the character menu, marked while one of its groups is.
constexpr std::int32_t CHARACTER_ENTRY = 1;

constexpr PackedElement TITLE = element::pack(0, 0, 480, 40);
constexpr PackedElement FAME = element::pack(0, 37, 480, 25);
constexpr std::int32_t CAREER_LIST_KIND = 4;

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Set-up
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initCareerMenu() {
    const std::int32_t fame = CAW_FAME[selectedCawIndex];
    calcMagmaFameAdds(fame, true);
    cameraFameFP = wrapMul(wrapAdd(wrapAdd(fame, magmaFameAdd), -CAMERA_FAME_LEAD), FP_ONE);
    miniCameraFameFP = wrapMul(wrapAdd(wrapAdd(fame, miniMagmaFameAdd), -MINI_CAMERA_FAME_LEAD), FP_ONE);

    fameInStar = false;
    for (std::int32_t i = 0; i < numberOfStars && !fameInStar; ++i)
        fameInStar = fame == STARS_FAME[i];

    fillFameString(fame);

    unlockCawItemsByFame(fame, true);
}

// ---------------------------------------------------------------------------
// [SECTION] The list
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_CareerMenuList() {
    return CAREER_MENU_ENTRIES;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_CareerMenuList(std::int32_t index) {
    return getString(Text::CAREER_MENU_ENTRIES + index);
}

std::int32_t AppZEBKROX::getListItemStatus_CareerMenuList(std::int32_t index) {
    if (index != CHARACTER_ENTRY)
        return 0;
    const std::int32_t groups = getListItemCount_CharacterMenuList();
    for (std::int32_t group = 0; group < groups; ++group)
        if (getListItemStatus_CharacterMenuList(group) == CItemStatus::STATUS_NEW)
            return CItemStatus::STATUS_NEW;
    return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

void AppZEBKROX::paintCareerMenu() {
    paintBackground(CUIBackground::CAREER);
    paintTimeline(CAW_FAME[selectedCawIndex]);
    _if(TITLE, 0, 0);
    drawTitleBar(getString(Text::CAREER_TITLE));
    _endIf();
    _if(FAME, 0, 0);
    const std::int32_t length = fameStringLength;
    drawSubstring(CFonts::DEFAULT, graphics, FAME_STRING, FAME_STRING->length - length, length, cw / 2,
                  ch / 2, CENTRED);
    _endIf();
    paintListBox(CAREER_LIST_KIND, 0);
    paintButtons(false);
}

void AppZEBKROX::paintView_CareerMenu() {
    paintCareerMenu();
    paintPointerFlash();
}

void AppZEBKROX::paintView_LoadCareerMenu() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::CAREER);
}

void AppZEBKROX::paintView_FirstCareerAlert() {
    paintMessageScreen(getString(Text::PLAY_TITLE), CUIBackground::MENU);
    paintPointerFlash();
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_FirstCareerAlert() {
    return getString(Text::FIRST_CAREER_ALERT);
}

} // namespace defaultpkg
