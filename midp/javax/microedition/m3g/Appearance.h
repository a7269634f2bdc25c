#pragma once
// Appearance: the rendering attributes of one submesh or sprite: its layer (the first
// key of the draw order) and references to a CompositingMode, a PolygonMode, a
// Material, a Fog and one Texture2D (texture unit 0, the only one the renderer has).
// A null reference means the renderer's default for that attribute. The renderer
// reads the fields directly.
//
// A file's appearance may list several textures: the first fills the slot, the
// others are resolved (so they are checked and count as referenced) and dropped.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/Object3D.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"

namespace javax::microedition::m3g {

class Appearance : public Object3D {
public:
    M3G_CLASS(Appearance, Object3D, 0x4D330003)

    // Layer 0, no attribute objects.
    Appearance();
    ~Appearance() override;

    std::int32_t getLayer() const { return layer; }
    void setLayer(std::int32_t value) { layer = value; }
    void setPolygonMode(com::velmora::memory::Reference<PolygonMode> mode);
    const com::velmora::memory::Reference<PolygonMode>& getPolygonMode() const { return polygonMode; }
    void setCompositingMode(com::velmora::memory::Reference<CompositingMode> mode);
    const com::velmora::memory::Reference<CompositingMode>& getCompositingMode() const {
        return compositingMode;
    }
    void setMaterial(com::velmora::memory::Reference<Material> value);
    const com::velmora::memory::Reference<Material>& getMaterial() const { return material; }
    void setFog(com::velmora::memory::Reference<Fog> value);
    const com::velmora::memory::Reference<Fog>& getFog() const { return fog; }
    // The texture slot; index must be 0.
    void setTexture(std::int32_t index, com::velmora::memory::Reference<Texture2D> value);
    com::velmora::memory::Reference<Texture2D> getTexture(std::int32_t index) const;

    // The tracks, then the polygon mode, compositing mode, material, fog and texture
    // that are set.
    std::int32_t getReferences(
        com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A new Appearance with the same layer sharing the very same attribute objects.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t layer;
    com::velmora::memory::Reference<PolygonMode> polygonMode;
    com::velmora::memory::Reference<CompositingMode> compositingMode;
    com::velmora::memory::Reference<Texture2D> texture;
    com::velmora::memory::Reference<Material> material;
    com::velmora::memory::Reference<Fog> fog;
};

} // namespace javax::microedition::m3g
