// Graphics3D: queueing the submeshes of meshes.

#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Mesh.h"

using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

void Graphics3D::addRenderingItem(Mesh* mesh, std::int32_t submesh, Reference<Transform> transform,
                                  std::int32_t scope, SkinnedMesh* skinned) {
    RenderingItem* item = nextItem();
    Appearance* appearance = mesh->getAppearance(submesh);
    item->sprite = nullptr;
    item->mesh = mesh;
    item->submesh = submesh;
    item->transform = std::move(transform);
    item->skinnedMesh = skinned;
    item->scope = scope;
    item->layer = appearance->getLayer();
    item->blended = appearance->getCompositingMode() &&
                    appearance->getCompositingMode()->blending != CompositingMode::REPLACE;
    item->texture = appearance->texture.get();
}

} // namespace javax::microedition::m3g
