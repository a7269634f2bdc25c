// The camera's placement: each frame it eases towards its target, shakes while a hit
// shakes it, and turns the result into the M3G camera's look-at transform and
// perspective, into an integer copy of its basis (4096 = 1.0) and into the 3 x 4
// matrix with which the game projects points to the screen itself (light streaks,
// the match framing, effects on screen).
//
// Positions are camera units (match units * 7 / 1000); the M3G camera stands in world
// units, camera units * 0.01. The integer matrix takes match units / 16 with y up.
// Without the engine (m3gCamera or m3gTransform null) the statics move all the same.
//
// Arithmetic that may pass 32 bits wraps as 32-bit integers do.

#include <cmath>

#include "defaultpkg/match/MatchLocal.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Transform.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr float WORLD_PER_CAMERA_UNIT = 0.01f;
constexpr float ASPECT_RATIO = 1.5f;
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 1000.0f;
constexpr float BASIS_ONE = 4096.0f;
// The projection matrix's scale of the basis (in 1/1024) and of the camera position.
constexpr std::int64_t MATRIX_SCALE = 1258;
constexpr std::int64_t POSITION_SCALE = -34133;
// 0x1400000 / tan(fov) in 4096ths, shifted up by 10: 320 / tan(fov) pixels per unit
// of x / z after the final shift by 14.
constexpr std::int32_t PERSPECTIVE_NUMERATOR = 0x1400000;
constexpr std::int32_t SCREEN_CENTRE_X = AppZEBKROX::SCREEN_WIDTH / 2;
constexpr std::int32_t SCREEN_CENTRE_Y = AppZEBKROX::SCREEN_HEIGHT / 2;
// The point of a wrestler the screen location follows, above its floor.
constexpr std::int32_t WRESTLER_CENTRE_HEIGHT = 12000;

std::int32_t ease(std::int32_t current, std::int32_t target, std::int32_t blend) {
    return wrap(current +
                ((static_cast<std::int64_t>(blend) * (static_cast<std::int64_t>(target) - current)) >> 8));
}

// The table sine at angle + f / 256 of a step (512 steps a turn, 1.0 = 65536).
std::int32_t interpolatedSin(std::int32_t angle, std::int32_t fraction) {
    const std::int32_t s0 = A::sin(angle);
    return s0 + (((A::sin(angle + 1) - s0) * fraction) >> 8);
}

// 320 / tan(fov) in the units of the screen projection; the previous factor for a fov
// whose tangent comes to 0 in 4096ths, which would divide by zero.
std::int32_t perspectiveFactor(std::int32_t fov, std::int32_t previous) {
    const std::int32_t a = wrap(static_cast<std::int64_t>(fov) * 364);
    const std::int32_t angle = a >> 16;
    const std::int32_t fraction = (a >> 8) & 255;
    const std::int32_t s = interpolatedSin(angle, fraction);
    const std::int32_t c = interpolatedSin(angle + 128, fraction);
    if (c == 0)
        return previous;
    const std::int32_t tangent = (s * 4096) / c;
    if (tangent == 0)
        return previous;
    return wrap(static_cast<std::int64_t>(PERSPECTIVE_NUMERATOR / tangent) << 10);
}

// An even offset in -2k .. 6k - 2 from a fresh random number.
std::int32_t shakeOffset(std::int32_t k) {
    const std::int64_t range = 4 * static_cast<std::int64_t>(k);
    return wrap(((A::abs(Clock::nextRandomInt()) % range) - k) * 2);
}

bool isShaking() {
    return A::_currentView != View::Pause && A::matchState == A::MATCH_STATE_STARTED &&
           A::cameraShakeTick - A::gameTick > 0 && A::cameraShakeStartTick < A::gameTick;
}

struct Normal {
    float x, y, z;
};

// (x, y, z) scaled to length 1, with the length taken in double precision; a zero
// vector stays as it is.
Normal normalised(float x, float y, float z) {
    const double length =
        std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    if (length == 0.0)
        return {x, y, z};
    const auto f = static_cast<float>(length);
    return {x / f, y / f, z / f};
}

Normal cross(Normal a, Normal b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

std::int32_t basis(float v) {
    return static_cast<std::int32_t>(v * BASIS_ONE);
}

// One row of the projection matrix from a basis vector: the three scaled components
// and the translation of the camera position through them.
void matrixRow(std::int32_t bx, std::int32_t by, std::int32_t bz, std::int32_t& m0, std::int32_t& m1,
               std::int32_t& m2, std::int32_t& m3) {
    m0 = static_cast<std::int32_t>((bx * MATRIX_SCALE) >> 10);
    m1 = static_cast<std::int32_t>((by * MATRIX_SCALE) >> 10);
    m2 = static_cast<std::int32_t>((bz * MATRIX_SCALE) >> 10);
    const std::int32_t along =
        wrap(static_cast<std::int64_t>(A::cameraPosZ) * m2 + static_cast<std::int64_t>(A::cameraPosX) * m0 +
             static_cast<std::int64_t>(A::cameraPosY) * m1);
    m3 = wrap(static_cast<std::int64_t>(along >> 12) * POSITION_SCALE);
}

std::int32_t project(std::int32_t m0, std::int32_t m1, std::int32_t m2, std::int32_t m3, std::int32_t x,
                     std::int32_t y, std::int32_t z) {
    return wrap(static_cast<std::int64_t>(m0) * x + static_cast<std::int64_t>(m1) * y +
                static_cast<std::int64_t>(m2) * z + m3) >>
           12;
}

} // namespace

void AppZEBKROX::setCamera(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t lookX,
                           std::int32_t lookY, std::int32_t lookZ, std::int32_t fov, std::int32_t blend) {
    // An arithmetic shift: with a blend below 256 a positive gap of a unit or two stays.
    cameraPosX = ease(cameraPosX, x, blend);
    cameraPosY = ease(cameraPosY, y, blend);
    cameraPosZ = ease(cameraPosZ, z, blend);
    cameraLookAtX = ease(cameraLookAtX, lookX, blend);
    cameraLookAtY = ease(cameraLookAtY, lookY, blend);
    cameraLookAtZ = ease(cameraLookAtZ, lookZ, blend);
    cameraFov = ease(cameraFov, fov, blend);
    cameraPersFactor = perspectiveFactor(cameraFov, cameraPersFactor);

    std::int32_t sx = 0;
    std::int32_t sy = 0;
    if (isShaking()) {
        const std::int32_t k = cameraShakeTick - gameTick;
        sx = shakeOffset(k);
        sy = shakeOffset(k);
    }

    const bool engine = m3gCamera != nullptr && m3gTransform != nullptr;
    if (engine)
        m3gCamera->setPerspective(static_cast<float>(cameraFov) / 256.0f, ASPECT_RATIO, NEAR_PLANE,
                                  FAR_PLANE);
    // The shake moves the eye, not the direction it looks in.
    lookAt(engine ? m3gTransform : nullptr, static_cast<float>(cameraPosX + sx) * WORLD_PER_CAMERA_UNIT,
           static_cast<float>(cameraPosY + sy) * WORLD_PER_CAMERA_UNIT,
           static_cast<float>(cameraPosZ) * WORLD_PER_CAMERA_UNIT,
           static_cast<float>(cameraLookAtX - cameraPosX) * WORLD_PER_CAMERA_UNIT,
           static_cast<float>(cameraLookAtY - cameraPosY) * WORLD_PER_CAMERA_UNIT,
           static_cast<float>(cameraLookAtZ - cameraPosZ) * WORLD_PER_CAMERA_UNIT, 0.0f, 1.0f, 0.0f);
    if (engine)
        m3gCamera->setTransform(m3gTransform);

    const float* m = m3gCameraArray->elements;
    cameraRightX = basis(m[0]);
    cameraRightY = basis(m[4]);
    cameraRightZ = basis(m[8]);
    cameraUpX = basis(m[1]);
    cameraUpY = basis(m[5]);
    cameraUpZ = basis(m[9]);
    cameraForwardX = basis(m[2]);
    cameraForwardY = basis(m[6]);
    cameraForwardZ = basis(m[10]);
    matrixRow(cameraRightX, cameraRightY, cameraRightZ, cameraMatrix00, cameraMatrix01, cameraMatrix02,
              cameraMatrix03);
    matrixRow(cameraUpX, cameraUpY, cameraUpZ, cameraMatrix10, cameraMatrix11, cameraMatrix12,
              cameraMatrix13);
    matrixRow(cameraForwardX, cameraForwardY, cameraForwardZ, cameraMatrix20, cameraMatrix21, cameraMatrix22,
              cameraMatrix23);
}

void AppZEBKROX::lookAt(Ref<Transform> t, float px, float py, float pz, float dx, float dy, float dz,
                        float ux, float uy, float uz) {
    const Normal f = normalised(dx, dy, dz);
    const Normal side = cross(f, {ux, uy, uz});
    const Normal s = normalised(side.x, side.y, side.z);
    const Normal up = cross(s, f);
    const Normal u = normalised(up.x, up.y, up.z);
    const float rows[16] = {s.x, u.x, -f.x, px, s.y,  u.y,  -f.y, py,
                            s.z, u.z, -f.z, pz, 0.0f, 0.0f, 0.0f, 1.0f};
    float* m = m3gCameraArray->elements;
    for (int i = 0; i < 16; ++i)
        m[i] = rows[i];
    if (t != nullptr)
        t->set(m);
}

void AppZEBKROX::setCameraShake(std::int32_t delay, std::int32_t duration) {
    cameraShakeStartTick = gameTick + delay;
    cameraShakeTick = cameraShakeStartTick + duration;
}

void AppZEBKROX::calculateScreenLocation(std::int32_t x, std::int32_t y, std::int32_t z) {
    const std::int32_t cx = project(cameraMatrix00, cameraMatrix01, cameraMatrix02, cameraMatrix03, x, y, z);
    const std::int32_t cy = project(cameraMatrix10, cameraMatrix11, cameraMatrix12, cameraMatrix13, x, y, z);
    const std::int32_t cz = project(cameraMatrix20, cameraMatrix21, cameraMatrix22, cameraMatrix23, x, y, z);
    if (cz == 0)
        return;
    const std::int32_t q = cameraPersFactor / abs(cz);
    screenLocationX =
        wrap(static_cast<std::int64_t>(wrap(static_cast<std::int64_t>(q) * cx)) >> 14) + SCREEN_CENTRE_X;
    screenLocationY =
        wrap(static_cast<std::int64_t>(wrap(-static_cast<std::int64_t>(q) * cy)) >> 14) + SCREEN_CENTRE_Y;
}

void AppZEBKROX::calculateScreenLocation(Ref<Wrestler> wrestler) {
    calculateScreenLocation(wrestler->x >> 4,
                            wrap(static_cast<std::int64_t>(wrestler->height) + WRESTLER_CENTRE_HEIGHT) >> 4,
                            wrestler->y >> 4);
}

} // namespace defaultpkg
