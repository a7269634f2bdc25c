// Drawing primitives and item frames of the user interface.

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

// Relative to the current translation of the item frame.
void AppZEBKROX::setClip(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
    g->setClip(x, y, width, height);
}

} // namespace defaultpkg
