/*
 * Implements Appearance. The setters replace single references, and the texture accessors allow
 * only slot 0. getReferences lists the attribute objects after the base class's references. read
 * loads the layer, four attribute references and a list of textures in fixed file order, and
 * getDublicate shares the attribute objects rather than copying them.
 */
#include "javax/microedition/m3g/Appearance.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Appearance::Appearance() : layer(0) {}

Appearance::~Appearance() {
    fog = nullptr;
    material = nullptr;
    texture = nullptr;
    compositingMode = nullptr;
    polygonMode = nullptr;
}

void Appearance::setPolygonMode(Reference<PolygonMode> mode) {
    polygonMode = std::move(mode);
}

void Appearance::setCompositingMode(Reference<CompositingMode> mode) {
    compositingMode = std::move(mode);
}

void Appearance::setMaterial(Reference<Material> value) {
    material = std::move(value);
}

void Appearance::setFog(Reference<Fog> value) {
    fog = std::move(value);
}

void Appearance::setTexture(std::int32_t index, Reference<Texture2D> value) {
    KROX_CHECK_INDEX(index, 1);
    texture = std::move(value);
}

Reference<Texture2D> Appearance::getTexture(std::int32_t index) const {
    KROX_CHECK_INDEX(index, 1);
    return texture;
}

std::int32_t Appearance::getReferences(ArrayReference<Reference<Object3D>> refs) {
    std::int32_t n = Object3D::getReferences(refs);
    addReference(refs, n, polygonMode.get());
    addReference(refs, n, compositingMode.get());
    addReference(refs, n, material.get());
    addReference(refs, n, fog.get());
    addReference(refs, n, texture.get());
    return n;
}

void Appearance::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    // The layer comes from a single byte. Compositing mode, fog, polygon mode and material follow
    // in this order, which the reads must keep.
    layer = s->readByte();
    compositingMode = objects->resolve<CompositingMode>(s, s->readObjectIndex(), "compositing mode", false);
    fog = objects->resolve<Fog>(s, s->readObjectIndex(), "fog", false);
    polygonMode = objects->resolve<PolygonMode>(s, s->readObjectIndex(), "polygon mode", false);
    material = objects->resolve<Material>(s, s->readObjectIndex(), "material", false);
    auto count = static_cast<std::uint32_t>(s->readUInt32());
    // Each texture entry is taken as 4 bytes, so a count of 3 needs 12 bytes left. The product is
    // widened to 64 bits so that a count near the 32-bit limit cannot wrap past the check.
    if (!s->fits(std::int64_t(count) * 4, "textures"))
        return;
    // The loop stops at the first failure. A count of 0 leaves the texture as it was, which after
    // construction is null.
    for (std::uint32_t i = 0; i < count && !s->failed(); ++i) {
        Reference<Texture2D> t = objects->resolve<Texture2D>(s, s->readObjectIndex(), "texture", false);
        // Entries after the first are still resolved, so they are checked against the object list,
        // but only the first one fills the slot.
        if (i == 0)
            texture = std::move(t);
    }
}

Reference<Object3D> Appearance::getDublicate() {
    Reference<Appearance> copy(new Appearance());
    copy->layer = layer;
    copy->polygonMode = polygonMode;
    copy->compositingMode = compositingMode;
    copy->texture = texture;
    copy->material = material;
    copy->fog = fog;
    return copy;
}

} // namespace javax::microedition::m3g
