// The touch controls' feedback in a match: the joystick arrow from where the finger
// went down to where it is, the struggle compass of pins and submissions, and the
// translucent discs under a pressed direction pad or the ring's centre button. They
// only draw; the touches are read by the match controls, whose statics say what is
// held. Coordinates are those of the full-screen frame.

#include "defaultpkg/matchview/MatchViewLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The arrow is drawn up and to the right of the finger, where the finger does not
// cover it.
constexpr std::int32_t ARROW_DX = 60;
constexpr std::int32_t ARROW_DY = -40;
constexpr std::int32_t COMPASS_SIZE = 50;
constexpr std::int32_t BAND_MIN = 6;
constexpr std::int32_t DISC = static_cast<std::int32_t>(0x9AFFFFFFu);
constexpr std::int32_t DISC_DISABLED = static_cast<std::int32_t>(0x9AD82714u);
constexpr std::int32_t PAD_DISC_DIAMETER = 90;
constexpr std::int32_t BUTTON_DISC_DIAMETER = 97;
// A touch this close to the ring's centre is on the centre button.
constexpr std::int32_t BUTTON_RADIUS = 48;

void triangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
              std::int32_t y3) {
    A::fillTriangle(A::graphics, x1 + ARROW_DX, y1 + ARROW_DY, x2 + ARROW_DX, y2 + ARROW_DY, x3 + ARROW_DX,
                    y3 + ARROW_DY);
}

} // namespace

void AppZEBKROX::drawJoystick(std::int32_t grow) {
    const std::int32_t qx = joystickPointerPressedX;
    const std::int32_t qy = joystickPointerPressedY;
    const std::int32_t px = joystickPointerX;
    const std::int32_t py = joystickPointerY;
    const std::int32_t a = angle(px - qx, py - qy);

    // The shaft: a band 2s wide from the press point to the finger.
    const std::int32_t s = grow + 1;
    const std::int32_t ox = sin(a, s);
    const std::int32_t oy = sin(a + 128, s);
    triangle(qx - ox, qy + oy, qx + ox, qy - oy, px - ox, py + oy);
    triangle(qx + ox, qy - oy, px - ox, py + oy, px + ox, py - oy);

    // The press point.
    const std::int32_t dot = 8 + grow;
    fillEllipse(graphics, qx - dot / 2 + ARROW_DX, qy - dot / 2 + ARROW_DY, dot, dot);

    // The head at the finger.
    const std::int32_t h = grow + 4;
    const std::int32_t l = grow + 14;
    triangle(px - sin(a, h), py + sin(a + 128, h), px + sin(a, h), py - sin(a + 128, h), px + sin(a + 128, l),
             py + sin(a, l));
}

void AppZEBKROX::drawCompass(std::int32_t x, std::int32_t y, std::int32_t value) {
    Ref<Graphics> g = graphics;
    const std::int32_t q = value / 20;
    const std::int32_t d = battleDirection;
    const std::int32_t half = COMPASS_SIZE / 2;

    // Red underneath, the green share in a window moved against the prompt by q.
    drawOutfit(g, Outfit::CompassRed, x, y, 0);
    saveClip(g);
    switch (d) {
    case 0:
        setClip(g, x - half - q, y - half, COMPASS_SIZE, COMPASS_SIZE);
        break;
    case 1:
        setClip(g, x - half, y - half - q, COMPASS_SIZE, COMPASS_SIZE);
        break;
    case 2:
        setClip(g, x - half + q, y - half, COMPASS_SIZE, COMPASS_SIZE);
        break;
    case 3:
        setClip(g, x - half, y - half + q, COMPASS_SIZE, COMPASS_SIZE);
        break;
    default:
        setClip(g, x, y, COMPASS_SIZE, COMPASS_SIZE);
        break;
    }
    drawOutfit(g, Outfit::CompassGreen, x, y, 0);

    // The arrow shows through a band across the prompt that pulses with the value,
    // never thinner than 6 pixels.
    const std::int32_t term = 256 - abs(sin(value / 4) >> 8);
    const std::int32_t k = 256 - ((term * term) >> 8);
    const std::int32_t e = (k * COMPASS_SIZE) >> 8;
    const std::int32_t thickness = e <= BAND_MIN - 1 ? BAND_MIN : e;
    const std::int32_t offset = e <= BAND_MIN - 1 ? BAND_MIN / 2 : (k * COMPASS_SIZE) >> 9;
    if (d == 0 || d == 2)
        setClip(g, x - half, y - offset, COMPASS_SIZE, thickness);
    else if (d == 1 || d == 3)
        setClip(g, x - offset, y - half, thickness, COMPASS_SIZE);
    else
        setClip(g, x - half, y - half, COMPASS_SIZE, COMPASS_SIZE);

    const std::int32_t cx = sin(d * 128 + 128) >> 8;
    const std::int32_t cy = sin(d * 128) >> 8;
    const std::int32_t ax = ((q * cx) >> 8) - ((cx * COMPASS_SIZE) >> 9);
    const std::int32_t ay = ((q * cy) >> 8) - ((cy * COMPASS_SIZE) >> 9);
    const std::int32_t t = d == 0 ? 1 : d == 2 ? -1 : 0;
    const std::int32_t u = d == 1 ? 1 : d == 3 ? -1 : 0;
    drawOutfit(g, Outfit::CompassArrow, x - ax - t, y - ay - u, d);
    restoreClip(g);
}

void AppZEBKROX::drawPadTouchFeedback(std::int32_t x, std::int32_t y, bool pressed) {
    if (!pressed)
        return;
    setARGBColor(graphics, DISC);
    fillEllipse(graphics, x - PAD_DISC_DIAMETER / 2, y - PAD_DISC_DIAMETER / 2, PAD_DISC_DIAMETER,
                PAD_DISC_DIAMETER);
}

void AppZEBKROX::drawActionButtonTouchFeedback(std::int32_t x, std::int32_t y, bool enabled) {
    for (std::int32_t i = 0; i < _pointerCount; ++i) {
        const Array<std::int32_t>& track = _pointerData[i];
        if (i == joystickPointerIndex || track[PointerTrack::STATE] == PointerTrack::RELEASED ||
            track[PointerTrack::COUNT] <= 0)
            continue;
        const std::int32_t newest = track[PointerTrack::COUNT] - 1;
        const std::int32_t dx = RING_X - getPointerX(i, newest);
        const std::int32_t dy = RING_Y - getPointerY(i, newest);
        if (dx * dx + dy * dy >= BUTTON_RADIUS * BUTTON_RADIUS)
            continue;
        // Two fingers on the button light it once.
        if (!touchFeedbackDrawnInThisRender) {
            setARGBColor(graphics, enabled ? DISC : DISC_DISABLED);
            fillEllipse(graphics, x - BUTTON_RADIUS, y - BUTTON_RADIUS, BUTTON_DISC_DIAMETER,
                        BUTTON_DISC_DIAMETER);
            touchFeedbackDrawnInThisRender = true;
        }
        return;
    }
}

} // namespace defaultpkg
