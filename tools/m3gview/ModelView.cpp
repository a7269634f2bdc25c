/*
 * Turns a name into a path, reads the whole file into a byte array and passes it to Loader::load
 * while a ReferenceFolders backend is installed, so the file's external references are read
 * through that backend. load then picks or builds the World, adds a background if none is set, and
 * walks every child of the World with addBounds to fill bounds_. It calls frame only when the
 * World has no active camera, and frame reads bounds_, so the bounds must be filled first. Both
 * draw overloads run the same steps on a different target: fill the 480 x 320 backdrop, animate
 * the World to the given time, then bind, render and release the Graphics3D instance.
 */
#include "tools/m3gview/ModelView.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "tools/m3gview/ReferenceFolders.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace m3gview {

namespace {

// False for a missing path and for anything that is not a regular file, such as a directory, so
// such a name falls through to the bundle lookup in resolve.
bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

constexpr std::int32_t kBackdrop = 0x303030; // the 2D frame behind the 3D pass
// The literal is above the int32_t range, so it needs an explicit conversion.
constexpr std::int32_t kClearColor = static_cast<std::int32_t>(0xFF202428);

} // namespace

// `empty` forces the first point into both min and max, so the zero defaults never count as a
// point; later points only widen the box. Example: add(1,2,3) gives min = max = (1,2,3), then
// add(-1,5,0) gives min (-1,2,0) and max (1,5,3).
void Bounds::add(float x, float y, float z) {
    const float p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (empty || p[i] < min[i])
            min[i] = p[i];
        if (empty || p[i] > max[i])
            max[i] = p[i];
    }
    empty = false;
}

namespace {

// The square a scaled sprite covers in its own coordinates (one unit each way, centred
// on its origin); an unscaled sprite keeps its size on screen, so only its origin counts.
void addSprite(const Sprite3D& sprite, const Transform& transform, Bounds& bounds) {
    // With half 0.5 the four corners (±0.5, ±0.5, 0) are mapped. With half 0 the origin is added
    // four times, and the repeats do not change the bounds.
    const float half = sprite.isScaledSprite() ? 0.5f : 0.0f;
    for (float dx : {-half, half})
        for (float dy : {-half, half}) {
            float x = dx, y = dy, z = 0;
            transform.transform(x, y, z);
            bounds.add(x, y, z);
        }
}

// The vertices at rest (a skinned or morphing mesh's too), scaled and biased.
void addMesh(Mesh& mesh, const Transform& transform, Bounds& bounds) {
    // Returns with nothing added when there is no vertex buffer, no position array, or positions
    // with other than 3 components.
    VertexBuffer* vb = mesh.vertexBuffer.get();
    VertexArray* positions = vb ? vb->getPositions().get() : nullptr;
    if (!positions || positions->getComponentCount() != 3)
        return;
    for (std::int32_t v = 0; v < positions->getVertexCount(); ++v) {
        float p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = positions->get(v, c) * vb->positionScale + (vb->positionBias ? vb->positionBias[c] : 0.0f);
        transform.transform(p[0], p[1], p[2]);
        bounds.add(p[0], p[1], p[2]);
    }
}

} // namespace

void addBounds(Node* node, const Transform& toWorld, Bounds& bounds) {
    // Each call works on its own copy of the incoming transform, combined through mulLeft with the
    // node's composite transform, and passes the result down so children inherit it.
    Transform transform(toWorld);
    Transform own;
    node->getCompositeTransform(own);
    transform.mulLeft(own);
    // The kind tests are independent ifs, so a node goes through every branch whose class it is an
    // instance of.
    if (node->instanceOf(Sprite3D::CLASS_ID))
        addSprite(*static_cast<Sprite3D*>(node), transform, bounds);
    if (node->instanceOf(Mesh::CLASS_ID)) {
        addMesh(*static_cast<Mesh*>(node), transform, bounds);
        // Meshes hung on the bones of a skeleton are drawn with the skinned mesh.
        if (node->instanceOf(SkinnedMesh::CLASS_ID))
            if (Group* skeleton = static_cast<SkinnedMesh*>(node)->getSkeleton().get())
                addBounds(skeleton, transform, bounds);
    }
    if (node->instanceOf(Group::CLASS_ID)) {
        auto* group = static_cast<Group*>(node);
        // Null children are skipped.
        for (std::int32_t i = 0; i < group->getChildCount(); ++i)
            if (Node* child = group->getChild(i))
                addBounds(child, transform, bounds);
    }
}

// Example: "/stage" with bundle "b", when "/stage" is not a file, loses every leading slash, and
// "b/stage" is neither a file nor ends in ".m3g", so the result is "b/stage.m3g". "char.m3g" gives
// "b/char.m3g" even when that file is missing.
std::string ModelView::resolve(const std::string& nameOrPath, const std::string& bundleDirectory) {
    if (isFile(nameOrPath))
        return nameOrPath;
    std::string name = nameOrPath;
    while (!name.empty() && name.front() == '/')
        name.erase(0, 1);
    std::string path = bundleDirectory + "/" + name;
    // ".m3g" is added only when bundleDirectory/name does not exist and the name lacks that
    // suffix, so an existing "b/x" is returned as it is.
    if (!isFile(path) && (name.size() < 4 || name.compare(name.size() - 4, 4, ".m3g") != 0))
        path += ".m3g";
    return path;
}

// `error` is written through on every failure, so it must point to a valid string.
bool ModelView::load(const std::string& nameOrPath, const std::string& bundleDirectory, std::string* error) {
    std::string path = resolve(nameOrPath, bundleDirectory);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A name that is no file was looked up in the bundle: say both.
        *error = path == nameOrPath
                     ? "cannot open " + path
                     : "cannot open " + nameOrPath + ": no such file, nor " + path + " in the bundle";
        return false;
    }
    // The bytes are copied one by one into the int8 array type that Loader::load takes.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ArrayReference<std::int8_t> data =
        ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        data[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(bytes[i]);
    // External references: beside the file first, then in the bundle.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, so "." makes references resolve in the current folder.
    ReferenceFolders folders(folder.empty() ? "." : folder, bundleDirectory);
    Loader::ObjectArray roots;
    {
        // The backend is installed only while Loader::load runs. The previous backend comes back
        // at the end of the block, before any result is checked.
        InstalledFiles installed(folders);
        roots = Loader::load(data, 0, data->length);
    }
    if (!roots) {
        *error = path + ": " + Loader::errorMessage();
        // errorKey can be null, so it is tested before it becomes a string. The hint names the
        // file's own folder first, then the bundle.
        if (Loader::errorKey() &&
            std::string(Loader::errorKey()) == com::velmora::m3g::M3GInputStream::kReference)
            *error += " (external references are looked up in " + folders.bundleDirectory() + ", then in " +
                      bundleDirectory + ")";
        return false;
    }
    // Reset first so a World from an earlier load cannot stop the search. The first World among
    // the roots wins.
    world_ = nullptr;
    for (std::int32_t i = 0; i < roots->length && !world_; ++i)
        if (roots[i] && roots[i]->instanceOf(World::CLASS_ID))
            world_ = static_cast<World*>(roots[i].get());
    if (!world_) {
        world_ = new World();
        // Only nodes without a parent are adopted, so a node already inside another root's tree is
        // not added twice. Roots that are not nodes are ignored.
        for (std::int32_t i = 0; i < roots->length; ++i)
            if (roots[i] && roots[i]->instanceOf(Node::CLASS_ID) &&
                !static_cast<Node*>(roots[i].get())->getParent())
                world_->addChild(static_cast<Node*>(roots[i].get()));
        // A file of only non-node objects leaves the World empty, so world_ is cleared and the
        // load fails.
        if (world_->getChildCount() == 0) {
            *error = path + ": the file holds no World and no scene node";
            world_ = nullptr;
            return false;
        }
    }
    if (!world_->getBackground()) {
        Reference<Background> background(new Background());
        background->setColor(kClearColor);
        world_->setBackground(background);
    }
    // Cleared so an earlier load's bounds do not accumulate. The walk starts at the children with
    // the identity, so the World node's own transform is not included.
    bounds_ = Bounds();
    Transform identity;
    for (std::int32_t i = 0; i < world_->getChildCount(); ++i)
        if (Node* child = world_->getChild(i))
            addBounds(child, identity, bounds_);
    // A camera the file already set active is kept and never moved.
    framed_ = !world_->getActiveCamera();
    if (framed_)
        frame();
    return true;
}

// Example: bounds from (-1,-1,-1) to (1,1,1) give center 0 and radius √3 ≈ 1.732. The distance is
// 1.732 / tan 30° × 1.2 ≈ 3.6, the near plane is 0.036 and the far plane is 3.6 + 3.46 ≈ 7.06.
void ModelView::frame() {
    float center[3] = {0, 0, 0};
    float radius = 1.0f;
    if (!bounds_.empty) {
        float r2 = 0;
        for (int i = 0; i < 3; ++i) {
            center[i] = (bounds_.min[i] + bounds_.max[i]) / 2;
            float half = (bounds_.max[i] - bounds_.min[i]) / 2;
            r2 += half * half;
        }
        // A box with no extent, such as a single point, or no bounds at all falls back to a radius
        // of 1.
        radius = std::sqrt(r2) > 1e-4f ? std::sqrt(r2) : 1.0f;
    }
    // A 60 degree view whose height takes the sphere around the bounds with a margin.
    float distance = radius / std::tan(30.0f * static_cast<float>(M_PI) / 180.0f) * 1.2f;
    Reference<Camera> camera(new Camera());
    // The aspect 1.5 matches the 480 x 320 surface. The far plane reaches past the back of the
    // bounding sphere.
    camera->setPerspective(60.0f, 480.0f / 320.0f, distance / 100.0f, distance + radius * 2.0f);
    camera->setTranslation(center[0], center[1], center[2] + distance);
    // Added after the bounds are computed, so the new camera is not part of them.
    world_->addChild(camera);
    world_->setActiveCamera(camera);
}

// Uses world_ unconditionally, so call it only after load has returned true.
void ModelView::draw(com::velmora::m3g::OpenGL& surface, std::int32_t timeMs) {
    surface.setClip(0, 0, 480, 320);
    surface.setColor(kBackdrop);
    surface.fillRect(0, 0, 480, 320);
    world_->animate(timeMs);
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    g3d->bindTarget(Reference<java::lang::Object>(&surface), true, Graphics3D::ANTIALIAS);
    g3d->render(world_);
    g3d->releaseTarget();
    // Only the GL overload flushes the surface; the Graphics overload has no flush step.
    surface.flush();
}

void ModelView::draw(javax::microedition::lcdui::Graphics& graphics, std::int32_t timeMs) {
    graphics.setClip(0, 0, 480, 320);
    graphics.setColor(kBackdrop);
    graphics.fillRect(0, 0, 480, 320);
    world_->animate(timeMs);
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    g3d->bindTarget(Reference<java::lang::Object>(&graphics), true, Graphics3D::ANTIALIAS);
    g3d->render(world_);
    g3d->releaseTarget();
}

} // namespace m3gview
