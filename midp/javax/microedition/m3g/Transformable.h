#pragma once
// Transformable: an Object3D with a node transformation made of a translation, an
// orientation quaternion, a scale and an optional general 4x4 matrix, in that order
// of application from the outside in: C = T R S M (a point meets M first). Only the
// three has-flags decide which components enter C, so an object without components
// skips the products.

#include "com/velmora/m3g/Quaternion.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Object3D.h"
#include "javax/microedition/m3g/Transform.h"

namespace javax::microedition::m3g {

class Transformable : public Object3D {
public:
    M3G_CLASS(Transformable, Object3D, 0x4D330101)

    Transformable();
    ~Transformable() override;

    // Copies the transform into the general matrix (made on first use, never removed);
    // null sets it to the identity.
    void setTransform(com::velmora::memory::Reference<Transform> transform);
    // Whether a component flag is set or a general matrix exists.
    bool hasCompositeTransform() const;
    // T R S M, or the identity with mask 0xFFF for no components.
    void getCompositeTransform(Transform& out) const;

    void setTranslation(float x, float y, float z);
    void setScale(float x, float y, float z);
    void setOrientation(float angle, float ax, float ay, float az);

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;

    com::velmora::memory::Reference<Transform> generalTransform;
    com::velmora::m3g::Quaternion orientation;
    float scale[3];
    float translation[3];
    bool hasTranslation;
    bool hasOrientation;
    bool hasScale;
};

} // namespace javax::microedition::m3g
