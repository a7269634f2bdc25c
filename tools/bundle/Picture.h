#pragma once
// Pictures of the sample bundle's sprites, drawn from short recipes of flat
// primitives over a named palette, with no anti-aliasing: a pixel takes a primitive's
// colour when its centre lies inside the primitive. The result is one palette index
// per pixel, written as a palette PNG with the palette's colours as its own.
//
// Recipe lines (coordinates in pixels from the picture's top-left corner, fractions
// allowed; colours are entry names of the palette the picture is drawn over):
//
//   fill <c>                              the whole picture
//   rect <x> <y> <w> <h> <c>
//   rrect <x> <y> <w> <h> <radius> <c>    rectangle with rounded corners
//   circle <cx> <cy> <r> <c>
//   ring <cx> <cy> <inner r> <outer r> <c>
//   arc <cx> <cy> <inner r> <outer r> <from°> <to°> <c>
//                                         part of a ring, clockwise from 3 o'clock
//   poly <c> <x,y> <x,y> <x,y> ...        polygon (even-odd rule)
//   star <cx> <cy> <outer r> <inner r> <points> <c>
//                                         a star polygon, its first point straight up
//   line <x1> <y1> <x2> <y2> <width> <c>  a stroke with square-cut ends
//   vgrad <x> <y> <w> <h> <c1> <c2> ...   equal bands of the colours, top to bottom
//   hgrad <x> <y> <w> <h> <c1> <c2> ...   the same, left to right
//   noise <x> <y> <w> <h> <c> <per mille> <seed>
//                                         scattered pixels, reproducible by seed
//   draw <shape> [at <dx> <dy>] [rot90|rot180|rot270|flipx|flipy] [<a>=<b> ...]
//                                         a named shape, turned about the picture's
//                                         centre, then moved, colour a drawn as b
//   clip <x> <y> <w> <h> [<radius>]       later primitives of this recipe draw only
//                                         inside the (rounded) rectangle
//   noclip                                they draw everywhere again
//
// Shapes are named recipes (`shape <name>` blocks of the outfit sources).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/Source.h"

namespace bundle {

// A named list of colours, index 0 first, each 0xAARRGGBB.
struct Palette {
    std::string name;
    std::string source; // "file:line"
    std::vector<std::string> names;
    std::vector<std::uint32_t> colours;

    // The index of an entry, or -1.
    int find(const std::string& entry) const;
};

// One recipe line, parsed.
struct Primitive {
    Line line;
    std::string kind;
    std::vector<double> numbers;
    std::vector<std::string> colours; // entry names (after `map`, as drawn)
    // For `draw`: the shape, its turn (0 none, 1-3 quarter turns clockwise, 4 flipx,
    // 5 flipy), its move and its colour renames.
    std::string shape;
    int turn = 0;
    double at[2] = {0, 0};
    std::map<std::string, std::string> colourMap;
};

using Recipe = std::vector<Primitive>;

// Parses one recipe line; throws Error naming the line when it is not one.
Primitive parsePrimitive(const Line& line);
bool isPrimitive(const std::string& keyword);

// Palette indices, one byte per pixel, rows top first.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    Canvas crop(int x, int y, int w, int h) const;
};

// Draws the recipe over the canvas, every colour name resolved in `palette` and shapes
// looked up in `shapes`; throws Error naming the recipe line at an unknown colour or
// shape, or a shape that draws itself.
void drawRecipe(Canvas& canvas, const Recipe& recipe, const Palette& palette,
                const std::map<std::string, Recipe>& shapes);

} // namespace bundle
