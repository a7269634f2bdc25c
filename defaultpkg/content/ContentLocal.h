#pragma once
// The content's local header: what the files of content/ (loader, custom resources,
// strings and markup, fonts, outfits, sound, saved data, links) share among themselves
// and nowhere else. The game class's members stay in AppZEBKROX.h, its statics in
// statics/.

#include "defaultpkg/GameLocal.h"

namespace defaultpkg {

// A font slot's record as getFontData reads it: byte 0 its type, and in a bitmap
// record byte 14 the extra spacing after each glyph.
namespace FontRecord {
enum : std::int32_t { TYPE_SYSTEM = 0, TYPE_BITMAP = 1 };
inline constexpr std::int32_t TYPE = 0;
inline constexpr std::int32_t KERNING = 14;
} // namespace FontRecord

} // namespace defaultpkg
