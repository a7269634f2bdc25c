#pragma once
// [SECTION] Statics: resource loader, outfits and fonts.
// The shared resource buffer, the progressive loader's state, the outfit tables with
// the PNG cache of the image loader, and the font tables. Entry format: StaticLists.h.

#define KROX_STATICS_LOADER(X, RUN) X(Array<std::int8_t>, resourceBuffer, newArray(RESOURCE_BUFFER_LENGTH))
