#pragma once
// [SECTION] Statics: created-wrestler catalogues. Entry format: StaticLists.h.

#define KROX_STATICS_CAW_CATALOGUES(X, RUN)
