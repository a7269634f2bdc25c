#pragma once
// [SECTION] Statics: arena lights and camera. Entry format: StaticLists.h.

#define KROX_STATICS_ARENA_LIGHTS(X, RUN)
