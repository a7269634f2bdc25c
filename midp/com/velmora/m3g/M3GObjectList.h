#pragma once
// M3GObjectList: every object of a file read so far, under its file index, so later
// objects can refer to earlier ones. Entry 0 is null (index 0 means no object), entry
// 1 the header object (null), then the external references and the scene objects in
// file order; an object type the reader skips leaves a null entry, so later indices
// stay right. Next to each entry the list keeps the object type it came from.
//
// get() is the plain lookup: a referred object stops being a root of the file.
// resolve() is the checked one every read uses: the index must name an object read
// before (not the object being read, nor a later one), of the class asked for, and
// may be 0 or a skipped object only when the field allows no object. A skipped
// entry whose type is known to be of the right class resolves as no object. Faults go
// to the stream.

#include <cstdint>
#include <string>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "javax/microedition/m3g/Object3D.h"

namespace com::velmora::m3g {

class M3GObjectList : public java::lang::Object {
public:
    // The type of entries that come from no object of a scene section.
    static constexpr std::int32_t kNoType = -1;
    static constexpr std::int32_t kExternalType = 255;

    M3GObjectList();
    ~M3GObjectList() override;

    void add(memory::Reference<javax::microedition::m3g::Object3D> object, std::int32_t type = kNoType);
    // Entry index (null outside the list); a found object is no longer a root.
    memory::Reference<javax::microedition::m3g::Object3D> get(std::int32_t index);
    std::int32_t size() const { return count; }
    // Entry index as it is (its root flag untouched).
    javax::microedition::m3g::Object3D* at(std::int32_t index) const { return entries[index].object.get(); }
    std::int32_t typeAt(std::int32_t index) const { return entries[index].type; }

    // The object at `index` as a T, or null for index 0 and skipped objects of T's
    // class; with `required`, null is a fault too. `what` names the field in faults.
    template <class T>
    memory::Reference<T> resolve(M3GInputStream* s, std::int32_t index, const char* what, bool required) {
        javax::microedition::m3g::Object3D* object = lookUp(s, index, what, required, T::CLASS_ID);
        return object ? static_cast<T*>(object) : nullptr;
    }

    // Whether an object of M3G type `type` is of class `classId`.
    static bool typeIsA(std::int32_t type, ClassId classId);
    // The M3G type of an object's class, kNoType for classes the format does not build.
    static std::int32_t typeOf(javax::microedition::m3g::Object3D* object);
    // The class name of an M3G object type, for messages ("Group"); "unknown" for others.
    static const char* typeName(std::int32_t type);

private:
    javax::microedition::m3g::Object3D* lookUp(M3GInputStream* s, std::int32_t index, const char* what,
                                               bool required, ClassId classId);

    struct Entry {
        memory::Reference<javax::microedition::m3g::Object3D> object;
        std::int32_t type = kNoType;
    };
    Entry* entries;
    std::int32_t count;
    std::int32_t capacity;
};

} // namespace com::velmora::m3g
