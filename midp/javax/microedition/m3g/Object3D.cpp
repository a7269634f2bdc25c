#include "javax/microedition/m3g/Object3D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/m3g/Utils.h"
#include "com/velmora/memory/Growable.h"
#include "java/lang/Integer.h"
#include "java/util/Hashtable.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/KeyframeSequence.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::m3g::Utils;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

// The track list as the animation step walks it: a sample buffer for each property
// (sized by the first track's sequence) and the tracks grouped by controller (those
// without one are left out: they add nothing and stay valid for ever).
struct Object3D::AnimationPlan {
    struct Property {
        std::int32_t property;
        ArrayReference<float> samples;
    };
    struct Controlled {
        AnimationController* controller; // held through its tracks
        std::int32_t first, count;       // its tracks: order[first .. first + count)
    };
    std::vector<Property> properties;     // in list order
    std::vector<std::int32_t> propertyOf; // by track index: its entry in properties
    std::vector<Controlled> controllers;  // by address
    std::vector<std::int32_t> order;      // track indices by controller, in list order
    std::vector<std::int32_t> picked;     // the step's contributing tracks
    bool grouped = false;
    std::uint32_t groupedAt = 0; // AnimationTrack::controllerChanges() when grouped

    // The controllers' intervals, so that the validity of the many that add nothing is
    // found without visiting them: their starts in order, and the distinct bounds of
    // the non-empty intervals with how many intervals cover the stretch from each
    // bound to the next.
    struct Start {
        std::int32_t at;
        AnimationController* controller;
    };
    std::vector<Start> starts;
    std::vector<std::int32_t> bounds;
    std::vector<std::int32_t> covering;
    std::vector<std::int32_t> weighted; // the step's weighted controllers (entries of controllers)
    bool indexed = false;
    std::uint32_t indexedAt = 0; // AnimationController::intervalChanges() when indexed

    void index();
    // How many of the controllers are inside a non-empty interval at t.
    std::int32_t coveringAt(std::int32_t t) const {
        const auto at = std::upper_bound(bounds.begin(), bounds.end(), t);
        return at == bounds.begin() ? 0 : covering[static_cast<std::size_t>(at - bounds.begin() - 1)];
    }
    // The smallest time to activation at t of the controllers of weight 0.
    std::int32_t unweightedValidity(std::int32_t t) const;
};

namespace {

bool inside(const AnimationController& c, std::int32_t t) {
    return c.getActiveIntervalStart() <= t && t < c.getActiveIntervalEnd();
}

} // namespace

void Object3D::AnimationPlan::index() {
    starts.clear();
    bounds.clear();
    for (const Controlled& c : controllers) {
        const std::int32_t start = c.controller->getActiveIntervalStart(),
                           end = c.controller->getActiveIntervalEnd();
        starts.push_back({start, c.controller});
        if (start < end) {
            bounds.push_back(start);
            bounds.push_back(end);
        }
    }
    std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.at < b.at; });
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    // Each interval adds one from its start's bound up to its end's.
    covering.assign(bounds.size(), 0);
    for (const Controlled& c : controllers) {
        const std::int32_t start = c.controller->getActiveIntervalStart(),
                           end = c.controller->getActiveIntervalEnd();
        if (start >= end)
            continue;
        const auto from = std::lower_bound(bounds.begin(), bounds.end(), start) - bounds.begin();
        const auto to = std::lower_bound(bounds.begin(), bounds.end(), end) - bounds.begin();
        ++covering[static_cast<std::size_t>(from)];
        --covering[static_cast<std::size_t>(to)];
    }
    for (std::size_t i = 1; i < covering.size(); ++i)
        covering[i] += covering[i - 1];
    indexed = true;
    indexedAt = AnimationController::intervalChanges();
}

std::int32_t Object3D::AnimationPlan::unweightedValidity(std::int32_t t) const {
    // 0 while one of them is inside its interval.
    std::int32_t unweightedInside = coveringAt(t);
    for (std::int32_t w : weighted)
        unweightedInside -= inside(*controllers[static_cast<std::size_t>(w)].controller, t) ? 1 : 0;
    if (unweightedInside > 0)
        return 0;
    // Otherwise until the first of them starts; those that have ended wait for ever.
    auto later = std::upper_bound(starts.begin(), starts.end(), t,
                                  [](std::int32_t time, const Start& s) { return time < s.at; });
    for (; later != starts.end(); ++later)
        if (later->controller->getWeight() == 0.0f)
            return later->controller->timeToActivation(t);
    return FOREVER;
}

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
    // Tracks of one property add into one sample buffer.
    KROX_ASSERT(componentCountOf(property) < 0 ||
                    componentCountOf(property) == track->getKeyframeSequence()->getComponentCount(),
                "tracks of one property need one component count");
    com::velmora::memory::growForOne(animationTracks, animationTrackCount, animationTrackCapacity);
    const std::int32_t at = trackInsertionIndex(property);
    for (std::int32_t i = animationTrackCount; i > at; --i)
        animationTracks[i] = std::move(animationTracks[i - 1]);
    animationTracks[at] = std::move(track);
    ++animationTrackCount;
    trackListChanged();
}

void Object3D::trackListChanged() {
    if (!plan)
        plan = std::make_unique<AnimationPlan>();
    AnimationPlan& p = *plan;
    // A property keeps its buffer while its component count stays.
    std::vector<AnimationPlan::Property> previous;
    previous.swap(p.properties);
    p.propertyOf.clear();
    for (std::int32_t i = 0; i < animationTrackCount; ++i) {
        const std::int32_t property = animationTracks[i]->getTargetProperty();
        if (i == 0 || property != p.properties.back().property) {
            const std::int32_t n = animationTracks[i]->getKeyframeSequence()->getComponentCount();
            auto kept = std::find_if(previous.begin(), previous.end(), [&](const AnimationPlan::Property& q) {
                return q.property == property && q.samples && q.samples->length == n;
            });
            p.properties.push_back({property, kept != previous.end() ? std::move(kept->samples)
                                                                     : ArrayReference<float>::create(n)});
        }
        p.propertyOf.push_back(static_cast<std::int32_t>(p.properties.size()) - 1);
    }
    p.grouped = false;
    // The capacity doubles, so adding tracks one by one reserves O(log n) times.
    const auto room = static_cast<std::size_t>(animationTrackCapacity);
    p.order.reserve(room);
    p.picked.reserve(room);
    p.controllers.reserve(room);
    p.starts.reserve(room);
    p.weighted.reserve(room);
    p.bounds.reserve(2 * room);
    p.covering.reserve(2 * room);
}

Object3D::AnimationPlan& Object3D::animationPlan() {
    if (!plan)
        trackListChanged();
    AnimationPlan& p = *plan;
    if (p.grouped && p.groupedAt == AnimationTrack::controllerChanges())
        return p;
    p.order.clear();
    p.controllers.clear();
    for (std::int32_t i = 0; i < animationTrackCount; ++i)
        if (animationTracks[i]->getController())
            p.order.push_back(i);
    // In place (a stable sort may take a buffer): ties keep list order by index.
    auto controllerOf = [this](std::int32_t i) { return animationTracks[i]->getController().get(); };
    std::sort(p.order.begin(), p.order.end(), [&](std::int32_t a, std::int32_t b) {
        AnimationController *ca = controllerOf(a), *cb = controllerOf(b);
        return ca != cb ? std::less<AnimationController*>()(ca, cb) : a < b;
    });
    for (std::size_t j = 0; j < p.order.size(); ++j) {
        AnimationController* c = controllerOf(p.order[j]);
        if (p.controllers.empty() || p.controllers.back().controller != c)
            p.controllers.push_back({c, static_cast<std::int32_t>(j), 0});
        ++p.controllers.back().count;
    }
    p.grouped = true;
    p.groupedAt = AnimationTrack::controllerChanges();
    p.indexed = false;
    return p;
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
    AnimationPlan& p = animationPlan();
    std::vector<std::int32_t>& picked = p.picked;
    picked.clear();
    std::int32_t validity = FOREVER;
    bool inListOrder = true;
    // Each track of a controller that adds nothing (weight 0, or outside its interval)
    // would report the controller's time to activation.
    auto take = [&](const AnimationPlan::Controlled& c) {
        if (c.controller->getWeight() == 0.0f || !c.controller->isActive(time)) {
            validity = std::min(validity, c.controller->timeToActivation(time));
            return;
        }
        const auto from = p.order.begin() + c.first;
        inListOrder = inListOrder && (picked.empty() || picked.back() < *from);
        picked.insert(picked.end(), from, from + c.count);
    };
    if (AnimationController::weightedCount() <= static_cast<std::int32_t>(p.controllers.size() / 4)) {
        // Few controllers anywhere weigh anything (a model's clips, one playing): this
        // object's among them are found by address, and the rest answer together.
        if (!p.indexed || p.indexedAt != AnimationController::intervalChanges())
            p.index();
        p.weighted.clear();
        for (AnimationController* c = AnimationController::weighted(); c; c = c->nextWeighted()) {
            const auto at = std::lower_bound(p.controllers.begin(), p.controllers.end(), c,
                                             [](const AnimationPlan::Controlled& e, AnimationController* k) {
                                                 return std::less<AnimationController*>()(e.controller, k);
                                             });
            if (at != p.controllers.end() && at->controller == c)
                p.weighted.push_back(static_cast<std::int32_t>(at - p.controllers.begin()));
        }
        validity = p.unweightedValidity(time);
        for (std::int32_t w : p.weighted)
            take(p.controllers[static_cast<std::size_t>(w)]);
    } else {
        for (const AnimationPlan::Controlled& c : p.controllers)
            take(c);
    }
    // Samples of one property add in list order, as the tracks stand.
    if (!inListOrder)
        std::sort(picked.begin(), picked.end());
    for (std::size_t j = 0; j < picked.size();) {
        const std::int32_t group = p.propertyOf[static_cast<std::size_t>(picked[j])];
        const AnimationPlan::Property& property = p.properties[static_cast<std::size_t>(group)];
        std::fill_n(property.samples->elements, property.samples->length, 0.0f);
        float weightSum = 0.0f;
        for (; j < picked.size() && p.propertyOf[static_cast<std::size_t>(picked[j])] == group; ++j) {
            AnimationTrack* track = animationTracks[picked[j]].get();
            validity = std::min(validity, track->getContribution(time, property.samples));
            weightSum += track->getWeight(time);
        }
        // The weighted sum goes to the property as it is, not divided by the weights.
        if (weightSum > 0.0f)
            updateProperty(property.property, property.samples);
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
        copy->trackListChanged();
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
    if (trackCount != 0) {
        // Checked in file order into a list of the capacity that adding them one by one
        // leaves, then put in the order that gives (by one stable sort, unless the file
        // has them in order already), without moving the list for every track.
        const auto capacity =
            static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(trackCount)));
        std::unique_ptr<Reference<AnimationTrack>[]> list(new Reference<AnimationTrack>[capacity]);
        for (std::int32_t i = 0; i < trackCount; ++i) {
            list[i] = objects->resolve<AnimationTrack>(s, s->readObjectIndex(), "animation track", true);
            if (s->failed())
                return;
            if (!isCompatible(list[i].get()))
                return s->fail(M3GInputStream::kTrack, "property " +
                                                           std::to_string(list[i]->getTargetProperty()) +
                                                           " cannot be animated on this object");
        }
        auto byProperty = [](const Reference<AnimationTrack>& a, const Reference<AnimationTrack>& b) {
            return a->getTargetProperty() < b->getTargetProperty();
        };
        if (!std::is_sorted(list.get(), list.get() + trackCount, byProperty))
            std::stable_sort(list.get(), list.get() + trackCount, byProperty);
        // Tracks of one property add into one sample buffer.
        for (std::int32_t i = 1; i < trackCount; ++i)
            if (list[i]->getTargetProperty() == list[i - 1]->getTargetProperty() &&
                list[i]->getKeyframeSequence()->getComponentCount() !=
                    list[i - 1]->getKeyframeSequence()->getComponentCount())
                return s->fail(M3GInputStream::kTrack, "two tracks of property " +
                                                           std::to_string(list[i]->getTargetProperty()) +
                                                           " have different component counts");
        KROX_ASSERT(animationTrackCount == 0, "an object is read once, right after it is made");
        delete[] animationTracks;
        animationTracks = list.release();
        animationTrackCount = trackCount;
        animationTrackCapacity = capacity;
        trackListChanged();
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
