#pragma once
// [SECTION] Statics: created-wrestler slots. Entry format: StaticLists.h.

#define KROX_STATICS_CAW_SLOTS(X, RUN)
