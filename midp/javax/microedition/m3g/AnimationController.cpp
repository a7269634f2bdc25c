/*
 * Maps world time to an animation position through a reference point and a speed, and holds an
 * active interval and a blend weight. Controllers whose weight is not zero sit in one static
 * doubly linked list headed by firstWeighted, with a count. Every weight change goes through
 * listByWeight to keep both right, and the destructor zeroes the weight to leave the list. One
 * static counter advances on each interval change, including reads and duplicates.
 */
#include "javax/microedition/m3g/AnimationController.h"

#include <algorithm>

#include "com/velmora/m3g/M3GInputStream.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

std::int32_t wrappingDifference(std::int32_t a, std::int32_t b) {
    // Subtracts modulo 2^32, so a world time that wrapped still gives the small gap: INT_MIN + 5
    // minus (INT_MAX − 4) is 10.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// a - b for a > b, as a validity: FOREVER when it passes the int range.
std::int32_t timeUntil(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(a) - b, Object3D::FOREVER));
}

} // namespace

AnimationController* AnimationController::firstWeighted = nullptr;
std::int32_t AnimationController::weightedControllers = 0;
std::uint32_t AnimationController::intervalChangeCount = 0;

AnimationController::AnimationController()
    : speed(1.0f), refSequenceTime(0.0f), refWorldTime(0), activeIntervalStart(0), activeIntervalEnd(0),
      weight(1.0f) {
    listByWeight();
}

AnimationController::~AnimationController() {
    weight = 0.0f;
    listByWeight();
}

void AnimationController::listByWeight() {
    // Written as !(== 0) so NaN counts as weighted, while -0.0 counts as zero.
    const bool weighs = !(weight == 0.0f);
    if (weighs == listed)
        return;
    listed = weighs;
    if (weighs) {
        previous = nullptr;
        next = firstWeighted;
        if (firstWeighted)
            firstWeighted->previous = this;
        firstWeighted = this;
        ++weightedControllers;
        return;
    }
    (previous ? previous->next : firstWeighted) = next;
    // The line above makes the predecessor skip this controller, or moves firstWeighted past it
    // when it is the head.
    if (next)
        next->previous = previous;
    previous = next = nullptr;
    --weightedControllers;
}

void AnimationController::setWeight(float value) {
    weight = value;
    listByWeight();
}

float AnimationController::getPosition(std::int32_t worldTime) const {
    // For example, refSequenceTime 100, speed 0.5, refWorldTime 1000 and worldTime 1040 give 120.
    return refSequenceTime + speed * static_cast<float>(wrappingDifference(worldTime, refWorldTime));
}

std::int32_t AnimationController::timeToDeactivation(std::int32_t t) const {
    // Only the end is consulted: at or after it the answer is FOREVER, and before it the answer is
    // the time remaining.
    return t < activeIntervalEnd ? timeUntil(activeIntervalEnd, t) : FOREVER;
}

void AnimationController::setActiveInterval(std::int32_t start, std::int32_t end) {
    KROX_ASSERT(start <= end, "active interval reversed");
    activeIntervalStart = start;
    activeIntervalEnd = end;
    ++intervalChangeCount;
}

void AnimationController::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    speed = s->readFloat32();
    // Goes through setWeight so that list membership follows the weight read from the stream.
    setWeight(s->readFloat32());
    activeIntervalStart = s->readInt32();
    activeIntervalEnd = s->readInt32();
    ++intervalChangeCount;
    refSequenceTime = s->readFloat32();
    refWorldTime = s->readInt32();
}

Reference<Object3D> AnimationController::getDublicate() {
    Reference<AnimationController> copy(new AnimationController());
    copy->activeIntervalStart = activeIntervalStart;
    copy->activeIntervalEnd = activeIntervalEnd;
    ++intervalChangeCount;
    // The copy joined the list with weight 1 on construction; setWeight moves it out if the source
    // weight is zero.
    copy->setWeight(weight);
    copy->speed = speed;
    copy->refSequenceTime = refSequenceTime;
    copy->refWorldTime = refWorldTime;
    return copy;
}

} // namespace javax::microedition::m3g
