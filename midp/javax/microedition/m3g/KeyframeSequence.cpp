/*
 * Stores keyframes, validates them, samples them and decodes them from files, with every key kept
 * in one heap block. keyframeTimes and keyframeValues point into that block, so allocate must run
 * after keyframeCount and componentCount are set, and before anything touches a key. loopStartTime
 * caches the time of key validRangeFirst, and every call that changes a key time or the valid
 * range refreshes it. addSamples only reads: it picks the bracketing keys, blends them (linearly,
 * through slerp, or not at all for STEP) into the caller's buffer, and returns how long the result
 * holds.
 */
#include "javax/microedition/m3g/KeyframeSequence.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/Utils.h"
#include "com/velmora/memory/Allocation.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::m3g::Utils;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

// Counts of zero and no block, so both key pointers stay null until allocate runs; read fills
// every field.
KeyframeSequence::KeyframeSequence()
    : keyframeCount(0), componentCount(0), interpolation(LINEAR), validRangeFirst(0), validRangeLast(0),
      duration(0), durationF(0), repeatMode(CONSTANT), keyframeTimes(nullptr), keyframeValues(nullptr),
      loopStartTime(0) {}

// The asserts exist only in debug builds. allocate zero-fills, so every key starts at time 0 with
// all values 0, and the valid range spans all keys.
KeyframeSequence::KeyframeSequence(std::int32_t keyframes, std::int32_t components,
                                   std::int32_t interpolationType)
    : KeyframeSequence() {
    KROX_ASSERT(keyframes >= 1 && components >= 1, "a sequence needs keyframes and components");
    keyframeCount = keyframes;
    componentCount = components;
    interpolation = interpolationType;
    validRangeLast = keyframes - 1;
    allocate();
}

KeyframeSequence::~KeyframeSequence() = default;

// Example: 3 keys of 4 components need 4 x (3 + 12) = 60 bytes, with the times in bytes 0..11 and
// the values from byte 12. reset frees any earlier block, so both pointers are recomputed here; an
// unfilled block holds undefined bytes until written.
void KeyframeSequence::allocate(bool unfilled) {
    const auto times = static_cast<std::size_t>(keyframeCount);
    const std::size_t bytes = 4 * (times + times * static_cast<std::size_t>(componentCount));
    keyframes.reset(unfilled ? new (com::velmora::memory::unzeroed) unsigned char[bytes]
                             : new unsigned char[bytes]);
    keyframeTimes = reinterpret_cast<std::int32_t*>(keyframes.get());
    keyframeValues = reinterpret_cast<float*>(keyframes.get() + 4 * times);
}

// Used only by the assert in addSamples; it checks that the times never decrease and that first <=
// last lies inside the keys.
bool KeyframeSequence::isConsistent() const {
    for (std::int32_t k = 1; k < keyframeCount; ++k)
        if (keyframeTimes[k] < keyframeTimes[k - 1])
            return false;
    return 0 <= validRangeFirst && validRangeFirst <= validRangeLast && validRangeLast < keyframeCount;
}

// values must hold componentCount floats. loopStartTime is refreshed because this key may be key
// validRangeFirst.
void KeyframeSequence::setKeyframe(std::int32_t index, std::int32_t time, const float* values) {
    KROX_CHECK_INDEX(index, keyframeCount);
    keyframeTimes[index] = time;
    std::copy_n(values, componentCount, keyframeValues + index * componentCount);
    loopStartTime = timeOf(validRangeFirst);
}

// Checked only in debug builds; the cached loop start follows the new first key.
void KeyframeSequence::setValidRange(std::int32_t first, std::int32_t last) {
    KROX_ASSERT(0 <= first && first <= last && last < keyframeCount, "valid range outside the keyframes");
    validRangeFirst = first;
    validRangeLast = last;
    loopStartTime = timeOf(first);
}

// Sampling uses the float copy, so both fields must change together.
void KeyframeSequence::setDuration(std::int32_t value) {
    duration = value;
    durationF = static_cast<float>(value);
}

// Not validated: addSamples tests only for LOOP, so any other mode samples as CONSTANT.
void KeyframeSequence::setRepeatMode(std::int32_t mode) {
    repeatMode = mode;
}

// out must have componentCount entries; the value is added in, never assigned, so weighted tracks
// can sum into one buffer.
void KeyframeSequence::addValue(const ArrayReference<float>& out, std::int32_t k, float weight) const {
    const float* v = keyframeValues + k * componentCount;
    for (std::int32_t c = 0; c < componentCount; ++c)
        out[c] += weight * v[c];
}

// Example LOOP with duration 1000 and first key at 200: t = 2150 wraps to 150, which lies before
// the loop start, so it moves to 1150 and is sampled between the keys around it.
std::int32_t KeyframeSequence::addSamples(float t, const ArrayReference<float>& out, float weight) const {
    KROX_ASSERT(isConsistent(), "keyframe times decrease or the valid range lies outside the keys");
    const std::int32_t first = validRangeFirst, last = validRangeLast;
    auto times = [this](std::int32_t k) { return timeOf(k); };
    // A LOOP of no length has no period to wrap into: it samples once, as CONSTANT.
    if (repeatMode == LOOP && durationF > 0.0f) {
        // floor also maps negative times into the period: t = -100 gives -100 - 1000 x floor(-0.1)
        // = 900.
        t -= durationF * std::floor(t / durationF);
        if (t < loopStartTime)
            t += durationF;
    } else {
        // Before the first valid key the first value holds until that key's time, saturated to
        // int.
        if (t < times(first)) {
            addValue(out, first, weight);
            return Utils::toIntSaturated(double(times(first) - t));
        }
        // At or past the last valid key in CONSTANT mode the value never changes again.
        if (t >= times(last)) {
            addValue(out, last, weight);
            return FOREVER;
        }
    }
    // Linear scan for the last valid key whose time is <= t; a range of one key skips it.
    std::int32_t k = first;
    if (first != last)
        while (k < last && times(k + 1) <= t)
            ++k;
    // In LOOP mode t may lie past the last key, and then the last key is its own successor.
    std::int32_t next = k < last ? k + 1 : last;
    float dt = t - times(k);
    // Within 0.00001 ms of a key, or under STEP, the key value is used as is. STEP stays valid
    // until the next key: key times 100 and 400 with t = 150 give 400 - 100 - 50 = 250.
    if (dt < 0.00001f || interpolation == STEP) {
        addValue(out, k, weight);
        return interpolation == STEP ? Utils::toIntSaturated(double(times(next) - times(k) - dt)) : 1;
    }
    // Equal key times, or k == next, give span 0; s is then 0 instead of a division by zero.
    float span = times(next) - times(k);
    float s = span == 0.0f ? 0.0f : dt / span;
    // SPLINE and SQUAD share the linear blend (1 - s) x a + s x b.
    switch (interpolation) {
    case LINEAR:
    case SPLINE:
    case SQUAD: {
        const float* a = keyframeValues + k * componentCount;
        const float* b = keyframeValues + next * componentCount;
        for (std::int32_t c = 0; c < componentCount; ++c)
            out[c] += weight * ((1 - s) * a[c] + s * b[c]);
        break;
    }
    case SLERP:
        slerp(out, s, k, next, weight);
        break;
    // An unknown interpolation adds nothing but still reports a validity of 1 ms.
    default:
        break;
    }
    return 1;
}

// Blends all componentCount components of the two keys. The weights are computed in double and
// already include the caller's weight and the hemisphere sign.
void KeyframeSequence::slerp(const ArrayReference<float>& out, float s, std::int32_t k0, std::int32_t k1,
                             float weight) const {
    const float* q0 = keyframeValues + k0 * componentCount;
    const float* q1 = keyframeValues + k1 * componentCount;
    float d = 0;
    for (std::int32_t c = 0; c < componentCount; ++c)
        d += q0[c] * q1[c];
    // q and -q are one rotation: towards the negated key the arc is the shorter one.
    float sign = 1.0f;
    if (d < 0.0f) {
        d = -d;
        sign = -1.0f;
    }
    // Keeps sin(omega) away from 0 for (nearly) equal keys.
    d = std::min(d, 0.99999f);
    // With d capped at 0.99999, omega is about 0.0045, so sinOmega stays nonzero; equal keys then
    // give weights summing to about 1.
    double omega = std::acos(d);
    double sinOmega = std::sin(omega);
    // Example: orthogonal keys (d = 0) give omega = pi/2, and at s = 0.5 both weights are
    // sin(pi/4), about 0.707 x weight.
    float a = static_cast<float>(std::sin((1 - s) * omega) / sinOmega * weight);
    float b = static_cast<float>(std::sin(s * omega) / sinOmega * weight) * sign;
    for (std::int32_t c = 0; c < componentCount; ++c)
        out[c] += a * q0[c] + b * q1[c];
}

// Fields come in file order after the Object3D part, and nothing is checked until the fixed header
// is read; a failed stream returns at once.
void KeyframeSequence::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    interpolation = s->readByte();
    repeatMode = s->readByte();
    std::int32_t encoding = s->readByte();
    duration = s->readInt32();
    durationF = static_cast<float>(duration);
    validRangeFirst = s->readInt32();
    validRangeLast = s->readInt32();
    std::int32_t components = s->readInt32();
    std::int32_t keyframes = s->readInt32();
    if (s->failed())
        return;
    if (interpolation < LINEAR || interpolation > STEP)
        return s->fail(M3GInputStream::kEnumeration, "interpolation " + std::to_string(interpolation));
    if (repeatMode != CONSTANT && repeatMode != LOOP)
        return s->fail(M3GInputStream::kEnumeration, "repeat mode " + std::to_string(repeatMode));
    if (encoding > 2)
        return s->fail(M3GInputStream::kEnumeration, "keyframe encoding " + std::to_string(encoding));
    // Counts are printed unsigned, so a negative count from the file shows as its 32-bit pattern.
    if (components < 1 || keyframes < 1)
        return s->fail(M3GInputStream::kCount,
                       std::to_string(static_cast<std::uint32_t>(keyframes)) + " keyframes of " +
                           std::to_string(static_cast<std::uint32_t>(components)) + " components");
    // Every component takes at least a byte and every key 4, so larger counts cannot
    // be in the object; below them the products stay far inside 64 bits.
    const std::int64_t kc = keyframes, cc = components;
    if (!s->fits(cc, "components") || !s->fits(4 * kc, "keyframes"))
        return;
    // Encoding 0 stores a time and float values per key. Encodings 1 and 2 prefix 4-byte biases
    // and scales, then store byte or 16-bit values. Example: encoding 1, 10 keys of 3 components
    // gives 24 + 10 x 7 = 94 bytes.
    const std::int64_t bytes = encoding == 0   ? kc * (4 + 4 * cc)
                               : encoding == 1 ? 8 * cc + kc * (4 + cc)
                                               : 8 * cc + kc * (4 + 2 * cc);
    // reserve charges the decoded size, 4 bytes per time and per value, to the load budget before
    // the block exists.
    if (!s->fits(bytes, "keyframes") || !s->reserve(4 * (kc + kc * cc), "keyframes"))
        return;
    // The keyframes are all there (fits above): decoded in place, into a block every
    // key of which is written.
    const std::uint8_t* p = s->take(static_cast<int>(bytes));
    if (!p)
        return s->fail(M3GInputStream::kCount, "keyframes need more bytes than are left in the object");
    // The counts change only after every size check passes, and allocate sizes the block from
    // them; it stays unfilled because the loop below writes every time and value.
    keyframeCount = keyframes;
    componentCount = components;
    allocate(true);
    // File integers are little-endian, read here byte by byte regardless of the host order.
    auto u32 = [](const std::uint8_t* q) {
        return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
               std::uint32_t(q[3]) << 24;
    };
    // The bits are copied unchanged into a float, so any bit pattern, NaN included, passes
    // through.
    auto f32 = [&u32](const std::uint8_t* q) {
        const std::uint32_t bits = u32(q);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    // Quantised keys: componentCount biases, then as many scales, before the keys.
    const std::uint8_t* biases = p;
    const std::uint8_t* scales = p + 4 * cc;
    // Encoding 0 has no bias or scale header; for it biases and scales are never read.
    if (encoding != 0)
        p += 8 * cc;
    float* values = keyframeValues;
    for (std::int32_t k = 0; k < keyframes; ++k, values += components) {
        keyframeTimes[k] = static_cast<std::int32_t>(u32(p));
        p += 4;
        switch (encoding) {
        case 0:
            for (std::int32_t c = 0; c < components; ++c, p += 4)
                values[c] = f32(p);
            break;
        case 1:
            for (std::int32_t c = 0; c < components; ++c, ++p)
                values[c] = f32(biases + 4 * c) + static_cast<float>(*p) / 255.0f * f32(scales + 4 * c);
            break;
        default: // UInt16, as the format stores it: 0..65535
            for (std::int32_t c = 0; c < components; ++c, p += 2)
                values[c] = f32(biases + 4 * c) +
                            static_cast<float>(p[0] | p[1] << 8) / 65535.0f * f32(scales + 4 * c);
            break;
        }
    }
    if (s->failed())
        return;
    // Validation runs after decoding; a rejected sequence keeps its decoded block, but the stream
    // is marked failed.
    for (std::int32_t k = 1; k < keyframes; ++k)
        if (keyframeTimes[k] < keyframeTimes[k - 1])
            return s->fail(M3GInputStream::kKeyframes,
                           "keyframe " + std::to_string(k) + " at " + std::to_string(keyframeTimes[k]) +
                               " ms comes before " + std::to_string(keyframeTimes[k - 1]) + " ms");
    if (validRangeFirst < 0 || validRangeFirst > validRangeLast || validRangeLast >= keyframes)
        return s->fail(M3GInputStream::kKeyframes,
                       "valid range " + std::to_string(static_cast<std::uint32_t>(validRangeFirst)) + ".." +
                           std::to_string(static_cast<std::uint32_t>(validRangeLast)) +
                           " does not lie in the " + std::to_string(keyframes) + " keyframes");
    if (repeatMode == LOOP && duration <= 0)
        return s->fail(M3GInputStream::kKeyframes,
                       "a LOOP of duration " + std::to_string(static_cast<std::uint32_t>(duration)) + " ms");
    // Cached only once the range is known to lie inside the keys.
    loopStartTime = timeOf(validRangeFirst);
}

// Copies the sequence's own fields and a fresh block of the same layout. A source without a block,
// such as a default-constructed one, yields a copy without one; base-class fields are not copied
// here.
Reference<Object3D> KeyframeSequence::getDublicate() {
    Reference<KeyframeSequence> copy(new KeyframeSequence());
    copy->keyframeCount = keyframeCount;
    copy->componentCount = componentCount;
    copy->interpolation = interpolation;
    copy->repeatMode = repeatMode;
    copy->duration = duration;
    copy->durationF = durationF;
    copy->validRangeFirst = validRangeFirst;
    copy->validRangeLast = validRangeLast;
    copy->loopStartTime = loopStartTime;
    if (keyframes) {
        copy->allocate(true);
        std::copy_n(keyframeTimes, keyframeCount, copy->keyframeTimes);
        std::copy_n(keyframeValues, keyframeCount * componentCount, copy->keyframeValues);
    }
    return copy;
}

} // namespace javax::microedition::m3g
