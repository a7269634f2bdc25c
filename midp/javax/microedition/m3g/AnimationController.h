#pragma once
// AnimationController: maps world time to the sequence time of the tracks that use
// it, and gives their blending weight and the interval in which they are active. The
// game switches a model between animations by setting controller weights to 0 and 1.
//
// Time differences are taken with 32-bit wrap-around (world times near the int range
// do not overflow); a time to activation or deactivation that does not fit is
// FOREVER.
//
// For the animation step, which visits the controllers that add something rather than
// all: the controllers of a weight other than 0 are listed (first weighted(), each
// nextWeighted()), and every change of an interval counts (intervalChanges()). The
// weight and the interval are therefore set through their setters only.

#include <algorithm>
#include <cstdint>

#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class AnimationController : public Object3D {
public:
    M3G_CLASS(AnimationController, Object3D, 0x4D330001)

    AnimationController();
    ~AnimationController() override;

    // refSequenceTime + speed * (worldTime - refWorldTime).
    float getPosition(std::int32_t worldTime) const;
    // Always when start equals end; otherwise start <= t < end.
    bool isActive(std::int32_t t) const {
        return activeIntervalStart == activeIntervalEnd ||
               (activeIntervalStart <= t && t < activeIntervalEnd);
    }
    // start - t before the interval, 0 inside it, FOREVER after it. (Inline: the
    // animation step asks it of every controller that adds nothing.)
    std::int32_t timeToActivation(std::int32_t t) const {
        if (activeIntervalStart > t)
            return static_cast<std::int32_t>(
                std::min<std::int64_t>(std::int64_t(activeIntervalStart) - t, FOREVER));
        return t < activeIntervalEnd ? 0 : FOREVER;
    }
    // end - t before the end, FOREVER after it.
    std::int32_t timeToDeactivation(std::int32_t t) const;
    float getWeight() const { return weight; }
    void setWeight(float value);
    std::int32_t getActiveIntervalStart() const { return activeIntervalStart; }
    std::int32_t getActiveIntervalEnd() const { return activeIntervalEnd; }
    void setActiveInterval(std::int32_t start, std::int32_t end);

    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    // The controllers whose weight is not 0 (NaN included), in no particular order,
    // and how many.
    static AnimationController* weighted() { return firstWeighted; }
    AnimationController* nextWeighted() const { return next; }
    static std::int32_t weightedCount() { return weightedControllers; }
    // How many times any controller's interval was set.
    static std::uint32_t intervalChanges() { return intervalChangeCount; }

    float speed;
    float refSequenceTime;
    std::int32_t refWorldTime;

private:
    // Joins or leaves the list of weighted controllers as the weight says.
    void listByWeight();

    std::int32_t activeIntervalStart;
    std::int32_t activeIntervalEnd;
    float weight;
    bool listed = false;
    AnimationController* previous = nullptr;
    AnimationController* next = nullptr;
    static AnimationController* firstWeighted;
    static std::int32_t weightedControllers;
    static std::uint32_t intervalChangeCount;
};

} // namespace javax::microedition::m3g
