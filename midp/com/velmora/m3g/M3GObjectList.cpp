/*
 * Keeps every object read from a file under its file index, next to the M3G type it came from, and
 * answers the reader's checked lookups. add appends entries in file order, and get hands out an
 * entry and clears its root flag. lookUp checks a referring index in a fixed order: stream state,
 * bounds, the class of a built object, then the class of a skipped entry. Every failure goes to
 * the stream as a fault. Classes of the concrete types are kTypeIdBase plus the type number, which
 * is how typeIsA, typeOf and className map between the two.
 */
#include "com/velmora/m3g/M3GObjectList.h"

#include "com/velmora/m3g/M3GTypeNames.h"
#include "com/velmora/memory/Growable.h"

using com::velmora::memory::Reference;
using javax::microedition::m3g::Object3D;

namespace com::velmora::m3g {

namespace {

constexpr ClassId kTypeIdBase = 0x4D330000;
constexpr ClassId kObject3DId = 0x4D330100;
constexpr ClassId kTransformableId = 0x4D330101;
constexpr ClassId kNodeId = 0x4D330102;
constexpr ClassId kIndexBufferId = 0x4D330103;

// "a Group", "an AnimationController".
std::string withArticle(const char* name) {
    // Only an uppercase first letter counts, so "IndexBuffer" gives "an IndexBuffer" and "Group"
    // gives "a Group".
    return (std::string("AEIOU").find(name[0]) != std::string::npos ? "an " : "a ") + std::string(name);
}

const char* className(ClassId id) {
    switch (id) {
    case kObject3DId:
        return "Object3D";
    case kTransformableId:
        return "Transformable";
    case kNodeId:
        return "Node";
    case kIndexBufferId:
        return "IndexBuffer";
    default:
        // A concrete class id minus the base is its type number, so kTypeIdBase + 9 names "Group";
        // any other id lands in typeName's fallback.
        return M3GObjectList::typeName(id - kTypeIdBase);
    }
}

} // namespace

M3GObjectList::M3GObjectList() : entries(nullptr), count(0), capacity(0) {}

M3GObjectList::~M3GObjectList() {
    // Drops the references in reverse of the order they were added, before the array itself goes.
    for (std::int32_t i = count - 1; i >= 0; --i)
        entries[i].object = nullptr;
    delete[] entries;
}

void M3GObjectList::add(Reference<Object3D> object, std::int32_t type) {
    memory::growForOne(entries, count, capacity);
    entries[count].object = std::move(object);
    entries[count].type = type;
    ++count;
}

Reference<Object3D> M3GObjectList::get(std::int32_t index) {
    if (index < 0 || index >= count)
        return nullptr;
    Object3D* object = entries[index].object.get();
    // Null entries (index 0, skipped objects) return null and have no flag to clear.
    if (object)
        object->root = false;
    return object;
}

bool M3GObjectList::typeIsA(std::int32_t type, ClassId classId) {
    // The header (0), kNoType and kExternalType are of no class at all.
    if (type < 1 || type > 22)
        return false;
    if (classId == kObject3DId || classId == kTypeIdBase + type)
        return true;
    switch (classId) {
    case kTransformableId:
        // Camera, Group, Light, the three meshes, Texture2D, Sprite3D and World; Node is the same
        // set without Texture2D (17).
        return type == 5 || type == 9 || type == 12 || (type >= 14 && type <= 18) || type == 22;
    case kNodeId:
        return type == 5 || type == 9 || type == 12 || (type >= 14 && type <= 16) || type == 18 || type == 22;
    case kIndexBufferId:
        return type == 11;
    case kTypeIdBase + 9:
        return type == 22; // World is a Group
    case kTypeIdBase + 14:
        return type == 15 || type == 16; // MorphingMesh, SkinnedMesh are Meshes
    default:
        return false;
    }
}

std::int32_t M3GObjectList::typeOf(Object3D* object) {
    // Subclasses before their bases: World, MorphingMesh and SkinnedMesh first.
    for (std::int32_t type : {22, 15, 16})
        if (object->instanceOf(kTypeIdBase + type))
            return type;
    for (std::int32_t type = 1; type <= 21; ++type)
        if (object->instanceOf(kTypeIdBase + type))
            return type;
    return kNoType;
}

const char* M3GObjectList::typeName(std::int32_t type) {
    if (type >= 0 && type <= kLastM3GType)
        return kM3GTypeNames[type];
    return type == kExternalType ? "external reference" : "unknown";
}

Object3D* M3GObjectList::lookUp(M3GInputStream* s, std::int32_t index, const char* what, bool required,
                                ClassId classId) {
    // Once the stream has failed, lookups add no further faults and yield null.
    if (s->failed())
        return nullptr;
    if (index < 0 || index >= count) {
        s->fail(M3GInputStream::kIndex,
                std::string(what) + " index " + std::to_string(static_cast<std::uint32_t>(index)) +
                    " is not below " + std::to_string(count) + ", the number of objects read so far");
        return nullptr;
    }
    Object3D* object = entries[index].object.get();
    if (object) {
        if (!object->instanceOf(classId)) {
            s->fail(M3GInputStream::kClass, std::string(what) + " index " + std::to_string(index) +
                                                " names " + withArticle(typeName(typeOf(object))) + ", not " +
                                                withArticle(className(classId)));
            return nullptr;
        }
        object->root = false;
        return object;
    }
    // Index 0 fits any class; a skipped entry must at least have been typed as the class asked
    // for.
    if (index != 0 && !typeIsA(entries[index].type, classId)) {
        s->fail(M3GInputStream::kClass, std::string(what) + " index " + std::to_string(index) +
                                            " names the " + typeName(entries[index].type) + " entry, not " +
                                            withArticle(className(classId)));
        return nullptr;
    }
    // An optional field takes null silently, while a required one faults with kNull and still gets
    // null.
    if (required && index != 0)
        s->fail(M3GInputStream::kNull, std::string(what) + " index " + std::to_string(index) + " names " +
                                           withArticle(typeName(entries[index].type)) +
                                           ", which this reader does not build yet");
    else if (required)
        s->fail(M3GInputStream::kNull, std::string(what) + " is missing (index 0)");
    return nullptr;
}

} // namespace com::velmora::m3g
