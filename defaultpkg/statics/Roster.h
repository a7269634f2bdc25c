#pragma once
// [SECTION] Statics: roster. Entry format: StaticLists.h.

#define KROX_STATICS_ROSTER(X, RUN)
