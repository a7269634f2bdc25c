#pragma once
// Graphics3D: the single 3D renderer. It is bound to a 2D Graphics (the screen
// surface in play) or to an Image2D for the length of a pass, takes a camera, queues
// the submeshes and sprites of a scene as pooled RenderingItem records, sorts them
// (layer, then opaque before blended, then texture) and draws them.
//
// Two paths, chosen when each operation runs:
// - OpenGL ES (com::velmora::m3g::OpenGL::instance non-null): drawing goes to the
//   screen surface, every state change through the com::velmora::m3g::GL cache.
//   bindTarget hands the surface over (startRendering) and forgets the cached enable
//   bits; releaseTarget returns the state 2D drawing assumes and hands it back.
//   The landscape scene reaches the portrait surface through a -90 degree turn in
//   the projection and a viewport mapped from the landscape clip by portraitViewport,
//   the surface's own mapping; a background image is drawn as textured quads through
//   the same turn.
// - Software (no surface): the renderer's own colour and depth buffers, blitted to
//   the Graphics on release. Its bodies are in Graphics3DSoftware.cpp.
//
// Calling order of a pass: bindTarget, then clear, setCamera and render calls in any
// number, then releaseTarget. A render without a bound target or without a camera,
// and a World without a background, are the caller's faults: the renderer says so
// once on stderr (and stops in checked builds), then draws nothing (or, without a
// background, clears the depth buffer only). An Image2D target on the OpenGL ES path
// draws nothing (said once).
//
// The light slots are filled by no operation of the game; the drawing of a mesh with
// a Material lights it with every slot whose Light is enabled and shares a scope
// bit with the mesh. render(World) empties them first.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "javax/microedition/m3g/RenderingItem.h"
#include "javax/microedition/m3g/Transform.h"

namespace javax::microedition::lcdui {
class Graphics;
}

namespace javax::microedition::m3g {

class Appearance;
class Background;
class Camera;
class CompositingMode;
class Fog;
class Image2D;
class IndexBuffer;
class Light;
class Mesh;
class Node;
class PolygonMode;
class SkinnedMesh;
class Sprite3D;
class Texture2D;
class VertexBuffer;
class World;

class Graphics3D : public java::lang::Object {
public:
    static constexpr std::int32_t ANTIALIAS = 2;
    static constexpr std::int32_t DITHER = 4;
    static constexpr std::int32_t TRUE_COLOR = 8;
    static constexpr std::int32_t kLightSlots = 8;

    // The one renderer, made on first use.
    static com::velmora::memory::Reference<Graphics3D> getInstance();
    static Graphics3D* instance;

    Graphics3D();
    ~Graphics3D() override;
    Graphics3D(const Graphics3D&) = delete;
    Graphics3D& operator=(const Graphics3D&) = delete;

    // [Target]
    // A Graphics (instanceOf 3) or else an Image2D; the viewport is the Graphics clip
    // or the whole image. hints: ANTIALIAS, DITHER (TRUE_COLOR changes nothing).
    void bindTarget(com::velmora::memory::Reference<java::lang::Object> target, bool depthBuffer,
                    std::int32_t hints);
    void releaseTarget();
    bool isBound() const { return target.get() != nullptr; }
    // Clears the target area as the background says; null clears the depth buffer
    // only.
    void clear(com::velmora::memory::Reference<Background> background);

    // [Camera and lights]
    // The camera's projection and the inverse of cameraToWorld as the view (a null
    // transform is the identity); applied by the next mesh drawn.
    void setCamera(com::velmora::memory::Reference<Camera> camera,
                   com::velmora::memory::Reference<Transform> cameraToWorld);
    // Software path: screenMatrix and worldToScreen from the viewport, depth range,
    // projection and view.
    void updateScreenMatrix();
    void resetLights();

    // [Queue]
    // Queues submesh `submesh` of a mesh under its node-to-world transform (the
    // appearance at that index must be non-null).
    void addRenderingItem(Mesh* mesh, std::int32_t submesh,
                          com::velmora::memory::Reference<Transform> transform, std::int32_t scope,
                          SkinnedMesh* skinned);
    // Queues a sprite with its node-to-world transform (the sprite's scope, its
    // appearance's layer and blending).
    void addRenderingItem(Sprite3D* sprite, com::velmora::memory::Reference<Transform> transform);
    // Merge sort of items[first .. first + count - 1] into sortedItems at the same
    // positions: layer ascending, opaque before blended, then by texture serial (the
    // texture made first first, none as 0); equal keys take the right half's item first.
    void sortRenderingItems(std::int32_t first, std::int32_t count);
    // Sorts and draws the queue, releasing each item's transform; empties it.
    void renderItems();
    // A node-to-world transform for the traversal, set to the identity: one of the
    // pool that nothing else holds any more (the queue released it), else a new one
    // kept in the pool. Each render of a World or a Node starts at the pool's front,
    // so a scene reuses its transforms from frame to frame instead of allocating them.
    com::velmora::memory::Reference<Transform> queueTransform();

    // [Rendering]
    // Clear by the world's background, its active camera placed by its transform to
    // the world, lights emptied, the tree queued under the identity, drawn.
    void render(com::velmora::memory::Reference<World> world);
    // The node's subtree queued under `transform` (null: identity) and drawn.
    void render(com::velmora::memory::Reference<Node> node,
                com::velmora::memory::Reference<Transform> transform);
    // One mesh drawn at once with the full appearance state, scope -1, no skinning.
    void render(com::velmora::memory::Reference<VertexBuffer> vertices,
                com::velmora::memory::Reference<IndexBuffer> indices,
                com::velmora::memory::Reference<Appearance> appearance,
                com::velmora::memory::Reference<Transform> transform);
    // Draws one submesh (Graphics3DMesh.cpp on the OpenGL ES path).
    void render(com::velmora::memory::Reference<VertexBuffer> vertices,
                com::velmora::memory::Reference<IndexBuffer> indices,
                com::velmora::memory::Reference<Appearance> appearance,
                com::velmora::memory::Reference<Transform> transform, std::int32_t scope,
                SkinnedMesh* skinned);
    // glMultMatrixf of the transform's 16 elements onto the current GL matrix.
    static void transformGL(const Transform& transform);
    // Software fog: 65536 x e^(-x / 8192), from a table of 256 steps with linear
    // interpolation; 65536 below 0, 0 from 65280 on.
    static std::int32_t exponentialFog(std::int32_t x);
    // Software path: the fill flags of an appearance (depth bits only with a depth
    // buffer), with its alpha threshold (0-255) and depth offset (16.16).
    static com::velmora::m3g::FillerFlags softwareFlags(Appearance* appearance, bool depthBuffer,
                                                        unsigned int& alphaThreshold,
                                                        std::int32_t& depthOffset);
    // Software path: the fill of the appearance's texture: 0 none, 1 through its
    // sampler, -1 the replace form (RGBA, REPLACE, repeating); adds the perspective
    // and mipmap bits and clears Gouraud for a REPLACE texture with alpha.
    static std::int32_t softwareTexture(Appearance* appearance, com::velmora::m3g::FillerFlags& flags);

    // The portrait GL viewport (x, y from the bottom left, width, height) of a
    // landscape rectangle at (x, y) of a surface whose portrait backing is
    // surfaceWidth x surfaceHeight: landscape (x, y) lies on portrait
    // (surfaceWidth - y, x) from the top left, as the screen surface draws.
    struct Viewport {
        std::int32_t x, y, width, height;
    };
    static Viewport portraitViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                     std::int32_t surfaceWidth, std::int32_t surfaceHeight);

    // --- Fields ---
    Appearance* lastAppearance; // OpenGL ES: the appearance whose state is set
    Texture2D* lastTexture;     // OpenGL ES: the texture bound on unit 0
    std::uint32_t* colorBuffer; // software: ARGB pixels, owned
    std::uint32_t* targetPixels;
    std::int16_t* depthBuffer; // software, owned
    std::int32_t pixelCount;
    std::int32_t colorCapacity;
    std::int32_t depthCapacity;
    std::int32_t bufferWidth;
    std::int32_t bufferHeight;
    std::int32_t colorStride;
    std::int32_t depthStride;
    Transform screenMatrix;
    Transform worldToScreen;
    Image2D* imageTarget;
    javax::microedition::lcdui::Graphics* graphicsTarget;
    com::velmora::memory::Reference<java::lang::Object> target;
    com::velmora::memory::Reference<Camera> camera;
    com::velmora::memory::Reference<Light> lights[kLightSlots];
    Transform lightTransforms[kLightSlots];
    Transform view;
    Transform projection;
    std::int32_t viewportX;
    std::int32_t viewportY;
    std::int32_t viewportWidth;
    std::int32_t viewportHeight;
    float depthRangeNear;
    float depthRangeFar;
    bool projectionDirty;
    bool antialias;
    bool depthBufferEnabled;
    RenderingItem** items;
    RenderingItem** sortedItems;
    std::int32_t itemCapacity;
    std::int32_t itemCount;
    std::vector<com::velmora::memory::Reference<Transform>> transformPool;
    std::size_t transformPoolNext;

private:
    // The record at position itemCount, made when the position is first used.
    RenderingItem* nextItem();
    // Sorts from[first ..] into to[first ..]; both hold the same items on entry.
    void mergeSort(RenderingItem** from, RenderingItem** to, std::int32_t first, std::int32_t count);
    // Merges the sorted halves from[first ..], from[first + half ..] into to[first ..].
    void merge(RenderingItem* const* from, RenderingItem** to, std::int32_t first, std::int32_t half,
               std::int32_t count);
    // False, with the fault said, when no target or no camera is there to draw with.
    bool canDraw();

    // [OpenGL ES path] (Graphics3DGL.cpp)
    void bindGL(std::int32_t hints);
    void releaseGL();
    void clearGL(Background* background);
    // The portrait viewport of the target area, through the cache.
    void applyViewportGL();
    // Projection (the turn times the camera's), view, depth range and viewport.
    void applyCameraGL();
    void drawBackgroundImageGL(Background* background);

    // [Meshes] (Graphics3DMesh.cpp)
    void drawMeshItem(RenderingItem* item);
    // The body of the scoped render of one submesh, on plain pointers.
    void drawSubmesh(VertexBuffer* vertices, IndexBuffer* indices, Appearance* appearance,
                     Transform* transform, std::int32_t scope, SkinnedMesh* skinned);
    // The material and the lights; true when a counting light wants normals. With
    // sameMaterial the material's values are already set.
    bool setLightingGL(Appearance* appearance, std::int32_t scope, bool same, bool sameMaterial);
    void setPolygonModeGL(PolygonMode* mode);
    void setCompositingModeGL(CompositingMode* mode);
    void setFogGL(Fog* fog);

    // [Software path] (Graphics3DSoftware.cpp)
    void bindSoftware();
    void releaseSoftware();
    void clearSoftware(Background* background);
    void renderSoftware(VertexBuffer* vertices, IndexBuffer* indices, Appearance* appearance,
                        Transform* transform, std::int32_t scope, SkinnedMesh* skinned);
};

} // namespace javax::microedition::m3g
