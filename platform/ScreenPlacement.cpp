/*
 * Works out where the screen picture sits inside a window and maps window points back onto the
 * picture. placeScreen picks the rectangle once per window size, and toPicture inverts it for the
 * pointer using the same x, y, width and height.
 */
#include "platform/ScreenPlacement.h"

#include <algorithm>

namespace host {

ScreenPlacement placeScreen(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    ScreenPlacement p;
    p.pictureWidth = pictureWidth;
    p.pictureHeight = pictureHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return p;
    // Integer division gives the largest whole scale. A 1000x700 window and a 480x320 picture give
    // min(2, 2) = 2, so the picture is 960x640 at (20, 30).
    const int scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (scale >= 1) {
        p.width = pictureWidth * scale;
        p.height = pictureHeight * scale;
        p.whole = true;
    } else if (static_cast<long>(windowWidth) * pictureHeight >
               static_cast<long>(windowHeight) * pictureWidth) {
        p.height = windowHeight;
        p.width =
            std::max(1, static_cast<int>(static_cast<long>(windowHeight) * pictureWidth / pictureHeight));
    } else {
        p.width = windowWidth;
        p.height =
            std::max(1, static_cast<int>(static_cast<long>(windowWidth) * pictureHeight / pictureWidth));
    }
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

bool ScreenPlacement::toPicture(float windowX, float windowY, float& pictureX, float& pictureY) const {
    if (width <= 0 || height <= 0) {
        pictureX = pictureY = 0;
        return false;
    }
    // This undoes the offset and the scale.
    pictureX =
        (windowX - static_cast<float>(x)) * static_cast<float>(pictureWidth) / static_cast<float>(width);
    pictureY =
        (windowY - static_cast<float>(y)) * static_cast<float>(pictureHeight) / static_cast<float>(height);
    return pictureX >= 0 && pictureY >= 0 && pictureX < static_cast<float>(pictureWidth) &&
           pictureY < static_cast<float>(pictureHeight);
}

} // namespace host
