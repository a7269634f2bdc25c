#include "javax/microedition/m3g/Object3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/m3g/Utils.h"
#include "com/velmora/memory/Growable.h"
#include "java/lang/Integer.h"
#include "java/util/Hashtable.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/KeyframeSequence.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::m3g::Utils;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Object3D::Object3D()
    : root(true), userID(0), animationTracks(nullptr), animationTrackCount(0), animationTrackCapacity(0) {}

Object3D::~Object3D() {
    for (std::int32_t i = 0; i < animationTrackCount; ++i)
        animationTracks[i] = nullptr;
    delete[] animationTracks;
    animationTracks = nullptr;
    userObject = nullptr;
}

std::int32_t Object3D::trackInsertionIndex(std::int32_t property) const {
    // After every track whose property is not greater: the first greater one, found by
    // halving (the list is sorted).
    std::int32_t lo = 0, hi = animationTrackCount;
    while (lo < hi) {
        std::int32_t mid = lo + (hi - lo) / 2;
        if (animationTracks[mid]->getTargetProperty() > property)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

std::int32_t Object3D::componentCountOf(std::int32_t property) const {
    std::int32_t at = trackInsertionIndex(property);
    if (at == 0 || animationTracks[at - 1]->getTargetProperty() != property)
        return -1;
    return animationTracks[at - 1]->getKeyframeSequence()->getComponentCount();
}

void Object3D::addAnimationTrack(Reference<AnimationTrack> track) {
    KROX_CHECK_NOT_NULL(track.get());
    const std::int32_t property = track->getTargetProperty();
    // Tracks of one property share the first track's sample buffer.
    KROX_ASSERT(componentCountOf(property) < 0 ||
                    componentCountOf(property) == track->getKeyframeSequence()->getComponentCount(),
                "tracks of one property need one component count");
    com::velmora::memory::growForOne(animationTracks, animationTrackCount, animationTrackCapacity);
    const std::int32_t at = trackInsertionIndex(property);
    for (std::int32_t i = animationTrackCount; i > at; --i)
        animationTracks[i] = std::move(animationTracks[i - 1]);
    animationTracks[at] = std::move(track);
    ++animationTrackCount;
}

AnimationTrack* Object3D::getAnimationTrack(std::int32_t index) const {
    KROX_CHECK_INDEX(index, animationTrackCount);
    return animationTracks[index].get();
}

std::int32_t Object3D::animate(std::int32_t time) {
    return applyAnimation(time);
}

std::int32_t Object3D::applyAnimation(std::int32_t time) {
    if (!animationTracks || animationTrackCount == 0)
        return FOREVER;
    std::int32_t validity = FOREVER;
    std::int32_t i = 0;
    while (i < animationTrackCount) {
        std::int32_t property = animationTracks[i]->getTargetProperty();
        const ArrayReference<float>& buffer = animationTracks[i]->getKeyframeSequence()->sampleBuffer;
        std::fill_n(buffer->elements, buffer->length, 0.0f);
        float weightSum = 0.0f;
        for (; i < animationTrackCount && animationTracks[i]->getTargetProperty() == property; ++i) {
            AnimationTrack* track = animationTracks[i].get();
            validity = std::min(validity, track->getContribution(time, buffer));
            weightSum += track->getWeight(time);
        }
        // The weighted sum goes to the property as it is, not divided by the weights.
        if (weightSum > 0.0f)
            updateProperty(property, buffer);
    }
    return validity;
}

Reference<Object3D> Object3D::find(std::int32_t id) {
    if (userID == id)
        return this;
    std::int32_t n = getReferences(nullptr);
    if (n <= 0)
        return nullptr;
    auto refs = ArrayReference<Reference<Object3D>>::create(n);
    getReferences(refs);
    for (std::int32_t i = 0; i < n; ++i)
        if (Reference<Object3D> found = refs[i]->find(id))
            return found;
    return nullptr;
}

Reference<Object3D> Object3D::duplicate() {
    Reference<Object3D> copy = getDublicate();
    copy->userID = userID;
    copy->userObject = userObject;
    copy->animationTrackCount = animationTrackCount;
    copy->animationTrackCapacity = animationTrackCapacity;
    if (animationTrackCapacity != 0) {
        copy->animationTracks = new Reference<AnimationTrack>[animationTrackCapacity];
        for (std::int32_t i = 0; i < animationTrackCount; ++i)
            copy->animationTracks[i] = animationTracks[i];
    }
    return copy;
}

std::int32_t Object3D::getReferences(ArrayReference<Reference<Object3D>> refs) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < animationTrackCount; ++i)
        addReference(refs, n, animationTracks[i].get());
    return n;
}

bool Object3D::isCompatible(AnimationTrack*) {
    return false;
}

void Object3D::updateProperty(std::int32_t, ArrayReference<float>) {}

void Object3D::read(M3GInputStream* s, M3GObjectList* objects) {
    userID = s->readInt32();
    std::int32_t trackCount = s->readInt32();
    const auto tracks = static_cast<std::int64_t>(static_cast<std::uint32_t>(trackCount));
    if (!s->fits(4 * tracks, "animation tracks") || !s->reserve(16 * tracks, "animation tracks"))
        return;
    // Checked in file order, then put in order by one stable sort: the order adding
    // them one by one gives, without moving the list for every track.
    std::vector<Reference<AnimationTrack>> added;
    added.reserve(static_cast<std::size_t>(tracks));
    for (std::int32_t i = 0; i < trackCount; ++i) {
        Reference<AnimationTrack> track =
            objects->resolve<AnimationTrack>(s, s->readObjectIndex(), "animation track", true);
        if (s->failed())
            return;
        if (!isCompatible(track.get()))
            return s->fail(M3GInputStream::kTrack, "property " + std::to_string(track->getTargetProperty()) +
                                                       " cannot be animated on this object");
        added.push_back(std::move(track));
    }
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) {
        return a->getTargetProperty() < b->getTargetProperty();
    });
    // Tracks of one property add into one sample buffer.
    for (std::size_t i = 1; i < added.size(); ++i)
        if (added[i]->getTargetProperty() == added[i - 1]->getTargetProperty() &&
            added[i]->getKeyframeSequence()->getComponentCount() !=
                added[i - 1]->getKeyframeSequence()->getComponentCount())
            return s->fail(M3GInputStream::kTrack, "two tracks of property " +
                                                       std::to_string(added[i]->getTargetProperty()) +
                                                       " have different component counts");
    for (auto& track : added) {
        com::velmora::memory::growForOne(animationTracks, animationTrackCount, animationTrackCapacity);
        animationTracks[animationTrackCount++] = std::move(track);
    }
    std::int32_t parameterCount = s->readInt32();
    if (!s->fits(8 * static_cast<std::int64_t>(static_cast<std::uint32_t>(parameterCount)),
                 "user parameters") ||
        parameterCount == 0)
        return;
    Reference<java::util::Hashtable> table(new java::util::Hashtable());
    for (std::int32_t i = 0; i < parameterCount; ++i) {
        std::int32_t id = s->readInt32();
        std::int32_t length = s->readInt32();
        if (!s->fits(static_cast<std::uint32_t>(length), "a user parameter") ||
            !s->reserve(std::int64_t(length) + 64, "a user parameter"))
            return;
        auto value = ArrayReference<std::int8_t>::create(length);
        s->read(value, 0, length);
        table->put(Reference<java::lang::Object>(new java::lang::Integer(id)), value);
    }
    userObject = table;
}

float Object3D::clamp(float x, float lo, float hi) {
    if (x < lo)
        return lo;
    return x <= hi ? x : hi;
}

std::int32_t Object3D::clamp(std::int32_t x, std::int32_t lo, std::int32_t hi) {
    if (x < lo)
        return lo;
    return hi < x ? hi : x;
}

std::int32_t Object3D::rint(float x) {
    double v = x;
    return Utils::toIntSaturated(v >= 0 ? v + 0.5 : v - 0.5);
}

std::int32_t Object3D::getColor(ArrayReference<float> values) {
    auto channel = [&](std::int32_t i) -> std::uint32_t {
        if (i >= values->length)
            return 0;
        return static_cast<std::uint32_t>(clamp(values[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    std::int32_t n = values->length;
    KROX_ASSERT(n == 1 || n >= 3, "a colour has 1, 3 or 4 components");
    if (n == 1)
        return static_cast<std::int32_t>((channel(0) << 24) | 0x00FFFFFFu);
    std::uint32_t alpha = n == 4 ? channel(3) : 0xFFu;
    return static_cast<std::int32_t>((alpha << 24) | (channel(0) << 16) | (channel(1) << 8) | channel(2));
}

} // namespace javax::microedition::m3g
