#pragma once
// [SECTION] Statics: match HUD and touch controls. Entry format: StaticLists.h.

#define KROX_STATICS_MATCH_HUD(X, RUN)
