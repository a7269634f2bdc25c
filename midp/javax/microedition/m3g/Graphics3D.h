#pragma once
// Graphics3D: the single 3D renderer. So far its rendering queue: the pooled
// RenderingItem records that scene traversal fills (sprites here; meshes join with
// the mesh work), growing from 8 by doubling and reused from frame to frame. Target
// binding, the camera, sorting and drawing come with the renderer work.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "javax/microedition/m3g/RenderingItem.h"
#include "javax/microedition/m3g/Transform.h"

namespace javax::microedition::m3g {

class Sprite3D;

class Graphics3D : public java::lang::Object {
public:
    static constexpr std::int32_t TRUE_COLOR = 8;
    static constexpr std::int32_t ANTIALIAS = 2;

    // The one renderer, made on first use.
    static com::velmora::memory::Reference<Graphics3D> getInstance();
    static Graphics3D* instance;

    Graphics3D();
    ~Graphics3D() override;
    Graphics3D(const Graphics3D&) = delete;
    Graphics3D& operator=(const Graphics3D&) = delete;

    // Queues a sprite with its node-to-world transform (the sprite's scope, its
    // appearance's layer and blending).
    void addRenderingItem(Sprite3D* sprite, com::velmora::memory::Reference<Transform> transform);

    RenderingItem** items;
    RenderingItem** sortedItems;
    std::int32_t itemCapacity;
    std::int32_t itemCount;

private:
    // The record at position itemCount, made when the position is first used.
    RenderingItem* nextItem();
};

} // namespace javax::microedition::m3g
