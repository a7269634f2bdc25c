#include "javax/microedition/m3g/Appearance.h"

#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"

using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Appearance::Appearance() : layer(0) {}

Appearance::~Appearance() {
    fog = nullptr;
    compositingMode = nullptr;
}

void Appearance::setCompositingMode(Reference<CompositingMode> mode) {
    compositingMode = std::move(mode);
}

void Appearance::setFog(Reference<Fog> value) {
    fog = std::move(value);
}

Reference<Object3D> Appearance::getDublicate() {
    Reference<Appearance> copy(new Appearance());
    copy->layer = layer;
    copy->compositingMode = compositingMode;
    copy->fog = fog;
    return copy;
}

} // namespace javax::microedition::m3g
