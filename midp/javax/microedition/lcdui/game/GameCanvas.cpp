/*
 * Keeps a zero-filled pixel buffer sized to the canvas and a surface built over it on first use. A
 * frame is shown by flushing that surface, or, when no OpenGL instance exists, by handing a copy
 * of the buffer to the GraphicsFlusher. A resize swaps in a new buffer and surface before freeing
 * the old buffer.
 */
#include "javax/microedition/lcdui/game/GameCanvas.h"

#include <memory>

#include "com/velmora/m3g/GraphicsFlusher.h"
#include "com/velmora/m3g/OpenGL.h"

using com::velmora::m3g::GraphicsFlusher;
using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;

namespace javax::microedition::lcdui::game {

namespace {
std::uint32_t* newFrameBuffer(int width, int height) {
    // Negative sizes count as zero, and the product is taken in 64 bits, so 50000 × 50000 does not
    // overflow int.
    std::int64_t n = static_cast<std::int64_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
    // At least one element is allocated, so a 0 × 240 canvas still gets a non-null buffer; the ()
    // zero-fills it.
    return new std::uint32_t[n > 0 ? n : 1]();
}
} // namespace

GameCanvas::GameCanvas(bool) {
    frameBuffer = newFrameBuffer(getWidth(), getHeight());
}

GameCanvas::~GameCanvas() {
    // The canvas drops its reference to the surface built on this buffer before the buffer is
    // freed.
    graphics = nullptr;
    delete[] frameBuffer;
    frameBuffer = nullptr;
}

Reference<Graphics> GameCanvas::newSurface() {
    return Reference<Graphics>(new OpenGL(frameBuffer, getWidth(), getHeight(), 24, true, nullptr));
}

Reference<Graphics> GameCanvas::getGraphics() {
    if (graphics == nullptr)
        graphics = newSurface();
    return graphics;
}

void GameCanvas::paint(Reference<Graphics>) {}

void GameCanvas::flushGraphics() {
    flushGraphics(0, 0, getWidth(), getHeight());
}

void GameCanvas::flushGraphics(int, int, int, int) {
    Reference<Graphics> g = getGraphics();
    // With a live OpenGL instance the surface shows the frame itself and no copy is made.
    if (OpenGL::instance) {
        g->flush();
        return;
    }
    auto image = std::make_unique<GraphicsFlusher::Image>();
    image->width = getWidth();
    image->height = getHeight();
    // The size_t cast keeps width × height from overflowing int.
    image->pixels.assign(frameBuffer, frameBuffer + static_cast<std::size_t>(image->width) * image->height);
    GraphicsFlusher::getInstance()->requestFlush(std::move(image));
}

void GameCanvas::sizeChanged(int w, int h) {
    width = w;
    height = h;
}

void GameCanvas::resizeImpl(int w, int h) {
    Displayable::resizeImpl(w, h);
    std::uint32_t* old = frameBuffer;
    frameBuffer = newFrameBuffer(getWidth(), getHeight());
    OpenGL::sizeChanged();
    // The new surface is built while the old one still holds the framebuffer, which
    // it then gives up.
    graphics = newSurface();
    // The old buffer is freed only after the new surface has replaced graphics.
    delete[] old;
    sizeChanged(w, h);
}

} // namespace javax::microedition::lcdui::game
