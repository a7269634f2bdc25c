/*
 * Implements the track's link between a controller and a keyframe sequence. The constructor that
 * takes a sequence checks that the sequence's component count suits the property. getWeight and
 * getContribution turn the controller's state at a world time into a weight, or into a weighted
 * sample plus how long that sample stays valid. read loads the sequence, the controller and the
 * property in file order and checks them only if the stream has not failed. A track with no
 * controller, an inactive controller or a zero weight adds nothing, and the validity it returns
 * tells the animation step when to ask again.
 */
#include "javax/microedition/m3g/AnimationTrack.h"

#include <algorithm>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/KeyframeSequence.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

std::uint32_t AnimationTrack::controllerChangeCount = 0;

AnimationTrack::AnimationTrack() : targetProperty(0) {}

AnimationTrack::AnimationTrack(Reference<KeyframeSequence> sequence, std::int32_t property)
    : keyframeSequence(std::move(sequence)), targetProperty(property) {
    // getContribution and read call the sequence without checking it, so a null sequence is
    // rejected here.
    KROX_CHECK_NOT_NULL(keyframeSequence.get());
    KROX_ASSERT(componentCountFits(property, keyframeSequence->getComponentCount()),
                "the sequence's component count does not fit the property");
}

AnimationTrack::~AnimationTrack() {
    controller = nullptr;
    keyframeSequence = nullptr;
}

void AnimationTrack::setController(Reference<AnimationController> value) {
    // The count rises on every call, even when the same controller or null is set again.
    controller = std::move(value);
    ++controllerChangeCount;
}

float AnimationTrack::getWeight(std::int32_t t) const {
    // An inactive controller gives 0 even when its weight is not 0.
    return controller && controller->isActive(t) ? controller->getWeight() : 0.0f;
}

std::int32_t AnimationTrack::getContribution(std::int32_t t, const ArrayReference<float>& values) const {
    if (!controller)
        return FOREVER;
    // Outside the active interval nothing is added: the result is the time until the interval
    // starts, or FOREVER once it has ended.
    if (!controller->isActive(t))
        return controller->timeToActivation(t);
    float s = controller->getPosition(t);
    float w = controller->getWeight();
    // A zero weight adds nothing either, so its validity comes from the interval, as for an
    // inactive controller.
    if (w == 0.0f)
        return controller->timeToActivation(t);
    // addSamples reports how long its sample holds, and the result is capped at the end of the
    // interval: a sample valid for 40 ms with deactivation due in 25 ms returns 25.
    std::int32_t v = keyframeSequence->addSamples(s, values, w);
    return std::min(v, controller->timeToDeactivation(t));
}

// MORPH_WEIGHTS takes any count of one or more, and an id that is not listed gives false.
bool AnimationTrack::componentCountFits(std::int32_t property, std::int32_t count) {
    switch (property) {
    case AMBIENT_COLOR:
    case COLOR:
    case DIFFUSE_COLOR:
    case EMISSIVE_COLOR:
    case SPECULAR_COLOR:
        return count == 3 || count == 4;
    case CROP:
        return count == 2 || count == 4;
    case SCALE:
        return count == 1 || count == 3;
    case TRANSLATION:
        return count == 3;
    case ORIENTATION:
        return count == 4;
    case MORPH_WEIGHTS:
        return count >= 1;
    case ALPHA:
    case DENSITY:
    case FAR_DISTANCE:
    case FIELD_OF_VIEW:
    case INTENSITY:
    case NEAR_DISTANCE:
    case PICKABILITY:
    case SHININESS:
    case SPOT_ANGLE:
    case SPOT_EXPONENT:
    case VISIBILITY:
        return count == 1;
    default:
        return false;
    }
}

std::int32_t AnimationTrack::getReferences(ArrayReference<Reference<Object3D>> refs) {
    std::int32_t n = Object3D::getReferences(refs);
    addReference(refs, n, keyframeSequence.get());
    addReference(refs, n, controller.get());
    return n;
}

void AnimationTrack::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    keyframeSequence = objects->resolve<KeyframeSequence>(s, s->readObjectIndex(), "keyframe sequence", true);
    // A track being read is in no track list yet: no plan can hold its controller.
    controller =
        objects->resolve<AnimationController>(s, s->readObjectIndex(), "animation controller", false);
    targetProperty = s->readInt32();
    // After a read failure the fields may be unset, so none of the checks runs.
    if (s->failed())
        return;
    // The id range is checked first, so a bad id is reported as such rather than as a
    // component-count mismatch.
    if (!isProperty(targetProperty)) {
        s->fail(M3GInputStream::kEnumeration, "property " +
                                                  std::to_string(static_cast<std::uint32_t>(targetProperty)) +
                                                  " is not an animation property (256..276)");
        return;
    }
    if (!componentCountFits(targetProperty, keyframeSequence->getComponentCount()))
        s->fail(M3GInputStream::kTrack,
                "a sequence of " + std::to_string(keyframeSequence->getComponentCount()) +
                    " components cannot animate property " + std::to_string(targetProperty));
}

Reference<Object3D> AnimationTrack::getDublicate() {
    Reference<AnimationTrack> copy(new AnimationTrack());
    copy->keyframeSequence = keyframeSequence;
    copy->controller = controller;
    copy->targetProperty = targetProperty;
    return copy;
}

} // namespace javax::microedition::m3g
