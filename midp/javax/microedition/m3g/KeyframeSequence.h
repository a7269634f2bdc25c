#pragma once
// KeyframeSequence: timed keyframe values of componentCount floats each, sampled at a
// sequence time with LINEAR, SLERP or STEP interpolation (SPLINE and SQUAD sample as
// LINEAR), once (CONSTANT: the first and last values hold before and after) or
// repeating every `duration` ms (LOOP).
//
// Sampling adds weight x value into the caller's buffer and returns how long the
// value stays valid, in ms of sequence time (FOREVER when it never changes); it
// allocates nothing. The buffer is the animating object's (one per property, see
// Object3D).
//
// The keyframes are one block: the times as read (int ms, converted to float where
// sampling uses them, the value a stored float copy would hold), then the values.
//
// Keyframe times must not decrease and the valid range must lie inside the
// keyframes with first <= last; LOOP needs a duration above 0. The file reader
// rejects sequences that break this, the setters assert it in debug builds, and a
// LOOP sequence of duration 0 made anyway samples as CONSTANT.
//
// SLERP takes the shorter arc: when two keys lie in opposite hemispheres (negative
// dot product) it interpolates towards the negated second key, the same rotation.

#include <cstdint>
#include <memory>

#include "com/velmora/memory/ArrayReference.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class KeyframeSequence : public Object3D {
public:
    M3G_CLASS(KeyframeSequence, Object3D, 0x4D330013)

    static constexpr std::int32_t LINEAR = 176;
    static constexpr std::int32_t SLERP = 177;
    static constexpr std::int32_t SPLINE = 178;
    static constexpr std::int32_t SQUAD = 179;
    static constexpr std::int32_t STEP = 180;
    static constexpr std::int32_t CONSTANT = 192;
    static constexpr std::int32_t LOOP = 193;

    // For the file reader, before read fills the fields.
    KeyframeSequence();
    // Zero keys, CONSTANT, valid range 0 .. keyframeCount - 1, duration 0.
    KeyframeSequence(std::int32_t keyframeCount, std::int32_t componentCount, std::int32_t interpolation);
    ~KeyframeSequence() override;

    std::int32_t getComponentCount() const { return componentCount; }
    std::int32_t getKeyframeCount() const { return keyframeCount; }
    std::int32_t getInterpolationType() const { return interpolation; }
    std::int32_t getRepeatMode() const { return repeatMode; }
    std::int32_t getDuration() const { return duration; }
    std::int32_t getValidRangeFirst() const { return validRangeFirst; }
    std::int32_t getValidRangeLast() const { return validRangeLast; }

    // Key index at `time` with componentCount values.
    void setKeyframe(std::int32_t index, std::int32_t time, const float* values);
    void setValidRange(std::int32_t first, std::int32_t last);
    void setDuration(std::int32_t value);
    void setRepeatMode(std::int32_t mode);

    // Adds weight x the value at sequence time t into out[0 .. componentCount); returns
    // the validity in ms.
    std::int32_t addSamples(float t, const com::velmora::memory::ArrayReference<float>& out,
                            float weight) const;
    // Adds weight x the spherical interpolation of keys k0 and k1 at s into out.
    void slerp(const com::velmora::memory::ArrayReference<float>& out, float s, std::int32_t k0,
               std::int32_t k1, float weight) const;

    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t keyframeCount;
    std::int32_t componentCount;
    std::int32_t interpolation;
    std::int32_t validRangeFirst;
    std::int32_t validRangeLast;
    std::int32_t duration;
    float durationF;
    std::int32_t repeatMode;
    std::int32_t* keyframeTimes; // keyframeCount times, in the block
    float* keyframeValues;       // keyframeCount x componentCount, keyframe-major, in the block
    float loopStartTime;         // the time of key validRangeFirst

private:
    // The block for keyframeCount x componentCount, zero-filled unless `unfilled` (a
    // reader that writes every key).
    void allocate(bool unfilled = false);
    float timeOf(std::int32_t k) const { return static_cast<float>(keyframeTimes[k]); }

    std::unique_ptr<unsigned char[]> keyframes;
    void addValue(const com::velmora::memory::ArrayReference<float>& out, std::int32_t k, float weight) const;
    bool isConsistent() const;
};

} // namespace javax::microedition::m3g
