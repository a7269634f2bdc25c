#pragma once
// [SECTION] Statics: fame, rewards and attributes. Entry format: StaticLists.h.

#define KROX_STATICS_FAME(X, RUN)
