#include "javax/microedition/m3g/Graphics3D.h"

#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Sprite3D.h"

using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Graphics3D* Graphics3D::instance = nullptr;

Reference<Graphics3D> Graphics3D::getInstance() {
    if (!instance)
        new Graphics3D();
    return instance;
}

Graphics3D::Graphics3D()
    : items(new RenderingItem*[8]()), sortedItems(new RenderingItem*[8]()), itemCapacity(8), itemCount(0) {
    instance = this;
}

Graphics3D::~Graphics3D() {
    if (instance == this)
        instance = nullptr;
    for (std::int32_t i = 0; i < itemCapacity; ++i)
        delete items[i];
    delete[] items;
    delete[] sortedItems;
}

RenderingItem* Graphics3D::nextItem() {
    if (itemCount >= itemCapacity) {
        std::int32_t capacity = itemCapacity * 2;
        auto** grown = new RenderingItem*[capacity]();
        for (std::int32_t i = 0; i < itemCapacity; ++i)
            grown[i] = items[i];
        delete[] items;
        items = grown;
        delete[] sortedItems;
        sortedItems = new RenderingItem*[capacity]();
        itemCapacity = capacity;
    }
    RenderingItem*& item = items[itemCount++];
    if (!item)
        item = new RenderingItem();
    return item;
}

void Graphics3D::addRenderingItem(Sprite3D* sprite, Reference<Transform> transform) {
    RenderingItem* item = nextItem();
    Appearance* appearance = sprite->getAppearance().get();
    item->sprite = sprite;
    item->mesh = nullptr;
    item->submesh = 0;
    item->transform = std::move(transform);
    item->skinnedMesh = nullptr;
    item->scope = sprite->getScope();
    item->layer = appearance->getLayer();
    item->blended = appearance->getCompositingMode() &&
                    appearance->getCompositingMode()->blending != CompositingMode::REPLACE;
    item->texture = nullptr;
}

} // namespace javax::microedition::m3g
