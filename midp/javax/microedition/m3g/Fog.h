#pragma once
// Fog: the fog attribute of an Appearance: its mode (EXPONENTIAL with a density, or
// LINEAR between a near and a far distance) and its colour. A plain data holder; the
// renderer maps it to GL fog or to per-vertex fog factors.

#include <cstdint>

#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class Fog : public Object3D {
public:
    M3G_CLASS(Fog, Object3D, 0x4D330007)

    static constexpr std::int32_t EXPONENTIAL = 80;
    static constexpr std::int32_t LINEAR = 81;

    // LINEAR from 0 to 1, density 1, black.
    Fog();
    ~Fog() override;

    std::int32_t getMode() const { return mode; }
    float getDensity() const { return density; }
    float getNearDistance() const { return nearDistance; }
    float getFarDistance() const { return farDistance; }
    std::int32_t getColor() const { return color; }

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t mode;
    float density;
    float nearDistance;
    float farDistance;
    std::int32_t color; // 0x00RRGGBB from files; an animated colour keeps getColor's alpha
};

} // namespace javax::microedition::m3g
