// The renderer's life, target binding, camera, lights, queue and the scene-level
// render operations; the path-specific bodies are in Graphics3DGL.cpp and
// Graphics3DSoftware.cpp.
//
// [SECTION] Instance
// [SECTION] Target
// [SECTION] Camera and lights
// [SECTION] Queue
// [SECTION] Rendering
#include "javax/microedition/m3g/Graphics3D.h"

#include <cstdio>

#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/Checks.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/World.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;

namespace javax::microedition::m3g {

namespace {

// A caller's fault: said once per kind on stderr; checked builds stop here.
void fault(bool& said, const char* sentence) {
    // The flag limits the stderr line to once per kind, but the assert is reached on every call.
    if (!said) {
        said = true;
        std::fprintf(stderr, "krox: Graphics3D: %s\n", sentence);
    }
    KROX_ASSERT(false, sentence);
}

// One flag per fault kind, shared by clear, canDraw and both render overloads, so each message
// appears once whichever caller meets it first.
bool saidNoTarget = false;
bool saidNoCamera = false;
bool saidNoBackground = false;

} // namespace

// [SECTION] Instance

Graphics3D* Graphics3D::instance = nullptr;

// The constructor stores itself in instance, so the new expression's result needs no keeping; the
// returned Reference holds the renderer from then on.
Reference<Graphics3D> Graphics3D::getInstance() {
    if (!instance)
        new Graphics3D();
    return instance;
}

Graphics3D::Graphics3D()
    : lastAppearance(nullptr), lastTexture(nullptr), colorBuffer(nullptr), targetPixels(nullptr),
      depthBuffer(nullptr), pixelCount(0), colorCapacity(0), depthCapacity(0), bufferWidth(0),
      bufferHeight(0), colorStride(0), depthStride(0), imageTarget(nullptr), graphicsTarget(nullptr),
      viewportX(0), viewportY(0), viewportWidth(0), viewportHeight(0), depthRangeNear(0.0f),
      depthRangeFar(1.0f), projectionDirty(true), antialias(false), depthBufferEnabled(true),
      items(new RenderingItem*[8]()), sortedItems(new RenderingItem*[8]()), itemCapacity(8), itemCount(0),
      transformPoolNext(0) {
    instance = this;
    if (OpenGL::instance) {
        static const GLfixed black[4] = {0, 0, 0, 0};
        // Zero scene ambient replaces GL's default, so ambient light reaches a mesh only through
        // enabled Light slots.
        glLightModelxv(GL_LIGHT_MODEL_AMBIENT, black);
    }
}

Graphics3D::~Graphics3D() {
    if (instance == this)
        instance = nullptr;
    // All slots up to itemCapacity are deleted, not just itemCount: records outlive passes and are
    // made lazily, so unused slots are still null from the zeroing new[]() and deleting them does
    // nothing.
    for (std::int32_t i = 0; i < itemCapacity; ++i)
        delete items[i];
    delete[] items;
    delete[] sortedItems;
    delete[] colorBuffer;
    delete[] depthBuffer;
}

// [SECTION] Target

void Graphics3D::bindTarget(Reference<java::lang::Object> object, bool depthBuffer, std::int32_t hints) {
    // Everything from the previous binding is reset before the null check, so a null target leaves
    // the renderer unbound and later clear or render calls report the missing target.
    antialias = false;
    depthBufferEnabled = depthBuffer;
    imageTarget = nullptr;
    graphicsTarget = nullptr;
    target = object;
    if (!object) {
        static bool said = false;
        fault(said, "bindTarget with a null target");
        return;
    }
    // Anything that is not a Graphics is taken as an Image2D without a further check.
    if (object->instanceOf(Graphics::CLASS_ID)) {
        graphicsTarget = static_cast<Graphics*>(object->queryInterface(Graphics::CLASS_ID));
        graphicsTarget->startRendering();
        viewportX = graphicsTarget->getClipX();
        viewportY = graphicsTarget->getClipY();
        viewportWidth = graphicsTarget->getClipWidth();
        viewportHeight = graphicsTarget->getClipHeight();
    } else {
        imageTarget = static_cast<Image2D*>(object.get());
        viewportX = 0;
        viewportY = 0;
        viewportWidth = imageTarget->getWidth();
        viewportHeight = imageTarget->getHeight();
    }
    if (OpenGL::instance)
        bindGL(hints);
    else
        bindSoftware();
}

void Graphics3D::releaseTarget() {
    // With nothing bound this returns at once, so releasing twice is harmless.
    if (!target)
        return;
    if (OpenGL::instance)
        releaseGL();
    else
        releaseSoftware();
    // The surface is handed back only after the path-specific release has restored its state.
    if (graphicsTarget)
        graphicsTarget->endRendering();
    imageTarget = nullptr;
    graphicsTarget = nullptr;
    target = nullptr;
}

void Graphics3D::clear(Reference<Background> background) {
    if (!target) {
        fault(saidNoTarget, "clear or render without a bound target draws nothing");
        return;
    }
    if (OpenGL::instance)
        clearGL(background.get());
    else
        clearSoftware(background.get());
}

// [SECTION] Camera and lights

void Graphics3D::setCamera(Reference<Camera> value, Reference<Transform> cameraToWorld) {
    camera = value;
    // A null camera keeps the previous projection, while the view is still replaced.
    if (value)
        projection.set(*value->getProjection());
    if (cameraToWorld)
        view.invert(*cameraToWorld);
    else
        view.setIdentity();
    // Makes the next mesh drawn apply the camera again, through applyCameraGL or
    // updateScreenMatrix.
    projectionDirty = true;
}

void Graphics3D::updateScreenMatrix() {
    // Maps device coordinates to pixels: with a 240 x 320 viewport and depth range 0 to 1, x -1..1
    // becomes 0..240, y 1..-1 becomes 0..320 (rows run down), and z -1..1 becomes 0..1.
    float w = static_cast<float>(viewportWidth), h = static_cast<float>(viewportHeight);
    float n = depthRangeNear, f = depthRangeFar;
    Transform viewport;
    viewport.matrix[0] = w / 2;
    viewport.matrix[12] = w / 2;
    viewport.matrix[5] = -h / 2;
    viewport.matrix[13] = h / 2;
    viewport.matrix[10] = (f - n) / 2;
    viewport.matrix[14] = n + (f - n) / 2;
    viewport.classMask = viewport.computeMask();
    screenMatrix.set(viewport);
    // screenMatrix joins the viewport and the projection, and worldToScreen joins that with the
    // view; both are rebuilt together here.
    screenMatrix.mulLeft(projection);
    worldToScreen.set(screenMatrix);
    worldToScreen.mulLeft(view);
    projectionDirty = false;
}

void Graphics3D::resetLights() {
    for (Reference<Light>& light : lights)
        light = nullptr;
}

// [SECTION] Queue

RenderingItem* Graphics3D::nextItem() {
    // Capacity doubles, 8 to 16 to 32; existing record pointers move over and new slots stay null.
    // sortedItems is only reallocated, since each sort refills it.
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
    // A reference to the slot, so a record made here stays in items and is reused in later passes.
    RenderingItem*& item = items[itemCount++];
    if (!item)
        item = new RenderingItem();
    return item;
}

Reference<Transform> Graphics3D::queueTransform() {
    // Scans on from the cursor and skips any transform still held elsewhere. When none is free, a
    // new one is appended and the cursor is set past the end, so the rest of the pass keeps
    // appending.
    while (transformPoolNext < transformPool.size()) {
        Reference<Transform>& pooled = transformPool[transformPoolNext++];
        // Held by the pool alone: free to reuse.
        if (pooled->refCount == 1) {
            pooled->setIdentity();
            return pooled;
        }
    }
    transformPool.emplace_back(new Transform());
    transformPoolNext = transformPool.size();
    return transformPool.back();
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
    // A missing CompositingMode or REPLACE counts as opaque; any other blending sorts after its
    // layer's opaque items. The appearance must be non-null, as it is dereferenced.
    item->blended = appearance->getCompositingMode() &&
                    appearance->getCompositingMode()->blending != CompositingMode::REPLACE;
    // Sprites sort as untextured within their layer and blending group.
    item->textureSerial = 0;
    item->vertexBuffer = nullptr;
    item->indexBuffer = nullptr;
    item->appearance = appearance;
}

void Graphics3D::sortRenderingItems(std::int32_t first, std::int32_t count) {
    if (count <= 0)
        return;
    // Both arrays must hold the range before mergeSort; the result ends in sortedItems, while
    // items serves as scratch and holds the same records in some other order.
    for (std::int32_t i = first; i < first + count; ++i)
        sortedItems[i] = items[i];
    mergeSort(items, sortedItems, first, count);
}

void Graphics3D::mergeSort(RenderingItem** from, RenderingItem** to, std::int32_t first, std::int32_t count) {
    // Both arrays hold the same items here; the halves are sorted into `from` (with
    // `to` as their source), then merged into `to`: no copying back between levels.
    if (count <= 1)
        return;
    // A count of 5 splits into halves of 2 and 3.
    std::int32_t half = count / 2;
    mergeSort(to, from, first, half);
    mergeSort(to, from, first + half, count - half);
    merge(from, to, first, half, count);
}

void Graphics3D::merge(RenderingItem* const* from, RenderingItem** to, std::int32_t first, std::int32_t half,
                       std::int32_t count) {
    // L is taken only when strictly smaller, so equal keys take R first.
    auto less = [](const RenderingItem* l, const RenderingItem* r) {
        if (l->layer != r->layer)
            return l->layer < r->layer;
        if (l->blended != r->blended)
            return !l->blended;
        return l->textureSerial < r->textureSerial;
    };
    std::int32_t left = first, leftEnd = first + half, right = leftEnd, end = first + count;
    for (std::int32_t out = first; out < end; ++out) {
        // Once the right half is exhausted the left is taken; once the left is, the test fails and
        // the right is taken.
        if (right >= end || (left < leftEnd && less(from[left], from[right])))
            to[out] = from[left++];
        else
            to[out] = from[right++];
    }
}

void Graphics3D::renderItems() {
    sortRenderingItems(0, itemCount);
    // Forgetting the last appearance makes the first item set its full state.
    lastAppearance = nullptr;
    for (std::int32_t i = 0; i < itemCount; ++i) {
        RenderingItem* item = sortedItems[i];
        if (item->sprite)
            item->sprite->draw(this, item->transform);
        else
            drawMeshItem(item);
        // Dropping the item's hold lets queueTransform reuse the transform in the next pass.
        item->transform = nullptr;
    }
    // Records stay allocated for reuse; only the count is reset.
    itemCount = 0;
}

// [SECTION] Rendering

bool Graphics3D::canDraw() {
    if (!target) {
        fault(saidNoTarget, "clear or render without a bound target draws nothing");
        return false;
    }
    if (!camera) {
        fault(saidNoCamera, "render without a camera draws nothing");
        return false;
    }
    return true;
}

void Graphics3D::render(Reference<World> world) {
    if (!target) {
        fault(saidNoTarget, "clear or render without a bound target draws nothing");
        return;
    }
    if (world->background) {
        clear(world->background);
    } else {
        fault(saidNoBackground, "a World without a background clears the depth buffer only");
        // A World without a background still gets a clear, of the depth buffer only.
        clear(nullptr);
    }
    Camera* active = world->activeCamera.get();
    if (!active) {
        // Clearing the camera makes later render(Node) calls refuse to draw as well.
        camera = nullptr;
        fault(saidNoCamera, "render without a camera draws nothing");
        return;
    }
    // Each pass takes its transforms from the pool's front again.
    transformPoolNext = 0;
    // The camera may stand inside groups: its transform to the World places it.
    Reference<Transform> cameraToWorld = queueTransform();
    if (!active->getTransformTo(world.get(), *cameraToWorld))
        active->getCompositeTransform(*cameraToWorld);
    setCamera(world->activeCamera, cameraToWorld);
    resetLights();
    Reference<Transform> identity = queueTransform();
    world->render(this, identity);
    renderItems();
}

void Graphics3D::render(Reference<Node> node, Reference<Transform> transform) {
    if (!canDraw())
        return;
    transformPoolNext = 0;
    // A null transform is replaced by a pooled identity.
    if (!transform)
        transform = queueTransform();
    node->render(this, transform);
    renderItems();
}

Graphics3D::Viewport Graphics3D::portraitViewport(std::int32_t x, std::int32_t y, std::int32_t width,
                                                  std::int32_t height, std::int32_t surfaceWidth,
                                                  std::int32_t surfaceHeight) {
    // The landscape rectangle's bottom edge becomes the portrait left edge, its right
    // edge the portrait bottom (GL counts y from the bottom).
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    // Landscape (10, 20) sized 100 x 50 on a 240 x 320 surface gives x 240 - 70 = 170, y 320 - 110
    // = 210, width 50, height 100; (0, 0) sized 320 x 240 gives the whole surface.
    return {surfaceWidth - (y + height), surfaceHeight - (x + width), height, width};
}

} // namespace javax::microedition::m3g
