/*
 * Implements an image node that the software renderer draws as one screen-aligned filled
 * rectangle. render only queues it with Graphics3D. draw(Graphics3D*, ...) projects the node's
 * origin through the view and screen matrices, sizes the rectangle from the crop or, when scaled,
 * from the projected unit axes, and works out a depth and a fog factor. fillFlags turns the
 * appearance's fog and compositing mode into filler flags, and the buffer-level draw passes
 * everything to Filler::FillRectangle. setImage sets the whole crop, read sets it directly, and a
 * CROP animation sets it per component.
 */
#include "javax/microedition/m3g/Sprite3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Fog.h"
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
    // setImage rejects a null image and resets the crop to the whole image.
    setImage(std::move(value));
    appearance = std::move(look);
}

Sprite3D::~Sprite3D() {
    image = nullptr;
    appearance = nullptr;
}

void Sprite3D::setImage(Reference<Image2D> value) {
    KROX_CHECK_NOT_NULL(value.get());
    // The image is stored before setCrop because the crop's size is read from it.
    image = std::move(value);
    setCrop(0, 0, image->getWidth(), image->getHeight());
}

void Sprite3D::setAppearance(Reference<Appearance> value) {
    appearance = std::move(value);
}

void Sprite3D::setCrop(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // The values are stored unchecked; negative sizes are kept, and the scaled-off path uses their
    // absolute values.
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
    // Position values are unclamped. Width and height change only when the track gives four values
    // and pass through clamp to -1024..1024, so a two-value track moves the crop and keeps its
    // size.
    cropX = rint(values[0]);
    cropY = rint(values[1]);
    if (values->length == 4) {
        cropWidth = clamp(rint(values[2]), -1024, 1024);
        cropHeight = clamp(rint(values[3]), -1024, 1024);
    }
}

void Sprite3D::read(M3GInputStream* s, M3GObjectList* objects) {
    Node::read(s, objects);
    // The image is resolved with true and the appearance with false. The crop comes straight from
    // the stream, not from setImage's reset.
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
    // setCrop must follow setImage, which would otherwise leave the crop at the whole image.
    copy->setCrop(cropX, cropY, cropWidth, cropHeight);
    return copy;
}

void Sprite3D::render(Graphics3D* g3d, Reference<Transform> transform) {
    // A sprite without an appearance is never queued.
    if (appearance)
        g3d->addRenderingItem(this, std::move(transform));
}

// Sprites are never hit by picks.
void Sprite3D::pick(std::int32_t, float, float, float, float, float, float, RayIntersection*, Transform*) {}

// The OpenGL ES path draws no sprites.
void Sprite3D::draw(Graphics3D* g3d, Reference<Transform> transform) {
    // Without a camera or an image nothing is drawn.
    if (com::velmora::m3g::OpenGL::instance || !g3d || !g3d->camera || !image)
        return;
    // The screen matrix is refreshed first so that the projection below uses the current camera.
    if (g3d->projectionDirty)
        g3d->updateScreenMatrix();
    // Node to camera, the projected origin.
    Transform m;
    if (transform)
        m.set(*transform);
    m.mulRight(g3d->view);
    const float* e = m.matrix;
    // Elements 12 to 14 hold the translation; dividing by element 15 gives the origin in camera
    // space.
    const float ox = e[12] / e[15], oy = e[13] / e[15], oz = e[14] / e[15];
    float px = ox, py = oy, pz = oz;
    g3d->screenMatrix.transform(px, py, pz);
    std::int32_t width, height;
    if (!isScaled) {
        // Without scaling the rectangle is the crop's size in pixels, whatever the distance.
        width = std::abs(cropWidth);
        height = std::abs(cropHeight);
    } else {
        // The projected length of the node's unit x and y axes at the origin.
        auto axis = [&](int column, bool alongX) {
            // Column c plus the translation is the tip of the node's unit axis; dividing it by its
            // w and subtracting the origin gives that axis in camera space.
            const float w = e[3 + 4 * column] + e[15];
            const float ax = (e[4 * column] + e[12]) / w - ox, ay = (e[4 * column + 1] + e[13]) / w - oy,
                        az = (e[4 * column + 2] + e[14]) / w - oz;
            const float length = std::sqrt(ax * ax + ay * ay + az * az);
            // A point that far from the origin along the camera's x or y axis is projected, and
            // its pixel distance from the projected origin becomes the size.
            float qx = ox + (alongX ? length : 0), qy = oy + (alongX ? 0 : length), qz = oz;
            g3d->screenMatrix.transform(qx, qy, qz);
            const float dx = qx - px, dy = qy - py, dz = qz - pz;
            float squared = dx * dx + dy * dy + dz * dz;
            // The cap keeps the value within what the unsigned cast accepts.
            squared = squared >= 0 ? std::min(squared, 4294967040.0f) : 0.0f; // NaN gives 0
            return static_cast<std::int32_t>(
                com::velmora::m3g::Utils::fastSqrt(static_cast<std::uint32_t>(squared)));
        };
        width = axis(0, true);
        height = axis(1, false);
    }
    if (width == 0 || height == 0)
        return;
    const float* s = g3d->screenMatrix.matrix;
    // This is the screen-matrix depth of the node origin, computed from the homogeneous position
    // without the divide.
    const float zs = s[2] * e[12] + s[6] * e[13] + s[10] * e[14] + s[14] * e[15];
    Camera* camera = g3d->camera.get();
    // A sprite behind the camera or past the far value is skipped.
    if (zs < 0 || zs > camera->getFar())
        return;
    // Float to int, saturated (far distances can be large; NaN gives 0).
    auto toInt = [](double f) {
        return f == f ? static_cast<std::int32_t>(std::clamp(f, -2147483520.0, 2147483520.0)) : 0;
    };
    // Depth is in units of 1/4096: for example, zs 0.5 gives 2048 plus the camera's depth offset.
    const std::int32_t depth = toInt(double(zs) * 4096 + camera->getDepthOffset());
    // A value of 65536 means no fog; fillFlags turns fog off for exactly this value.
    std::int32_t fog = 65536;
    if (appearance && appearance->fog) {
        const Fog& f = *appearance->fog;
        // fogZ is zs in 4096ths: zs 0.5 gives 32768 >> 4 = 2048.
        const std::int32_t fogZ = toInt(double(zs) * 65536) >> 4;
        if (f.getMode() == Fog::EXPONENTIAL) {
            // The density is taken in 4096ths and multiplied by fogZ, and the product is shifted
            // back by 12.
            fog = Graphics3D::exponentialFog(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                (std::int64_t(toInt(double(f.getDensity()) * 4096)) * fogZ) >> 12, INT32_MIN, INT32_MAX)));
        } else {
            const float n = camera->getNear(), fa = camera->getFar();
            // The fog's near and far distances are mapped into the same 4096ths depth scale as
            // fogZ.
            const std::int32_t far = toInt(double(fa) * (f.getFarDistance() - n) / (fa - n) * 4096);
            const std::int32_t near = toInt(double(fa) * (f.getNearDistance() - n) / (fa - n) * 4096);
            if (far != near) {
                // The scale runs the factor from 65536 at the near value to 0 at the far one. For
                // example, near 0 and far 4096 give scale 262144, and fogZ 2048 yields 262144*2048
                // >> 14 = 32768. Equal near and far values leave the fog off.
                const std::int64_t scale = std::int64_t(0x40000000) / (std::int64_t(far) - near);
                fog = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>((scale * (std::int64_t(far) - fogZ)) >> 14, 0, 65536));
            }
        }
    }
    // The rectangle is centred on the projected origin and clipped to the whole target buffer.
    draw(reinterpret_cast<unsigned char*>(g3d->targetPixels),
         reinterpret_cast<unsigned char*>(g3d->depthBuffer), g3d->colorStride, g3d->depthStride,
         toInt(px) - (width >> 1), toInt(py) - (height >> 1), depth, fog, width, height, 0, 0,
         g3d->bufferWidth, g3d->bufferHeight);
}

com::velmora::m3g::FillerFlags Sprite3D::fillFlags(std::int32_t fog, unsigned int& threshold,
                                                   std::int32_t& depthOffset, unsigned int& fogColour) const {
    using com::velmora::m3g::Filler;
    com::velmora::m3g::FillerFlags flags = 0;
    fogColour = 0;
    // Fog is applied only when a factor was computed and the appearance still has a fog.
    if (fog != 65536 && appearance && appearance->fog) {
        flags |= Filler::FILL_FOG;
        fogColour = static_cast<unsigned int>(appearance->fog->getColor());
    }
    const CompositingMode* c = appearance ? appearance->compositingMode.get() : nullptr;
    // With no compositing mode the sprite is depth-tested and written like a default opaque
    // surface.
    if (!c) {
        threshold = 0;
        depthOffset = 0;
        return flags | Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE | Filler::FILL_STORE_RGB |
               Filler::FILL_STORE_ALPHA;
    }
    // The threshold is truncated: for example, 0.5 gives 127.
    threshold = static_cast<unsigned int>(c->alphaThreshold * 255.0f);
    if (threshold != 0)
        flags |= Filler::FILL_ALPHA_TEST;
    // The meshes' rule: units of 1/65536 of the depth range, nearer for positive units.
    depthOffset = -com::velmora::m3g::Utils::floatToIntShifted(c->depthOffsetUnits, 16);
    if (c->depthTestEnabled)
        flags |= Filler::FILL_DEPTH_TEST;
    if (c->depthWriteEnabled)
        flags |= Filler::FILL_DEPTH_STORE;
    if (c->colorWriteEnabled)
        flags |= Filler::FILL_STORE_RGB;
    if (c->alphaWriteEnabled)
        flags |= Filler::FILL_STORE_ALPHA;
    // An alpha test, any blending other than REPLACE or a disabled colour or alpha write all send
    // drawing through the blend path.
    if (threshold != 0 || c->blending != CompositingMode::REPLACE || !c->colorWriteEnabled ||
        !c->alphaWriteEnabled)
        flags |= Filler::FILL_BLEND;
    std::uint32_t mode = 0;
    // REPLACE and any unlisted value keep mode 0; the mode number is stored in the flags above
    // FILL_MODE_SHIFT.
    switch (c->blending) {
    case CompositingMode::ALPHA:
        mode = 1;
        break;
    case CompositingMode::ALPHA_ADD:
        mode = 2;
        break;
    case CompositingMode::MODULATE:
        mode = 3;
        break;
    case CompositingMode::MODULATE_X2:
        mode = 4;
        break;
    default:
        break;
    }
    return flags | mode << Filler::FILL_MODE_SHIFT;
}

void Sprite3D::draw(unsigned char* colorBuffer, unsigned char* depthBuffer, std::int32_t colorStride,
                    std::int32_t depthStride, std::int32_t x, std::int32_t y, std::int32_t depth,
                    std::int32_t fog, std::int32_t width, std::int32_t height, std::int32_t clipX,
                    std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) {
    // Nothing is drawn without a colour buffer or an image.
    if (!colorBuffer || !image)
        return;
    unsigned int threshold, fogColour;
    std::int32_t depthOffset;
    const com::velmora::m3g::FillerFlags flags = fillFlags(fog, threshold, depthOffset, fogColour);
    // The buffers are offset to the clip origin, at 4 bytes per colour pixel and 2 per depth
    // pixel. The depth buffer may be absent and is then passed as null.
    com::velmora::m3g::Filler::FillRectangle(
        colorBuffer + std::size_t(clipY) * colorStride + std::size_t(clipX) * 4,
        depthBuffer ? depthBuffer + std::size_t(clipY) * depthStride + std::size_t(clipX) * 2 : nullptr,
        colorStride, depthStride, clipWidth, clipHeight, x, y, depth, fog, width, height, flags, image.get(),
        threshold, depthOffset, fogColour, cropX, cropY, cropWidth, cropHeight);
}

} // namespace javax::microedition::m3g
