// The arena lights: each of the 111 lights is a beam (one triangle from the light to
// two floor points) and a streak (a four-armed star round the light, facing the
// camera), written into lightPositions and lightUvs, which the match frame draws as
// they are with the lightmap appearance. Colour and brightness are texture
// coordinates: u the lightmap's hue column, v its brightness row. Nothing here
// allocates or rebuilds textures; a change writes a few shorts.

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Keeps every light's geometry and colour in two flat short arrays, and the index helpers below
// fix where each light's beam and four streak arms live. Beam geometry comes from packed
// positions: lightLoc is the apex, and lightLocAB and lightLocCD hold the floor points the beam
// slides between over a position from 0 to 1024. The streak is built round whatever apex the beam
// currently holds, so the beam must be written first. Colour writes every u and the fixed dark
// rows, and brightness writes only the rows that vary, so either can change without the other. Set
// calls repeat a light call for each index in a set.
constexpr std::int32_t FULL = 1024;
constexpr std::int32_t DARK_ROW = 127;
constexpr std::int32_t WHITE_COLUMN = 129;
constexpr std::int32_t STREAK_ARMS = 4;

// Where a light's vertices start: shorts of lightPositions and of lightUvs.
constexpr std::int32_t beamAt(std::int32_t light) {
    // Beams come first, three vertices of x, y, z per light, so light 2's apex starts at short 18.
    return 9 * light;
}
constexpr std::int32_t beamUvAt(std::int32_t light) {
    // Two coordinates per vertex, u then v, for the apex, the first floor point and the second
    // floor point.
    return 6 * light;
}
constexpr std::int32_t armAt(std::int32_t light, std::int32_t k) {
    // Arms follow all the beams: nine shorts per arm and 36 per light after the 9 * LIGHT_COUNT
    // beam shorts, so arm k of light 2 starts at 9 * LIGHT_COUNT + 72 + 9k.
    return 3 * 3 * A::LIGHT_COUNT + 36 * light + 9 * k;
}
constexpr std::int32_t armUvAt(std::int32_t light, std::int32_t k) {
    // The same order as armAt for texture coordinates: six per arm and 24 per light, after the 6 *
    // LIGHT_COUNT beam coordinates.
    return 3 * 2 * A::LIGHT_COUNT + 24 * light + 6 * k;
}

struct Point {
    std::int32_t x, y, z;
};

Point unpack(std::int32_t packed) {
    const lights::LightPoint p = lights::unpackLightPosition(packed);
    return {p.x, p.y, p.z};
}

// v * c with c in 4096 = 1.0.
Point scaled(const Point& c, std::int32_t v) {
    return {(v * c.x) >> 12, (v * c.y) >> 12, (v * c.z) >> 12};
}
Point plus(const Point& a, const Point& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point minus(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

void writeBeam(std::int32_t light, const Point& apex, const Point& p1, const Point& p2) {
    A::setSceneLightPos(light, apex.x, apex.y, apex.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
}

void writeArm(std::int32_t light, std::int32_t k, const Point& tip, const Point& c1, const Point& c2) {
    A::createLightTriangle(light, k, tip.x, tip.y, tip.z, c1.x, c1.y, c1.z, c2.x, c2.y, c2.z);
}

// The floor points at beam position t, leaving the apex and lightPos alone.
void placeBeam(std::int32_t light, std::int32_t t) {
    // Position t moves a toward c and b toward d: with a.x 100, c.x 300 and t 512, between gives
    // 100 - (-100) = 200.
    const Point a = unpack(A::lightLocAB[2 * light]), b = unpack(A::lightLocAB[2 * light + 1]);
    const Point c = unpack(A::lightLocCD[2 * light]), d = unpack(A::lightLocCD[2 * light + 1]);
    auto between = [t](std::int32_t from, std::int32_t to) { return from - ((t * (from - to)) >> 10); };
    const Point p1{between(a.x, c.x), between(a.y, c.y), between(a.z, c.z)};
    const Point p2{between(b.x, d.x), between(b.y, d.y), between(b.z, d.z)};
    A::Array<std::int16_t>& p = A::lightPositions;
    const std::int32_t at = beamAt(light);
    // The apex is read back from the beam already written, so only the floor points change.
    writeBeam(light, {p[at], p[at + 1], p[at + 2]}, p1, p2);
}

// The hue column of the lightmap for a colour: the HSB hue on a circle of 256,
// halved, as a signed byte; greys take the white column.
std::int16_t hueColumn(std::int32_t colour, bool isRgb) {
    // A colour that is not RGB is used as the column itself, its low byte read as a signed byte,
    // so 200 gives -56.
    if (!isRgb)
        return static_cast<std::int8_t>(colour & 0xFF);
    const std::int32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    const std::int32_t mx = A::max(r, A::max(g, b)), mn = A::min(r, A::min(g, b));
    if (mx == mn)
        return WHITE_COLUMN;
    const std::int32_t rc = ((mx - r) << 8) / (mx - mn);
    const std::int32_t gc = ((mx - g) << 8) / (mx - mn);
    const std::int32_t bc = ((mx - b) << 8) / (mx - mn);
    // Red gives h 0 and column 0; green gives 512, h6 85 and column 42; blue gives 1024, 170 and
    // 85; magenta takes the red branch, h -256, h6 -42 wrapped to 214, column 107.
    const std::int32_t h = mx == r ? bc - gc : mx == g ? rc - bc + 512 : gc - rc + 1024;
    std::int32_t h6 = h / 6;
    if (h6 < 0)
        h6 += 256;
    return static_cast<std::int8_t>(h6 >> 1);
}

// A set of an arena not loaded (a light program started from outside a match) has none.
template <class Each> void forEachOfSet(std::int32_t set, Each each) {
    const A::Array<std::int32_t>& lights = A::lightSets[set];
    if (!lights)
        return;
    for (std::int32_t i = 0; i < lights->length; ++i)
        each(lights[i]);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Geometry
// ---------------------------------------------------------------------------

void AppZEBKROX::createSceneLight(std::int32_t light, std::int32_t loc, std::int32_t a, std::int32_t b,
                                  std::int32_t c, std::int32_t d, bool isSpot) {
    lightLoc[light] = loc;
    lightLocAB[2 * light] = a;
    lightLocAB[2 * light + 1] = b;
    lightLocCD[2 * light] = c;
    lightLocCD[2 * light + 1] = d;
    lightPos[light] = 0;
    isSpotLight[light] = isSpot;
    isLightOn[light] = true;
    lightMinBrightness[light] = 0;
    lightMaxBrightness[light] = FULL;
    const Point apex = unpack(loc);
    // A light that is not a spot gets all three vertices at the apex, a triangle with no area that
    // draws nothing.
    if (isSpot)
        writeBeam(light, apex, unpack(a), unpack(b));
    else
        writeBeam(light, apex, apex, apex);
    // The streak reads its centre from the beam just written; the colour then fills every u and
    // the dark rows, and brightness 0 leaves the new light on the dark row.
    createSceneLightStreak(light, true, FULL);
    setSceneLightColor(light, 0xFFFFFF, true);
    setSceneLightBrightness(light, 0);
}

void AppZEBKROX::setSceneLightPos(std::int32_t light, std::int32_t x0, std::int32_t y0, std::int32_t z0,
                                  std::int32_t x1, std::int32_t y1, std::int32_t z1, std::int32_t x2,
                                  std::int32_t y2, std::int32_t z2) {
    const std::int32_t values[] = {x0, y0, z0, x1, y1, z1, x2, y2, z2};
    const std::int32_t at = beamAt(light);
    for (std::int32_t i = 0; i < 9; ++i)
        lightPositions[at + i] = static_cast<std::int16_t>(values[i]);
}

void AppZEBKROX::setSceneLightPos(std::int32_t light, std::int32_t t) {
    // t 0 puts the beam on the a and b points and 1024 on c and d; keeping it in lightPos lets
    // later reads match the drawn beam.
    placeBeam(light, t);
    lightPos[light] = t;
}

void AppZEBKROX::createLightTriangle(std::int32_t light, std::int32_t k, std::int32_t x0, std::int32_t y0,
                                     std::int32_t z0, std::int32_t x1, std::int32_t y1, std::int32_t z1,
                                     std::int32_t x2, std::int32_t y2, std::int32_t z2) {
    const std::int32_t values[] = {x0, y0, z0, x1, y1, z1, x2, y2, z2};
    const std::int32_t at = armAt(light, k);
    for (std::int32_t i = 0; i < 9; ++i)
        lightPositions[at + i] = static_cast<std::int16_t>(values[i]);
}

void AppZEBKROX::createSceneLightStreak(std::int32_t light, bool visible, std::int32_t size) {
    // The length is drawn even for a hidden streak, so the seed counter moves alike.
    currentRandSeed = nextLightSeed(currentRandSeed);
    // r runs from 0 to 199, so at FULL size an arm is 130 to 329 long and 12 half-wide; size
    // scales both with 1024 as 1.0.
    const std::int32_t r = (lightRandom(currentRandSeed) & 0x7FFFFFFF) % 200;
    const std::int32_t length = visible ? (size * (130 + r)) >> 10 : 0;
    const std::int32_t halfWidth = visible ? (size * 12) >> 10 : 0;
    const std::int32_t at = beamAt(light);
    const Point p{lightPositions[at], lightPositions[at + 1], lightPositions[at + 2]};
    // The screen diagonals of the camera.
    const Point right{cameraRightX, cameraRightY, cameraRightZ}, up{cameraUpX, cameraUpY, cameraUpZ};
    // d and g are half of right plus up and half of right minus up, so the arms point along the
    // screen diagonals.
    const Point d{(right.x + up.x) >> 1, (right.y + up.y) >> 1, (right.z + up.z) >> 1};
    const Point g{(right.x - up.x) >> 1, (right.y - up.y) >> 1, (right.z - up.z) >> 1};
    const Point lenD = scaled(d, length), lenG = scaled(g, length);
    const Point wD = scaled(d, halfWidth), wG = scaled(g, halfWidth);
    // Arms 3 and 2 point along plus and minus g with their base across d, and arms 1 and 0 along d
    // with their base across g. A hidden streak has length and width 0, so every arm collapses
    // onto the apex. The camera vectors are read at this call only.
    writeArm(light, 3, plus(p, lenG), plus(p, wD), minus(p, wD));
    writeArm(light, 2, minus(p, lenG), plus(p, wD), minus(p, wD));
    writeArm(light, 1, plus(p, lenD), minus(p, wG), plus(p, wG));
    writeArm(light, 0, minus(p, lenD), minus(p, wG), plus(p, wG));
}

// ---------------------------------------------------------------------------
// [SECTION] Colour and brightness
// ---------------------------------------------------------------------------

void AppZEBKROX::setSceneLightBrightness(std::int32_t light, std::int32_t brightness) {
    // When min is at most max this clamps into that range; were min above max, a request below min
    // gives min and any other request gives max.
    const std::int32_t b = lightMinBrightness[light] > brightness
                               ? lightMinBrightness[light]
                               : min(brightness, lightMaxBrightness[light]);
    // Brightness 1024 gives row 0 and brightness 0 the dark row 127; 512 gives (512 * 127) >> 10 =
    // 63.
    const auto row = static_cast<std::int16_t>(((FULL - b) * DARK_ROW) >> 10);
    // The beam apex and each arm's two base vertices share this row, while the floor points and
    // arm tips keep the dark row, so beam and streak fade outward.
    lightUvs[beamUvAt(light) + 1] = row;
    for (std::int32_t k = 0; k < STREAK_ARMS; ++k) {
        lightUvs[armUvAt(light, k) + 3] = row;
        lightUvs[armUvAt(light, k) + 5] = row;
    }
}

std::int32_t AppZEBKROX::getSceneLightBrightness(std::int32_t light) {
    // Brightness is derived back from the apex row rather than stored, so it returns rounded: row
    // 63 gives 1024 - 507 = 517.
    return FULL - lightUvs[beamUvAt(light) + 1] * FULL / DARK_ROW;
}

void AppZEBKROX::setSceneLightColor(std::int32_t light, std::int32_t colour, bool isRgb) {
    // The brightness rows (beam + 1, arm + 3 and arm + 5) are left untouched, so changing the
    // colour keeps the brightness.
    const std::int16_t hue = hueColumn(colour, isRgb);
    const std::int32_t beam = beamUvAt(light);
    lightUvs[beam] = hue;
    lightUvs[beam + 2] = hue;
    lightUvs[beam + 3] = DARK_ROW;
    lightUvs[beam + 4] = hue;
    lightUvs[beam + 5] = DARK_ROW;
    for (std::int32_t k = 0; k < STREAK_ARMS; ++k) {
        const std::int32_t arm = armUvAt(light, k);
        lightUvs[arm] = hue;
        lightUvs[arm + 1] = DARK_ROW;
        lightUvs[arm + 2] = hue;
        lightUvs[arm + 4] = hue;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] On and off
// ---------------------------------------------------------------------------

void AppZEBKROX::turnSceneLightOn(std::int32_t light, std::int32_t size) {
    // A spot goes back to position 0 and gets its full beam back from the stored points, replacing
    // the collapsed triangle made when it was turned off.
    if (isSpotLight[light]) {
        lightPos[light] = 0;
        writeBeam(light, unpack(lightLoc[light]), unpack(lightLocAB[2 * light]),
                  unpack(lightLocAB[2 * light + 1]));
    }
    // The streak is rebuilt even for a light already on, with a new random length; the bounds are
    // reset before brightness so FULL is not clamped by an old maximum.
    createSceneLightStreak(light, true, size);
    lightMinBrightness[light] = 0;
    lightMaxBrightness[light] = FULL;
    setSceneLightBrightness(light, FULL);
    isLightOn[light] = true;
}

void AppZEBKROX::turnSceneLightOff(std::int32_t light) {
    // Returning early skips the streak call, so the random seed moves only when a light really
    // goes off.
    if (!isLightOn[light])
        return;
    if (isSpotLight[light]) {
        const Point at = unpack(lightLoc[light]);
        writeBeam(light, at, at, at);
    }
    // Only geometry is hidden; the colour and brightness coordinates keep their values.
    createSceneLightStreak(light, false, FULL);
    isLightOn[light] = false;
}

// ---------------------------------------------------------------------------
// [SECTION] Light sets
// ---------------------------------------------------------------------------

void AppZEBKROX::setSceneLightSetBrightness(std::int32_t set, std::int32_t brightness) {
    forEachOfSet(set, [brightness](std::int32_t light) { setSceneLightBrightness(light, brightness); });
}

void AppZEBKROX::setSceneLightSetColor(std::int32_t set, std::int32_t colour, bool isRgb) {
    forEachOfSet(set, [colour, isRgb](std::int32_t light) { setSceneLightColor(light, colour, isRgb); });
}

void AppZEBKROX::turnSceneLightSetOn(std::int32_t set) {
    forEachOfSet(set, [](std::int32_t light) { turnSceneLightOn(light, FULL); });
}

void AppZEBKROX::setSceneLightPosSet(std::int32_t set, std::int32_t t) {
    forEachOfSet(set, [t](std::int32_t light) { setSceneLightPos(light, t); });
}

void AppZEBKROX::setSceneLightSetBrightnessBoundaries(std::int32_t set, std::int32_t min, std::int32_t max) {
    forEachOfSet(set, [min, max](std::int32_t light) {
        lightMaxBrightness[light] = max;
        lightMinBrightness[light] = min;
        // Clamps the light's current brightness, read back rounded from its row, into the new
        // bounds at once.
        setSceneLightBrightness(light, getSceneLightBrightness(light));
    });
}

} // namespace defaultpkg
