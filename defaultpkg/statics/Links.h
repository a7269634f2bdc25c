#pragma once
// [SECTION] Statics: links, splashes and properties. Entry format: StaticLists.h.

#define KROX_STATICS_LINKS(X, RUN)
