// The numbered camera shots (CameraShotId): where each stands and looks by default,
// which stadium parts it shows, the cut to a shot and the per-frame animation of the
// current one. The entrance and dialogue shots move by the intro progress on _clock;
// the match shot (5) frames both wrestlers, zooms so that both stay on screen and
// swings round the ring on finishers, pins, holds and corner dives.
//
// Positions and look-at points are camera units (match units * 7 / 1000); fields of
// view degrees * 256. cameraValues holds a shot's target: position x, y, z, look-at
// x, y, z, fov.

#include <algorithm>

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/TutorialSteps.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

enum Value : std::int32_t { POS_X, POS_Y, POS_Z, LOOK_X, LOOK_Y, LOOK_Z, FOV };

constexpr std::int32_t MATCH_SHOT = 5;
constexpr std::int32_t FULL = 1024;
constexpr std::int32_t FOV_40 = 10240;
constexpr std::int32_t FOV_50 = 12800;

std::int32_t toCamera(std::int32_t v) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v) * 7 / 1000);
}

struct Point {
    std::int32_t x, y, z;
};

// Where the camera looks at a wrestler; the origin without one.
Point pointOf(const A::Ref<Wrestler>& w) {
    if (w == nullptr)
        return {0, 0, 0};
    return {toCamera(w->x), toCamera(w->height), toCamera(w->y)};
}

// The wrestler the entrance and dialogue shots follow: the opponent during its own
// introduction, otherwise the player.
A::Ref<Wrestler> followed() {
    return A::isGameIntro() && A::isOpponentIntro ? A::opponent : A::player;
}

void setPosition(std::int32_t* v, std::int32_t x, std::int32_t y, std::int32_t z) {
    v[POS_X] = x;
    v[POS_Y] = y;
    v[POS_Z] = z;
}

void setLookAt(std::int32_t* v, Point p) {
    v[LOOK_X] = p.x;
    v[LOOK_Y] = p.y;
    v[LOOK_Z] = p.z;
}

void setMasks(std::int32_t stage, std::int32_t alpha) {
    A::stadiumParts = stage;
    A::stadiumAlphaParts = alpha;
}

bool isSecondIntroWalkIn() {
    return !A::isFirstWrestlerIntro && (A::introState == 2 || A::introState == 3);
}

// Outside the ring on its far side, level with the ring: the match camera rises to
// see the wrestler over it.
bool outsideBehindRing(const A::Ref<Wrestler>& w) {
    return !w->isCollision(CollisionFlag::IN_RING) && w->y < 0 && A::abs(w->x) < Arena::RING_LIMIT;
}

// The distance term of the match shot: the wrestlers' spread along x, zoomed.
std::int32_t spread(std::int32_t dx, std::int32_t factor) {
    return A::abs(static_cast<std::int32_t>((static_cast<std::int64_t>(dx) * factor) >> 8));
}

// The tutorial's weapon lesson: the trainee leaves the ring to find the weapon lying
// by it and walks about outside, where the match shot would leave the weapon off
// screen and show her under the action ring when she is out on the right.
bool weaponLesson() {
    return A::tutorialState == tutorial::WEAPON_LESSON;
}

// In the weapon lesson the shot also pans right by this share (/256) of its depth, so
// that what it frames sits left of the screen's middle, and keeps it left of the action
// ring: at most this far right of the middle (the ring's left edge less half a wrestler).
constexpr std::int32_t LESSON_PAN = 36;
constexpr std::int32_t LESSON_RIGHT_MARGIN = 56;
constexpr std::int32_t LESSON_RIGHT_MARGIN_IN = 47;
// The lesson's framing distance for a close pair, which its zoom scales as well, and how
// far above the middle the trainee's centre may show: clear of the action text, her
// head below it.
constexpr std::int32_t LESSON_NEAREST = 50000;
constexpr std::int32_t LESSON_TOP_MARGIN = 20;
constexpr std::int32_t LESSON_TOP_MARGIN_IN = 14;

// A point the match shot frames: a wrestler (its centre as the screen location gives
// it) or a lying weapon (its place on the floor).
struct Framed {
    std::int32_t x, y, height;
    const A::Ref<Wrestler>* wrestler;
};

// Where the match shot's camera shows the point, from the screen centre (right and down
// positive).
void offsetOnScreen(const Framed& f, std::int32_t& dx, std::int32_t& dy) {
    if (f.wrestler != nullptr)
        A::calculateScreenLocation(*f.wrestler);
    else
        A::calculateScreenLocation(f.x >> 4, f.height >> 4, f.y >> 4);
    dx = A::screenLocationX - A::SCREEN_WIDTH / 2;
    dy = A::screenLocationY - A::SCREEN_HEIGHT / 2;
}

// The match shot: both wrestlers framed from the audience side, the camera higher the
// further apart they are and above a wrestler by the near barrier, the zoom factor
// stepped so that both stay within the screen's margins. In the weapon lesson, while
// the weapon lies, the trainee and the weapon are framed instead, left of the ring.
void frameMatch(std::int32_t* v) {
    const A::Ref<Wrestler>& p = A::player;
    const A::Ref<Wrestler>& o = A::opponent;
    if (p == nullptr || o == nullptr)
        return;
    const bool lesson = weaponLesson();
    const Framed f = {p->x, p->y, p->height, &p};
    const Framed g = lesson && A::weaponState[0] == WEAPON_LYING
                         ? Framed{A::weaponX[0], A::weaponY[0], 0, nullptr}
                         : Framed{o->x, o->y, o->height, &o};
    std::int32_t extra = 0;
    for (const Framed* w : {&f, &g})
        if (w->wrestler != nullptr && outsideBehindRing(*w->wrestler))
            extra = std::max(extra, (w->y + Arena::BARRIER_LIMIT) / 100);
    const std::int32_t dx = f.x - g.x;
    // How far apart the zoom sees them: along x, in the lesson also across the floor.
    const std::int32_t apart = lesson ? std::max(A::abs(dx), A::abs(f.y - g.y)) : dx;
    const std::int32_t height = (f.height + g.height) >> 1;
    v[POS_X] = static_cast<std::int32_t>(static_cast<std::int64_t>(f.x) * 7 / 850);
    const std::int32_t d = lesson ? spread(std::max(A::abs(apart), LESSON_NEAREST), A::cameraDistFactor)
                                  : std::max(spread(dx, A::cameraDistFactor), 35000);
    v[POS_Z] = toCamera(d + std::max(f.y, g.y)) + 333;
    const std::int32_t y = toCamera(height) + A::abs(dx) / 500 + extra + 300;
    v[POS_Y] = y + (((A::cameraPosY - y) * 200) >> 8);
    setLookAt(v, {toCamera((f.x + g.x) >> 1), toCamera(height) + 100, toCamera((f.y + g.y) >> 1)});
    v[FOV] = FOV_40;
    if (lesson) {
        const std::int32_t pan = ((v[POS_Z] - v[LOOK_Z]) * LESSON_PAN) >> 8;
        v[POS_X] += pan;
        v[LOOK_X] += pan;
    }

    std::int32_t pa = 0, pb = 0, oa = 0, ob = 0;
    offsetOnScreen(f, pa, pb);
    offsetOnScreen(g, oa, ob);
    const bool pastMargin = lesson && (std::max(pa, oa) > LESSON_RIGHT_MARGIN || -pb > LESSON_TOP_MARGIN);
    const bool insideMargins =
        !lesson || (std::max(pa, oa) <= LESSON_RIGHT_MARGIN_IN && -pb <= LESSON_TOP_MARGIN_IN);
    pa = A::abs(pa);
    pb = A::abs(pb);
    oa = A::abs(oa);
    ob = A::abs(ob);
    const std::int32_t before = A::cameraDistFactor;
    if (pa > 167 || pb > 111 || oa > 167 || ob > 111 || pastMargin)
        A::cameraDistFactor += 4;
    else if (pa <= 158 && pb <= 105 && oa <= 158 && ob <= 105 && insideMargins)
        A::cameraDistFactor -= 4;
    // Closer than the floor distance the zoom changes nothing on screen.
    if (!lesson && spread(dx, A::cameraDistFactor) <= 34999)
        A::cameraDistFactor = before;
    A::cameraDistFactor = A::limitBetween(A::cameraDistFactor, 100, 400);
}

// 0 .. 1024 through the current intro state; 1024 for a state without a duration.
std::int32_t introProgress() {
    if (A::introStateDuration <= 0)
        return FULL;
    const std::int64_t elapsed = static_cast<std::int64_t>(A::_clock->getTime()) - A::introStateStartTime;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(elapsed * FULL / A::introStateDuration, 0, FULL));
}

// A cosine ease from 0 (a = 0) to 1024 (a = 256).
std::int32_t ease(std::int32_t a) {
    return FULL - (((A::sin(a + 128) >> 6) + FULL) >> 1);
}

// A slow drift after a cut: 2 units a frame up to `limit`.
std::int32_t driftSinceCut(std::int32_t limit) {
    return std::min(std::max(2 * A::ticksSinceCameraSet, 0), limit);
}

// Swings the match camera round the look-at point in the floor plane.
void swing(std::int32_t* v, std::int32_t angle) {
    const std::int64_t r = A::rotateCW(A::pack(v[POS_X] - v[LOOK_X], v[POS_Z] - v[LOOK_Z]), angle);
    v[POS_X] = v[LOOK_X] + A::x(r);
    v[POS_Z] = v[LOOK_Z] + A::y(r);
}

bool eitherInState(std::int32_t a, std::int32_t b) {
    for (const A::Ref<Wrestler>& w : {A::player, A::opponent})
        if (w != nullptr && (w->state == a || w->state == b))
            return true;
    return false;
}

// The match shot's reactions to the moves on screen.
void reactToMoves(std::int32_t* v, std::int32_t& blend) {
    if (eitherInState(Wrestler::STATE_FINISHER, Wrestler::STATE_FINISHER) && A::player != nullptr) {
        // q runs 0..4096 through the state; the player's, whoever performs.
        const std::int64_t q = A::player->getStatePosition(A::player->stateDuration);
        swing(v, wrap((4096 - wrap((q * q) >> 12)) * 140 >> 12));
        v[POS_Y] += wrap((4096 - q) * 130 >> 12);
        blend = wrap(((q * 40) >> 12) + 10);
    }
    if (eitherInState(Wrestler::STATE_PIN, Wrestler::STATE_HOLD)) {
        swing(v, 30);
        v[POS_Y] += 50;
        blend = 30;
    }
    if (eitherInState(Wrestler::STATE_DIVE, Wrestler::STATE_ON_CORNER)) {
        swing(v, -30);
        v[POS_Y] -= 50;
        blend = 30;
    }
}

// One frame of the current shot's animation on its defaults in v.
void animateShot(std::int32_t shot, std::int32_t* v, std::int32_t& blend) {
    const std::int32_t p = introProgress();
    std::int32_t h = p >> 2;
    const std::int32_t now = A::_clock->getTime();
    switch (shot) {
    case 0:
        setLookAt(v, {0, 246, -2});
        v[POS_Z] -= (std::min(p, FULL) * 100) >> 10;
        break;
    case 1:
        setLookAt(v, {-10, 291, -2});
        if (now - A::introStateStartTime > 100) {
            v[FOV] = 1024;
            blend = 2;
        }
        break;
    case 2: {
        std::int32_t a = 256;
        std::int32_t b = -102400;
        if (A::introState == 4) {
            a = h;
            b = -100 * p;
            if (p > 512)
                v[FOV] -= (ease(((p - 512) * 2) >> 2) * 11520) >> 10;
        } else {
            v[FOV] -= 11520;
        }
        setLookAt(v, {-1916, 226, -274});
        v[LOOK_Y] += ((ease(a) * -550) >> 10) + 650;
        v[POS_Y] += ((ease(a) * -600) >> 10) + 500;
        v[POS_Z] += b >> 10;
        break;
    }
    case 3:
        if (A::introState == 10) {
            v[LOOK_X] -= 40;
            v[LOOK_Y] += 120;
        } else {
            setLookAt(v, {-261, 224, 30});
            v[FOV] += 2560;
            blend = 20;
        }
        if (A::introState == 12)
            v[LOOK_X] += 60;
        break;
    case 4:
        if (A::introState > 13)
            h = 256;
        v[FOV] += (ease(h) * 1280) >> 10;
        if (A::introState > 14) {
            setLookAt(v, {0, 246, -2});
            blend = 20;
        }
        break;
    case MATCH_SHOT:
        frameMatch(v);
        reactToMoves(v, blend);
        break;
    case AppZEBKROX::CAMERA_ENTRANCE_FAR_VIEW:
    case AppZEBKROX::CAMERA_ENTRANCE_MIDDLE_VIEW:
        setLookAt(v, {-1065, 252, 63});
        v[POS_Z] -= driftSinceCut(300);
        break;
    case 9:
        if (isSecondIntroWalkIn()) {
            setLookAt(v, {-1546, 306, 0});
            v[FOV] = 20480;
            v[POS_Y] += driftSinceCut(200) - 200;
        } else {
            if (A::introState == 7)
                h = 256;
            setLookAt(v, {-1546, 356, 0});
            v[FOV] += (ease(h) * 9216) >> 10;
        }
        break;
    case 10:
        v[LOOK_Y] += 180;
        v[LOOK_Z] += 80;
        break;
    case 12:
        setLookAt(v, {-86, 246, -3});
        v[FOV] -= (p * 1536) >> 10;
        break;
    case 13:
        setLookAt(v, {75, 251, 0});
        v[FOV] -= (p * 1536) >> 10;
        break;
    case 14:
    case 15: {
        const bool player = shot == 14;
        setLookAt(v, pointOf(player ? A::player : A::opponent));
        v[POS_X] += player ? 600 + ((p * 200) >> 10) : -1500 - ((p * 200) >> 10);
        v[FOV] = player ? 1024 : 768;
        v[POS_Y] -= 200;
        v[LOOK_Y] += 160;
        break;
    }
    case 16:
        setLookAt(v, {0, 246, -2});
        v[FOV] = 6400 - ((p * 512) >> 10);
        break;
    case 17: {
        // The outro's orbit of the ring, looking towards the player. Its floor position
        // is converted to camera units like every other look-at point.
        const std::int32_t g = A::sin(now >> 4, 50);
        setPosition(v, A::sin(g - 20, 200), 250, A::sin(g + 108, 200));
        if (A::player != nullptr)
            setLookAt(v, {toCamera(A::player->x),
                          static_cast<std::int32_t>(static_cast<std::int64_t>(A::player->height) * 15 / 1000),
                          toCamera(A::player->y)});
        v[FOV] = FOV_50;
        break;
    }
    case 18: {
        // The ending credits' slow orbit high above the ring.
        const std::int32_t g = A::sin(now >> 5, 50);
        setPosition(v, A::sin(g + 40, 1100), 800, A::sin(g + 168, 1100));
        setLookAt(v, {0, 300, 0});
        v[FOV] = FOV_50;
        break;
    }
    default:
        break;
    }
}

} // namespace

AppZEBKROX::Array<std::int32_t> AppZEBKROX::getCameraDefaults(std::int32_t shot) {
    std::int32_t* v = cameraValues->elements;
    auto standard = [&](std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t fov, std::int32_t stage,
                        std::int32_t alpha) {
        setPosition(v, x, y, z);
        setLookAt(v, pointOf(followed()));
        v[FOV] = fov;
        setMasks(stage, alpha);
    };
    switch (shot) {
    case 0:
        standard(1499, 1523, 2340, 6400, 3070, 318);
        break;
    case 1:
        standard(134, 600, 2300, 2048, 3586, 62);
        break;
    case 2:
        standard(-790, 431, 680, 15360, 2940, 62);
        break;
    case 3:
        standard(-539, 222, 205, FOV_40, 4094, 1086);
        break;
    case 4:
        standard(134, 600, 2300, 3072, 2690, 126);
        v[LOOK_Y] += 130;
        break;
    case MATCH_SHOT:
        frameMatch(v);
        setMasks(3586, 64);
        break;
    case 6:
        standard(-539, 222, 205, 20480, 4094, 62);
        break;
    case CAMERA_ENTRANCE_FAR_VIEW:
    case CAMERA_ENTRANCE_MIDDLE_VIEW:
        standard(1499, 1523, 2340, FOV_50, 3070, 318);
        break;
    case 8:
        standard(444, 578, 2, FOV_40, 4094, 318);
        break;
    case 9:
        // The second wrestler's walk-in sees the whole stadium.
        standard(444, 578, 2, 2304, isSecondIntroWalkIn() ? 4094 : 380, 574);
        break;
    case 10: {
        const Point at = pointOf(followed());
        standard(at.x + 699, at.y + 177, at.z + 656, 1792, 380, 62);
        v[LOOK_Y] -= 20;
        break;
    }
    case 12:
        standard(303, 291, 75, 8960, 4094, 574);
        break;
    case 13:
        standard(-317, 291, 79, 8960, 3714, 190);
        break;
    case 14:
    case 15:
    case 16:
        standard(134, 600, 2300, 5120, 4094, 62);
        break;
    case 18:
        setMasks(4094, 1342);
        break;
    default:
        // 11, 17 (animated from where it stands) and unknown shots keep everything.
        break;
    }
    if (shot != cameraNum) {
        updateStadiumVisibleParts();
        updateStadiumAlphaVisibleParts();
        cameraNum = shot;
    }
    return cameraValues;
}

void AppZEBKROX::setCamera(std::int32_t shot, std::int32_t blend) {
    // Never the current shot, so a cut always refreshes the stadium parts.
    cameraNum = -1;
    const std::int32_t* v = getCameraDefaults(shot)->elements;
    setCamera(v[POS_X], v[POS_Y], v[POS_Z], v[LOOK_X], v[LOOK_Y], v[LOOK_Z], v[FOV], blend);
    // The streaks face the new view.
    for (std::int32_t light = 0; light < LIGHT_COUNT; ++light)
        if (isLightOn[light])
            createSceneLightStreak(light, true, 1024);
    ticksSinceCameraSet = 0;
}

void AppZEBKROX::tickCamera(std::int32_t blend) {
    std::int32_t* v = getCameraDefaults(cameraNum)->elements;
    animateShot(cameraNum, v, blend);
    setCamera(v[POS_X], v[POS_Y], v[POS_Z], v[LOOK_X], v[LOOK_Y], v[LOOK_Z], v[FOV], blend);
    ++ticksSinceCameraSet;
}

} // namespace defaultpkg
