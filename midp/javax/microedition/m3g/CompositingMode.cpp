#include "javax/microedition/m3g/CompositingMode.h"

using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

CompositingMode::CompositingMode()
    : blending(REPLACE), alphaThreshold(0), depthOffsetFactor(0), depthOffsetUnits(0), depthTestEnabled(true),
      depthWriteEnabled(true), colorWriteEnabled(true), alphaWriteEnabled(true) {}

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
