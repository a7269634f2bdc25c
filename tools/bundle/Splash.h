#pragma once
// Splash images drawn by the builder from a text description (data/splash.txt):
//
//   <file.png> <width> <height> <top colour> <bottom colour> <ink> <emblem> [<point size> "<title>"]
//
// Each image is a vertical gradient with an abstract emblem (rings, diamond, bars or
// star) in the ink colour and, when given, a title in DejaVu Sans Bold: beside the
// emblem in a band under 120 pixels high, under it otherwise. It is written as an RGB
// PNG. The sizes are checked: "splash-zeb.png", which the outro also shows in its
// logo band, is at most 480 x 74; "icon.png", the desktop window's icon drawn the same
// way, at most 256 x 256; the others at most 480 x 320.

#include <string>

namespace bundle {

struct SplashLimit {
    int width, height;
};

// The largest size the game can show the splash image `file` at.
SplashLimit splashLimit(const std::string& file);

void writeSplashes(const std::string& descriptionPath, const std::string& outDirectory);

} // namespace bundle
