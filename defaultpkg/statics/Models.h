#pragma once
// [SECTION] Statics: 3D models, textures and save stores. Entry format: StaticLists.h.

#define KROX_STATICS_MODELS(X, RUN)
