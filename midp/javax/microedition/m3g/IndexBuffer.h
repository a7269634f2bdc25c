#pragma once
// IndexBuffer: the abstract base of the objects that say which vertices of a
// VertexBuffer make a submesh's triangles. TriangleStripArray is its only kind.

#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class IndexBuffer : public Object3D {
public:
    M3G_CLASS(IndexBuffer, Object3D, 0x4D330103)

    IndexBuffer();
    ~IndexBuffer() override;
};

} // namespace javax::microedition::m3g
