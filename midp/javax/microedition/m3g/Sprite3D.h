#pragma once
// Sprite3D: a node showing a rectangle of an Image2D that faces the viewer at the
// node's position, at the crop size in pixels (unscaled) or at the projected size of
// the node's unit axes (scaled). A negative crop width or height mirrors the image:
// the crop then runs from its x or y back, so x 16, width -16 shows columns 15 to 0.
// A sprite needs an appearance to be queued and drawn.
//
// Sprites are drawn by the software path alone, as one rectangle fill at the depth and
// fog of the projected origin: on the OpenGL ES path draw returns at once. The depth
// offset of the sprite's CompositingMode follows the meshes' rule (-units x 65536).

#include <cstdint>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Node.h"

namespace javax::microedition::m3g {

class Sprite3D : public Node {
public:
    M3G_CLASS(Sprite3D, Node, 0x4D330012)

    // Unscaled, no image, no appearance, crop 0, 0, 0, 0.
    Sprite3D();
    // setImage(image) (which must not be null), then the appearance.
    Sprite3D(bool scaled, com::velmora::memory::Reference<Image2D> image,
             com::velmora::memory::Reference<Appearance> appearance);
    ~Sprite3D() override;

    // The image, with the crop set to the whole image.
    void setImage(com::velmora::memory::Reference<Image2D> value);
    const com::velmora::memory::Reference<Image2D>& getImage() const { return image; }
    void setAppearance(com::velmora::memory::Reference<Appearance> value);
    const com::velmora::memory::Reference<Appearance>& getAppearance() const { return appearance; }
    bool isScaledSprite() const { return isScaled; }
    void setCrop(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;
    // Queues the sprite when it has an appearance.
    void render(Graphics3D* g3d, com::velmora::memory::Reference<Transform> transform) override;
    void pick(std::int32_t scope, float ox, float oy, float oz, float dx, float dy, float dz,
              RayIntersection* result, Transform* transform) override;
    // Only scaled sprites can be picked.
    bool pickable() override { return pickingEnabled && isScaled; }

    // Draws the queued sprite (called by the renderer for each sprite item).
    void draw(Graphics3D* g3d, com::velmora::memory::Reference<Transform> transform);
    // The rectangle fill of the sprite at (x, y), width x height, clipped to the clip
    // rectangle of the buffers, with the appearance's flags.
    void draw(unsigned char* colorBuffer, unsigned char* depthBuffer, std::int32_t colorStride,
              std::int32_t depthStride, std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t fog,
              std::int32_t width, std::int32_t height, std::int32_t clipX, std::int32_t clipY,
              std::int32_t clipWidth, std::int32_t clipHeight);
    // The fill flags of the appearance, with the alpha threshold (0-255), depth
    // offset and fog colour they use; fog 65536 means none.
    com::velmora::m3g::FillerFlags fillFlags(std::int32_t fog, unsigned int& threshold,
                                             std::int32_t& depthOffset, unsigned int& fogColour) const;

    bool isScaled;
    com::velmora::memory::Reference<Image2D> image;
    com::velmora::memory::Reference<Appearance> appearance;
    std::int32_t cropX;
    std::int32_t cropY;
    std::int32_t cropWidth;
    std::int32_t cropHeight;
};

} // namespace javax::microedition::m3g
