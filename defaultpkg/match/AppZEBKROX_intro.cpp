// The intro's state machine and the entrances. setIntroState enters a state and runs
// its set-up for the cut-scene type; states 0 and 1 declare the match (the opponent
// wears the announcer's look in the ring's centre), 2-14 bring one wrestler from the
// top of the entrance into the ring and are run for the first wrestler, then for the
// second (a type-1 scene starts each at 9, on the floor). The wrestler walks its path
// on the application clock; the cameras, light programs, crowd flashes, music and
// pyros follow the states.
//
// The paths are EntrancePaths.h's, in units of 128 match units; a wrestler's
// introPath keeps them as (x, y, height) triples.

#include <climits>

#include "defaultpkg/match/EntrancePaths.h"
#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/ui/TextBox.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using entrance::PathPoint;

constexpr std::int32_t PATH_UNIT = 128;
// A part takes 700 ms for every 1024 of its length.
constexpr std::int32_t PART_MS_PER_1024 = 700;
// The second wrestler waits here during the first one's entrance.
constexpr std::int32_t OUT_OF_SIGHT = INT32_MIN;
// The training gym has no crowd to take pictures, and no pyros go off there.
constexpr std::int32_t VENUE_WITHOUT_CROWD = 6;
constexpr std::int32_t FACING_RING_SIDE = 128;
constexpr std::int32_t FACING_ENTRANCE = 256;
constexpr std::int32_t FACING_RING = 0;
constexpr std::int32_t SHOT_SPEED = 256;
constexpr std::int32_t PATH_SPEED = 758; // what every caller passes; it has no effect

// Light programs.
constexpr std::int32_t PROGRAM_OPPONENT = 0;
constexpr std::int32_t PROGRAM_PLAYER = 1;
constexpr std::int32_t PROGRAM_TRUSS = 2;

// Crowd-flash targets (in 100000 per frame).
constexpr std::int32_t FLASHES_CALM = 3125;
constexpr std::int32_t FLASHES_BUSY = 12500;
constexpr std::int32_t FLASHES_POSE = 100000;

Reference<Wrestler> enteringWrestler() {
    return A::isOpponentIntro ? A::opponent : A::player;
}

void setFlashTarget(std::int32_t target) {
    A::cameraFlashProbabilityTarget = A::matchVenue == VENUE_WITHOUT_CROWD ? 0 : target;
}

void shot(std::int32_t camera) {
    A::setCamera(camera, SHOT_SPEED);
}

template <std::size_t N> ArrayReference<std::int32_t> pathOf(const std::array<PathPoint, N>& points) {
    ArrayReference<std::int32_t> path =
        ArrayReference<std::int32_t>::create(static_cast<std::int32_t>(3 * N));
    for (std::size_t i = 0; i < N; ++i) {
        path[static_cast<std::int32_t>(3 * i)] = points[i].x;
        path[static_cast<std::int32_t>(3 * i + 1)] = points[i].y;
        path[static_cast<std::int32_t>(3 * i + 2)] = points[i].height;
    }
    return path;
}

entrance::LocatorSet arenaLocators() {
    return entrance::locatorSet(A::SCENE, A::matchVenue);
}

bool timedOut() {
    return introElapsed(A::introStateStartTime) > A::introStateDuration;
}

void startPart(Wrestler& w) {
    w.introPathPartLength = A::getIntroPathPartLen(&w, w.introPathPart);
    w.introPathPartDuration = (w.introPathPartLength * PART_MS_PER_1024) >> 10;
    w.introPathPartStartTime = A::getGlobalTime();
}

void placeOnPoint(Wrestler& w, std::int32_t point) {
    const ArrayReference<std::int32_t>& p = w.introPath;
    w.x = p[3 * point] * PATH_UNIT;
    w.y = p[3 * point + 1] * PATH_UNIT;
    w.height = p[3 * point + 2] * PATH_UNIT;
}

// Where the part has got to, 0 at its start point and 1024 at its end.
std::int32_t partProgress(const Wrestler& w) {
    // A part of no length (two equal points) is walked at once.
    if (w.introPathPartDuration <= 0)
        return 1024;
    const std::int64_t elapsed = introElapsed(w.introPathPartStartTime);
    return static_cast<std::int32_t>(elapsed * 1024 / w.introPathPartDuration);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The intro state
// ---------------------------------------------------------------------------

void AppZEBKROX::setIntroState(std::int32_t state) {
    introState = state;
    introStateStartTime = getGlobalTime();
    introStateDuration = 0;
    introStateFirstEnter = true;
    removeIntroTBox();
    switch (currentCutSceneType) {
    case 0:
    case 1:
        setIntroState_declarationAndEntrances();
        break;
    case 2:
        setIntroState_dialog();
        break;
    case 3:
        setIntroState_monologue();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Entrance states
// ---------------------------------------------------------------------------

void AppZEBKROX::setIntroState_declarationAndEntrances() {
    const Reference<Wrestler> entering = enteringWrestler();
    const Reference<Wrestler> other = isOpponentIntro ? player : opponent;
    const bool midway = currentCutSceneType == 1;
    switch (introState) {
    case 0:
        // The opponent plays the announcer in the ring's centre; the player waits at
        // the first entrance point.
        setFlashTarget(FLASHES_CALM);
        introStateDuration = 5000;
        if (!additionalModelSwitched)
            switchSecondaryCharacter();
        opponent->setAnimation(IntroClip::EXTRA_IDLE);
        setIntroPath(pathOf(std::array<PathPoint, 1>{entrance::entranceLocators(arenaLocators())[0]}),
                     player);
        setIntroPath(pathOf(std::array<PathPoint, 1>{entrance::kAnnouncerPoint}), opponent);
        opponent->setFacingDirection(FACING_RING_SIDE);
        // Starting a program stops the other two.
        startLightProgram(PROGRAM_TRUSS);
        shot(0);
        break;
    case 1:
        introStateDuration = 5000;
        initIntroTBox();
        shot(1);
        break;
    case 2:
        setFlashTarget(FLASHES_CALM);
        stopMusic(0);
        shot(isFirstWrestlerIntro ? 7 : 9);
        setIntroPath(pathOf(entrance::appearancePath(arenaLocators())), entering);
        introStateDuration = 1000;
        if (isFirstWrestlerIntro) {
            if (additionalModelSwitched)
                switchSecondaryCharacter();
            other->x = other->previousX = OUT_OF_SIGHT;
            other->y = other->previousY = OUT_OF_SIGHT;
        } else {
            other->setFacingDirection(FACING_RING_SIDE);
        }
        startLightProgram(isOpponentIntro ? PROGRAM_OPPONENT : PROGRAM_PLAYER);
        playEntranceMusic(entering);
        break;
    case 3:
        introStateDuration = 4000;
        break;
    case 4:
        introStateDuration = 6000;
        resetIntroPath(entering);
        entering->setAnimation(IntroClip::ENTRANCE_WALK);
        if (!isOpponentIntro)
            opponent->setAnimation(IntroClip::STANDING);
        shot(2);
        break;
    case 5:
        introStateDuration = 1000;
        break;
    case 6:
        introStateDuration = 3000;
        shot(9);
        break;
    case 7:
        entering->setAnimation(IntroClip::ENTRANCE_POSE);
        launchPyros(entering);
        introStateDuration = 3000;
        setFlashTarget(FLASHES_POSE);
        break;
    case 8: {
        // The nameplate shows 1.5 s into the state, or 1.5 s after the view's time-out
        // if that comes first; bit 0 tells whose it is.
        const std::int32_t sinceEntry = introElapsed(_entryTime);
        const std::int32_t untilTimeout = static_cast<std::int32_t>(static_cast<std::uint32_t>(_timeout) -
                                                                    static_cast<std::uint32_t>(_entryTime));
        const std::int32_t t = min(sinceEntry, untilTimeout);
        introNameplateAppearTime =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(t) + 1500u) & 0x7FFFFFFE;
        if (!isOpponentIntro)
            introNameplateAppearTime |= 1;
        setIntroPath(pathOf(entrance::kCatwalkPath), entering);
        entering->setAnimation(nextIntroWalkAnimation(entering->animation));
        shot(10);
        break;
    }
    case 9:
        if (!isIntroWalk(entering->animation))
            entering->setAnimation(nextIntroWalkAnimation(entering->animation));
        if (additionalModelSwitched)
            switchSecondaryCharacter();
        if (!isOpponentIntro)
            opponent->direction = FACING_ENTRANCE;
        setIntroPath(pathOf(entrance::rampPath(currentCutSceneType)), entering);
        shot(midway ? CAMERA_ENTRANCE_MIDDLE_VIEW : CAMERA_ENTRANCE_FAR_VIEW);
        break;
    case 10:
        setIntroPath(pathOf(entrance::toRingPath(currentCutSceneType)), entering);
        startLightProgram(PROGRAM_TRUSS);
        shot(3);
        setFlashTarget(FLASHES_BUSY);
        break;
    case 11:
        entering->setAnimation(IntroClip::ENTER_RING);
        break;
    case 12:
        introStateDuration = 500;
        entering->setAnimation(IntroClip::ENTRANCE_WALK);
        if (!isOpponentIntro)
            setIntroPath(pathOf(entrance::kRingPathPlayer), entering);
        else if (isFirstWrestlerIntro)
            setIntroPath(pathOf(entrance::kRingPathOpponentFirst), entering);
        else
            setIntroPath(pathOf(entrance::kRingPathOpponentSecond), entering);
        break;
    case 13:
        introStateDuration = 3000;
        entering->direction = FACING_RING_SIDE;
        entering->setAnimation(IntroClip::RING_POSE);
        shot(4);
        setFlashTarget(FLASHES_POSE);
        break;
    case 14:
        introStateDuration = 2000;
        entering->setAnimation(IntroClip::STANDING);
        stopMusic(introStateDuration / 2);
        break;
    default:
        break;
    }
}

void AppZEBKROX::tickIntroState_declarationAndEntrances(Ref<Wrestler> entering, Ref<Wrestler> other) {
    auto standOnArrival = [&](bool arrived) {
        if (arrived && entering->animation != IntroClip::STANDING)
            entering->setAnimation(IntroClip::STANDING);
    };
    switch (introState) {
    case 0:
        if (timedOut())
            setIntroState(1);
        break;
    case 1:
        // The announcer talks while its text is still being typed.
        if (introTBox != nullptr && !introTBox->isPageFull() && opponent->animation == IntroClip::EXTRA_IDLE)
            opponent->setAnimation(IntroClip::EXTRA_TALKING);
        else if (opponent->animation == IntroClip::EXTRA_TALKING && introClipEnded(*opponent))
            opponent->setAnimation(IntroClip::EXTRA_IDLE);
        break;
    case 2:
        if (timedOut()) {
            if (!isFirstWrestlerIntro)
                other->direction = FACING_ENTRANCE;
            setIntroState(3);
        }
        break;
    case 3:
        if (timedOut())
            setIntroState(4);
        break;
    case 4:
        standOnArrival(moveIntroWrestler(PATH_SPEED, entering));
        if (timedOut()) {
            entering->direction = FACING_RING;
            setIntroState(5);
        }
        break;
    case 5:
        if (moveIntroWrestler(PATH_SPEED, entering))
            entering->setAnimation(IntroClip::STANDING);
        if (timedOut())
            setIntroState(6);
        break;
    case 6:
        if (timedOut())
            setIntroState(7);
        break;
    case 7:
        if (timedOut())
            setIntroState(8);
        break;
    case 8:
        if (moveIntroWrestler(PATH_SPEED, entering))
            setIntroState(9);
        break;
    case 9:
        if (moveIntroWrestler(PATH_SPEED, entering))
            setIntroState(10);
        break;
    case 10:
        if (moveIntroWrestler(PATH_SPEED, entering)) {
            standOnArrival(true);
            setIntroState(11);
        }
        break;
    case 11:
        if (introClipEnded(*entering))
            setIntroState(12);
        break;
    case 12:
        if (moveIntroWrestler(PATH_SPEED, entering)) {
            // Half a second of standing in place before the pose.
            if (entering->animation != IntroClip::STANDING) {
                entering->setAnimation(IntroClip::STANDING);
                introStateStartTime = getGlobalTime();
            } else if (timedOut()) {
                setIntroState(13);
            }
        }
        if (isOpponentIntro && !isFirstWrestlerIntro)
            player->setFacingDirection(angle(opponent->x - player->x, opponent->y - player->y));
        break;
    case 13:
        if (timedOut())
            setIntroState(14);
        break;
    case 14:
        if (!timedOut())
            break;
        if (!isFirstWrestlerIntro) {
            _lastTrigger = Trigger::LOADED; // the intro is over
            break;
        }
        isOpponentIntro = !isOpponentIntro;
        isFirstWrestlerIntro = false;
        if (currentCutSceneType == 1) {
            playMusic(Sound::CROWD, 100, 1000);
            setIntroState(9);
        } else {
            setIntroState(2);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Entrance paths
// ---------------------------------------------------------------------------

void AppZEBKROX::setIntroPath(Array<std::int32_t> path, Ref<Wrestler> w) {
    w->introPath = path;
    resetIntroPath(w);
}

void AppZEBKROX::resetIntroPath(Ref<Wrestler> w) {
    placeOnPoint(*w, 0);
    w->previousX = w->x;
    w->previousY = w->y;
    w->introPathPart = 0;
    startPart(*w);
}

bool AppZEBKROX::moveIntroWrestler(std::int32_t, Ref<Wrestler> w) {
    Wrestler& m = *w;
    const ArrayReference<std::int32_t>& p = m.introPath;
    std::int32_t progress = partProgress(m);
    if (progress >= 1024) {
        ++m.introPathPart;
        if (m.introPathPart >= p->length / 3 - 1) {
            placeOnPoint(m, p->length / 3 - 1);
            --m.introPathPart;
            return true;
        }
        startPart(m);
        progress = partProgress(m);
    }
    const std::int32_t a = 3 * m.introPathPart;
    auto target = [&](std::int32_t i) {
        const std::int32_t from = p[a + i] * PATH_UNIT;
        const std::int32_t to = p[a + 3 + i] * PATH_UNIT;
        return from - ((progress * (from - to)) >> 10);
    };
    // x and y ease half-way to the point each frame; the height follows at once.
    m.x -= (m.x - target(0)) >> 1;
    m.y -= (m.y - target(1)) >> 1;
    m.height = target(2);
    return false;
}

std::int32_t AppZEBKROX::getIntroPathPartLen(Ref<Wrestler> w, std::int32_t part) {
    const ArrayReference<std::int32_t>& p = w->introPath;
    if (p == nullptr || p->length < 6)
        return 0;
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int64_t d = (p[3 * part + i] * PATH_UNIT - p[3 * part + 3 + i] * PATH_UNIT) >> 3;
        sum += d * d;
    }
    // The integer square root, bit by bit from 2^28: exact below 2^30, which a path of
    // the arena never reaches.
    std::int64_t root = 0;
    std::int64_t bit = std::int64_t{1} << 28;
    for (std::int32_t step = 0; step < 15; ++step) {
        if (sum >= root + bit) {
            sum -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<std::int32_t>(root);
}

// ---------------------------------------------------------------------------
// [SECTION] Walks and pyros
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::nextIntroWalkAnimation(std::int32_t current) {
    const std::int32_t r = getPositiveRandom(100);
    if (r <= 32 && current != IntroClip::WALK_1)
        return IntroClip::WALK_1;
    if (r <= 65 && current != IntroClip::WALK_2)
        return IntroClip::WALK_2;
    if (current != IntroClip::WALK_3)
        return IntroClip::WALK_3;
    return r <= 83 ? IntroClip::WALK_1 : IntroClip::WALK_2;
}

void AppZEBKROX::launchPyros(Ref<Wrestler> w) {
    // Two rows of four, the second of each row 200 ms after the one before.
    static constexpr std::int32_t POSITIONS[8] = {0x019082B0, 0x02A082AF, 0x03C082AF, 0x04E082AF,
                                                  0x219082B1, 0x229082AF, 0x23B082AF, 0x24D082AF};
    static constexpr std::int32_t DELAYS[8] = {1, 200, 400, 600, 1, 200, 400, 600};
    // A created wrestler (and the roster's last five) mixes three colours and goes off
    // without the launch sound.
    static constexpr std::int32_t MIXED[8][2] = {{0, 1}, {3, 1}, {0, 3}, {0, 1},
                                                 {0, 1}, {3, 1}, {0, 3}, {0, 1}};
    std::int32_t a = -1, b = -1;
    switch (w->characterIndex) {
    case 0:
    case 1:
    case 3:
    case 10:
    case 11:
        a = 1, b = 2;
        break;
    case 2:
    case 4:
        a = 0, b = 1;
        break;
    case 5:
    case 6:
        a = 2, b = 3;
        break;
    case 7:
    case 8:
    case 9:
        a = 0, b = 3;
        break;
    default:
        break;
    }
    for (std::int32_t i = 0; i < 8; ++i) {
        const bool mixed = a < 0;
        fxCreate(FX_PYRO_LAUNCH, FX_LAYER_AFTER_HUD, POSITIONS[i], 0, mixed ? MIXED[i][0] : a,
                 mixed ? MIXED[i][1] : b, DELAYS[i]);
    }
    if (a >= 0)
        playSoundEffect(Sound::PYRO, 100);
}

} // namespace defaultpkg
