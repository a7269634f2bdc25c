/*
 * Tests the animation classes: how AnimationController maps world time to sequence time within an
 * active interval, how AnimationTrack weights a KeyframeSequence by its controller, and how
 * KeyframeSequence samples across interpolation types, repeat modes, valid ranges and file
 * encodings. Quaternion set-up and the duplicate of each class are covered as well. The helpers
 * sequence and sample build a sequence from a list of Key values and read back addSamples into a
 * fresh array, together with the validity it returns. Validities count world milliseconds until
 * the sampled value may change, with FOREVER meaning never, and sampled values come out multiplied
 * by the weight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "com/velmora/m3g/Quaternion.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::Quaternion;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

constexpr std::int32_t FOREVER = Object3D::FOREVER;

// One keyframe; every key of a sequence needs as many values as the first, since sequence takes
// the component count from keys[0].
struct Key {
    std::int32_t time;
    std::vector<float> value;
};

// keys must not be empty. Keyframes are set in index order, so their times must be given ascending
// as the tests do, then the repeat mode and duration are applied.
Reference<KeyframeSequence> sequence(std::int32_t interpolation, std::int32_t repeat, std::int32_t duration,
                                     const std::vector<Key>& keys) {
    std::int32_t components = std::int32_t(keys[0].value.size());
    Reference<KeyframeSequence> s(new KeyframeSequence(std::int32_t(keys.size()), components, interpolation));
    for (std::size_t k = 0; k < keys.size(); ++k)
        s->setKeyframe(std::int32_t(k), keys[k].time, keys[k].value.data());
    s->setRepeatMode(repeat);
    s->setDuration(duration);
    return s;
}

struct Sampled {
    std::vector<float> values;
    std::int32_t validity;
};

// Samples into a new array sized to the component count. For example, weight 0.5 at the ramp's
// midpoint value 5 gives 2.5.
Sampled sample(const KeyframeSequence& s, float t, float weight = 1.0f) {
    auto out = ArrayReference<float>::create(s.getComponentCount());
    std::int32_t validity = s.addSamples(t, out, weight);
    return {std::vector<float>(out->begin(), out->end()), validity};
}

TEST(AnimationController, Intervals) {
    // A default controller is always active, maps world time t to position t, and never
    // deactivates.
    AnimationController always;
    for (std::int32_t t : {0, 5, 1000000}) {
        EXPECT_TRUE(always.isActive(t));
        EXPECT_EQ(always.getPosition(t), float(t));
        EXPECT_EQ(always.timeToDeactivation(t), FOREVER);
    }
    // The interval includes 100 and excludes 200. Before it, activation is start - t and
    // deactivation end - t, e.g. 50 gives 50 and 150. From 200 on, both are FOREVER.
    AnimationController c;
    c.setActiveInterval(100, 200);
    const struct {
        std::int32_t t;
        bool active;
        std::int32_t toActivation, toDeactivation;
    } cases[] = {
        {50, false, 50, 150},
        {100, true, 0, 100},
        {150, true, 0, 50},
        {199, true, 0, 1},
        {200, false, FOREVER, FOREVER},
        // Far before the interval: the distance does not fit an int.
        {INT32_MIN, false, FOREVER, FOREVER},
    };
    for (auto k : cases) {
        EXPECT_EQ(c.isActive(k.t), k.active) << k.t;
        EXPECT_EQ(c.timeToActivation(k.t), k.toActivation) << k.t;
        EXPECT_EQ(c.timeToDeactivation(k.t), k.toDeactivation) << k.t;
    }
    // Position is refSequenceTime + speed x (t - refWorldTime): 10 + 2 x (1500 - 1000) = 1010 and
    // 10 + 2 x (500 - 1000) = -990.
    c.speed = 2.0f;
    c.refSequenceTime = 10.0f;
    c.refWorldTime = 1000;
    EXPECT_EQ(c.getPosition(1500), 1010.0f);
    EXPECT_EQ(c.getPosition(500), -990.0f);
    // The world-time difference wraps instead of overflowing.
    c.refWorldTime = INT32_MIN;
    c.speed = 1.0f;
    c.refSequenceTime = 0;
    EXPECT_EQ(c.getPosition(INT32_MAX), -1.0f);
}

TEST(AnimationTrack, ContributionFollowsTheController) {
    Reference<KeyframeSequence> s =
        sequence(KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, {{0, {0.0f}}, {1000, {10.0f}}});
    Reference<AnimationTrack> t(new AnimationTrack(s, AnimationTrack::ALPHA));
    auto out = ArrayReference<float>::create(1);
    // Without a controller the track reports FOREVER, weight 0 and leaves the output untouched.
    EXPECT_EQ(t->getContribution(500, out), FOREVER); // no controller
    EXPECT_EQ(t->getWeight(500), 0.0f);
    EXPECT_EQ(out[0], 0.0f);

    Reference<AnimationController> c(new AnimationController());
    c->setActiveInterval(100, 2000);
    c->setWeight(0.5f);
    t->setController(c);
    // At 50 the controller is inactive: the result is the 50 ms until activation and nothing is
    // added. At 500 the ramp gives 5, times weight 0.5 is 2.5, valid for 1 ms because a linear
    // value changes every millisecond.
    EXPECT_EQ(t->getContribution(50, out), 50);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(t->getContribution(500, out), 1);
    EXPECT_EQ(out[0], 2.5f);
    EXPECT_EQ(t->getWeight(500), 0.5f);
    // Past the last key: valid until the controller ends.
    out[0] = 0;
    EXPECT_EQ(t->getContribution(1500, out), 500);
    EXPECT_EQ(out[0], 5.0f);
    // With weight 0, the contribution is valid for 0 ms and adds nothing.
    c->setWeight(0.0f);
    out[0] = 0;
    EXPECT_EQ(t->getContribution(500, out), 0);
    EXPECT_EQ(out[0], 0.0f);
    // The two references are the sequence and the controller.
    EXPECT_EQ(t->getReferences(nullptr), 2);
}

// The cases refer to ramp and loopKeys by reference, so both must outlive the table. For example,
// step mid holds key 0 until key 1 at 1000, a validity of 500; loop step at 1100 is 100 into the
// period and holds 0 for the 400 ms until the key at 500.
TEST(KeyframeSequence, SamplingTable) {
    const std::vector<Key> ramp = {{0, {0.0f}}, {1000, {10.0f}}};
    const std::vector<Key> loopKeys = {{0, {0.0f}}, {500, {10.0f}}};
    const struct {
        const char* what;
        std::int32_t interpolation, repeat, duration;
        const std::vector<Key>& keys;
        float t, weight;
        float value;
        std::int32_t validity;
    } cases[] = {
        {"linear mid", KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, ramp, 500, 0.5f, 2.5f, 1},
        {"linear before", KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, ramp, -200, 0.5f, 0.0f,
         200},
        {"linear after", KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, ramp, 1500, 0.5f, 5.0f,
         FOREVER},
        {"linear on key", KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, ramp, 0, 1.0f, 0.0f, 1},
        {"far before", KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, ramp, -3e9f, 1.0f, 0.0f,
         FOREVER},
        {"step mid", KeyframeSequence::STEP, KeyframeSequence::CONSTANT, 0, ramp, 500, 0.5f, 0.0f, 500},
        {"step on key", KeyframeSequence::STEP, KeyframeSequence::CONSTANT, 0, ramp, 0, 1.0f, 0.0f, 1000},
        {"spline mid", KeyframeSequence::SPLINE, KeyframeSequence::CONSTANT, 0, ramp, 250, 1.0f, 2.5f, 1},
        {"squad mid", KeyframeSequence::SQUAD, KeyframeSequence::CONSTANT, 0, ramp, 750, 1.0f, 7.5f, 1},
        {"loop later period", KeyframeSequence::LINEAR, KeyframeSequence::LOOP, 1000, loopKeys, 2250, 1.0f,
         5.0f, 1},
        {"loop negative", KeyframeSequence::LINEAR, KeyframeSequence::LOOP, 1000, loopKeys, -250, 1.0f, 10.0f,
         1},
        {"loop step", KeyframeSequence::STEP, KeyframeSequence::LOOP, 1000, loopKeys, 1100, 1.0f, 0.0f, 400},
        {"loop spline", KeyframeSequence::SPLINE, KeyframeSequence::LOOP, 1000, loopKeys, 3125, 1.0f, 2.5f,
         1},
        {"loop squad", KeyframeSequence::SQUAD, KeyframeSequence::LOOP, 1000, loopKeys, 125, 1.0f, 2.5f, 1},
        // A LOOP without length samples as CONSTANT.
        {"loop of 0 ms", KeyframeSequence::LINEAR, KeyframeSequence::LOOP, 0, ramp, 1500, 1.0f, 10.0f,
         FOREVER},
    };
    for (auto& c : cases) {
        Reference<KeyframeSequence> s = sequence(c.interpolation, c.repeat, c.duration, c.keys);
        Sampled r = sample(*s, c.t, c.weight);
        EXPECT_FLOAT_EQ(r.values[0], c.value) << c.what;
        EXPECT_EQ(r.validity, c.validity) << c.what;
    }
}

// Keys at k x 100 hold k squared: 0, 1, 4, 9, 16, 25. The range 2 to 4 keeps keys 200, 300 and 400
// with values 4, 9 and 16.
TEST(KeyframeSequence, ValidRangeLimitsTheKeys) {
    std::vector<Key> keys;
    for (int k = 0; k < 6; ++k)
        keys.push_back({k * 100, {float(k * k)}});
    Reference<KeyframeSequence> s = sequence(KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 0, keys);
    s->setValidRange(2, 4);
    // Before key 2, its value 4 holds for the 200 ms until it. At 250, halfway between 4 and 9,
    // the value is 6.5. After key 4, 16 holds forever.
    EXPECT_EQ(sample(*s, 0).values[0], 4.0f);
    EXPECT_EQ(sample(*s, 0).validity, 200);
    EXPECT_EQ(sample(*s, 250).values[0], 6.5f);
    EXPECT_EQ(sample(*s, 450).values[0], 16.0f);
    EXPECT_EQ(sample(*s, 450).validity, FOREVER);
    // Looping over the range: the period starts at key 2.
    s->setRepeatMode(KeyframeSequence::LOOP);
    s->setDuration(300);
    // With a valid range, loopStartTime is the time of the range's first key, so the period here
    // runs from 200 to 500.
    EXPECT_EQ(s->loopStartTime, 200.0f);
    EXPECT_EQ(sample(*s, 50).values[0], 12.5f);  // 50 + 300 = 350, between keys 3 and 4
    EXPECT_EQ(sample(*s, 450).values[0], 16.0f); // after key 4, held to the end of the period
}

// Spherical interpolation in double precision, along the shorter arc.
std::vector<double> referenceSlerp(const std::vector<float>& a, const std::vector<float>& b, double s) {
    // The dot product decides the arc: when it is negative, b is used negated so that the
    // interpolation takes the shorter way.
    double d = 0;
    for (int c = 0; c < 4; ++c)
        d += double(a[c]) * b[c];
    double sign = d < 0 ? -1 : 1;
    d = std::fabs(d);
    std::vector<double> r(4);
    // For nearly parallel keys sin(omega) is close to 0, so a linear blend replaces the division.
    if (d > 0.99999) {
        for (int c = 0; c < 4; ++c)
            r[c] = (1 - s) * a[c] + s * sign * b[c];
        return r;
    }
    double omega = std::acos(d);
    for (int c = 0; c < 4; ++c)
        r[c] = (std::sin((1 - s) * omega) * a[c] + std::sin(s * omega) * sign * b[c]) / std::sin(omega);
    return r;
}

TEST(KeyframeSequence, Slerp) {
    const float h = 0.70710678f;
    // Equal keys give the key, times the weight.
    Reference<KeyframeSequence> same = sequence(KeyframeSequence::SLERP, KeyframeSequence::CONSTANT, 0,
                                                {{0, {0, 0, h, h}}, {1000, {0, 0, h, h}}});
    // The sample is weighted: 0.5 x h for both non-zero components.
    Sampled r = sample(*same, 300, 0.5f);
    EXPECT_NEAR(r.values[2], 0.5f * h, 1e-5);
    EXPECT_NEAR(r.values[3], 0.5f * h, 1e-5);

    Reference<KeyframeSequence> quarter = sequence(KeyframeSequence::SLERP, KeyframeSequence::CONSTANT, 0,
                                                   {{0, {0, 0, 0, 1}}, {1000, {0, 0, h, h}}});
    // From the identity to 90 degrees about z, the halfway sample is 45 degrees: z = sin 22.5 =
    // 0.3826834 and w = cos 22.5 = 0.9238795.
    r = sample(*quarter, 500);
    EXPECT_NEAR(r.values[0], 0.0f, 1e-6);
    EXPECT_NEAR(r.values[2], 0.3826834f, 1e-5);
    EXPECT_NEAR(r.values[3], 0.9238795f, 1e-5);

    // A fixed seed makes the 2000 pairs the same on every run. Normal components, normalised, give
    // random unit quaternions.
    std::mt19937 random(5);
    std::normal_distribution<float> n;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        std::vector<float> a(4), b(4);
        for (int c = 0; c < 4; ++c)
            a[c] = n(random), b[c] = n(random);
        Quaternion qa(a.data()), qb(b.data());
        qa.normalize();
        qb.normalize();
        a = {qa.x, qa.y, qa.z, qa.w};
        b = {qb.x, qb.y, qb.z, qb.w};
        if (i % 2) // every other pair in opposite hemispheres
            for (float& v : b)
                v = -v;
        Reference<KeyframeSequence> s =
            sequence(KeyframeSequence::SLERP, KeyframeSequence::CONSTANT, 0, {{0, a}, {1000, b}});
        float t = u(random) * 1000;
        // Weights range over 0.25 to 1.25.
        float weight = 0.25f + u(random);
        Sampled got = sample(*s, t, weight);
        std::vector<double> want = referenceSlerp(a, b, t / 1000.0);
        double length = 0;
        for (int c = 0; c < 4; ++c) {
            ASSERT_NEAR(got.values[c], weight * want[c], 2e-4) << "pair " << i;
            length += double(got.values[c]) * got.values[c];
        }
        // The sample must be a unit quaternion scaled by the weight, so its length equals the
        // weight.
        ASSERT_NEAR(std::sqrt(length), weight, 2e-4) << "unit length, pair " << i;
    }
}

TEST(KeyframeSequence, DuplicateHasItsOwnArrays) {
    Reference<KeyframeSequence> s = sequence(KeyframeSequence::STEP, KeyframeSequence::LOOP, 900,
                                             {{0, {1, 2}}, {100, {3, 4}}, {200, {5, 6}}});
    // With valid range 1 to 2, loopStartTime becomes key 1's time, 100, and the copy must carry
    // it.
    s->setValidRange(1, 2);
    Reference<Object3D> copyObject = s->duplicate();
    auto* copy = static_cast<KeyframeSequence*>(copyObject.get());
    EXPECT_TRUE(copy->instanceOf(KeyframeSequence::CLASS_ID));
    EXPECT_EQ(copy->getKeyframeCount(), 3);
    EXPECT_EQ(copy->getComponentCount(), 2);
    EXPECT_EQ(copy->getInterpolationType(), KeyframeSequence::STEP);
    EXPECT_EQ(copy->getRepeatMode(), KeyframeSequence::LOOP);
    EXPECT_EQ(copy->getDuration(), 900);
    EXPECT_EQ(copy->getValidRangeFirst(), 1);
    EXPECT_EQ(copy->loopStartTime, 100.0f);
    EXPECT_NE(copy->keyframeValues, s->keyframeValues);
    // Index 5 is the second component of key 2, which is 6.
    EXPECT_EQ(copy->keyframeValues[5], 6.0f);
    EXPECT_EQ(copy->keyframeTimes[2], 200);
    EXPECT_EQ(sample(*copy, 1150).values, sample(*s, 1150).values);

    Reference<AnimationController> c(new AnimationController());
    c->setActiveInterval(3, 4);
    c->setWeight(0.25f);
    c->speed = 2;
    c->refSequenceTime = 5;
    c->refWorldTime = 6;
    Reference<Object3D> cc = c->duplicate();
    auto* controllerCopy = static_cast<AnimationController*>(cc.get());
    EXPECT_EQ(controllerCopy->getActiveIntervalStart(), 3);
    EXPECT_EQ(controllerCopy->getActiveIntervalEnd(), 4);
    EXPECT_EQ(controllerCopy->getWeight(), 0.25f);
    // 5 + 2 x (7 - 6) = 7, so the copy keeps speed and both reference times.
    EXPECT_EQ(controllerCopy->getPosition(7), 7.0f);

    Reference<AnimationTrack> t(new AnimationTrack(s, AnimationTrack::CROP));
    t->setController(c);
    Reference<Object3D> tc = t->duplicate();
    auto* trackCopy = static_cast<AnimationTrack*>(tc.get());
    // The track copy shares the same sequence and controller objects rather than copying them.
    EXPECT_EQ(trackCopy->getKeyframeSequence().get(), s.get());
    EXPECT_EQ(trackCopy->getController().get(), c.get());
    EXPECT_EQ(trackCopy->getTargetProperty(), AnimationTrack::CROP);
}

TEST(Quaternion, AngleAxisAndNormalize) {
    Quaternion q;
    EXPECT_TRUE(q.isIdentity());
    // The axis is normalised: 0, 0, 2 becomes 0, 0, 1, so z = sin 45 and w = cos 45 for the 90
    // degree angle.
    q.setAngleAxis(90, 0, 0, 2);
    EXPECT_FLOAT_EQ(q.x, 0);
    EXPECT_FLOAT_EQ(q.z, 0.7071068f);
    EXPECT_FLOAT_EQ(q.w, 0.7071068f);
    // A zero axis is used as it is.
    q.setAngleAxis(90, 0, 0, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_FLOAT_EQ(q.w, 0.7071068f);
    // Normalising 0, 0, 0, 2 divides by 2 and gives the identity; the zero quaternion also
    // normalises to the identity.
    const float doubled[4] = {0, 0, 0, 2};
    Quaternion d(doubled);
    d.normalize();
    EXPECT_TRUE(d.isIdentity());
    const float zero[4] = {0, 0, 0, 0};
    Quaternion z(zero);
    z.normalize();
    EXPECT_TRUE(z.isIdentity());
}

// Builds a file holding the given objects through the fixtures and returns the loaded roots.
Loader::ObjectArray loadObjects(std::vector<M3GObject> objects) {
    Bytes file = m3gFile({{std::move(objects)}});
    return loadFile(file);
}

TEST(KeyframeSequence, ReadsEveryEncoding) {
    // Every header is a LINEAR, LOOP sequence of 1000 ms; the encoding byte selects how values
    // follow. The data after the header holds two keys, at 0 and 500, of one component each.
    auto header = [](int encoding) {
        M3GFields f;
        f.object3D().u8(KeyframeSequence::LINEAR).u8(KeyframeSequence::LOOP).u8(encoding).u32(1000);
        return f.u32(0).u32(1).u32(1).u32(2);
    };
    M3GFields bytes = header(1);
    // Byte values are 1.0 + 2.0 x byte / 255, so 255 gives 3.0 and 0 gives 1.0, as checked below.
    bytes.f32(1.0f).f32(2.0f).u32(0).u8(255).u32(500).u8(0);
    M3GFields shorts = header(2);
    // The shorts are little-endian: FF 7F is 32767, just below half of 65535, and 00 80 is 32768,
    // just above it.
    shorts.f32(0.0f).f32(1.0f).u32(0).u8(0xFF).u8(0x7F).u32(500).u8(0x00).u8(0x80);
    M3GFields floats = header(0);
    floats.u32(0).f32(-7.5f).u32(500).f32(7.5f);
    Loader::ObjectArray r = loadObjects({{19, bytes.bytes}, {19, shorts.bytes}, {19, floats.bytes}});
    ASSERT_TRUE(r) << Loader::errorMessage();
    ASSERT_EQ(r->length, 3);
    auto* s1 = static_cast<KeyframeSequence*>(r[0].get());
    EXPECT_FLOAT_EQ(s1->keyframeValues[0], 3.0f);
    EXPECT_FLOAT_EQ(s1->keyframeValues[1], 1.0f);
    EXPECT_EQ(s1->keyframeTimes[1], 500);
    EXPECT_EQ(s1->getRepeatMode(), KeyframeSequence::LOOP);
    EXPECT_EQ(s1->getDuration(), 1000);
    // UInt16 as the format stores it: 00 80 is 32768, just above one half.
    auto* s2 = static_cast<KeyframeSequence*>(r[1].get());
    EXPECT_NEAR(s2->keyframeValues[0], 0.5f, 1e-4);
    EXPECT_NEAR(s2->keyframeValues[1], 0.5f, 1e-4);
    EXPECT_GT(s2->keyframeValues[1], s2->keyframeValues[0]);
    auto* s3 = static_cast<KeyframeSequence*>(r[2].get());
    EXPECT_EQ(s3->keyframeValues[1], 7.5f);
    // 1250 lands 250 into the period, halfway between -7.5 and 7.5, so the value is 0.
    EXPECT_FLOAT_EQ(sample(*s3, 1250).values[0], 0.0f); // 250 into the period
    EXPECT_EQ(s3->loopStartTime, 0.0f);
}

TEST(AnimationTrack, ReadWithItsSequenceAndController) {
    Loader::ObjectArray r = loadObjects({m3g::sequence(176, 192, 0, 0, 0, {{0, {1}}}),
                                         m3g::controller(2, 0.5f, 100, 200, 10, 50, 21),
                                         m3g::track(2, 3, AnimationTrack::ALPHA, 22)});
    ASSERT_TRUE(r) << Loader::errorMessage();
    // Only the track comes back as a root, with the sequence and controller reached through it.
    ASSERT_EQ(r->length, 1);
    auto* t = static_cast<AnimationTrack*>(r[0].get());
    EXPECT_EQ(t->getUserID(), 22);
    EXPECT_EQ(t->getTargetProperty(), AnimationTrack::ALPHA);
    AnimationController* c = t->getController().get();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getUserID(), 21);
    EXPECT_EQ(c->getWeight(), 0.5f);
    EXPECT_EQ(c->getActiveIntervalStart(), 100);
    EXPECT_EQ(c->getActiveIntervalEnd(), 200);
    EXPECT_EQ(c->getPosition(60), 30.0f); // 10 + 2 x (60 - 50)
    EXPECT_EQ(t->getKeyframeSequence()->getKeyframeCount(), 1);
}

} // namespace
