/*
 * Loads a polygon mode's culling, shading, winding and three switches from an M3G stream,
 * rejecting enumeration values outside the class constants, and copies the six settings into a
 * fresh object.
 */
#include "javax/microedition/m3g/PolygonMode.h"

#include "com/velmora/m3g/M3GInputStream.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

PolygonMode::PolygonMode()
    : culling(CULL_BACK), winding(WINDING_CCW), shading(SHADE_SMOOTH), twoSidedLightingEnabled(false),
      localCameraLightingEnabled(false), perspectiveCorrectionEnabled(false) {}

void PolygonMode::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    // The stream holds culling, shading, then winding, which is not the order the fields are
    // declared in, so these reads must keep this sequence.
    culling = s->readByte();
    shading = s->readByte();
    winding = s->readByte();
    twoSidedLightingEnabled = s->readBoolean();
    localCameraLightingEnabled = s->readBoolean();
    perspectiveCorrectionEnabled = s->readBoolean();
    // After a failed read the values are left unchecked, so a broken stream is not also reported
    // as a bad enumeration.
    if (s->failed())
        return;
    // Only the first bad field is reported; for example, culling 163 fails as "culling 163" and
    // leaves shading and winding unchecked.
    if (culling < CULL_BACK || culling > CULL_NONE)
        s->fail(M3GInputStream::kEnumeration, "culling " + std::to_string(culling));
    else if (shading != SHADE_FLAT && shading != SHADE_SMOOTH)
        s->fail(M3GInputStream::kEnumeration, "shading " + std::to_string(shading));
    else if (winding != WINDING_CCW && winding != WINDING_CW)
        s->fail(M3GInputStream::kEnumeration, "winding " + std::to_string(winding));
}

// The copy starts from the defaults and then takes all six settings.
Reference<Object3D> PolygonMode::getDublicate() {
    Reference<PolygonMode> copy(new PolygonMode());
    copy->culling = culling;
    copy->winding = winding;
    copy->shading = shading;
    copy->twoSidedLightingEnabled = twoSidedLightingEnabled;
    copy->localCameraLightingEnabled = localCameraLightingEnabled;
    copy->perspectiveCorrectionEnabled = perspectiveCorrectionEnabled;
    return copy;
}

} // namespace javax::microedition::m3g
