/*
 * Holds the per-fragment compositing state: depth test and depth write, colour and alpha write,
 * the blending mode, the alpha threshold and the depth offset. read takes the fields in fixed file
 * order and checks the blending value last, and getDublicate copies every field into a new object.
 */
#include "javax/microedition/m3g/CompositingMode.h"

#include "com/velmora/m3g/M3GInputStream.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

CompositingMode::CompositingMode()
    : blending(REPLACE), alphaThreshold(0), depthOffsetFactor(0), depthOffsetUnits(0), depthTestEnabled(true),
      depthWriteEnabled(true), colorWriteEnabled(true), alphaWriteEnabled(true) {}

void CompositingMode::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    depthTestEnabled = s->readBoolean();
    depthWriteEnabled = s->readBoolean();
    colorWriteEnabled = s->readBoolean();
    alphaWriteEnabled = s->readBoolean();
    blending = s->readByte();
    // The threshold byte is scaled towards 0..1; for example, a byte of 51 gives about 0.2.
    alphaThreshold = static_cast<float>(s->readByte()) * 0.003921569f;
    depthOffsetFactor = s->readFloat32();
    depthOffsetUnits = s->readFloat32();
    // Any blending value outside ALPHA..REPLACE fails the stream. The check is skipped after an
    // earlier read failure.
    if (!s->failed() && (blending < ALPHA || blending > REPLACE))
        s->fail(M3GInputStream::kEnumeration, "blending " + std::to_string(blending));
}

Reference<Object3D> CompositingMode::getDublicate() {
    Reference<CompositingMode> copy(new CompositingMode());
    copy->blending = blending;
    copy->alphaThreshold = alphaThreshold;
    copy->depthOffsetFactor = depthOffsetFactor;
    copy->depthOffsetUnits = depthOffsetUnits;
    copy->depthTestEnabled = depthTestEnabled;
    copy->depthWriteEnabled = depthWriteEnabled;
    copy->colorWriteEnabled = colorWriteEnabled;
    copy->alphaWriteEnabled = alphaWriteEnabled;
    return copy;
}

} // namespace javax::microedition::m3g
