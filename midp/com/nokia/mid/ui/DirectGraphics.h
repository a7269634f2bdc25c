#pragma once
// The Nokia drawing extension: triangles and colours with alpha. An interface with
// no data; javax::microedition::lcdui::Graphics carries it as its primary base, so a
// DirectGraphics reference and the Graphics it came from are the same object.
// Reach it through DirectUtils::getDirectGraphics.

#include "java/lang/Object.h"

namespace com::nokia::mid::ui {

class DirectGraphics : public virtual java::lang::Object {
public:
    // Fills a triangle in an 0xAARRGGBB colour.
    virtual void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) = 0;
    // Sets the 0xAARRGGBB colour of the primitives that follow.
    virtual void setARGBColor(int argbColor) = 0;
    ~DirectGraphics() override = default;
};

} // namespace com::nokia::mid::ui
