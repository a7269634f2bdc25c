#pragma once
// [SECTION] Statics: created-wrestler editor. Entry format: StaticLists.h.

#define KROX_STATICS_CAW_EDITOR(X, RUN)
