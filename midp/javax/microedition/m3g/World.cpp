/*
 * Sets and loads a World's active camera and background. read lets Group consume its fields first,
 * then reads two object indices, camera before background, matching the order in the stream.
 */
#include "javax/microedition/m3g/World.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

World::World() = default;

// Drops both references in the destructor body, before the Group part is destroyed.
World::~World() {
    activeCamera = nullptr;
    background = nullptr;
}

void World::setActiveCamera(Reference<Camera> camera) {
    activeCamera = std::move(camera);
}

void World::setBackground(Reference<Background> value) {
    background = std::move(value);
}

void World::read(M3GInputStream* s, M3GObjectList* objects) {
    Group::read(s, objects);
    activeCamera = objects->resolve<Camera>(s, s->readObjectIndex(), "active camera", false);
    background = objects->resolve<Background>(s, s->readObjectIndex(), "background", false);
}

} // namespace javax::microedition::m3g
