#pragma once
// Appearance: the rendering attributes of one submesh or sprite: its layer (the first
// key of the draw order) and its attribute objects. So far the layer, the compositing
// mode and the fog, which sprites and the rendering queue use; the polygon mode,
// material and texture slots, the file read and getReferences come with the
// appearance work.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class Appearance : public Object3D {
public:
    M3G_CLASS(Appearance, Object3D, 0x4D330003)

    Appearance();
    ~Appearance() override;

    std::int32_t getLayer() const { return layer; }
    void setLayer(std::int32_t value) { layer = value; }
    void setCompositingMode(com::velmora::memory::Reference<CompositingMode> mode);
    const com::velmora::memory::Reference<CompositingMode>& getCompositingMode() const {
        return compositingMode;
    }
    void setFog(com::velmora::memory::Reference<Fog> value);
    const com::velmora::memory::Reference<Fog>& getFog() const { return fog; }

    // A new Appearance sharing the attribute objects.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t layer;
    com::velmora::memory::Reference<CompositingMode> compositingMode;
    com::velmora::memory::Reference<Fog> fog;
};

} // namespace javax::microedition::m3g
