#pragma once
// Splash images drawn by the builder from a text description (data/splash.txt):
//
//   <file.png> <top colour> <bottom colour> <text colour> <point size> "<title>" ["<subtitle>"]
//
// Each image is a 480 x 320 vertical gradient with the title centred in DejaVu Sans
// Bold and an optional subtitle under it, written as an RGB PNG.

#include <string>

namespace bundle {

void writeSplashes(const std::string& descriptionPath, const std::string& outDirectory);

} // namespace bundle
