/*
 * Keeps one flusher made on first use; a flush request takes the frame, replacing any unshown one,
 * and asks the view to redisplay.
 */
#include "com/velmora/m3g/GraphicsFlusher.h"

namespace com::velmora::m3g {

GraphicsFlusher* GraphicsFlusher::_instance = nullptr;

GraphicsFlusher* GraphicsFlusher::getInstance() {
    if (!_instance)
        _instance = new GraphicsFlusher();
    return _instance;
}

void GraphicsFlusher::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

void GraphicsFlusher::requestFlush(std::unique_ptr<Image> image) {
    pendingImage = std::move(image);
    if (view)
        view->setNeedsDisplay();
}

} // namespace com::velmora::m3g
