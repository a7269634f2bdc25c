/*
 * Checks a parsed M3G file against the rules the game's reader needs and throws an Error naming
 * the first object that breaks one. Checker walks the objects in file order and dispatches each
 * through std::visit to an overload of object(). Those overloads share common3D, node, mesh and
 * group for inherited fields. They record each node's parent and subtree height as they go, so
 * later objects can check tree shape using only earlier entries. Game-model rules add a final
 * pass, controllerIds, that searches each root in searchOrder to find animation controllers by
 * user id.
 */
#include "tools/bundle/M3GCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

#include "tools/bundle/Source.h"

namespace bundle::m3g {

namespace {

// Type numbers must stay below 32; shifting 1u by 32 or more is undefined, which is why callers
// test type > 31 before using the result.
constexpr std::uint32_t bit(std::uint8_t type) {
    return 1u << type;
}

// Type bits of the classes treated as nodes, which can be parents, children, alignment targets and
// bones.
constexpr std::uint32_t kNode = bit(5) | bit(9) | bit(12) | bit(14) | bit(15) | bit(16) | bit(18) | bit(22);
// Adds type 17, the class refAs<Texture2D> uses, to the nodes for the properties orientation,
// scale and translation.
constexpr std::uint32_t kTransformable = kNode | bit(17);
// Any node may be a child except type 22.
constexpr std::uint32_t kChild = kNode & ~bit(22);
constexpr std::uint32_t kGameTypes = bit(1) | bit(2) | bit(3) | bit(6) | bit(8) | bit(9) | bit(11) | bit(14) |
                                     bit(16) | bit(19) | bit(20) | bit(21);
constexpr int kMaxDepth = 256;
constexpr std::uint32_t kMaxImageSide = 2048;
// 2^20 texels, for example 1024 x 1024; a 2048 x 1024 texture (2^21) is over the limit.
constexpr std::uint64_t kMaxTextureTexels = 1u << 20;

// Sets bit n for each allowed component count n, so counts({3, 4}) is 8 | 16 = 24, and n must be
// below 32.
constexpr std::uint32_t counts(std::initializer_list<int> n) {
    std::uint32_t mask = 0;
    for (int c : n)
        mask |= 1u << c;
    return mask;
}
// Every bit except bit 0, meaning any count from 1 to 31.
constexpr std::uint32_t kAnyCount = ~1u; // one or more

// Clearing the lowest set bit leaves zero only for a single bit: 8 & 7 is 0, but 12 & 11 is 8.
// Zero is rejected explicitly.
bool powerOfTwo(std::uint32_t v) {
    return v && !(v & (v - 1));
}

// The objects a search by user id visits after this one, in the order the game's
// classes list their references (zero entries left out). Not referencesOf: a search
// follows fewer fields (no node alignment, no skin's transform references, one texture
// of an appearance) and in its classes' own order.
std::vector<Index> searchOrder(const Object& object) {
    // The lambda appends the fields of its own class in search order; classes not matched add
    // nothing.
    std::vector<Index> order = walkReferences(object, [](const auto& o, std::vector<Index>& out) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, AnimationTrack>) {
            out.insert(out.end(), {o.keyframeSequence, o.animationController});
        } else if constexpr (std::is_same_v<T, Appearance>) {
            out.insert(out.end(), {o.polygonMode, o.compositingMode, o.material, o.fog});
            if (!o.textures.empty())
                out.push_back(o.textures[0]);
        } else if constexpr (std::is_base_of_v<Group, T>) {
            // is_base_of also matches classes derived from Group, which take its children.
            out.insert(out.end(), o.children.begin(), o.children.end());
        } else if constexpr (std::is_base_of_v<Mesh, T>) {
            out.push_back(o.vertexBuffer);
            for (const Submesh& s : o.submeshes)
                out.push_back(s.indexBuffer);
            for (const Submesh& s : o.submeshes)
                out.push_back(s.appearance);
            if constexpr (std::is_same_v<T, SkinnedMesh>)
                out.push_back(o.skeleton);
        }
    });
    // Empty references are dropped so the search never tries to visit index 0.
    std::erase(order, Index(0));
    return order;
}

// Holds the check state for one file. run() must visit objects in file order, because adopt and
// ref rely on every earlier object already having been checked.
class Checker {
public:
    Checker(const File& file, const Rules& rules)
        : file_(file), rules_(rules), parent_(file.objects.size(), 0), height_(file.objects.size(), 0) {}

    void run() {
        // Header rules are checked before any object, so a bad header is reported first.
        if (rules_.gameModel) {
            if (!file_.externalReferences.empty())
                throw Error("a game model has no external references");
            if (file_.versionMajor != 1 || file_.versionMinor != 0)
                throw Error("a game model is version 1.0");
        }
        // position_ is the cursor that self() and fail() read, so it must point at the object
        // being checked.
        for (position_ = 0; position_ < file_.objects.size(); ++position_)
            std::visit([&](const auto& o) { object(o); }, file_.objects[position_]);
        // Runs only after all objects pass, since the search follows references that have been
        // checked by then.
        if (rules_.gameModel)
            controllerIds();
    }

private:
    const File& file_;
    Rules rules_;
    std::size_t position_ = 0;
    std::vector<Index> parent_; // per position: the node's parent, 0 when none
    // Children come earlier in the file, so a child's height is final before its parent reads it
    // in adopt.
    std::vector<int> height_;   // per position: nodes on the longest path down from a node

    Index self() const { return file_.indexOf(position_); }

    // The error names the current object by index and type, and adds its user id when it has
    // Object3D fields.
    [[noreturn]] void fail(const std::string& message) const {
        std::string id;
        if (const Object3D* base = common(file_.objects[position_]))
            id = ", user id " + std::to_string(base->userID);
        throw Error("object " + std::to_string(self()) + " (" + typeName(typeOf(file_.objects[position_])) +
                    id + "): " + message);
    }

    // Index i lives at position i minus the first object index. Index 1 is the header and indices
    // from 2 to below that first index are external references.
    std::size_t positionOf(Index i) const { return i - file_.firstObjectIndex(); }
    bool external(Index i) const { return i >= 2 && i < file_.firstObjectIndex(); }

    // The object a field names, checked: earlier in the file, of one of the `classes`
    // (type bits), or 0 when `optional`. Null for 0 and for external references,
    // whose class is not known here.
    const Object* ref(Index i, const char* field, std::uint32_t classes, bool optional = true) const {
        // Zero means an empty field, which is allowed only when optional is set.
        if (i == 0) {
            if (!optional)
                fail(std::string(field) + " is empty");
            return nullptr;
        }
        if (i == 1)
            fail(std::string(field) + " names the header object");
        if (external(i))
            return nullptr;
        // Also rejects self-references, which keeps the reference graph free of cycles.
        if (i >= self())
            fail(std::string(field) + " names object " + std::to_string(i) +
                 ", which is not earlier in the file");
        const Object& target = file_.objects[positionOf(i)];
        std::uint8_t type = typeOf(target);
        // The type > 31 guard keeps bit() from shifting out of range before the class mask is
        // tested.
        if (type > 31 || !(bit(type) & classes))
            fail(std::string(field) + " names object " + std::to_string(i) + ", a " + typeName(type));
        return &target;
    }

    template <typename T>
    const T* refAs(Index i, const char* field, std::uint8_t type, bool optional = true) const {
        // std::get_if returns null when ref returns null, so callers get null for empty or
        // external references as well as for unreadable ones.
        return std::get_if<T>(ref(i, field, bit(type), optional));
    }

    void value(bool ok, const char* field, std::uint32_t v) const {
        if (!ok)
            fail(std::string(field) + " " + std::to_string(v) + " is not a JSR-184 value");
    }

    // ------------------------------------------------------------------------

    void object(const RawObject& o) {
        // A RawObject is kept as unparsed data; only game models reject it.
        if (rules_.gameModel)
            fail("a game model holds only objects it can read");
    }

    void common3D(const Object3D& o) {
        // Tests against kGameTypes, the only object types a game model may hold.
        if (rules_.gameModel && !(bit(typeOf(file_.objects[position_])) & kGameTypes))
            fail("a game model holds no objects of this type");
        if (rules_.gameModel && !o.userParameters.empty())
            fail("a game model carries no user parameters");
        // Duplicate user parameter ids are rejected even outside game models.
        std::set<std::uint32_t> ids;
        for (const UserParameter& p : o.userParameters)
            if (!ids.insert(p.id).second)
                fail("user parameter " + std::to_string(p.id) + " appears twice");

        // type is the current object's own class, used to look up which properties it animates.
        std::uint8_t type = typeOf(file_.objects[position_]);
        std::map<std::uint32_t, std::uint32_t> countOf; // property -> component count
        for (Index i : o.animationTracks) {
            const auto* track = refAs<AnimationTrack>(i, "an animation track", 2, false);
            if (!track)
                continue;
            std::uint32_t fits = componentCountsFor(type, track->propertyID);
            // A zero result means this class does not animate the property at all.
            if (!fits)
                fail("track " + std::to_string(i) + " animates property " +
                     std::to_string(track->propertyID) + ", which this class does not have");
            // When the sequence is not a KeyframeSequence found in this file (for example an
            // external one), its component count cannot be checked.
            const auto* sequence = std::get_if<KeyframeSequence>(file_.find(track->keyframeSequence));
            if (!sequence)
                continue;
            std::uint32_t n = sequence->componentCount;
            // n must be one of the counts set in fits; for example, a translation track with a
            // 4-component sequence fails because fits is only bit 3.
            if (n > 31 || !(fits & (1u << n)))
                fail("track " + std::to_string(i) + " gives property " + std::to_string(track->propertyID) +
                     " " + std::to_string(n) + " components");
            // On the class the code reads as MorphingMesh, morph weights need one component per
            // morph target: 3 targets need a 3-component sequence.
            if (type == 15 && track->propertyID == P_MORPH_WEIGHTS &&
                n != std::get<MorphingMesh>(file_.objects[position_]).morphTargets.size())
                fail("track " + std::to_string(i) + " gives " + std::to_string(n) + " morph weights");
            // The first track fixes the count for its property; a later track with a different
            // count fails.
            auto [at, added] = countOf.emplace(track->propertyID, n);
            if (!added && at->second != n)
                fail("two tracks of property " + std::to_string(track->propertyID) +
                     " have different component counts");
        }
    }

    void transformable(const Transformable& o) { common3D(o); }

    void node(const Node& o) {
        transformable(o);
        // The alignment fields are checked only when the node has alignment.
        if (o.hasAlignment) {
            value(o.zTarget >= NONE && o.zTarget <= Z_AXIS, "zTarget", o.zTarget);
            value(o.yTarget >= NONE && o.yTarget <= Z_AXIS, "yTarget", o.yTarget);
            ref(o.zReference, "zReference", kNode);
            ref(o.yReference, "yReference", kNode);
        }
        // A node starts as a one-level tree; adopt raises this as children are added.
        height_[position_] = 1;
    }

    // Makes `child` (one of `classes`) a child of this object.
    void adopt(Index child, const char* field, std::uint32_t classes = kChild) {
        // Empty and external children carry no parent record, since they have no slot in parent_.
        if (!ref(child, field, classes))
            return;
        std::size_t p = positionOf(child);
        if (parent_[p])
            fail(std::string(field) + " " + std::to_string(child) + " already has parent " +
                 std::to_string(parent_[p]));
        parent_[p] = self();
        // A child of height 3 gives this node at least height 4; the maximum over all children is
        // the longest path down.
        height_[position_] = std::max(height_[position_], height_[p] + 1);
        if (height_[position_] > kMaxDepth)
            fail("the tree below it is deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    // Vertex count of the vertex buffer at `i`, unknown for external and raw objects.
    std::optional<std::size_t> vertexCountOf(Index i) const {
        const auto* buffer = std::get_if<VertexBuffer>(file_.find(i));
        if (!buffer)
            return std::nullopt;
        for (Index a : {buffer->positions, buffer->normals, buffer->colors})
            if (const auto* array = std::get_if<VertexArray>(file_.find(a)))
                return vertexCount(*array);
        for (const TexCoordArray& t : buffer->texCoordArrays)
            if (const auto* array = std::get_if<VertexArray>(file_.find(t.texCoords)))
                return vertexCount(*array);
        return buffer->positions || buffer->normals || buffer->colors ? std::nullopt
                                                                      : std::optional<std::size_t>(0);
    }

    // The nodes reachable downwards from `root`: children and skeletons.
    void subtree(Index root, std::set<Index>& out) const {
        // The insert check stops the walk at nodes already collected.
        if (!out.insert(root).second)
            return;
        const Object* o = file_.find(root);
        if (const auto* g = std::get_if<Group>(o))
            for (Index c : g->children)
                subtree(c, out);
        if (const auto* w = std::get_if<World>(o))
            for (Index c : w->children)
                subtree(c, out);
        if (const auto* s = std::get_if<SkinnedMesh>(o))
            if (s->skeleton)
                subtree(s->skeleton, out);
    }

    // ------------------------------------------------------------------------

    void object(const AnimationController& o) { common3D(o); }

    void object(const AnimationTrack& o) {
        common3D(o);
        const auto* sequence = refAs<KeyframeSequence>(o.keyframeSequence, "keyframeSequence", 19, false);
        refAs<AnimationController>(o.animationController, "animationController", 1);
        value(o.propertyID >= P_ALPHA && o.propertyID <= P_VISIBILITY, "propertyID", o.propertyID);
        // Consecutive orientation keys, four values per key, must have a quaternion dot product of
        // at least 0. For example, keys (0,0,0,1) and (0,0,0,-1) give -1 and fail.
        if (sequence && o.propertyID == P_ORIENTATION && sequence->componentCount == 4)
            for (std::size_t k = 1; k < sequence->times.size(); ++k) {
                float dot = 0;
                for (std::size_t c = 0; c < 4; ++c)
                    dot += sequence->values[(k - 1) * 4 + c] * sequence->values[k * 4 + c];
                if (dot < 0)
                    fail("orientation keys " + std::to_string(k - 1) + " and " + std::to_string(k) +
                         " turn the long way (negative dot product)");
            }
    }

    void object(const Appearance& o) {
        common3D(o);
        refAs<CompositingMode>(o.compositingMode, "compositingMode", 6);
        refAs<Fog>(o.fog, "fog", 7);
        refAs<PolygonMode>(o.polygonMode, "polygonMode", 8);
        refAs<Material>(o.material, "material", 13);
        for (Index t : o.textures)
            refAs<Texture2D>(t, "a texture", 17);
    }

    void object(const Background& o) {
        common3D(o);
        refAs<Image2D>(o.backgroundImage, "backgroundImage", 10);
        value(o.backgroundImageModeX == BORDER || o.backgroundImageModeX == REPEAT, "backgroundImageModeX",
              o.backgroundImageModeX);
        value(o.backgroundImageModeY == BORDER || o.backgroundImageModeY == REPEAT, "backgroundImageModeY",
              o.backgroundImageModeY);
    }

    void object(const Camera& o) {
        node(o);
        value(o.projectionType >= GENERIC && o.projectionType <= PERSPECTIVE, "projectionType",
              o.projectionType);
    }

    void object(const CompositingMode& o) {
        common3D(o);
        value(o.blending >= BLEND_ALPHA && o.blending <= BLEND_REPLACE, "blending", o.blending);
    }

    void object(const Fog& o) {
        common3D(o);
        value(o.mode == EXPONENTIAL || o.mode == LINEAR_FOG, "mode", o.mode);
    }

    void object(const PolygonMode& o) {
        common3D(o);
        value(o.culling >= CULL_BACK && o.culling <= CULL_NONE, "culling", o.culling);
        value(o.shading == SHADE_FLAT || o.shading == SHADE_SMOOTH, "shading", o.shading);
        value(o.winding == WINDING_CCW || o.winding == WINDING_CW, "winding", o.winding);
    }

    void group(const Group& o) {
        node(o);
        for (Index c : o.children)
            adopt(c, "child");
    }

    void object(const Group& o) { group(o); }

    void object(const Image2D& o) {
        common3D(o);
        value(o.format >= ALPHA && o.format <= RGBA, "format", o.format);
        // Both sides must lie in 1..2048 before any size arithmetic.
        if (o.width < 1 || o.width > kMaxImageSide || o.height < 1 || o.height > kMaxImageSide)
            fail("a " + std::to_string(o.width) + " x " + std::to_string(o.height) +
                 " image; sides run 1 to " + std::to_string(kMaxImageSide));
        // A mutable image must store no palette and no pixels, and nothing more about it is
        // checked.
        if (o.isMutable) {
            if (!o.palette.empty() || !o.pixels.empty())
                fail("a mutable image stores no palette and no pixels");
            return;
        }
        // The palette entry size depends on format: 2 for LUMINANCE_ALPHA, 1 for the one-byte
        // formats, and 4 for RGB and RGBA.
        const std::size_t entry = o.format == RGB || o.format == RGBA ? 4
                                  : o.format == LUMINANCE_ALPHA       ? 2
                                                                      : 1;
        const std::size_t texels = std::size_t(o.width) * o.height;
        if (o.palette.empty()) {
            // Without a palette, RGB pixels take 3 bytes each. A 4 x 4 RGB image needs 48 bytes,
            // and a 4 x 4 LUMINANCE_ALPHA image needs 32.
            const std::size_t source = o.format == RGB ? 3 : entry;
            if (o.pixels.size() != texels * source)
                fail(std::to_string(o.pixels.size()) + " pixel bytes for " + std::to_string(texels) +
                     " pixels of " + std::to_string(source) + " bytes");
            return;
        }
        // The palette is not empty here, so this requires 1 to 256 whole entries. For
        // LUMINANCE_ALPHA that means an even size of at most 512 bytes.
        if (o.palette.size() % entry || o.palette.size() / entry > 256)
            fail("a palette of " + std::to_string(o.palette.size()) + " bytes is not 1 to 256 entries of " +
                 std::to_string(entry));
        if (o.pixels.size() != texels)
            fail(std::to_string(o.pixels.size()) + " indices for " + std::to_string(texels) + " pixels");
        const std::size_t entries = o.palette.size() / entry;
        // Each one-byte index must name an existing entry; with 16 entries, indices must be 0 to
        // 15.
        for (std::uint8_t i : o.pixels)
            if (i >= entries)
                fail("pixel index " + std::to_string(i) + " lies beyond the " + std::to_string(entries) +
                     " palette entries");
    }

    void object(const TriangleStripArray& o) {
        common3D(o);
        // The low seven bits choose the index width and the top bit marks explicit indices. That
        // allows only 0, 1, 2, 128, 129 and 130; for example, 129 means explicit indices of at
        // most 0xFF.
        const std::uint8_t kind = o.encoding & 0x7F;
        value(kind <= 2 && (o.encoding < 3 || o.encoding >= 128), "encoding", o.encoding);
        const std::uint32_t limit = kind == 1 ? 0xFF : kind == 2 ? 0xFFFF : 0xFFFFFFFF;
        std::uint64_t sum = 0;
        for (std::uint32_t n : o.stripLengths) {
            if (n < 3)
                fail("a strip of " + std::to_string(n) + " indices (at least 3)");
            // The sum is kept as 64 bits so that many long strips cannot overflow it.
            sum += n;
        }
        // Implicit strips number their vertices from startIndex and list no indices.
        if (o.encoding < 128) {
            if (o.startIndex > limit)
                fail("startIndex " + std::to_string(o.startIndex) + " does not fit its encoding");
            if (!o.indices.empty())
                fail("implicit strips list no indices");
            return;
        }
        if (sum != o.indices.size())
            fail(std::to_string(o.indices.size()) + " indices for strips of " + std::to_string(sum));
        for (std::uint32_t i : o.indices)
            if (i > limit)
                fail("index " + std::to_string(i) + " does not fit its encoding");
    }

    void object(const Light& o) {
        node(o);
        value(o.mode >= AMBIENT && o.mode <= SPOT, "mode", o.mode);
    }

    void object(const Material& o) { common3D(o); }

    void mesh(const Mesh& o) {
        node(o);
        ref(o.vertexBuffer, "vertexBuffer", bit(21), false);
        std::optional<std::size_t> vertices = vertexCountOf(o.vertexBuffer);
        if (o.submeshes.empty())
            fail("a mesh without submeshes");
        for (const Submesh& s : o.submeshes) {
            const auto* strips = refAs<TriangleStripArray>(s.indexBuffer, "indexBuffer", 11, false);
            refAs<Appearance>(s.appearance, "appearance", 3);
            // The range check is skipped when the strips or the vertex count are unknown, or when
            // there are no strips.
            if (!strips || !vertices || strips->stripLengths.empty())
                continue;
            std::uint64_t top = 0;
            if (strips->encoding >= 128) {
                for (std::uint32_t i : strips->indices)
                    top = std::max<std::uint64_t>(top, i);
            } else {
                std::uint64_t sum = 0;
                for (std::uint32_t n : strips->stripLengths)
                    sum += n;
                // Implicit strips use consecutive vertices. startIndex 10 with strips of 3 and 4
                // reaches vertex 16, so the buffer needs at least 17 vertices.
                top = strips->startIndex + sum - 1;
            }
            if (top >= *vertices)
                fail("index buffer " + std::to_string(s.indexBuffer) + " uses vertex " + std::to_string(top) +
                     " of " + std::to_string(*vertices));
        }
    }

    void object(const Mesh& o) { mesh(o); }

    void object(const MorphingMesh& o) {
        mesh(o);
        for (const MorphTarget& t : o.morphTargets)
            ref(t.morphTarget, "a morph target", bit(21), false);
    }

    void object(const SkinnedMesh& o) {
        mesh(o);
        // The skeleton is adopted, so it may not also be some group's child, and its depth counts
        // toward this mesh's height.
        adopt(o.skeleton, "skeleton", bit(9));
        // Bones of a skeleton from another file cannot be followed here.
        const bool knownSkeleton = !external(o.skeleton);
        std::set<Index> bones;
        // bones collects every node reachable from the skeleton, including the skeleton node
        // itself.
        if (o.skeleton && knownSkeleton)
            subtree(o.skeleton, bones);
        std::optional<std::size_t> vertices = vertexCountOf(o.vertexBuffer);
        for (const TransformReference& r : o.transformReferences) {
            if (!ref(r.transformNode, "transformNode", kNode, false))
                continue;
            if (knownSkeleton && !bones.count(r.transformNode))
                fail("bone " + std::to_string(r.transformNode) + " is not in the skeleton");
            // The 64-bit sum keeps firstVertex + vertexCount from wrapping; for example, vertices
            // 90 + 20 on a 100-vertex buffer fail.
            if (vertices && std::uint64_t(r.firstVertex) + r.vertexCount > *vertices)
                fail("bone " + std::to_string(r.transformNode) + " weights vertices " +
                     std::to_string(r.firstVertex) + " + " + std::to_string(r.vertexCount) + " of " +
                     std::to_string(*vertices));
        }
    }

    void object(const Texture2D& o) {
        transformable(o);
        const auto* image = refAs<Image2D>(o.image, "image", 10, false);
        // Both sides must be powers of two with a product of at most 2^20: 256 x 128 passes, 2048
        // x 1024 fails.
        if (image && (!powerOfTwo(image->width) || !powerOfTwo(image->height) ||
                      std::uint64_t(image->width) * image->height > kMaxTextureTexels))
            fail("image " + std::to_string(o.image) + " (" + std::to_string(image->width) + " x " +
                 std::to_string(image->height) + ") is not a power of two of at most 2^20 texels");
        value(o.blending >= FUNC_ADD && o.blending <= FUNC_REPLACE, "blending", o.blending);
        value(o.wrappingS == WRAP_CLAMP || o.wrappingS == WRAP_REPEAT, "wrappingS", o.wrappingS);
        value(o.wrappingT == WRAP_CLAMP || o.wrappingT == WRAP_REPEAT, "wrappingT", o.wrappingT);
        value(o.levelFilter >= FILTER_BASE_LEVEL && o.levelFilter <= FILTER_NEAREST, "levelFilter",
              o.levelFilter);
        value(o.imageFilter == FILTER_LINEAR || o.imageFilter == FILTER_NEAREST, "imageFilter",
              o.imageFilter);
    }

    void object(const Sprite3D& o) {
        node(o);
        refAs<Image2D>(o.image, "image", 10, false);
        refAs<Appearance>(o.appearance, "appearance", 3);
    }

    void object(const KeyframeSequence& o) {
        common3D(o);
        value(o.interpolation >= LINEAR && o.interpolation <= STEP, "interpolation", o.interpolation);
        value(o.repeatMode == CONSTANT || o.repeatMode == LOOP, "repeatMode", o.repeatMode);
        value(o.encoding <= 2, "encoding", o.encoding);
        if (o.componentCount < 1)
            fail("a sequence without components");
        if (o.times.empty())
            fail("a sequence without keyframes");
        // Values are stored key by key, so 5 keys of 3 components need 15 values.
        if (o.values.size() != o.times.size() * o.componentCount)
            fail(std::to_string(o.values.size()) + " values for " + std::to_string(o.times.size()) +
                 " keyframes of " + std::to_string(o.componentCount));
        // Equal times are allowed; only a decrease fails.
        for (std::size_t k = 1; k < o.times.size(); ++k)
            if (o.times[k] < o.times[k - 1])
                fail("keyframe " + std::to_string(k) + " comes before keyframe " + std::to_string(k - 1));
        // Both ends of the valid range must be keyframe indices, first ≤ last < number of keys.
        if (o.validRangeFirst > o.validRangeLast || o.validRangeLast >= o.times.size())
            fail("valid range " + std::to_string(o.validRangeFirst) + " to " +
                 std::to_string(o.validRangeLast) + " of " + std::to_string(o.times.size()) + " keyframes");
        if (o.repeatMode == LOOP && o.duration == 0)
            fail("a LOOP sequence of duration 0");
    }

    void object(const VertexArray& o) {
        common3D(o);
        value(o.componentSize == 1 || o.componentSize == 2, "componentSize", o.componentSize);
        value(o.componentCount >= 2 && o.componentCount <= 4, "componentCount", o.componentCount);
        value(o.encoding <= 1, "encoding", o.encoding);
        // The componentCount check above throws first, so this modulo never divides by zero.
        if (o.values.size() % o.componentCount)
            fail(std::to_string(o.values.size()) + " values are not whole vertices of " +
                 std::to_string(o.componentCount));
        if (vertexCount(o) > 0xFFFF)
            fail(std::to_string(vertexCount(o)) + " vertices (at most 65,535)");
        // Values are held as int16; byte-sized arrays must stay within -128..127.
        if (o.componentSize == 1)
            for (std::int16_t v : o.values)
                if (v < -128 || v > 127)
                    fail("value " + std::to_string(v) + " does not fit a byte");
    }

    void object(const VertexBuffer& o) {
        common3D(o);
        std::optional<std::size_t> vertices;
        // Each array is checked for an allowed component count and, for colors, one-byte
        // components. vertices holds the count of the first array found, and every later array
        // must match it.
        auto array = [&](Index i, const char* field, std::initializer_list<int> components, bool bytesOnly) {
            const auto* a = refAs<VertexArray>(i, field, 20);
            if (!a)
                return;
            if (std::find(components.begin(), components.end(), a->componentCount) == components.end())
                fail(std::string(field) + " " + std::to_string(i) + " has " +
                     std::to_string(a->componentCount) + " components");
            if (bytesOnly && a->componentSize != 1)
                fail(std::string(field) + " " + std::to_string(i) + " is not made of bytes");
            if (vertices && *vertices != vertexCount(*a))
                fail(std::string(field) + " " + std::to_string(i) + " has " +
                     std::to_string(vertexCount(*a)) + " vertices, the other arrays " +
                     std::to_string(*vertices));
            vertices = vertexCount(*a);
        };
        array(o.positions, "positions", {3}, false);
        array(o.normals, "normals", {3}, false);
        array(o.colors, "colors", {3, 4}, true);
        for (const TexCoordArray& t : o.texCoordArrays)
            array(t.texCoords, "texCoords", {2, 3}, false);
        if (rules_.gameModel && o.texCoordArrays.size() > 1)
            fail("a game model has one texture-coordinate array per vertex buffer");
    }

    void object(const World& o) {
        group(o);
        refAs<Camera>(o.activeCamera, "activeCamera", 5);
        refAs<Background>(o.background, "background", 4);
    }

    // ------------------------------------------------------------------------

    // Controllers are found by user id from the roots: ids unique, never 0 or 1, and
    // no object met earlier in the search may carry the same id.
    void controllerIds() {
        // Duplicate or reserved controller ids are rejected first, in file order, naming the later
        // controller.
        std::map<std::uint32_t, std::size_t> controllers; // user id -> position
        // Reuses position_ so that fail() names the controller being checked.
        for (position_ = 0; position_ < file_.objects.size(); ++position_)
            if (const auto* c = std::get_if<AnimationController>(&file_.objects[position_])) {
                if (c->userID == 0 || c->userID == 1)
                    fail("a controller's user id is never 0 or 1");
                if (!controllers.emplace(c->userID, position_).second)
                    fail("controller user id " + std::to_string(c->userID) + " is taken by object " +
                         std::to_string(file_.indexOf(controllers[c->userID])));
            }
        for (Index root : roots(file_)) {
            std::map<std::uint32_t, Index> first; // user id -> first object met
            std::set<Index> seen;
            std::vector<Index> stack = {root};
            // A stack search that, together with the reversed push below, visits objects
            // depth-first in pre-order. seen stops repeats when shared objects are reached again.
            while (!stack.empty()) {
                Index i = stack.back();
                stack.pop_back();
                const Object* o = file_.find(i);
                if (!o || !seen.insert(i).second)
                    continue;
                if (const Object3D* base = common(*o))
                    first.emplace(base->userID, i);
                std::vector<Index> next = searchOrder(*o);
                // Pushing next in reverse order makes its first entry pop first, so children are
                // searched in searchOrder order.
                stack.insert(stack.end(), next.rbegin(), next.rend());
            }
            for (auto [id, at] : controllers) {
                Index controller = file_.indexOf(at);
                auto found = first.find(id);
                // A controller reached from this root must be the first object met with its id;
                // the found entry exists because the controller itself was recorded when it was
                // seen.
                if (seen.count(controller) && found->second != controller) {
                    // Moves the cursor so the error names the object that takes the id first, not
                    // the controller.
                    position_ = positionOf(found->second);
                    fail("a search from root " + std::to_string(root) + " meets it before controller " +
                         std::to_string(controller) + " of the same user id");
                }
            }
        }
    }
};

} // namespace

std::uint32_t componentCountsFor(std::uint8_t type, std::uint32_t property) {
    if (type > 31)
        return 0;
    // Which classes animate which properties.
    std::uint32_t classes = 0;
    // The first switch picks the classes that animate the property; an unknown property leaves
    // classes at 0, so the function returns 0.
    switch (property) {
    case P_ALPHA:
        classes = kNode | bit(4) | bit(13) | bit(21);
        break;
    case P_AMBIENT_COLOR:
    case P_DIFFUSE_COLOR:
    case P_EMISSIVE_COLOR:
    case P_SHININESS:
    case P_SPECULAR_COLOR:
        classes = bit(13);
        break;
    case P_COLOR:
        classes = bit(4) | bit(7) | bit(12) | bit(17) | bit(21);
        break;
    case P_CROP:
        classes = bit(4) | bit(18);
        break;
    case P_DENSITY:
        classes = bit(7);
        break;
    case P_FAR_DISTANCE:
    case P_NEAR_DISTANCE:
        classes = bit(5) | bit(7);
        break;
    case P_FIELD_OF_VIEW:
        classes = bit(5);
        break;
    case P_INTENSITY:
    case P_SPOT_ANGLE:
    case P_SPOT_EXPONENT:
        classes = bit(12);
        break;
    case P_MORPH_WEIGHTS:
        classes = bit(15);
        break;
    case P_ORIENTATION:
    case P_SCALE:
    case P_TRANSLATION:
        classes = kTransformable;
        break;
    case P_PICKABILITY:
    case P_VISIBILITY:
        classes = kNode;
        break;
    }
    // For example, P_DENSITY on a type other than 7 returns 0, meaning the property is not
    // animated.
    if (!(classes & bit(type)))
        return 0;
    // The component counts of the standard.
    switch (property) {
    case P_AMBIENT_COLOR:
    case P_COLOR:
    case P_DIFFUSE_COLOR:
    case P_EMISSIVE_COLOR:
    case P_SPECULAR_COLOR:
        return counts({3, 4});
    case P_CROP:
        return counts({2, 4});
    case P_SCALE:
        return counts({1, 3});
    case P_TRANSLATION:
        return counts({3});
    case P_ORIENTATION:
        return counts({4});
    case P_MORPH_WEIGHTS:
        return kAnyCount;
    default:
        // The remaining properties are scalar. For example, P_ALPHA and P_INTENSITY give
        // counts({1}), which is 2.
        return counts({1});
    }
}

void check(const File& file, const Rules& rules) {
    // Each call checks the file from scratch; the first rule broken throws, and a file with no
    // errors returns normally.
    Checker(file, rules).run();
}

} // namespace bundle::m3g
