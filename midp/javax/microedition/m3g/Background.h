#pragma once
// Background: how the render target is cleared before a World is drawn: whether the
// colour and depth buffers are cleared, the clear colour, and an optional image drawn
// as the backdrop with its image modes (BORDER or REPEAT per axis) and the crop
// rectangle mapped onto the viewport.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class Background : public Object3D {
public:
    M3G_CLASS(Background, Object3D, 0x4D330004)

    static constexpr std::int32_t BORDER = 32;
    static constexpr std::int32_t REPEAT = 33;

    // Clears colour and depth with transparent black; no image.
    Background();
    ~Background() override;

    bool isColorClearEnabled() const { return colorClearEnabled; }
    bool isDepthClearEnabled() const { return depthClearEnabled; }
    std::int32_t getColor() const { return color; }
    com::velmora::memory::Reference<Image2D> getImage() const { return image; }
    std::int32_t getImageModeX() const { return imageModeX; }
    std::int32_t getImageModeY() const { return imageModeY; }
    std::int32_t getCropX() const { return cropX; }
    std::int32_t getCropY() const { return cropY; }
    std::int32_t getCropWidth() const { return cropWidth; }
    std::int32_t getCropHeight() const { return cropHeight; }
    void setColor(std::int32_t argb) { color = argb; }
    void setColorClearEnable(bool enable) { colorClearEnabled = enable; }
    // A non-null image makes the crop rectangle the whole image; null keeps it.
    void setImage(com::velmora::memory::Reference<Image2D> value);

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    bool colorClearEnabled;
    bool depthClearEnabled;
    std::int32_t color;
    com::velmora::memory::Reference<Image2D> image;
    std::int32_t imageModeX;
    std::int32_t imageModeY;
    std::int32_t cropX;
    std::int32_t cropY;
    std::int32_t cropWidth;
    std::int32_t cropHeight;
};

} // namespace javax::microedition::m3g
