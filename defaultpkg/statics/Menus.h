#pragma once
// [SECTION] Statics: menus, lists and wrestler selection.
// List scrolling, the loading bar, the pointer flash, the soft-key button's place and
// the wrestler-selection menu with its preview. Only prevListPaintState is assigned;
// the others keep the zero of program load. Entry format: StaticLists.h.

#define KROX_STATICS_MENUS(X, RUN)                                                                           \
    X(std::int32_t, loadingBarType)                                                                          \
    X(std::int32_t, loadingBackground)
