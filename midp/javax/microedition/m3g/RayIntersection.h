#pragma once
// RayIntersection: what a pick finds, filled by the meshes a ray meets: the node hit,
// its submesh and the ray parameter of the hit. A negative distance means nothing has
// been hit yet; a later hit replaces an earlier one only when it is nearer.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace javax::microedition::m3g {

class Node;

class RayIntersection : public java::lang::Object {
public:
    RayIntersection();
    ~RayIntersection() override;

    com::velmora::memory::Reference<Node> intersected;
    std::int32_t submeshIndex;
    float distance;
};

} // namespace javax::microedition::m3g
