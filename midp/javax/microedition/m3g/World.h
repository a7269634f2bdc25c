#pragma once
// World: the Group at the root of a scene, with the active camera and the background
// that rendering a World uses. Its references (for find) are its tracks and
// children, not its camera or background, and it duplicates into a plain Group.

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Group.h"

namespace javax::microedition::m3g {

class World : public Group {
public:
    M3G_CLASS(World, Group, 0x4D330016)

    World();
    ~World() override;

    void setActiveCamera(com::velmora::memory::Reference<Camera> camera);
    void setBackground(com::velmora::memory::Reference<Background> value);
    const com::velmora::memory::Reference<Camera>& getActiveCamera() const { return activeCamera; }
    const com::velmora::memory::Reference<Background>& getBackground() const { return background; }

    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;

    com::velmora::memory::Reference<Background> background;
    com::velmora::memory::Reference<Camera> activeCamera;
};

} // namespace javax::microedition::m3g
