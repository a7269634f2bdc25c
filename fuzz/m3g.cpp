// M3G and PNG data from outside through Loader::load, with no GL context. A load
// either gives objects or is rejected with a key; what it gives must survive the
// operations the game applies to loaded scenes: animation, search, copying, the
// transform between nodes, the rendering traversal, picking and CPU skinning.
//
// Most changed bytes break a section's checksum; such inputs are loaded a second time
// with every checksum made right, so the changes reach the objects.
//
// The bundle holds "tex.png" (a 2 x 2 image) and "input.m3g" (the input itself), so
// external references reach nested loads, cycles and PNG images. Run with
// -malloc_limit_mb=128: no single allocation of a load may exceed it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/zip/Adler32.h"
#include "fuzz/Resources.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/RayIntersection.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "platform/Files.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace {

const std::uint8_t kTexture[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
    0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x08, 0x1B, 0x18, 0x80, 0x34, 0x08, 0x30, 0x00, 0x00, 0x43, 0xD3, 0x08, 0x79, 0xC9, 0x15,
    0x1C, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

std::uint32_t get32(const std::int8_t* p) {
    const auto* u = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
           std::uint32_t(u[3]) << 24;
}

// Rewrites the Checksum field of each whole section after the identifier.
void fixChecksums(const ArrayReference<std::int8_t>& bytes) {
    std::int64_t size = bytes->length;
    for (std::int64_t at = 12; at + 13 <= size;) {
        std::uint32_t length = get32(bytes->elements + at + 1);
        if (length < 13 || at + length > size)
            return;
        std::uint32_t adler = com::velmora::zip::Adler32::update(
            com::velmora::zip::Adler32::kInitial, reinterpret_cast<const std::uint8_t*>(bytes->elements) + at,
            length - 4);
        for (int k = 0; k < 4; ++k)
            bytes->elements[at + length - 4 + k] = static_cast<std::int8_t>(adler >> (8 * k));
        at += length;
    }
}

// What the vertex buffer makes of a mesh: the skin of a skinned mesh, and a pick.
void exerciseMesh(Mesh* mesh) {
    RayIntersection hit;
    mesh->pick(-1, 0.5f, 0.5f, 100, 0, 0, -1, &hit, nullptr);
    if (!mesh->instanceOf(SkinnedMesh::CLASS_ID))
        return;
    auto* skinned = static_cast<SkinnedMesh*>(mesh);
    VertexBuffer* vb = skinned->getVertexBuffer().get();
    if (!vb->positions)
        return;
    std::vector<InterleavedVertex> out(static_cast<std::size_t>(vb->getVertexCount()));
    vb->skin(*skinned, vb->normals.get() != nullptr, out.data());
}

// Every mesh of the tree under `node`, skeletons included.
void exerciseMeshes(Node* node) {
    if (node->instanceOf(Mesh::CLASS_ID))
        exerciseMesh(static_cast<Mesh*>(node));
    if (node->instanceOf(SkinnedMesh::CLASS_ID)) {
        if (Group* skeleton = static_cast<SkinnedMesh*>(node)->getSkeleton().get())
            exerciseMeshes(skeleton);
    }
    if (node->instanceOf(Group::CLASS_ID)) {
        auto* group = static_cast<Group*>(node);
        for (std::int32_t i = 0; i < group->getChildCount(); ++i)
            if (Node* child = group->getChild(i))
                exerciseMeshes(child);
    }
}

void exercise(Object3D* object) {
    for (std::int32_t t : {0, 250, 1000, -7, 0x7FFFFFFF})
        object->animate(t);
    object->find(0x13572468);
    Reference<Object3D> copy = object->duplicate();
    copy->animate(100);
    if (!object->instanceOf(Node::CLASS_ID))
        return;
    auto* node = static_cast<Node*>(object);
    exerciseMeshes(node);
    Transform t;
    if (object->instanceOf(Group::CLASS_ID)) {
        auto* group = static_cast<Group*>(object);
        if (group->getChildCount() > 0)
            group->getChild(0)->getTransformTo(node, t);
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        group->render(g3d.get(), Reference<Transform>(new Transform()));
        for (std::int32_t i = 0; i < g3d->itemCount; ++i)
            g3d->items[i]->transform = nullptr;
        g3d->itemCount = 0;
        RayIntersection hit;
        group->pick(-1, 0, 0, 0, 0, 0, -1, &hit, nullptr);
        group->skinMatrix.setIdentity();
        group->calculateFinalSkinMatrix(t, 8);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        static host::TempFiles files;
        host::Files::install(&files);
        fuzz_support::writeResource("tex.png", kTexture, sizeof kTexture);
        return true;
    }();
    (void)initialized;
    if (size > (1 << 20))
        return 0;
    fuzz_support::writeResource("input.m3g", data, size);
    auto bytes = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(size));
    if (size)
        std::memcpy(bytes->elements, data, size);
    Loader::ObjectArray objects = Loader::load(bytes, 0, bytes->length);
    if (!objects && Loader::errorKey() && std::strcmp(Loader::errorKey(), "checksum") == 0) {
        fixChecksums(bytes);
        objects = Loader::load(bytes, 0, bytes->length);
    }
    if (!objects) {
        if (!Loader::errorKey() || Loader::errorMessage().empty())
            std::abort();
        return 0;
    }
    for (std::int32_t i = 0; i < objects->length; ++i) {
        if (!objects[i])
            std::abort();
        exercise(objects[i].get());
    }
    return 0;
}
