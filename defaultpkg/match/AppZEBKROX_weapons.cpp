// The two weapon slots: placing a fresh weapon on the floor outside the ring, dropping
// a held one, and choosing which weapon the shared weapon mesh shows.

#include "defaultpkg/match/MatchLocal.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Mesh.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FRESH_WEAPON_HEALTH = 0x5000;
// Half-width of the square on whose border weapons are placed.
constexpr std::int32_t PLACEMENT_SQUARE = 63488;
// Two weapons closer than this many 4096-unit steps squared are too close.
constexpr std::int32_t TOO_CLOSE = 99;

bool tooCloseToAnother(std::int32_t i) {
    for (std::int32_t j = 0; j < A::weaponCount; ++j) {
        if (j == i)
            continue;
        const std::int32_t dx = (A::weaponX[i] - A::weaponX[j]) >> 12;
        const std::int32_t dy = (A::weaponY[i] - A::weaponY[j]) >> 12;
        if (dx * dx + dy * dy <= TOO_CLOSE)
            return true;
    }
    return false;
}

} // namespace

void AppZEBKROX::findWeaponLocation(std::int32_t i) {
    // A point on the border of the square around the ring, on its sides x = +-63488 or
    // y = +63488: never on the far side.
    const std::int32_t a = Clock::nextRandomInt() & 511;
    std::int32_t wx = sin(a + 128, PLACEMENT_SQUARE);
    std::int32_t wy = abs(sin(a, PLACEMENT_SQUARE));
    if (abs(wy) < abs(wx))
        wx = wx < 0 ? -PLACEMENT_SQUARE : PLACEMENT_SQUARE;
    else
        wy = PLACEMENT_SQUARE;
    weaponX[i] = wx;
    weaponY[i] = wy;
}

void AppZEBKROX::insertWeapon(std::int32_t i) {
    // The other slot is compared as it stands, even when it is placed only next.
    do {
        findWeaponLocation(i);
    } while (weaponCount > 1 && tooCloseToAnother(i));
    weaponState[i] = WEAPON_LYING;
    weaponHealth[i] = FRESH_WEAPON_HEALTH;
    weaponType[i] = getPositiveRandom(200) < 100 ? WEAPON_TYPE_CHAIR : WEAPON_TYPE_EXTINGUISHER;
    setVisibleWeapon(weaponType[i]);
}

void AppZEBKROX::dropWeapon(std::int32_t i, std::int32_t wx, std::int32_t wy, std::int32_t wz, bool broken,
                            std::int32_t direction) {
    weaponX[i] = wx;
    weaponY[i] = wy;
    weaponZ[i] = wz;
    weaponDirection[i] = direction;
    weaponState[i] = broken ? WEAPON_BROKEN : WEAPON_DROPPED;
    // From now on the time its drop or break animation started.
    weaponHealth[i] = _clock->getTime();
}

void AppZEBKROX::setVisibleWeapon(std::int32_t type) {
    if (type == visibleWeaponType)
        return;
    visibleWeaponType = type;
    // One submesh per weapon type; a submesh without an appearance is not drawn.
    if (m3gWeapon == nullptr)
        return;
    for (std::int32_t s = 0; s < m3gWeapon->getSubmeshCount(); ++s)
        m3gWeapon->setAppearance(s, s == type ? m3gWeaponAppearance : nullptr);
}

} // namespace defaultpkg
