/*
 * Tests Object3D's animation-track list, its animation step, find, duplicate, the color and
 * rounding helpers, and the reading of user parameters from a file. The Recorder and UpdateTally
 * subclasses accept every track and capture what updateProperty receives. The helpers constant,
 * track and controller build one-key sequences, tracks and weighted controllers. walkTracks
 * recomputes the step one track at a time, and the randomized test checks animate against it. The
 * allocation test runs one animate call before it starts counting.
 */
#include "javax/microedition/m3g/Object3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <vector>

#include "com/velmora/memory/Allocation.h"
#include "java/util/Hashtable.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace {

// Accepts every property and records what the animation step delivers.
class Recorder : public Object3D {
public:
    // One updateProperty call. The values are copied into a vector so the record keeps what was
    // delivered, whatever happens to the array afterwards.
    struct Update {
        std::int32_t property;
        std::vector<float> values;
    };
    // Returning true lets addAnimationTrack take tracks for any property, including the bare
    // numbers used in the sorting test.
    bool isCompatible(AnimationTrack*) override { return true; }
    void updateProperty(std::int32_t property, ArrayReference<float> values) override {
        updates.push_back({property, std::vector<float>(values->begin(), values->end())});
    }
    // The duplicate gets an empty updates list; only Object3D's own state is carried over by
    // duplicate().
    Reference<Object3D> getDublicate() override { return new Recorder(); }
    std::vector<Update> updates;
};

// A one-key sequence holding `value` in every component.
Reference<KeyframeSequence> constant(float value, std::int32_t components = 1) {
    // With one key at time 0, every sample returns value in each component, whatever the time or
    // repeat mode.
    Reference<KeyframeSequence> s(new KeyframeSequence(1, components, KeyframeSequence::LINEAR));
    std::vector<float> v(components, value);
    s->setKeyframe(0, 0, v.data());
    return s;
}

// A null controller is allowed; such a track contributes nothing, as the INTENSITY track in
// InactiveControllersCallNothing shows.
Reference<AnimationTrack> track(Reference<KeyframeSequence> s, std::int32_t property,
                                Reference<AnimationController> controller) {
    Reference<AnimationTrack> t(new AnimationTrack(s, property));
    t->setController(controller);
    return t;
}

Reference<AnimationController> controller(float weight) {
    Reference<AnimationController> c(new AnimationController());
    c->setWeight(weight);
    return c;
}

// Tracks are inserted in order of target property, and tracks with equal properties keep their
// insertion order. The capacity is 4 after four adds.
TEST(Object3D, TracksStaySortedByProperty) {
    Reference<Recorder> o(new Recorder());
    const std::int32_t properties[] = {275, 268, 275, 270};
    std::vector<AnimationTrack*> added;
    for (std::int32_t p : properties) {
        // Property 268 gets a four-component sequence and the others get three.
        Reference<AnimationTrack> t = track(constant(0, p == 268 ? 4 : 3), p, nullptr);
        added.push_back(t.get());
        o->addAnimationTrack(t);
        // Two references: the local t and the object's track list.
        EXPECT_EQ(t->refCount, 2);
    }
    ASSERT_EQ(o->getAnimationTrackCount(), 4);
    EXPECT_EQ(o->animationTrackCapacity, 4);
    const std::int32_t order[] = {268, 270, 275, 275};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(o->getAnimationTrack(i)->getTargetProperty(), order[i]);
    // The second 275 after the first.
    EXPECT_EQ(o->getAnimationTrack(2), added[0]);
    EXPECT_EQ(o->getAnimationTrack(3), added[2]);
}

// The delivered ALPHA value is 2*w1 + 4*w2. For example, 0.5 and 0.5 give 1 + 2 = 3. In the third
// case the weight sum is 0.25, which is above 0, so 0.5 is still delivered.
TEST(Object3D, AnimationSumsTheWeightedSamples) {
    const struct {
        float w1, w2, sum;
    } cases[] = {{0.5f, 0.5f, 3.0f}, {1.0f, 1.0f, 6.0f}, {0.25f, 0.0f, 0.5f}};
    for (auto c : cases) {
        Reference<Recorder> o(new Recorder());
        // With no tracks, animate calls nothing and reports FOREVER.
        EXPECT_EQ(o->animate(100), Object3D::FOREVER);
        EXPECT_TRUE(o->updates.empty());
        o->addAnimationTrack(track(constant(2.0f), AnimationTrack::ALPHA, controller(c.w1)));
        o->addAnimationTrack(track(constant(4.0f), AnimationTrack::ALPHA, controller(c.w2)));
        o->addAnimationTrack(track(constant(1.0f, 3), AnimationTrack::TRANSLATION, controller(1.0f)));
        o->animate(100);
        ASSERT_EQ(o->updates.size(), 2u);
        // ALPHA's group comes before TRANSLATION's in the sorted list, so its update comes first.
        EXPECT_EQ(o->updates[0].property, AnimationTrack::ALPHA);
        EXPECT_EQ(o->updates[0].values, std::vector<float>{c.sum});
        EXPECT_EQ(o->updates[1].property, AnimationTrack::TRANSLATION);
        EXPECT_EQ(o->updates[1].values, (std::vector<float>{1, 1, 1}));
        // The buffer is cleared before every step.
        o->animate(200);
        // updates[2] is the ALPHA update of the second step. It equals c.sum, not twice c.sum, so
        // nothing was carried over from the first step.
        EXPECT_EQ(o->updates[2].values, std::vector<float>{c.sum});
    }
}

// Both controllers end at 900. The one starting at 500 bounds the validity before both become
// active.
TEST(Object3D, InactiveControllersCallNothing) {
    Reference<Recorder> o(new Recorder());
    Reference<AnimationController> later = controller(1.0f);
    later->setActiveInterval(500, 900);
    Reference<AnimationController> muchLater = controller(1.0f);
    muchLater->setActiveInterval(700, 900);
    o->addAnimationTrack(track(constant(2.0f), AnimationTrack::ALPHA, later));
    o->addAnimationTrack(track(constant(4.0f), AnimationTrack::ALPHA, muchLater));
    o->addAnimationTrack(track(constant(4.0f), AnimationTrack::INTENSITY, nullptr));
    // Neither controller is active at 100. The result is 500 - 100 = 400, the time until the
    // earlier one starts.
    EXPECT_EQ(o->animate(100), 400);
    EXPECT_TRUE(o->updates.empty());
    // Active: valid until the first controller ends.
    EXPECT_EQ(o->animate(750), 150);
    ASSERT_EQ(o->updates.size(), 1u);
    // Both are active at 750, so the update is 2 + 4 = 6. The INTENSITY track has no controller
    // and yields no update.
    EXPECT_EQ(o->updates[0].values, std::vector<float>{6.0f});
}

// The animation step as the track list defines it, one track at a time: each group of
// one property clears a buffer, every track adds its contribution and its weight, and
// the property gets the sum when the weights sum above 0.
struct Walked {
    // This starts at FOREVER and becomes the minimum of every track's contribution validity,
    // including tracks in groups that end up with no update.
    std::int32_t validity = Object3D::FOREVER;
    std::vector<Recorder::Update> updates;
};

// This relies on the track list being sorted, so equal properties are adjacent. The buffer is
// sized from the first track of each group, and getContribution adds into it.
Walked walkTracks(const Object3D& o, std::int32_t time) {
    Walked w;
    for (std::int32_t i = 0; i < o.getAnimationTrackCount();) {
        const std::int32_t property = o.getAnimationTrack(i)->getTargetProperty();
        auto buffer =
            ArrayReference<float>::create(o.getAnimationTrack(i)->getKeyframeSequence()->getComponentCount());
        float weightSum = 0.0f;
        for (; i < o.getAnimationTrackCount() && o.getAnimationTrack(i)->getTargetProperty() == property;
             ++i) {
            w.validity = std::min(w.validity, o.getAnimationTrack(i)->getContribution(time, buffer));
            weightSum += o.getAnimationTrack(i)->getWeight(time);
        }
        // A group whose weights are all zero or -0.0, or cancel out (0.5 and -0.5), sums to at
        // most 0 and delivers nothing.
        if (weightSum > 0.0f)
            w.updates.push_back({property, std::vector<float>(buffer->begin(), buffer->end())});
    }
    return w;
}

// Many controllers on few tracks each, as a character's clips are: whatever weights,
// intervals and times, and after controllers are swapped, the step that visits only
// the contributing controllers' tracks gives what the walk over every track gives.
// Even rounds have many controllers of which few weigh anything (the step then looks
// them up and indexes the intervals of the others), odd ones weigh many (it visits
// every controller).
TEST(Object3D, StepOverControllersEqualsTheWalkOverTracks) {
    // The fixed seed makes every round reproducible.
    std::mt19937 random(77);
    auto pick = [&random](auto const& values) { return values[random() % std::size(values)]; };
    // The zeros, -0.0 and the negative weight exercise the weightSum <= 0 branch. fewWeights is
    // nonzero in one of twelve picks.
    const float someWeights[] = {0.0f, -0.0f, 0.0f, 1.0f, 0.5f, -0.25f, 0.0f};
    const float fewWeights[] = {0.0f, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    int fewWeighted = 0;
    // The intervals include empty ones and one starting near the int32 limit. The times sit on
    // both sides of the key times 0, 60 and 120 and of the interval edges.
    const std::int32_t starts[] = {0, 0, 100, 300, -50, 2000000000};
    const std::int32_t lengths[] = {0, 0, 100, 1000, 1};
    const std::int32_t times[] = {-100, 0, 99, 100, 150, 199, 200, 250, 299, 300, 1000, 2000000001};
    for (int round = 0; round < 40; ++round) {
        const bool few = round % 2 == 0;
        auto weight = [&] { return few ? pick(fewWeights) : pick(someWeights); };
        Reference<Recorder> o(new Recorder());
        std::vector<Reference<AnimationController>> controllers;
        // Even rounds use 60 controllers over 120 tracks; odd rounds use 12 over 30.
        for (int c = 0; c < (few ? 60 : 12); ++c)
            controllers.push_back(controller(weight()));
        std::vector<Reference<AnimationTrack>> tracks;
        for (int t = 0; t < (few ? 120 : 30); ++t) {
            const std::int32_t property =
                pick(std::array{AnimationTrack::ALPHA, AnimationTrack::TRANSLATION,
                                AnimationTrack::ORIENTATION, AnimationTrack::SCALE});
            // ORIENTATION gets four components and SLERP, ALPHA gets one, and the rest get three
            // with LINEAR.
            const std::int32_t components = property == AnimationTrack::ORIENTATION ? 4
                                            : property == AnimationTrack::ALPHA     ? 1
                                                                                    : 3;
            const std::int32_t interpolation =
                property == AnimationTrack::ORIENTATION ? KeyframeSequence::SLERP : KeyframeSequence::LINEAR;
            Reference<KeyframeSequence> keys(new KeyframeSequence(3, components, interpolation));
            for (std::int32_t k = 0; k < 3; ++k) {
                std::vector<float> v;
                for (std::int32_t c = 0; c < components; ++c)
                    v.push_back(float(random() % 200) / 100.0f - 1.0f);
                keys->setKeyframe(k, k * 60, v.data());
            }
            keys->setDuration(180);
            // Rounds 0 and 1 of every four loop; rounds 2 and 3 hold the end values.
            keys->setRepeatMode(round % 4 < 2 ? KeyframeSequence::LOOP : KeyframeSequence::CONSTANT);
            // Every seventh track (t % 7 == 6) starts without a controller.
            tracks.push_back(track(keys, property, t % 7 == 6 ? nullptr : pick(controllers)));
            o->addAnimationTrack(tracks.back());
        }
        for (int step = 0; step < 30; ++step) {
            Reference<AnimationController> c = pick(controllers);
            // Each step changes one random controller's weight or interval, moves a track to
            // another controller (null one time in five), or changes nothing.
            switch (random() % 4) {
            case 0:
                c->setWeight(weight());
                break;
            case 1: {
                const std::int32_t start = pick(starts);
                c->setActiveInterval(start, start + pick(lengths));
                break;
            }
            case 2:
                pick(tracks)->setController(random() % 5 ? pick(controllers) : nullptr);
                break;
            default:
                break;
            }
            const std::int32_t time = pick(times);
            // The static weightedCount() must stay at 8 or below in many steps, so the lookup path
            // is really exercised.
            fewWeighted += AnimationController::weightedCount() <= 8 ? 1 : 0;
            // The expected result is taken before animate runs. Clearing updates makes its indices
            // line up with expected.updates.
            const Walked expected = walkTracks(*o, time);
            o->updates.clear();
            EXPECT_EQ(o->animate(time), expected.validity) << "round " << round << " step " << step;
            ASSERT_EQ(o->updates.size(), expected.updates.size()) << "round " << round << " step " << step;
            for (std::size_t u = 0; u < expected.updates.size(); ++u) {
                EXPECT_EQ(o->updates[u].property, expected.updates[u].property);
                EXPECT_EQ(o->updates[u].values, expected.updates[u].values)
                    << "round " << round << " step " << step;
            }
        }
    }
    // This is measured out of 40 * 30 = 1200 steps.
    EXPECT_GT(fewWeighted, 200) << "steps with few weighted controllers";
}

// Counts the updates without keeping them, so that it allocates nothing itself.
class UpdateTally : public Object3D {
public:
    bool isCompatible(AnimationTrack*) override { return true; }
    // Only the first component is summed, so the tally keeps no list that could grow.
    void updateProperty(std::int32_t, ArrayReference<float> values) override { sum += values[0]; }
    Reference<Object3D> getDublicate() override { return new UpdateTally(); }
    float sum = 0.0f;
};

// Only ALPHA reaches updateProperty, because TRANSLATION's weight sum is 0. The five steps at
// times 0 to 4 each add 2, giving 10.
TEST(Object3D, TheStepAllocatesNothing) {
    Reference<UpdateTally> o(new UpdateTally());
    o->addAnimationTrack(track(constant(2.0f), AnimationTrack::ALPHA, controller(1.0f)));
    o->addAnimationTrack(track(constant(1.0f, 3), AnimationTrack::TRANSLATION, controller(0.0f)));
    // This first step is outside the measured window.
    o->animate(0); // the controllers are grouped once
    const std::uint64_t before = com::velmora::memory::allocationCount();
    for (std::int32_t t = 1; t < 5; ++t)
        o->animate(t);
    EXPECT_EQ(com::velmora::memory::allocationCount() - before, 0u);
    EXPECT_EQ(o->sum, 10.0f);
}

// find checks the object itself first, then each track, then the track's sequence before its
// controller.
TEST(Object3D, FindSearchesInPreOrder) {
    Reference<Recorder> o(new Recorder());
    Reference<KeyframeSequence> s = constant(1.0f);
    Reference<AnimationController> c = controller(1.0f);
    Reference<AnimationTrack> t = track(s, AnimationTrack::ALPHA, c);
    o->addAnimationTrack(t);
    o->userID = 7;
    s->userID = 7;
    c->userID = 9;
    t->userID = 8;
    EXPECT_EQ(o->find(7).get(), o.get());
    EXPECT_EQ(o->find(8).get(), t.get());
    EXPECT_EQ(o->find(9).get(), c.get());
    EXPECT_EQ(o->find(10).get(), nullptr);
    // The sequence before the controller.
    c->userID = 7;
    o->userID = 1;
    // o no longer matches, and s is reached before c although both hold 7.
    EXPECT_EQ(o->find(7).get(), s.get());
    // A track refers to two objects: its sequence and its controller.
    EXPECT_EQ(t->getReferences(nullptr), 2);
}

// The copy shares the track objects and the user object, keeps userID, and has root set even
// though the source has it cleared.
TEST(Object3D, DuplicateSharesTracksAndUserObject) {
    Reference<Recorder> o(new Recorder());
    std::vector<Reference<AnimationTrack>> tracks;
    for (int i = 0; i < 3; ++i) {
        tracks.push_back(track(constant(1.0f), AnimationTrack::ALPHA, nullptr));
        o->addAnimationTrack(tracks.back());
    }
    Reference<java::lang::Object> tag(new AnimationController());
    o->setUserObject(tag);
    o->userID = 42;
    o->root = false;
    Reference<Object3D> copy = o->duplicate();
    EXPECT_NE(copy.get(), o.get());
    EXPECT_EQ(copy->getUserID(), 42);
    EXPECT_EQ(copy->getUserObject().get(), tag.get());
    EXPECT_TRUE(copy->root);
    ASSERT_EQ(copy->getAnimationTrackCount(), 3);
    EXPECT_EQ(copy->animationTrackCapacity, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->getAnimationTrack(i), tracks[i].get());
        // Three references: the vector, the original and the copy.
        EXPECT_EQ(tracks[i]->refCount, 3);
    }
    copy = nullptr;
    EXPECT_EQ(tracks[0]->refCount, 2);
}

// getColor reads 1 value as alpha over white, 3 as RGB with full alpha, and 4 as RGBA. With 5
// values the result has full alpha and the first three as RGB. Components are clamped to [0, 1]
// and scaled by 255 with halves rounded up: 0.5 gives 127.5, which becomes 0x80.
TEST(Object3D, Helpers) {
    const struct {
        std::vector<float> values;
        std::uint32_t color;
    } colors[] = {
        {{0.5f}, 0x80FFFFFF},
        {{1.0f, 0.5f, -1.0f}, 0xFFFF8000},
        {{0.0f, 0.0f, 1.0f, 2.0f}, 0xFF0000FF},
        {{0.2f, 0.2f, 0.2f}, 0xFF333333},
        {{1.0f, 1.0f, 1.0f, 0.0f}, 0x00FFFFFF},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 0xFF1A334D},
    };
    for (auto& c : colors)
        EXPECT_EQ(std::uint32_t(Object3D::getColor(krox::test::floats(c.values))), c.color)
            << c.values.size();

    // rint rounds halves away from zero and saturates at INT32_MAX.
    EXPECT_EQ(Object3D::rint(10.5f), 11);
    EXPECT_EQ(Object3D::rint(-10.5f), -11);
    EXPECT_EQ(Object3D::rint(2.4f), 2);
    EXPECT_EQ(Object3D::rint(-2.4f), -2);
    EXPECT_EQ(Object3D::rint(1e20f), INT32_MAX);
    EXPECT_EQ(Object3D::clamp(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Object3D::clamp(-0.2f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Object3D::clamp(5, -3, 3), 3);
    EXPECT_EQ(Object3D::clamp(-5, -3, 3), -3);
    EXPECT_EQ(Object3D::max(1.0f, 2.0f), 2.0f);
}

// The object length check shows how many bytes the parameters took.
TEST(Object3D, ReadsUserParameters) {
    using krox::test::M3GFields;
    auto fog = [](std::vector<M3GFields::Parameter> parameters) {
        M3GFields f;
        // The object starts with userID 31 and the given parameters, followed by the remaining
        // fields of its body.
        f.object3D(31, {}, std::move(parameters)).rgb(0).u8(80).f32(1);
        return krox::test::M3GObject{7, f.bytes};
    };
    krox::test::Bytes file =
        krox::test::m3gFile({{{fog({}), fog({{5, {}}}), fog({{6, {1, 2, 3}}, {7, {4}}})}}});
    Loader::ObjectArray r = krox::test::loadFile(file);
    ASSERT_TRUE(r) << Loader::errorMessage();
    ASSERT_EQ(r->length, 3);
    EXPECT_EQ(r[0]->getUserID(), 31);
    EXPECT_FALSE(r[0]->getUserObject());
    // A single parameter with an empty value still yields a user object.
    EXPECT_TRUE(r[1]->getUserObject());
    EXPECT_TRUE(r[2]->getUserObject());
}

} // namespace
