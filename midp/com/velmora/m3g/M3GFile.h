#pragma once
// M3GFile: parses one M3G file (JSR-184 format) held in memory into scene objects:
// the file identifier, the header section, the external-reference section when the
// header announces one, then scene sections up to TotalFileSize (bytes after it are
// ignored). Sections are stored or zlib-compressed; objects are addressed by index
// (0 no object, 1 the header, then external references and scene objects in file
// order). Types 1-22 are built by the classes of the type table in SceneSection that
// exist; any other type is skipped by its Length and leaves a null entry.
//
// Nothing is trusted. The first fault rejects the whole file: getObjects() then
// returns null, every object read so far is released, and errorKey() and
// errorMessage() say what was wrong and where (resource, section, byte offset,
// object index and type). Checked: identifier, section header fields, lengths
// against the data, compression scheme, inflation to exactly UncompressedLength
// (at most 64 MiB and 1032 x the compressed size, tested before allocating), each
// section's Adler-32, each object's fields filling exactly its Length, and what the
// classes' reads check (indices, classes, counts, enumerations, tree shape, tracks,
// keyframes). Tree depth is checked once the whole file is read.
//
// Reading needs no GL context: objects make their GL names on first GL use.

#include <cstdint>
#include <string>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"
#include "javax/microedition/m3g/Object3D.h"

namespace com::velmora::m3g {

class M3GObjectList;

class M3GFile : public java::lang::Object {
public:
    using ObjectArray = memory::ArrayReference<memory::Reference<javax::microedition::m3g::Object3D>>;

    // Largest UncompressedLength of a zlib section, and its largest ratio to the
    // compressed size (DEFLATE cannot expand further).
    static constexpr std::int64_t kMaxSectionSize = std::int64_t(64) << 20;
    static constexpr std::int64_t kMaxInflateRatio = 1032;

    class FileSection : public java::lang::Object {
    public:
        // Reads one section from the file stream and its objects from a stream over its
        // data. `number` counts the sections of the file from 0 (the header section).
        void read(M3GInputStream* file, M3GObjectList* objects, std::int32_t number);
        virtual void readObjects(M3GInputStream* stream, M3GObjectList* objects) = 0;

        std::int32_t totalSectionLength = 0;
        std::int32_t uncompressedLength = 0;
        std::int32_t checksum = 0;
    };

    class HeaderSection : public FileSection {
    public:
        void readObjects(M3GInputStream* stream, M3GObjectList* objects) override;

        std::int32_t versionMajor = 0;
        std::int32_t versionMinor = 0;
        bool hasExternalReferences = false;
        std::int32_t totalFileSize = 0;
        std::int32_t approximateContentSize = 0;
        memory::Reference<java::lang::String> authoringField;
    };

    // The objects a section gives, null for skipped ones.
    class ObjectSection : public FileSection {
    public:
        ~ObjectSection() override;
        void append(memory::Reference<javax::microedition::m3g::Object3D> object);

        memory::Reference<javax::microedition::m3g::Object3D>* objects = nullptr;
        std::int32_t objectCount = 0;
        std::int32_t objectCapacity = 0;
    };

    class SceneSection : public ObjectSection {
    public:
        void readObjects(M3GInputStream* stream, M3GObjectList* objects) override;
        // A new object of an M3G type this reader builds, null for types it skips.
        static memory::Reference<javax::microedition::m3g::Object3D> create(std::int32_t type);
    };

    class ExternalReferencesSection : public ObjectSection {
    public:
        void readObjects(M3GInputStream* stream, M3GObjectList* objects) override;
    };

    // Parses data with the load's state; `name` names the resource in messages.
    M3GFile(memory::ArrayReference<std::int8_t> data, M3GInputStream::LoadState* state,
            const std::string& name);
    // Parses data with a state of its own (the default memory budget).
    explicit M3GFile(memory::ArrayReference<std::int8_t> data);
    ~M3GFile() override;

    // The external references, then every scene object no later object named, in file
    // order; null when the file was rejected.
    ObjectArray getObjects();
    const char* errorKey() const { return state->errorKey; }
    const std::string& errorMessage() const { return state->errorMessage; }

    memory::Reference<HeaderSection> header;
    memory::Reference<ExternalReferencesSection> externalReferences;
    memory::Reference<SceneSection>* sceneSections = nullptr;
    std::int32_t sceneSectionCount = 0;
    std::int32_t sceneSectionCapacity = 0;

private:
    void parse(memory::ArrayReference<std::int8_t> data, const std::string& name);
    void checkDepth(M3GObjectList* objects, M3GInputStream* stream);
    void discard();

    M3GInputStream::LoadState ownState;
    M3GInputStream::LoadState* state;
};

} // namespace com::velmora::m3g
