/*
 * Starts a pick result with no hit at distance -1 and releases the hit node when destroyed.
 */
#include "javax/microedition/m3g/RayIntersection.h"

#include "javax/microedition/m3g/Node.h"

namespace javax::microedition::m3g {

RayIntersection::RayIntersection() : submeshIndex(0), distance(-1.0f) {}

RayIntersection::~RayIntersection() {
    intersected = nullptr;
}

} // namespace javax::microedition::m3g
