/*
 * Parses M3G data into scene objects. parse checks the 12-byte identifier, reads the header
 * section, reads the external-references section when the header says so, and then reads scene
 * sections up to TotalFileSize, using M3GInputStream readers that share one LoadState. Each
 * FileSection::read checks its lengths and Adler-32, inflates zlib data into a buffer of the
 * declared size, and hands a stream bounded to the data to its subclass's readObjects. Every
 * object, null entries included, is added to one M3GObjectList in file order, so indexes stay
 * aligned, while each section holds its own references. On failure each level puts its context in
 * front of the message and discard drops every section.
 */
#include "com/velmora/m3g/M3GFile.h"

#include <algorithm>
#include <cstring>

#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/memory/Growable.h"
#include "com/velmora/zip/Inflater.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/MorphingMesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using namespace javax::microedition::m3g;

namespace com::velmora::m3g {

namespace {

// What the budget is charged for each object besides its own arrays: the largest
// scene object with its embedded transforms, its allocation and its entries in the
// section and the object list.
constexpr std::int64_t kObjectCost = 512;

// Joins a label and an offset: where(" (byte ", 40) gives " (byte 40".
std::string where(const char* what, std::int64_t offset) {
    return std::string(what) + std::to_string(offset);
}

} // namespace

// [SECTION] Sections

void M3GFile::FileSection::read(M3GInputStream* file, M3GObjectList* objects, std::int32_t number) {
    // start is the section's first byte in the file and is used only in the error prefix.
    const int start = file->getPosition();
    auto prefix = [&] {
        return "section " + std::to_string(number) + where(" (byte ", start) + " of the file): ";
    };
    // The checksum starts here, at the scheme byte, so it covers the 9 length bytes as well as the
    // data.
    file->resetAdler32();
    int scheme = file->readByte();
    totalSectionLength = file->readUInt32();
    uncompressedLength = file->readUInt32();
    // Both lengths are compared unsigned, so a field with its top bit set reads as a huge length
    // and fails the checks below rather than turning negative.
    const auto total = static_cast<std::uint32_t>(totalSectionLength);
    const auto uncompressed = static_cast<std::uint32_t>(uncompressedLength);
    if (!file->failed()) {
        // A section is 9 bytes of scheme and lengths, then the data, then a 4-byte Checksum, hence
        // the 13. TotalSectionLength 113 means 100 data bytes, and after the 9 bytes already read,
        // 104 must remain. The size limits are checked before any buffer is allocated.
        if (scheme > 1)
            file->fail(M3GInputStream::kCompression,
                       "compression scheme " + std::to_string(scheme) + " is not 0 or 1");
        else if (total < 13)
            file->fail(M3GInputStream::kSectionLength,
                       "TotalSectionLength " + std::to_string(total) + " is below 13");
        else if (scheme == 0 && uncompressed != total - 13)
            file->fail(M3GInputStream::kStoredLength, "a stored section of " + std::to_string(total - 13) +
                                                          " data bytes says UncompressedLength " +
                                                          std::to_string(uncompressed));
        else if (total - 9 > static_cast<std::uint32_t>(file->available()))
            file->fail(M3GInputStream::kTruncated, "the section needs " + std::to_string(total) + " bytes, " +
                                                       std::to_string(file->available() + 9) + " are left");
        else if (scheme == 1 &&
                 (uncompressed > kMaxSectionSize || uncompressed > kMaxInflateRatio * (total - 13)))
            file->fail(M3GInputStream::kSectionSize, "UncompressedLength " + std::to_string(uncompressed) +
                                                         " is more than " + std::to_string(total - 13) +
                                                         " zlib bytes can hold or above 64 MiB");
    }
    // A failed read or failed check above both leave the stream failed; the prefix names the
    // section and its starting byte.
    if (file->failed()) {
        file->getState()->errorMessage.insert(0, prefix());
        return;
    }
    // total - 13 fits in an int here, because the truncation check bounded it by the bytes still
    // available.
    const int dataLength = static_cast<int>(total - 13);
    const int begin = file->getPosition();
    // The checksum value is taken after the data is passed and before the Checksum field is read,
    // so the field is not part of its own sum.
    file->advance(dataLength);
    const std::int32_t adler = file->getAdler32Value();
    checksum = file->readUInt32();
    if (checksum != adler)
        file->fail(M3GInputStream::kChecksum,
                   "the Adler-32 of the section is " + std::to_string(std::uint32_t(adler)) +
                       ", its Checksum field says " + std::to_string(std::uint32_t(checksum)));
    if (file->failed()) {
        file->getState()->errorMessage.insert(0, prefix());
        return;
    }

    // A stored section is read in place through a stream bounded to its data range. Both kinds of
    // section stream share the file's LoadState, so a failure inside one also shows in
    // file->failed().
    Reference<M3GInputStream> section;
    if (scheme == 0) {
        section = new M3GInputStream(file->getData(), begin, begin + dataLength, file->getState());
    } else {
        // Unfilled: a section is read only once it inflated to exactly its length.
        auto buffer = ArrayReference<std::int8_t>::createUnfilled(static_cast<std::int32_t>(uncompressed));
        zip::Inflater::Result r = zip::Inflater::inflateAll(
            zip::Inflater::Format::Zlib,
            reinterpret_cast<const std::uint8_t*>(file->getData()->elements) + begin,
            static_cast<std::size_t>(dataLength), reinterpret_cast<std::uint8_t*>(buffer->elements),
            uncompressed);
        // A buffer created unfilled must be fully written, so the result must be Done with exactly
        // uncompressed bytes. Inflating to fewer, such as 90 of a declared 100, fails with a
        // message naming both numbers.
        if (r.status != zip::Inflater::Status::Done || r.produced != uncompressed) {
            std::string why = r.status == zip::Inflater::Status::OutputFull
                                  ? "inflates to more than UncompressedLength"
                              : r.status == zip::Inflater::Status::Done
                                  ? "inflates to " + std::to_string(r.produced) +
                                        " bytes, not UncompressedLength " + std::to_string(uncompressed)
                                  : std::string("fails to inflate: ") + (r.errorKey ? r.errorKey : "error");
            file->fail(M3GInputStream::kInflate, "the zlib data " + why);
            file->getState()->errorMessage.insert(0, prefix());
            return;
        }
        section = new M3GInputStream(buffer, 0, buffer->length, file->getState());
    }
    // Reads past the end of this section's data are reported under kObjectLength.
    section->setOverrunKey(M3GInputStream::kObjectLength);
    readObjects(section.get(), objects);
    if (file->failed())
        file->getState()->errorMessage.insert(0, prefix());
}

// The header object is a type byte, a 4-byte Length and its fields. The limit is narrowed to
// Length so that no field reads beyond it, and the fields must fill it exactly; the - 5 removes
// the type and Length bytes from the count.
void M3GFile::HeaderSection::readObjects(M3GInputStream* s, M3GObjectList* objects) {
    const int start = s->getPosition();
    s->readByte(); // the object type, 0
    auto length = static_cast<std::uint32_t>(s->readUInt32());
    if (!s->failed() && length > static_cast<std::uint32_t>(s->available()))
        return s->fail(M3GInputStream::kObjectLength, "the header object's Length runs past the section");
    const int end = s->getPosition() + static_cast<int>(length);
    const int sectionEnd = s->getLimit();
    s->setLimit(end);
    versionMajor = s->readByte();
    versionMinor = s->readByte();
    hasExternalReferences = s->readBoolean();
    totalFileSize = s->readUInt32();
    approximateContentSize = s->readUInt32();
    authoringField = s->readString();
    if (!s->failed() && s->getPosition() != end)
        s->fail(M3GInputStream::kObjectLength,
                "the header fields fill " + std::to_string(s->getPosition() - start - 5) +
                    " of the header object's " + std::to_string(length) + " bytes");
    s->setLimit(sectionEnd);
    if (s->failed())
        return;
    // The header takes index 1 in the object list, after the null entry that parse adds at 0.
    objects->add(nullptr, 0);
}

// References are released from last to first before the array is freed.
M3GFile::ObjectSection::~ObjectSection() {
    for (std::int32_t i = objectCount - 1; i >= 0; --i)
        objects[i] = nullptr;
    delete[] objects;
}

// Makes room for one more entry, then stores the reference at objectCount.
void M3GFile::ObjectSection::append(Reference<Object3D> object) {
    memory::growForOne(objects, objectCount, objectCapacity);
    objects[objectCount++] = std::move(object);
}

// Type numbers 1 to 22 each give a new, empty object of one class; any other number returns null,
// which readObjects treats as an object to skip.
Reference<Object3D> M3GFile::SceneSection::create(std::int32_t type) {
    switch (type) {
    case 1:
        return new AnimationController();
    case 2:
        return new AnimationTrack();
    case 3:
        return new Appearance();
    case 4:
        return new Background();
    case 5:
        return new Camera();
    case 6:
        return new CompositingMode();
    case 7:
        return new Fog();
    case 8:
        return new PolygonMode();
    case 9:
        return new Group();
    case 10:
        return new Image2D();
    case 11:
        return new TriangleStripArray();
    case 12:
        return new Light();
    case 13:
        return new Material();
    case 14:
        return new Mesh();
    case 15:
        return new MorphingMesh();
    case 16:
        return new SkinnedMesh();
    case 17:
        return new Texture2D();
    case 18:
        return new Sprite3D();
    case 19:
        return new KeyframeSequence();
    case 20:
        return new VertexArray();
    case 21:
        return new VertexBuffer();
    case 22:
        return new World();
    default:
        return nullptr;
    }
}

void M3GFile::SceneSection::readObjects(M3GInputStream* s, M3GObjectList* objects) {
    const int base = s->getPosition();
    const int sectionEnd = s->getLimit();
    // Each object is a type byte, a 4-byte Length and Length bytes of fields, so fewer than 5
    // bytes left means a header that is cut short.
    while (s->available() > 0) {
        const int start = s->getPosition();
        const std::int32_t index = objects->size();
        std::int32_t type = -1;
        if (s->available() < 5) {
            s->fail(M3GInputStream::kObjectLength, "the section's data ends inside an object header");
        } else {
            type = s->readByte();
            auto length = static_cast<std::uint32_t>(s->readUInt32());
            if (length > static_cast<std::uint32_t>(s->available())) {
                s->fail(M3GInputStream::kObjectLength, "Length " + std::to_string(length) +
                                                           " runs past the section's data (" +
                                                           std::to_string(s->available()) + " bytes left)");
            } else {
                const int end = s->getPosition() + static_cast<int>(length);
                s->setLimit(end);
                // The limit is set to the object's end before its fields are read and set back to
                // sectionEnd afterwards, so an object cannot read into the next one.
                Reference<Object3D> object = create(type);
                if (object) {
                    // The fields are read only if the budget accepts kObjectCost more.
                    if (s->reserve(kObjectCost, M3GObjectList::typeName(type)))
                        object->read(s, objects);
                    // The fields must end exactly at Length. An object of Length 10 whose read
                    // stops after 8 bytes fails with "the fields fill 8 of the object's 10 bytes".
                    if (!s->failed() && s->getPosition() != end)
                        s->fail(M3GInputStream::kObjectLength,
                                "the fields fill " + std::to_string(s->getPosition() - start - 5) +
                                    " of the object's " + std::to_string(length) + " bytes");
                } else {
                    // An unknown type is passed over by Length bytes but is still appended and
                    // added as null, which keeps later objects' indexes in step with the file.
                    s->skip(length);
                }
                s->setLimit(sectionEnd);
                if (!s->failed()) {
                    append(object);
                    objects->add(object, type);
                    continue;
                }
            }
        }
        // Offsets are relative to base, the first byte of the section's data; errorPosition is the
        // byte where the failure was recorded.
        s->getState()->errorMessage.insert(
            0, "object " + std::to_string(index) + " (" + M3GObjectList::typeName(type) +
                   where(", byte ", start - base) + " of the section's data), byte " +
                   std::to_string(s->errorPosition() - base) + ": ");
        return;
    }
}

// Each entry is a type byte that is read and ignored, a Length, and one URI string that must fill
// it.
void M3GFile::ExternalReferencesSection::readObjects(M3GInputStream* s, M3GObjectList* objects) {
    const int base = s->getPosition();
    const int sectionEnd = s->getLimit();
    for (std::int32_t number = 0; s->available() > 0; ++number) {
        const int start = s->getPosition();
        const std::int32_t index = objects->size();
        s->readByte();
        auto length = static_cast<std::uint32_t>(s->readUInt32());
        Reference<String> uri;
        // If reading Length failed, both branches are skipped, uri stays null and control falls
        // through to the error prefix below.
        if (!s->failed() && length > static_cast<std::uint32_t>(s->available())) {
            s->fail(M3GInputStream::kObjectLength,
                    "Length " + std::to_string(length) + " runs past the section's data");
        } else if (!s->failed()) {
            const int end = s->getPosition() + static_cast<int>(length);
            s->setLimit(end);
            uri = s->readString();
            if (!s->failed() && s->getPosition() != end)
                s->fail(M3GInputStream::kObjectLength,
                        "the URI fills " + std::to_string(s->getPosition() - start - 5) +
                            " of the object's " + std::to_string(length) + " bytes");
            s->setLimit(sectionEnd);
        }
        if (!s->failed()) {
            // checkReference screens the URI before Loader::load runs, and an empty result means
            // the URI was accepted.
            std::string name = uri->toUtf8();
            std::string fault = Loader::checkReference(name);
            if (!fault.empty()) {
                s->fail(M3GInputStream::kReference, fault);
            } else {
                Loader::ObjectArray r = Loader::load(uri);
                if (!r)
                    s->fail(M3GInputStream::kReference,
                            "external reference \"" + name + "\" was rejected: " + Loader::errorMessage());
                else if (r->length == 0)
                    s->fail(M3GInputStream::kReference,
                            "external reference \"" + name + "\" gives no object");
                else {
                    // Only the first loaded object stands for the reference.
                    append(r[0]);
                    objects->add(r[0], M3GObjectList::kExternalType);
                    continue;
                }
            }
        }
        s->getState()->errorMessage.insert(0, "external reference " + std::to_string(number) + " (object " +
                                                  std::to_string(index) + where(", byte ", start - base) +
                                                  " of the section's data): ");
        return;
    }
}

// [SECTION] The file

M3GFile::M3GFile(ArrayReference<std::int8_t> data, M3GInputStream::LoadState* loadState,
                 const std::string& name)
    : state(loadState) {
    // This form writes errors to the caller's LoadState; the data-only form keeps them in
    // ownState.
    parse(std::move(data), name);
}

M3GFile::M3GFile(ArrayReference<std::int8_t> data) : state(&ownState) {
    parse(std::move(data), "M3G data");
}

M3GFile::~M3GFile() {
    discard();
}

// Releases the scene sections from last to first and drops the other sections; a failed parse
// calls it too, so a failed file holds no objects.
void M3GFile::discard() {
    for (std::int32_t i = sceneSectionCount - 1; i >= 0; --i)
        sceneSections[i] = nullptr;
    delete[] sceneSections;
    sceneSections = nullptr;
    sceneSectionCount = sceneSectionCapacity = 0;
    externalReferences = nullptr;
    header = nullptr;
}

void M3GFile::parse(ArrayReference<std::int8_t> data, const std::string& name) {
    header = new HeaderSection();
    externalReferences = new ExternalReferencesSection();
    // The object list lives only as long as parsing does, with the null entry at index 0.
    Reference<M3GObjectList> objects(new M3GObjectList());
    objects->add(nullptr);
    const int length = data ? data->length : 0;
    Reference<M3GInputStream> stream(new M3GInputStream(data, 0, length, state));

    // Comparing only min(length, 12) bytes separates the two errors. Five bytes that match the
    // start of the identifier are a file cut short, five that differ are no M3G file, and empty
    // data skips the compare and counts as cut short.
    const std::size_t compared = static_cast<std::size_t>(std::min(length, 12));
    if (length > 0 && std::memcmp(data->elements, Loader::M3G_FILE_IDENTIFIER, compared) != 0)
        stream->fail(M3GInputStream::kIdentifier, "no M3G file identifier");
    else if (length < 12) // the start of a file, cut short
        stream->fail(M3GInputStream::kTruncated, "the file identifier is cut short");
    else
        stream->advance(12);
    if (!stream->failed())
        header->read(stream.get(), objects.get(), 0);
    if (!stream->failed()) {
        // TotalFileSize must lie between the end of the header section and the data length, and
        // the limit then stops the sections there. For example, a total of 900 in 1000 bytes reads
        // 900 and leaves a notice about the other 100.
        auto total = static_cast<std::uint32_t>(header->totalFileSize);
        if (total > static_cast<std::uint32_t>(length))
            stream->fail(M3GInputStream::kTruncated, "only " + std::to_string(length) +
                                                         " bytes, TotalFileSize says " +
                                                         std::to_string(total));
        else if (total < static_cast<std::uint32_t>(stream->getPosition()))
            stream->fail(M3GInputStream::kTruncated,
                         "TotalFileSize " + std::to_string(total) + " ends inside the header section");
        else
            stream->setLimit(static_cast<int>(total));
        if (total < static_cast<std::uint32_t>(length))
            state->notice = name + ": " + std::to_string(static_cast<std::uint32_t>(length) - total) +
                            " bytes follow TotalFileSize " + std::to_string(total) + " and are not read";
    }
    // The header is section 0; numbering continues from 1 for the external references, when
    // present, and then for each scene section.
    std::int32_t number = 1;
    if (!stream->failed() && header->hasExternalReferences)
        externalReferences->read(stream.get(), objects.get(), number++);
    // Scene sections follow until the limit is reached. A section is kept even if it fails, and
    // discard below drops them all.
    while (!stream->failed() && stream->available() > 0) {
        Reference<SceneSection> section(new SceneSection());
        section->read(stream.get(), objects.get(), number++);
        memory::growForOne(sceneSections, sceneSectionCount, sceneSectionCapacity);
        sceneSections[sceneSectionCount++] = std::move(section);
    }
    // Depth is checked only after every object has been read.
    if (!stream->failed())
        checkDepth(objects.get(), stream.get());
    // The file name is added last, so it ends up outermost: name, then section, then object, then
    // the reader's own text.
    if (stream->failed()) {
        state->errorMessage.insert(0, name + ": ");
        discard();
    }
}

// Only nodes without a parent are measured, so each tree is measured once from its root. An
// external object gets its type from instanceOf, because its list type is kExternalType.
void M3GFile::checkDepth(M3GObjectList* objects, M3GInputStream* stream) {
    for (std::int32_t i = 0; i < objects->size(); ++i) {
        Object3D* object = objects->at(i);
        const std::int32_t type = objects->typeAt(i);
        const bool node = type == M3GObjectList::kExternalType ? object && object->instanceOf(Node::CLASS_ID)
                                                               : M3GObjectList::typeIsA(type, Node::CLASS_ID);
        if (!object || !node || static_cast<Node*>(object)->getParent())
            continue;
        // depthOf is given kMaxDepth as its limit, and any result above it fails.
        if (Group::depthOf(static_cast<Node*>(object), Group::kMaxDepth) > Group::kMaxDepth)
            return stream->fail(M3GInputStream::kDepth, "the tree under object " + std::to_string(i) + " (" +
                                                            M3GObjectList::typeName(objects->typeAt(i)) +
                                                            ") is deeper than " +
                                                            std::to_string(Group::kMaxDepth) + " levels");
    }
}

// A recorded errorKey gives null. Otherwise a first pass counts entries to size the array and a
// second pass fills it: external references first, then every scene object marked root, in file
// order.
M3GFile::ObjectArray M3GFile::getObjects() {
    if (state->errorKey)
        return nullptr;
    std::int32_t n = externalReferences->objectCount;
    for (std::int32_t s = 0; s < sceneSectionCount; ++s)
        for (std::int32_t i = 0; i < sceneSections[s]->objectCount; ++i)
            if (Object3D* o = sceneSections[s]->objects[i].get(); o && o->root)
                ++n;
    ObjectArray result = ObjectArray::create(n);
    std::int32_t at = 0;
    for (std::int32_t i = 0; i < externalReferences->objectCount; ++i)
        result[at++] = externalReferences->objects[i];
    for (std::int32_t s = 0; s < sceneSectionCount; ++s)
        for (std::int32_t i = 0; i < sceneSections[s]->objectCount; ++i)
            if (Object3D* o = sceneSections[s]->objects[i].get(); o && o->root)
                result[at++] = sceneSections[s]->objects[i];
    return result;
}

} // namespace com::velmora::m3g
