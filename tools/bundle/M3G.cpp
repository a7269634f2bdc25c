/*
 * Maps M3G records to their type numbers and names, reaches their shared Object3D fields, and
 * converts between file indices and positions in objects. referencesOf lists the indices a record
 * names. roots uses that list to find the objects nothing names.
 */
#include "tools/bundle/M3G.h"

#include <type_traits>

#include "com/velmora/m3g/M3GTypeNames.h"

namespace bundle::m3g {

namespace {

// The z reference comes before the y reference, and both appear only when hasAlignment is set.
void nodeReferences(const Node& node, std::vector<Index>& out) {
    if (node.hasAlignment) {
        out.push_back(node.zReference);
        out.push_back(node.yReference);
    }
}

void meshReferences(const Mesh& mesh, std::vector<Index>& out) {
    nodeReferences(mesh, out);
    out.push_back(mesh.vertexBuffer);
    for (const Submesh& s : mesh.submeshes) {
        out.push_back(s.indexBuffer);
        out.push_back(s.appearance);
    }
}

} // namespace

std::uint8_t typeOf(const Object& object) {
    if (const auto* raw = std::get_if<RawObject>(&object))
        return raw->type;
    // Variant index 0, AnimationController, gives type 1, and index 21, World, gives type 22.
    return static_cast<std::uint8_t>(object.index() + 1);
}

std::string typeName(std::uint8_t type) {
    // The name table is indexed by the type number itself.
    if (type >= 1 && type <= com::velmora::m3g::kLastM3GType)
        return com::velmora::m3g::kM3GTypeNames[type];
    return "type " + std::to_string(type);
}

const Object3D* common(const Object& object) {
    return std::visit(
        [](const auto& o) -> const Object3D* {
            // Chosen at compile time: every alternative except RawObject derives from Object3D.
            if constexpr (std::is_base_of_v<Object3D, std::decay_t<decltype(o)>>)
                return &o;
            else
                return nullptr;
        },
        object);
}

Object3D* common(Object& object) {
    return const_cast<Object3D*>(common(static_cast<const Object&>(object)));
}

Index File::add(Object object) {
    objects.push_back(std::move(object));
    // With one external reference, the first object added gets index 3.
    return indexOf(objects.size() - 1);
}

const Object* File::find(Index index) const {
    // The index < first test runs before the subtraction so the unsigned difference cannot wrap.
    // With two external references, indices 0 to 3 give null and index 4 gives objects[0].
    if (index < firstObjectIndex() || index - firstObjectIndex() >= objects.size())
        return nullptr;
    return &objects[index - firstObjectIndex()];
}

Object* File::find(Index index) {
    return const_cast<Object*>(static_cast<const File*>(this)->find(index));
}

std::vector<Index> referencesOf(const Object& object) {
    return walkReferences(object, [](const auto& o, std::vector<Index>& out) {
        using T = std::decay_t<decltype(o)>;
        // Types with no references of their own match no branch and keep only their animation
        // tracks.
        if constexpr (std::is_same_v<T, AnimationTrack>) {
            out.push_back(o.keyframeSequence);
            out.push_back(o.animationController);
        } else if constexpr (std::is_same_v<T, Appearance>) {
            out.insert(out.end(), {o.compositingMode, o.fog, o.polygonMode, o.material});
            out.insert(out.end(), o.textures.begin(), o.textures.end());
        } else if constexpr (std::is_same_v<T, Background>) {
            out.push_back(o.backgroundImage);
        } else if constexpr (std::is_same_v<T, Camera> || std::is_same_v<T, Light>) {
            nodeReferences(o, out);
        } else if constexpr (std::is_same_v<T, Group>) {
            nodeReferences(o, out);
            out.insert(out.end(), o.children.begin(), o.children.end());
        } else if constexpr (std::is_same_v<T, World>) {
            nodeReferences(o, out);
            out.insert(out.end(), o.children.begin(), o.children.end());
            out.push_back(o.activeCamera);
            out.push_back(o.background);
        } else if constexpr (std::is_same_v<T, Mesh>) {
            meshReferences(o, out);
        } else if constexpr (std::is_same_v<T, MorphingMesh>) {
            meshReferences(o, out);
            for (const MorphTarget& t : o.morphTargets)
                out.push_back(t.morphTarget);
        } else if constexpr (std::is_same_v<T, SkinnedMesh>) {
            meshReferences(o, out);
            out.push_back(o.skeleton);
            for (const TransformReference& r : o.transformReferences)
                out.push_back(r.transformNode);
        } else if constexpr (std::is_same_v<T, Texture2D>) {
            out.push_back(o.image);
        } else if constexpr (std::is_same_v<T, Sprite3D>) {
            nodeReferences(o, out);
            out.push_back(o.image);
            out.push_back(o.appearance);
        } else if constexpr (std::is_same_v<T, VertexBuffer>) {
            out.insert(out.end(), {o.positions, o.normals, o.colors});
            for (const TexCoordArray& t : o.texCoordArrays)
                out.push_back(t.texCoords);
        }
    });
}

std::vector<Index> roots(const File& file) {
    std::vector<bool> named(file.objects.size(), false);
    for (const Object& object : file.objects)
        for (Index i : referencesOf(object))
            if (file.find(i))
                named[i - file.firstObjectIndex()] = true;
    std::vector<Index> out;
    for (std::size_t p = 0; p < file.objects.size(); ++p)
        if (!named[p] && typeOf(file.objects[p]) >= 1 && typeOf(file.objects[p]) <= 22)
            out.push_back(file.indexOf(p));
    return out;
}

std::size_t vertexCount(const VertexArray& array) {
    // A component count of 0 gives 0 instead of dividing by zero. For example, 9 values with 3
    // components make 3 vertices, and any partial last vertex is dropped.
    return array.componentCount ? array.values.size() / array.componentCount : 0;
}

} // namespace bundle::m3g
