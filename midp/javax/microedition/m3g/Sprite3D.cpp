#include "javax/microedition/m3g/Sprite3D.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Sprite3D::Sprite3D() : isScaled(false), cropX(0), cropY(0), cropWidth(0), cropHeight(0) {}

Sprite3D::Sprite3D(bool scaled, Reference<Image2D> value, Reference<Appearance> look) : Sprite3D() {
    isScaled = scaled;
    setImage(std::move(value));
    appearance = std::move(look);
}

Sprite3D::~Sprite3D() {
    image = nullptr;
    appearance = nullptr;
}

void Sprite3D::setImage(Reference<Image2D> value) {
    KROX_CHECK_NOT_NULL(value.get());
    image = std::move(value);
    setCrop(0, 0, image->getWidth(), image->getHeight());
}

void Sprite3D::setAppearance(Reference<Appearance> value) {
    appearance = std::move(value);
}

void Sprite3D::setCrop(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    cropX = x;
    cropY = y;
    cropWidth = width;
    cropHeight = height;
}

bool Sprite3D::isCompatible(AnimationTrack* track) {
    return track->getTargetProperty() == AnimationTrack::CROP || Node::isCompatible(track);
}

void Sprite3D::updateProperty(std::int32_t property, ArrayReference<float> values) {
    if (property != AnimationTrack::CROP) {
        Node::updateProperty(property, values);
        return;
    }
    cropX = rint(values[0]);
    cropY = rint(values[1]);
    if (values->length == 4) {
        cropWidth = clamp(rint(values[2]), -1024, 1024);
        cropHeight = clamp(rint(values[3]), -1024, 1024);
    }
}

void Sprite3D::read(M3GInputStream* s, M3GObjectList* objects) {
    Node::read(s, objects);
    image = objects->resolve<Image2D>(s, s->readObjectIndex(), "sprite image", true);
    appearance = objects->resolve<Appearance>(s, s->readObjectIndex(), "sprite appearance", false);
    isScaled = s->readBoolean();
    cropX = s->readInt32();
    cropY = s->readInt32();
    cropWidth = s->readInt32();
    cropHeight = s->readInt32();
}

Reference<Object3D> Sprite3D::getDublicate() {
    Reference<Sprite3D> copy(new Sprite3D());
    copy->isScaled = isScaled;
    if (image)
        copy->setImage(image);
    copy->appearance = appearance;
    copy->setCrop(cropX, cropY, cropWidth, cropHeight);
    return copy;
}

void Sprite3D::render(Graphics3D* g3d, Reference<Transform> transform) {
    if (appearance)
        g3d->addRenderingItem(this, std::move(transform));
}

void Sprite3D::pick(std::int32_t, float, float, float, float, float, float, RayIntersection*, Transform*) {}

// The OpenGL ES path draws no sprites; the software drawing comes with the software
// renderer.
void Sprite3D::draw(Graphics3D*, Reference<Transform>) {}

} // namespace javax::microedition::m3g
