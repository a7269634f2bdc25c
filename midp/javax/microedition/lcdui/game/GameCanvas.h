#pragma once
// A canvas with an off-screen frame buffer and one graphics context, which in this
// system is always the OpenGL screen surface (com::velmora::m3g::OpenGL), created by
// the first getGraphics and kept for the canvas's life (or until a resize replaces
// it). flushGraphics shows the whole frame through the surface's present rule; only
// without an OpenGL surface does it hand a copy of the frame buffer to the
// GraphicsFlusher.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace javax::microedition::lcdui::game {

class GameCanvas : public Canvas {
public:
    // The flag that would suppress key events is ignored: there are no keys.
    explicit GameCanvas(bool suppressKeyEvents);
    ~GameCanvas() override;

    void sizeChanged(int w, int h) override;
    // In order: store the size, a new frame buffer, a new surface built for the
    // drawable's current size, then sizeChanged.
    void resizeImpl(int w, int h) override;

    // Does nothing: the game paints from its main loop.
    virtual void paint(com::velmora::memory::Reference<Graphics> g);
    virtual void flushGraphics();
    // The rectangle is not used: the whole frame is flushed.
    virtual void flushGraphics(int x, int y, int width, int height);
    virtual com::velmora::memory::Reference<Graphics> getGraphics();

    // width x height pixels 0x00RRGGBB, rows top first, zero-filled.
    std::uint32_t* frameBuffer = nullptr;
    com::velmora::memory::Reference<Graphics> graphics;

private:
    com::velmora::memory::Reference<Graphics> newSurface();
};

} // namespace javax::microedition::lcdui::game
