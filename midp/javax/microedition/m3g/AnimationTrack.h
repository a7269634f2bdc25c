#pragma once
// AnimationTrack: binds one keyframe sequence and one controller to one animatable
// property of the object that owns the track. The animation step of Object3D asks
// each track for its weighted sample (getContribution) and its weight.
//
// Property ids are JSR-184's (ALPHA 256 .. VISIBILITY 276); componentCountFits says
// which component counts a property's updateProperty forms can take.

#include <cstdint>

#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class AnimationTrack : public Object3D {
public:
    M3G_CLASS(AnimationTrack, Object3D, 0x4D330002)

    static constexpr std::int32_t ALPHA = 256;
    static constexpr std::int32_t AMBIENT_COLOR = 257;
    static constexpr std::int32_t COLOR = 258;
    static constexpr std::int32_t CROP = 259;
    static constexpr std::int32_t DENSITY = 260;
    static constexpr std::int32_t DIFFUSE_COLOR = 261;
    static constexpr std::int32_t EMISSIVE_COLOR = 262;
    static constexpr std::int32_t FAR_DISTANCE = 263;
    static constexpr std::int32_t FIELD_OF_VIEW = 264;
    static constexpr std::int32_t INTENSITY = 265;
    static constexpr std::int32_t MORPH_WEIGHTS = 266;
    static constexpr std::int32_t NEAR_DISTANCE = 267;
    static constexpr std::int32_t ORIENTATION = 268;
    static constexpr std::int32_t PICKABILITY = 269;
    static constexpr std::int32_t SCALE = 270;
    static constexpr std::int32_t SHININESS = 271;
    static constexpr std::int32_t SPECULAR_COLOR = 272;
    static constexpr std::int32_t SPOT_ANGLE = 273;
    static constexpr std::int32_t SPOT_EXPONENT = 274;
    static constexpr std::int32_t TRANSLATION = 275;
    static constexpr std::int32_t VISIBILITY = 276;

    // For the file reader, before read fills the fields.
    AnimationTrack();
    // No controller: the track contributes nothing until it has one.
    AnimationTrack(com::velmora::memory::Reference<KeyframeSequence> sequence, std::int32_t property);
    ~AnimationTrack() override;

    std::int32_t getTargetProperty() const { return targetProperty; }
    const com::velmora::memory::Reference<KeyframeSequence>& getKeyframeSequence() const {
        return keyframeSequence;
    }
    const com::velmora::memory::Reference<AnimationController>& getController() const { return controller; }
    void setController(com::velmora::memory::Reference<AnimationController> value);
    // How many times any track's controller was set: the animation step's plans, which
    // group tracks by controller, are made again when it moved.
    static std::uint32_t controllerChanges() { return controllerChangeCount; }
    // The controller's weight while it is active at t, else 0.
    float getWeight(std::int32_t t) const;
    // Adds the weighted sample at world time t into values; returns the validity in ms.
    std::int32_t getContribution(std::int32_t t,
                                 const com::velmora::memory::ArrayReference<float>& values) const;

    // Whether property is a JSR-184 property id and its values can have count
    // components.
    static bool componentCountFits(std::int32_t property, std::int32_t count);
    static bool isProperty(std::int32_t property) { return property >= ALPHA && property <= VISIBILITY; }

    std::int32_t getReferences(
        com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

private:
    // Fixed once the track is made: the animation plans of the objects holding the
    // track size their sample buffers by the sequence and group them by the property.
    com::velmora::memory::Reference<KeyframeSequence> keyframeSequence;
    // Set through setController only, which the count follows.
    com::velmora::memory::Reference<AnimationController> controller;
    std::int32_t targetProperty;
    static std::uint32_t controllerChangeCount;
};

} // namespace javax::microedition::m3g
