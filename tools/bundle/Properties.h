#pragma once
// The get-more-games property file (data/get-more-games-simple.txt) and the advert
// image it names.
//
// The file is copied to the bundle as it stands, after a check that the game reads it
// as intended: printable ASCII lines (tabs and carriage returns allowed), at most 64
// key=value pairs (lines starting with "!" are comments, lines without "=" are
// skipped, as the game skips them) and no "\u" escapes, which the sample has no use
// for. "gmg-ad.png" is written as a 1 x 1 PNG: the game names it but never loads it.

#include <string>

namespace bundle {

// Checks the property file at `sourcePath`, copies it to `outDirectory` under its own
// name and writes the advert beside it. Throws Error naming the file and line.
void writeGetMoreGames(const std::string& sourcePath, const std::string& outDirectory);

} // namespace bundle
