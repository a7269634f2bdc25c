/*
 * Implements Background. setImage ties the crop rectangle to a newly set image. updateProperty
 * applies ALPHA, COLOR and CROP tracks to the clear colour and the crop, and passes any other
 * property to Object3D. read loads the fields in file order and then checks both image modes.
 * Because setImage resets the crop, read and getDublicate set the image before they set the crop
 * values.
 */
#include "javax/microedition/m3g/Background.h"

#include <algorithm>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Image2D.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Background::Background()
    : colorClearEnabled(true), depthClearEnabled(true), color(0), imageModeX(BORDER), imageModeY(BORDER),
      cropX(0), cropY(0), cropWidth(0), cropHeight(0) {}

Background::~Background() {
    image = nullptr;
}

void Background::setImage(Reference<Image2D> value) {
    image = std::move(value);
    if (!image)
        return;
    cropX = 0;
    cropY = 0;
    cropWidth = image->getWidth();
    cropHeight = image->getHeight();
}

bool Background::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::ALPHA:
    case AnimationTrack::COLOR:
    case AnimationTrack::CROP:
        return true;
    default:
        return Object3D::isCompatible(track);
    }
}

void Background::updateProperty(std::int32_t property, ArrayReference<float> values) {
    switch (property) {
    // ALPHA keeps the RGB bits of color and takes only the top byte of the sampled colour, and
    // COLOR does the opposite. For example, color 0x80FF0000 with a COLOR sample of 0x1200FF00
    // becomes 0x8000FF00.
    case AnimationTrack::ALPHA:
        color =
            static_cast<std::int32_t>((static_cast<std::uint32_t>(color) & 0x00FFFFFFu) |
                                      (static_cast<std::uint32_t>(Object3D::getColor(values)) & 0xFF000000u));
        break;
    case AnimationTrack::COLOR:
        color =
            static_cast<std::int32_t>((static_cast<std::uint32_t>(color) & 0xFF000000u) |
                                      (static_cast<std::uint32_t>(Object3D::getColor(values)) & 0x00FFFFFFu));
        break;
    case AnimationTrack::CROP:
        // The position is rounded and may be negative. Width and height change only with a
        // four-component sequence and are kept at 0 or more, so a two-component track moves the
        // crop without resizing it.
        cropX = rint(values[0]);
        cropY = rint(values[1]);
        if (values->length >= 4) {
            cropWidth = std::max(rint(values[2]), 0);
            cropHeight = std::max(rint(values[3]), 0);
        }
        break;
    default:
        Object3D::updateProperty(property, values);
        break;
    }
}

void Background::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    color = s->readColorRGBA();
    // setImage resets the crop to the whole image, so it must come before the crop is read;
    // otherwise the file's crop would be overwritten.
    setImage(objects->resolve<Image2D>(s, s->readObjectIndex(), "background image", false));
    imageModeX = s->readByte();
    imageModeY = s->readByte();
    cropX = s->readInt32();
    cropY = s->readInt32();
    cropWidth = s->readInt32();
    cropHeight = s->readInt32();
    depthClearEnabled = s->readBoolean();
    colorClearEnabled = s->readBoolean();
    // Validation is skipped after a read failure. Otherwise any mode other than BORDER or REPEAT
    // fails the stream, and the fields already set keep their values.
    if (s->failed())
        return;
    for (std::int32_t mode : {imageModeX, imageModeY})
        if (mode != BORDER && mode != REPEAT)
            return s->fail(M3GInputStream::kEnumeration, "image mode " + std::to_string(mode));
}

Reference<Object3D> Background::getDublicate() {
    Reference<Background> copy(new Background());
    copy->colorClearEnabled = colorClearEnabled;
    copy->depthClearEnabled = depthClearEnabled;
    copy->color = color;
    // setImage resets the crop, so the crop fields are copied after it.
    copy->setImage(image);
    copy->imageModeX = imageModeX;
    copy->imageModeY = imageModeY;
    copy->cropX = cropX;
    copy->cropY = cropY;
    copy->cropWidth = cropWidth;
    copy->cropHeight = cropHeight;
    return copy;
}

} // namespace javax::microedition::m3g
