#pragma once
// The model viewer's scene: an M3G file loaded whole, shown through Graphics3D on the
// game's screen surface exactly as the game draws a match frame (2D backdrop, 3D pass
// over it, present).
//
// The file's first World is shown with its own background and active camera. Files
// without a World (the game's model files have a skinned mesh at the root) get their
// root nodes wrapped in a World; a World without an active camera gets one that
// frames the bounds of its meshes and sprites (lights, cameras and empty groups do not
// count), looking down -z, and one without a background clears to a dark grey.
// Animation runs on world time in milliseconds.
//
// The file's external references (images and M3G files named by URI) are looked up
// beside the file first and then in the bundle folder; a name that would leave those
// folders is refused by the reader.
//
// Errors are a sentence in `error`; nothing here aborts on a bad file.

#include <cstdint>
#include <string>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/World.h"

namespace com::velmora::m3g {
class OpenGL;
}
namespace javax::microedition::lcdui {
class Graphics;
}

namespace m3gview {

struct Bounds {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
    bool empty = true;
    void add(float x, float y, float z);
};

class ModelView {
public:
    // The file at `path`, or the bundle resource `name` (with or without the leading
    // slash and ".m3g") in `bundleDirectory`, with its external references found beside
    // it or in `bundleDirectory`. False with a sentence in `error`.
    bool load(const std::string& nameOrPath, const std::string& bundleDirectory, std::string* error);

    javax::microedition::m3g::World* world() const { return world_.get(); }
    // Whether the camera was made here to frame the scene.
    bool framed() const { return framed_; }
    // The world-space bounds of the meshes' vertices and the sprites (empty when there
    // are none).
    const Bounds& bounds() const { return bounds_; }

    // One frame at world time `timeMs` on the surface: the backdrop, the 3D pass
    // (animated to that time), then the frame is flushed (presented when a display
    // context is there).
    void draw(com::velmora::m3g::OpenGL& surface, std::int32_t timeMs);
    // The same frame through the software renderer into a plain Graphics (no GL
    // surface may exist while the file is loaded and drawn).
    void draw(javax::microedition::lcdui::Graphics& graphics, std::int32_t timeMs);

    // The path a bundle name resolves to: the name itself when it names a file, else
    // bundleDirectory/name[.m3g].
    static std::string resolve(const std::string& nameOrPath, const std::string& bundleDirectory);

private:
    void frame();

    com::velmora::memory::Reference<javax::microedition::m3g::World> world_;
    Bounds bounds_;
    bool framed_ = false;
};

// The bounds of the meshes' vertices at rest and of the sprites under `node` (a scaled
// sprite as its unit square, an unscaled one as its origin), in the coordinates
// `toWorld` maps them into (the node's own transform included).
void addBounds(javax::microedition::m3g::Node* node, const javax::microedition::m3g::Transform& toWorld,
               Bounds& bounds);

} // namespace m3gview
