#pragma once
// Where the landscape picture of the screen lies in a window of any size, for the
// window's drawing and its pointer alike, so a click lands on what it is seen over.
//
// The picture is drawn at the largest whole scale that fits the window, centred on
// black: every screen pixel becomes a square block of window pixels. In a window
// smaller than the picture it is shrunk to fit, keeping its shape (not whole).

namespace host {

struct ScreenPlacement {
    // The picture's rectangle in window pixels (origin top left).
    int x = 0, y = 0, width = 0, height = 0;
    bool whole = false; // width and height are whole multiples of the picture's size
    int pictureWidth = 0, pictureHeight = 0;

    // The picture point under window point (windowX, windowY), fractional. False
    // when the window point is off the picture (on a bar); the point is set anyway.
    bool toPicture(float windowX, float windowY, float& pictureX, float& pictureY) const;
};

// The placement of a pictureWidth x pictureHeight picture in a window of the given
// size; an empty rectangle for an empty window.
ScreenPlacement placeScreen(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

} // namespace host
