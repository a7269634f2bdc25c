/*
 * Serialises an m3g File into one byte vector. Each object record becomes its field bytes through
 * an overloaded fields function, picked by std::visit, that writes the base record's fields before
 * its own into the little-endian Out buffer. encode wraps objects in records of type byte, Length
 * and fields, and groups them into sections that carry a compression byte, two lengths and an
 * Adler-32. It writes the identifier, the header section, an optional external-reference section
 * and the laid-out scene sections in that order. The header is built after every other section,
 * because it records the whole file's size, and writeDefective runs the same path with Defects
 * offsets and XOR masks applied as the bytes are produced.
 */
#include "tools/bundle/M3GWriter.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "tools/bundle/Source.h"

namespace bundle::m3g {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixed twelve bytes that open every output; encode copies them verbatim and counts their size
// into TotalFileSize.
constexpr std::uint8_t kIdentifier[12] = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38,
                                          0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
// Type byte of the single header object, always the only object in the first section.
constexpr std::uint8_t kHeaderType = 0;
// Type byte given to every external-reference object, one per URI.
constexpr std::uint8_t kExternalReferenceType = 255;
// Compression byte, TotalSectionLength and UncompressedLength before the data, the
// checksum after it.
constexpr std::size_t kSectionOverhead = 13;

// Little-endian fields of the file format.
class Out {
public:
    // Only grows at the end; section and encode read it whole once the writers have finished.
    Bytes bytes;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    // Low byte first, as every multi-byte field here: 0x1234 is written 34 12.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<std::uint8_t>(v >> shift));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Writes the float's bit pattern rather than a converted integer, so 1.0f goes out as 00 00 80
    // 3F.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void vec3(const Vec3& v) {
        for (float f : v)
            f32(f);
    }
    void matrix(const Matrix& m) {
        for (float f : m)
            f32(f);
    }
    // Takes 0xRRGGBB and writes red, green, blue; a top byte, if present, is dropped.
    void rgb(std::uint32_t rgb) {
        u8(static_cast<std::uint8_t>(rgb >> 16));
        u8(static_cast<std::uint8_t>(rgb >> 8));
        u8(static_cast<std::uint8_t>(rgb));
    }
    // Alpha comes from the top byte of the ARGB value and goes last: 0x80FF0000 is written FF 00
    // 00 80.
    void rgba(std::uint32_t argb) {
        rgb(argb);
        u8(static_cast<std::uint8_t>(argb >> 24));
    }
    // Null-terminated with no length prefix, so a reader finds the end by scanning for the zero
    // byte.
    void string(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        u8(0);
    }
    void append(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    void patchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

// ----------------------------------------------------------------------------
// Object fields, one function per record, each writing its base's fields first.

void fields(Out& o, const Object3D& x) {
    // Every record that derives from Object3D starts here: the user id, then a counted list of
    // animation track indices, then a counted list of user parameters, each as id, byte count and
    // raw bytes.
    o.u32(x.userID);
    o.u32(static_cast<std::uint32_t>(x.animationTracks.size()));
    for (Index i : x.animationTracks)
        o.u32(i);
    o.u32(static_cast<std::uint32_t>(x.userParameters.size()));
    for (const UserParameter& p : x.userParameters) {
        o.u32(p.id);
        o.u32(static_cast<std::uint32_t>(p.value.size()));
        o.append(p.value);
    }
}

void fields(Out& o, const Transformable& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.boolean(x.hasComponentTransform);
    // The ten component-transform floats follow only when the flag is set, so a reader must test
    // the flag before reading them; the general matrix works the same way below.
    if (x.hasComponentTransform) {
        o.vec3(x.translation);
        o.vec3(x.scale);
        o.f32(x.orientationAngle);
        o.vec3(x.orientationAxis);
    }
    o.boolean(x.hasGeneralTransform);
    if (x.hasGeneralTransform)
        o.matrix(x.transform);
}

void fields(Out& o, const Node& x) {
    fields(o, static_cast<const Transformable&>(x));
    o.boolean(x.enableRendering);
    o.boolean(x.enablePicking);
    o.u8(x.alphaFactor);
    o.u32(x.scope);
    o.boolean(x.hasAlignment);
    // Z and Y targets and their reference indices are present only when hasAlignment is true.
    if (x.hasAlignment) {
        o.u8(x.zTarget);
        o.u8(x.yTarget);
        o.u32(x.zReference);
        o.u32(x.yReference);
    }
}

void fields(Out& o, const AnimationController& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.f32(x.speed);
    o.f32(x.weight);
    o.i32(x.activeIntervalStart);
    o.i32(x.activeIntervalEnd);
    o.f32(x.referenceSequenceTime);
    o.i32(x.referenceWorldTime);
}

void fields(Out& o, const AnimationTrack& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u32(x.keyframeSequence);
    o.u32(x.animationController);
    o.u32(x.propertyID);
}

void fields(Out& o, const Appearance& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u8(x.layer);
    o.u32(x.compositingMode);
    o.u32(x.fog);
    o.u32(x.polygonMode);
    o.u32(x.material);
    o.u32(static_cast<std::uint32_t>(x.textures.size()));
    for (Index i : x.textures)
        o.u32(i);
}

void fields(Out& o, const Background& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.rgba(x.backgroundColor);
    o.u32(x.backgroundImage);
    o.u8(x.backgroundImageModeX);
    o.u8(x.backgroundImageModeY);
    o.i32(x.cropX);
    o.i32(x.cropY);
    o.i32(x.cropWidth);
    o.i32(x.cropHeight);
    o.boolean(x.depthClearEnabled);
    o.boolean(x.colorClearEnabled);
}

void fields(Out& o, const Camera& x) {
    fields(o, static_cast<const Node&>(x));
    o.u8(x.projectionType);
    // The projection type picks the layout: GENERIC writes a full matrix, PARALLEL and PERSPECTIVE
    // four floats, and any other value nothing further.
    if (x.projectionType == GENERIC) {
        o.matrix(x.projectionMatrix);
    } else if (x.projectionType == PARALLEL || x.projectionType == PERSPECTIVE) {
        o.f32(x.fovy);
        o.f32(x.aspectRatio);
        o.f32(x.near);
        o.f32(x.far);
    }
}

void fields(Out& o, const CompositingMode& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.boolean(x.depthTestEnabled);
    o.boolean(x.depthWriteEnabled);
    o.boolean(x.colorWriteEnabled);
    o.boolean(x.alphaWriteEnabled);
    o.u8(x.blending);
    o.u8(x.alphaThreshold);
    o.f32(x.depthOffsetFactor);
    o.f32(x.depthOffsetUnits);
}

void fields(Out& o, const Fog& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.rgb(x.color);
    o.u8(x.mode);
    // Linear fog writes near and far; every other mode writes the density alone.
    if (x.mode == LINEAR_FOG) {
        o.f32(x.near);
        o.f32(x.far);
    } else {
        o.f32(x.density);
    }
}

void fields(Out& o, const PolygonMode& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u8(x.culling);
    o.u8(x.shading);
    o.u8(x.winding);
    o.boolean(x.twoSidedLightingEnabled);
    o.boolean(x.localCameraLightingEnabled);
    o.boolean(x.perspectiveCorrectionEnabled);
}

void fields(Out& o, const Group& x) {
    fields(o, static_cast<const Node&>(x));
    o.u32(static_cast<std::uint32_t>(x.children.size()));
    for (Index i : x.children)
        o.u32(i);
}

void fields(Out& o, const Image2D& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u8(x.format);
    o.boolean(x.isMutable);
    o.u32(x.width);
    o.u32(x.height);
    // Only immutable images carry palette and pixel bytes, each preceded by its byte count; a
    // mutable image ends after its height.
    if (!x.isMutable) {
        o.u32(static_cast<std::uint32_t>(x.palette.size()));
        o.append(x.palette);
        o.u32(static_cast<std::uint32_t>(x.pixels.size()));
        o.append(x.pixels);
    }
}

// An index as encoding `base` + 0, 1 or 2 stores it: UInt32, Byte, UInt16.
void stripIndex(Out& o, std::uint8_t kind, std::uint32_t v) {
    // The narrowing casts keep only the low byte or two bytes: with kind 1, an index of 300 is
    // written as 44.
    if (kind == 0)
        o.u32(v);
    else if (kind == 1)
        o.u8(static_cast<std::uint8_t>(v));
    else if (kind == 2)
        o.u16(static_cast<std::uint16_t>(v));
}

void fields(Out& o, const TriangleStripArray& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u8(x.encoding);
    // Encodings below 128 describe an implicit run starting at startIndex; from 128 up an explicit
    // index list follows, its width chosen by encoding minus 128, so 129 writes each index as one
    // byte.
    if (x.encoding < 128) {
        stripIndex(o, x.encoding, x.startIndex);
    } else {
        o.u32(static_cast<std::uint32_t>(x.indices.size()));
        for (std::uint32_t i : x.indices)
            stripIndex(o, x.encoding - 128, i);
    }
    // Strip lengths always follow, whichever index form was used.
    o.u32(static_cast<std::uint32_t>(x.stripLengths.size()));
    for (std::uint32_t n : x.stripLengths)
        o.u32(n);
}

void fields(Out& o, const Light& x) {
    fields(o, static_cast<const Node&>(x));
    o.f32(x.attenuationConstant);
    o.f32(x.attenuationLinear);
    o.f32(x.attenuationQuadratic);
    o.rgb(x.color);
    o.u8(x.mode);
    o.f32(x.intensity);
    o.f32(x.spotAngle);
    o.f32(x.spotExponent);
}

void fields(Out& o, const Material& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.rgb(x.ambientColor);
    o.rgba(x.diffuseColor);
    o.rgb(x.emissiveColor);
    o.rgb(x.specularColor);
    o.f32(x.shininess);
    o.boolean(x.vertexColorTrackingEnabled);
}

void fields(Out& o, const Mesh& x) {
    fields(o, static_cast<const Node&>(x));
    o.u32(x.vertexBuffer);
    o.u32(static_cast<std::uint32_t>(x.submeshes.size()));
    for (const Submesh& s : x.submeshes) {
        o.u32(s.indexBuffer);
        o.u32(s.appearance);
    }
}

void fields(Out& o, const MorphingMesh& x) {
    fields(o, static_cast<const Mesh&>(x));
    o.u32(static_cast<std::uint32_t>(x.morphTargets.size()));
    for (const MorphTarget& t : x.morphTargets) {
        o.u32(t.morphTarget);
        o.f32(t.initialWeight);
    }
}

void fields(Out& o, const SkinnedMesh& x) {
    fields(o, static_cast<const Mesh&>(x));
    o.u32(x.skeleton);
    o.u32(static_cast<std::uint32_t>(x.transformReferences.size()));
    for (const TransformReference& r : x.transformReferences) {
        o.u32(r.transformNode);
        o.u32(r.firstVertex);
        o.u32(r.vertexCount);
        o.i32(r.weight);
    }
}

void fields(Out& o, const Texture2D& x) {
    fields(o, static_cast<const Transformable&>(x));
    o.u32(x.image);
    o.rgb(x.blendColor);
    o.u8(x.blending);
    o.u8(x.wrappingS);
    o.u8(x.wrappingT);
    o.u8(x.levelFilter);
    o.u8(x.imageFilter);
}

void fields(Out& o, const Sprite3D& x) {
    fields(o, static_cast<const Node&>(x));
    o.u32(x.image);
    o.u32(x.appearance);
    o.boolean(x.isScaled);
    o.i32(x.cropX);
    o.i32(x.cropY);
    o.i32(x.cropWidth);
    o.i32(x.cropHeight);
}

void fields(Out& o, const KeyframeSequence& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u8(x.interpolation);
    o.u8(x.repeatMode);
    o.u8(x.encoding);
    o.u32(x.duration);
    o.u32(x.validRangeFirst);
    o.u32(x.validRangeLast);
    o.u32(x.componentCount);
    o.u32(static_cast<std::uint32_t>(x.times.size()));
    // values holds the keyframes one after another, componentCount floats each; value() returns 0
    // past its end, so exactly times.size() × componentCount values are always written.
    const std::size_t n = x.componentCount;
    auto value = [&](std::size_t k, std::size_t c) {
        std::size_t at = k * n + c;
        return at < x.values.size() ? x.values[at] : 0.0f;
    };
    // Encoding 0 writes each keyframe as its time followed by raw floats.
    if (x.encoding == 0) {
        for (std::size_t k = 0; k < x.times.size(); ++k) {
            o.i32(x.times[k]);
            for (std::size_t c = 0; c < n; ++c)
                o.f32(value(k, c));
        }
        return;
    }
    if (x.encoding != 1 && x.encoding != 2)
        return;
    // Quantised: value = bias + q / qmax × scale over each component's range.
    const float qmax = x.encoding == 1 ? 255.0f : 65535.0f;
    // bias and scale are each component's minimum and range over all keyframes, written before the
    // keyframes so a reader can rebuild the floats.
    std::vector<float> bias(n, 0.0f), scale(n, 0.0f);
    for (std::size_t c = 0; c < n; ++c) {
        float lo = 0, hi = 0;
        for (std::size_t k = 0; k < x.times.size(); ++k) {
            float v = value(k, c);
            lo = k == 0 ? v : std::min(lo, v);
            hi = k == 0 ? v : std::max(hi, v);
        }
        bias[c] = lo;
        scale[c] = hi - lo;
    }
    for (float b : bias)
        o.f32(b);
    for (float s : scale)
        o.f32(s);
    for (std::size_t k = 0; k < x.times.size(); ++k) {
        o.i32(x.times[k]);
        for (std::size_t c = 0; c < n; ++c) {
            // Example with encoding 1 and values 2, 4, 6: bias 2, scale 4, so 4 becomes round(0.5
            // × 255) = 128 and 6 becomes 255; a constant component has scale 0 and stores 0 for
            // every keyframe.
            float q = scale[c] > 0 ? std::round((value(k, c) - bias[c]) / scale[c] * qmax) : 0.0f;
            // Keeps rounding from pushing a value past the top of the 8-bit or 16-bit range.
            q = std::clamp(q, 0.0f, qmax);
            if (x.encoding == 1)
                o.u8(static_cast<std::uint8_t>(q));
            else
                o.u16(static_cast<std::uint16_t>(q));
        }
    }
}

void fields(Out& o, const VertexArray& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.u8(x.componentSize);
    o.u8(x.componentCount);
    o.u8(x.encoding);
    // VertexCount is a UInt16 field, so the count from vertexCount is cast down to 16 bits.
    o.u16(static_cast<std::uint16_t>(vertexCount(x)));
    const std::size_t n = x.componentCount;
    // One running value per component, so deltas are taken between the same component of
    // consecutive vertices.
    std::vector<std::int16_t> previous(n, 0);
    for (std::size_t i = 0; i < vertexCount(x) * n; ++i) {
        std::int16_t v = x.values[i];
        std::int16_t stored = v;
        // Example with one component and values 10 then 7: stored 10, then −3, which as a one-byte
        // component goes out as 253.
        if (x.encoding == 1) { // differences wrap at the component width, as they are summed
            stored = static_cast<std::int16_t>(v - previous[i % n]);
            previous[i % n] = v;
        }
        // A componentSize of 1 keeps only the low byte of each stored value; any other size writes
        // two bytes.
        if (x.componentSize == 1)
            o.u8(static_cast<std::uint8_t>(stored));
        else
            o.u16(static_cast<std::uint16_t>(stored));
    }
}

void fields(Out& o, const VertexBuffer& x) {
    fields(o, static_cast<const Object3D&>(x));
    o.rgba(x.defaultColor);
    o.u32(x.positions);
    o.vec3(x.positionBias);
    o.f32(x.positionScale);
    o.u32(x.normals);
    o.u32(x.colors);
    o.u32(static_cast<std::uint32_t>(x.texCoordArrays.size()));
    for (const TexCoordArray& t : x.texCoordArrays) {
        o.u32(t.texCoords);
        o.vec3(t.bias);
        o.f32(t.scale);
    }
}

void fields(Out& o, const World& x) {
    fields(o, static_cast<const Group&>(x));
    o.u32(x.activeCamera);
    o.u32(x.background);
}

void fields(Out& o, const RawObject& x) {
    // Raw objects skip every base record: their stored bytes are written as the whole field block.
    o.append(x.fields);
}

// ----------------------------------------------------------------------------
// Sections

std::uint32_t adler32Of(const Bytes& b) {
    // Starts from zlib's initial Adler value and folds in all bytes in one call.
    return static_cast<std::uint32_t>(
        ::adler32(::adler32(0, nullptr, 0), b.data(), static_cast<uInt>(b.size())));
}

Bytes deflate(const Bytes& data) {
    // compressBound sizes the buffer for the worst case so compress2 has room; the vector is then
    // cut to the length compress2 reports, and any zlib failure throws Error.
    uLongf size = ::compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (::compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
        throw Error("zlib could not compress a section");
    out.resize(size);
    return out;
}

// Per-section overrides taken from Defects; the defaults leave a section exactly as computed.
struct SectionFaults {
    std::optional<std::uint8_t> compressionByte;
    std::int64_t lengthDelta = 0;
    std::int64_t uncompressedDelta = 0;
    std::uint32_t checksumXor = 0;
};

// Without Defects every override keeps its default; otherwise each map is looked up by this
// section's number.
SectionFaults faultsOf(const Defects* d, int section) {
    SectionFaults f;
    if (!d)
        return f;
    if (auto i = d->compressionByte.find(section); i != d->compressionByte.end())
        f.compressionByte = i->second;
    if (auto i = d->sectionLengthDelta.find(section); i != d->sectionLengthDelta.end())
        f.lengthDelta = i->second;
    if (auto i = d->uncompressedDelta.find(section); i != d->uncompressedDelta.end())
        f.uncompressedDelta = i->second;
    if (auto i = d->checksumXor.find(section); i != d->checksumXor.end())
        f.checksumXor = i->second;
    return f;
}

// Both lengths come from the bytes as built: TotalSectionLength is the stored or compressed data
// plus 13 bytes of overhead, UncompressedLength the object bytes before compression. Example: 100
// stored bytes give 113 and 100.
Bytes section(Compression compression, const Bytes& objects, const SectionFaults& faults) {
    Bytes data = compression == Compression::Zlib ? deflate(objects) : objects;
    Out o;
    // A replaced compression byte changes only the label; the data stays compressed as
    // `compression` says.
    o.u8(faults.compressionByte.value_or(static_cast<std::uint8_t>(compression)));
    o.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(data.size() + kSectionOverhead) +
                                     faults.lengthDelta));
    o.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(objects.size()) + faults.uncompressedDelta));
    o.append(data);
    // The checksum covers everything already in o, meaning the compression byte, both lengths and
    // the data, and is taken after the overrides so that only checksumXor can make it disagree.
    o.u32(adler32Of(o.bytes) ^ faults.checksumXor);
    return std::move(o.bytes);
}

// One object record: type byte, Length of the field bytes shifted by lengthDelta, then the fields
// themselves, which are left unchanged.
void object(Out& o, std::uint8_t type, const Bytes& fields, std::int64_t lengthDelta) {
    o.u8(type);
    o.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(fields.size()) + lengthDelta));
    o.append(fields);
}

// hasExternalReferences is taken from the list, and the same size is written for TotalFileSize and
// ApproximateContentSize.
Bytes headerObjects(const File& file, std::uint32_t totalFileSize) {
    Out f;
    f.u8(file.versionMajor);
    f.u8(file.versionMinor);
    f.boolean(!file.externalReferences.empty());
    f.u32(totalFileSize);
    f.u32(totalFileSize); // ApproximateContentSize: the file holds all of its content
    f.string(file.authoringField);
    Out o;
    object(o, kHeaderType, f.bytes, 0);
    return std::move(o.bytes);
}

Bytes encode(const File& file, const std::vector<SectionLayout>& layout, const Defects* defects) {
    std::size_t total = 0;
    for (const SectionLayout& s : layout)
        total += s.objectCount;
    // Every object must land in exactly one section; a layout whose counts add up to more or fewer
    // objects throws before anything is written.
    if (total != file.objects.size())
        throw Error("the sections hold " + std::to_string(total) + " objects, the file " +
                    std::to_string(file.objects.size()));

    std::vector<Bytes> body; // the sections after the header, in file order
    // Body sections are numbered from 1 because number 0 belongs to the header section, which is
    // built last but placed first.
    int number = 1;
    if (!file.externalReferences.empty()) {
        Out refs;
        for (const std::string& uri : file.externalReferences) {
            Out f;
            f.string(uri);
            object(refs, kExternalReferenceType, f.bytes, 0);
        }
        // External references always go into a stored section of their own, ahead of the scene
        // sections.
        body.push_back(section(Compression::Stored, refs.bytes, faultsOf(defects, number++)));
    }
    std::size_t next = 0;
    for (const SectionLayout& s : layout) {
        Out objects;
        // next carries over between layout entries, so each section takes the objects that follow
        // the previous section's.
        for (std::size_t end = next + s.objectCount; next < end; ++next) {
            // Length defects are keyed by the object's Index from file.indexOf, not by its
            // position in the objects vector.
            Index index = file.indexOf(next);
            std::int64_t delta = 0;
            if (defects)
                if (auto i = defects->lengthDelta.find(index); i != defects->lengthDelta.end())
                    delta = i->second;
            object(objects, typeOf(file.objects[next]), objectFields(file.objects[next]), delta);
        }
        body.push_back(section(s.compression, objects.bytes, faultsOf(defects, number++)));
    }

    // The header section's size does not depend on the sizes it records.
    std::size_t headerSize = section(Compression::Stored, headerObjects(file, 0), {}).size();
    // The file size is the identifier plus the header section plus every body section, e.g. 12 +
    // 60 + 200 = 272.
    std::size_t size = sizeof kIdentifier + headerSize;
    for (const Bytes& b : body)
        size += b.size();
    // TotalFileSize is a UInt32 field, so a larger file cannot be recorded.
    if (size > 0xFFFFFFFFu)
        throw Error("the file would exceed 4 GiB");
    // totalFileSizeDelta changes only the value written into the header; the bytes actually
    // produced keep their measured size.
    std::int64_t recorded = static_cast<std::int64_t>(size) + (defects ? defects->totalFileSizeDelta : 0);

    Out out;
    out.bytes.assign(std::begin(kIdentifier), std::end(kIdentifier));
    // The header section takes the defects numbered 0 and is built with the final recorded size.
    out.append(section(Compression::Stored, headerObjects(file, static_cast<std::uint32_t>(recorded)),
                       faultsOf(defects, 0)));
    for (const Bytes& b : body)
        out.append(b);
    // Truncation only ever shortens; a truncateTo at or past the end leaves the bytes whole.
    if (defects && defects->truncateTo && *defects->truncateTo < out.bytes.size())
        out.bytes.resize(*defects->truncateTo);
    return std::move(out.bytes);
}

} // namespace

// Runs the same fields overload that encode uses, so the result matches the bytes after an
// object's Length in a written file.
std::vector<std::uint8_t> objectFields(const Object& object) {
    Out o;
    std::visit([&](const auto& x) { fields(o, x); }, object);
    return std::move(o.bytes);
}

std::vector<std::uint8_t> write(const File& file, Compression compression, const Rules& rules) {
    // A single layout entry holding every object, so encode's count check always passes.
    return write(file, {{compression, file.objects.size()}}, rules);
}

std::vector<std::uint8_t> write(const File& file, const std::vector<SectionLayout>& sections,
                                const Rules& rules) {
    // A broken rule throws from check before any bytes are encoded.
    check(file, rules);
    return encode(file, sections, nullptr);
}

std::vector<std::uint8_t> writeDefective(const File& file, const std::vector<SectionLayout>& sections,
                                         const Defects& defects) {
    // With unchecked set, objects that check would reject are still encoded as given.
    if (!defects.unchecked)
        check(file);
    return encode(file, sections, &defects);
}

} // namespace bundle::m3g
