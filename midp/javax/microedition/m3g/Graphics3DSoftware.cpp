// The software path of Graphics3D: the renderer's own colour and depth buffers, the
// software clear, the geometry pipeline's drawing of one submesh and the blit of the
// colour buffer on release. Not built yet: a pass without an OpenGL surface binds,
// clears and draws nothing.
#include "javax/microedition/m3g/Graphics3D.h"

namespace javax::microedition::m3g {

void Graphics3D::bindSoftware() {}

void Graphics3D::releaseSoftware() {}

void Graphics3D::clearSoftware(Background*) {}

void Graphics3D::renderSoftware(VertexBuffer*, IndexBuffer*, Appearance*, Transform*, std::int32_t,
                                SkinnedMesh*) {}

} // namespace javax::microedition::m3g
