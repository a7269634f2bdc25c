/*
 * Builds M3G files byte by byte for tests. M3GFields appends little-endian fields and returns
 * itself so calls chain, and the m3g builders use it to write each object's fields behind a class
 * id. m3gSection wraps objects, each with its type byte and length, into a section with a
 * compression flag, two lengths and an Adler-32. m3gFile places the identifier and a header
 * carrying the total size before the sections. sectionOffsets and fixChecksums walk a built file
 * section by section so edited files can be repaired. The remaining helpers copy data into runtime
 * arrays and hand files to Loader::load.
 */
#include "support/M3GFixtures.h"

#include <zlib.h>

#include <cstring>

#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/DeflateFixtures.h"

namespace krox::test {

// The cast keeps only the low 8 bits, so 256 is written as 0.
M3GFields& M3GFields::u8(int v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
}

// Low byte first.
M3GFields& M3GFields::u16(int v) {
    u8(v & 0xFF);
    return u8((v >> 8) & 0xFF);
}

// Takes a 64-bit value so callers can pass 0xFFFFFFFF or negatives. The cast wraps modulo 2^32, so
// -1 is written as FF FF FF FF.
M3GFields& M3GFields::u32(std::int64_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        u8(static_cast<int>((u >> (8 * k)) & 0xFF));
    return *this;
}

// Writes the float's bit pattern, copied with memcpy, as a little-endian 32-bit word.
M3GFields& M3GFields::f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

// Writes the text followed by a terminating zero byte.
M3GFields& M3GFields::string(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return u8(0);
}

// Writes 0xRRGGBB as R, G, B and ignores the top byte, so 0x102030 becomes 10 20 30.
M3GFields& M3GFields::rgb(std::uint32_t c) {
    return u8(int(c >> 16) & 0xFF).u8(int(c >> 8) & 0xFF).u8(int(c) & 0xFF);
}

// Writes 0xAARRGGBB as R, G, B, A, so 0xFF000000 becomes 00 00 00 FF.
M3GFields& M3GFields::rgba(std::uint32_t c) {
    return rgb(c).u8(int(c >> 24) & 0xFF);
}

// The floats are written with no count before them.
M3GFields& M3GFields::matrix(std::initializer_list<float> rowMajor) {
    for (float v : rowMajor)
        f32(v);
    return *this;
}

M3GFields& M3GFields::raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

// Writes the user ID, the track count and indices, then the parameter count and, for each
// parameter, its id, its byte length and its bytes.
M3GFields& M3GFields::object3D(std::uint32_t userID, std::vector<int> tracks,
                               std::vector<Parameter> parameters) {
    u32(userID).u32(std::int64_t(tracks.size()));
    for (int t : tracks)
        index(t);
    u32(std::int64_t(parameters.size()));
    for (auto& p : parameters)
        u32(p.id).u32(std::int64_t(p.value.size())).raw(p.value);
    return *this;
}

// The overload below writes true and then ten floats, so the first false here means no component
// transform. The second flag is false in both overloads and nothing follows it.
M3GFields& M3GFields::transformable() {
    return boolean(false).boolean(false);
}

M3GFields& M3GFields::transformable(float tx, float ty, float tz, float sx, float sy, float sz, float angle,
                                    float ax, float ay, float az) {
    boolean(true).f32(tx).f32(ty).f32(tz).f32(sx).f32(sy).f32(sz).f32(angle).f32(ax).f32(ay).f32(az);
    return boolean(false);
}

// The closing flag is always false, with nothing after it.
M3GFields& M3GFields::node(bool rendering, bool picking, int alpha, std::int64_t scope) {
    return boolean(rendering).boolean(picking).u8(alpha).u32(scope).boolean(false);
}

namespace m3g {

namespace {
// The Object3D, Transformable and Node prefix shared by group, camera, light and sprite.
M3GFields nodePrefix(std::uint32_t userID, std::vector<int> tracks = {}) {
    M3GFields f;
    f.object3D(userID, std::move(tracks)).transformable().node();
    return f;
}
} // namespace

// Class 9: the node prefix, then the child count and the child indices.
M3GObject group(std::vector<int> children, std::uint32_t userID, std::vector<int> tracks) {
    M3GFields f = nodePrefix(userID, std::move(tracks));
    f.u32(std::int64_t(children.size()));
    for (int c : children)
        f.index(c);
    return {9, f.bytes};
}

// Reuses the group's field bytes and appends the camera and background indices under class 22. No
// tracks are passed, so a world never carries any.
M3GObject world(std::vector<int> children, int camera, int background, std::uint32_t userID) {
    M3GObject g = group(std::move(children), userID);
    M3GFields f;
    f.bytes = g.fields;
    f.index(camera).index(background);
    return {22, f.bytes};
}

// Class 5: the node prefix, then the projection byte and four floats.
M3GObject camera(int projection, float fovy, float aspect, float near, float far, std::uint32_t userID) {
    M3GFields f = nodePrefix(userID);
    f.u8(projection).f32(fovy).f32(aspect).f32(near).f32(far);
    return {5, f.bytes};
}

// Class 12. The three floats before the colour and the two after the intensity are fixed.
M3GObject light(int mode, std::uint32_t rgb, float intensity) {
    M3GFields f = nodePrefix(0);
    f.f32(1).f32(0).f32(0).rgb(rgb).u8(mode).f32(intensity).f32(45).f32(0);
    return {12, f.bytes};
}

// Class 4: no node prefix, only Object3D, then the colour, image index, modes, crop rectangle and
// two clear flags.
M3GObject background(std::uint32_t argb, int image, int modeX, int modeY, int cropX, int cropY, int cropWidth,
                     int cropHeight, bool depthClear, bool colorClear, std::vector<int> tracks) {
    M3GFields f;
    f.object3D(0, std::move(tracks)).rgba(argb).index(image).u8(modeX).u8(modeY);
    f.u32(cropX).u32(cropY).u32(cropWidth).u32(cropHeight).boolean(depthClear).boolean(colorClear);
    return {4, f.bytes};
}

// Only mode 81 gets the second float. Any other mode, including the invalid 82 in the corrupt
// rows, writes one float.
M3GObject fog(std::uint32_t rgb, int mode, float a, float b) {
    M3GFields f;
    f.object3D().rgb(rgb).u8(mode).f32(a);
    if (mode == 81)
        f.f32(b);
    return {7, f.bytes};
}

M3GObject sprite(int image, int appearance, bool scaled, int cropX, int cropY, int cropWidth,
                 int cropHeight) {
    M3GFields f = nodePrefix(0);
    f.index(image).index(appearance).boolean(scaled).u32(cropX).u32(cropY).u32(cropWidth).u32(cropHeight);
    return {18, f.bytes};
}

// Class 1: the speeds, the time range, the reference sequence time and the world time, after
// Object3D.
M3GObject controller(float speed, float weight, int start, int end, float refSequence, int refWorld,
                     std::uint32_t userID) {
    M3GFields f;
    f.object3D(userID).f32(speed).f32(weight).u32(start).u32(end).f32(refSequence).u32(refWorld);
    return {1, f.bytes};
}

// Class 2: the sequence index, the controller index and the property number.
M3GObject track(int sequence, int controller, int property, std::uint32_t userID) {
    M3GFields f;
    f.object3D(userID).index(sequence).index(controller).u32(property);
    return {2, f.bytes};
}

// Class 19 with encoding 0. The component count comes from keys[0], so at least one key is needed
// and every key should have the same number of values. Each key writes its time and then its
// floats.
M3GObject sequence(int interpolation, int repeat, int duration, int first, int last,
                   const std::vector<Key>& keys) {
    M3GFields f;
    f.object3D().u8(interpolation).u8(repeat).u8(0).u32(duration).u32(first).u32(last);
    f.u32(std::int64_t(keys[0].value.size())).u32(std::int64_t(keys.size()));
    for (auto& k : keys) {
        f.u32(k.time);
        for (float v : k.value)
            f.f32(v);
    }
    return {19, f.bytes};
}

// Class 10. A mutable image writes no palette or pixels.
M3GObject image(int format, int width, int height, Bytes palette, Bytes pixels, bool isMutable) {
    M3GFields f;
    f.object3D().u8(format).boolean(isMutable).u32(width).u32(height);
    if (!isMutable)
        f.u32(std::int64_t(palette.size())).raw(palette).u32(std::int64_t(pixels.size())).raw(pixels);
    return {10, f.bytes};
}

// Class 17: the transformable prefix, then the image index, blend colour and five mode bytes.
M3GObject texture(int image, std::uint32_t blendRGB, int function, int wrapS, int wrapT, int levelFilter,
                  int imageFilter) {
    M3GFields f;
    f.object3D().transformable().index(image).rgb(blendRGB).u8(function).u8(wrapS).u8(wrapT).u8(levelFilter);
    f.u8(imageFilter);
    return {17, f.bytes};
}

// Class 6: four true flags, the blending byte, the alpha threshold and two zero floats.
M3GObject compositingMode(int blending, int alphaThreshold) {
    M3GFields f;
    f.object3D().boolean(true).boolean(true).boolean(true).boolean(true).u8(blending).u8(alphaThreshold);
    f.f32(0).f32(0);
    return {6, f.bytes};
}

// Class 8: three mode bytes, then three false flags.
M3GObject polygonMode(int culling, int shading, int winding) {
    M3GFields f;
    f.object3D().u8(culling).u8(shading).u8(winding).boolean(false).boolean(false).boolean(false);
    return {8, f.bytes};
}

M3GObject material(std::uint32_t ambientRGB, std::uint32_t diffuseARGB, std::uint32_t emissiveRGB,
                   std::uint32_t specularRGB, float shininess, bool tracking, std::vector<int> tracks) {
    M3GFields f;
    f.object3D(0, std::move(tracks)).rgb(ambientRGB).rgba(diffuseARGB).rgb(emissiveRGB).rgb(specularRGB);
    f.f32(shininess).boolean(tracking);
    return {13, f.bytes};
}

// Class 3: the layer byte, four component indices, then the texture count and the texture indices.
M3GObject appearance(int layer, int compositing, int fog, int polygon, int material,
                     std::vector<int> textures) {
    M3GFields f;
    f.object3D().u8(layer).index(compositing).index(fog).index(polygon).index(material);
    f.u32(std::int64_t(textures.size()));
    for (int t : textures)
        f.index(t);
    return {3, f.bytes};
}

// Class 11. The low two bits of the encoding set the index width. Below 128 only the first index
// is written; from 128 on, a count and the explicit indices are written. The strip lengths are
// always 32-bit, after their count.
M3GObject strips(int encoding, std::int64_t first, std::vector<std::int64_t> indices,
                 std::vector<std::int64_t> lengths) {
    M3GFields f;
    f.object3D().u8(encoding);
    auto value = [&](int size, std::int64_t v) {
        if (size == 4)
            f.u32(v);
        else if (size == 2)
            f.u16(int(v));
        else
            f.u8(int(v));
    };
    // Low bits 0 give 4 bytes, 1 gives 1 byte, and 2 or 3 give 2 bytes. For example, 131 & 3 = 3
    // gives 2-byte indices.
    const int size = (encoding & 3) == 0 ? 4 : (encoding & 3) == 1 ? 1 : 2;
    if (encoding < 128) {
        value(size, first);
    } else {
        f.u32(std::int64_t(indices.size()));
        for (std::int64_t i : indices)
            value(size, i);
    }
    f.u32(std::int64_t(lengths.size()));
    for (std::int64_t l : lengths)
        f.u32(l);
    return {11, f.bytes};
}

// Any class id with fields given by the caller.
M3GObject skipped(int type, Bytes fields) {
    return {type, std::move(fields)};
}

// Type -1 makes objectBytes copy these bytes with no type or length header.
M3GObject raw(Bytes bytes) {
    return {-1, std::move(bytes)};
}

} // namespace m3g

namespace {

// The 12 bytes every built file starts with, which is why sectionOffsets begins at 12.
const Bytes kIdentifier = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// Each object is its type byte, a 32-bit field length and the fields, apart from raw objects,
// which go out bare.
Bytes objectBytes(const std::vector<M3GObject>& objects) {
    M3GFields f;
    for (auto& o : objects)
        if (o.type < 0)
            f.raw(o.fields);
        else
            f.u8(o.type).u32(std::int64_t(o.fields.size())).raw(o.fields);
    return f.bytes;
}

// The header object is class 0: two version bytes, the external-reference flag, the total file
// size, a zero word and a name string. It is always stored uncompressed.
Bytes headerSection(bool externalReferences, std::uint32_t totalFileSize) {
    M3GFields header;
    header.u8(1).u8(0).boolean(externalReferences).u32(totalFileSize).u32(0).string("krox tests");
    return m3gSection({{0, header.bytes}}, 0);
}

} // namespace

// The section length is the stored size plus 13: one compression byte, two 32-bit lengths and the
// 4-byte checksum. For example, 20 stored bytes give 33. The Adler-32 covers every byte before it.
Bytes m3gSection(const std::vector<M3GObject>& objects, int compression) {
    Bytes data = objectBytes(objects);
    Bytes stored = compression == 1 ? zlibCompress(data) : data;
    Bytes section;
    M3GFields f;
    f.u8(compression).u32(std::int64_t(stored.size()) + 13).u32(std::int64_t(data.size())).raw(stored);
    section = f.bytes;
    // adler32(0, nullptr, 0) returns zlib's initial Adler value.
    uLong adler = adler32(adler32(0, nullptr, 0), section.data(), uInt(section.size()));
    M3GFields tail;
    tail.u32(std::int64_t(adler));
    section.insert(section.end(), tail.bytes.begin(), tail.bytes.end());
    return section;
}

// External references go into a section of class-255 objects straight after the header. This moves
// the first scene object's index past them.
Bytes m3gFile(const std::vector<M3GSection>& sections, const std::vector<std::string>& externalReferences) {
    Bytes rest;
    if (!externalReferences.empty()) {
        std::vector<M3GObject> refs;
        for (auto& uri : externalReferences) {
            M3GFields f;
            f.string(uri);
            refs.push_back({255, f.bytes});
        }
        Bytes s = m3gSection(refs, 0);
        rest.insert(rest.end(), s.begin(), s.end());
    }
    for (auto& section : sections) {
        Bytes s = m3gSection(section.objects, section.compression);
        rest.insert(rest.end(), s.begin(), s.end());
    }
    // The header's size does not depend on its flag or total, so a placeholder header measures it
    // before the real total is known. Example: 12 + headerSize + rest.
    std::size_t headerSize = headerSection(false, 0).size();
    auto total = std::uint32_t(kIdentifier.size() + headerSize + rest.size());
    Bytes file = kIdentifier;
    Bytes header = headerSection(!externalReferences.empty(), total);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

// Jumps from section to section by each stored length. It stops when fewer than 13 bytes remain,
// or on a length under 13, which would otherwise loop forever on 0. The last offset can still
// belong to a section that runs past the end.
std::vector<std::size_t> sectionOffsets(const Bytes& file) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 12; at + 13 <= file.size();) {
        offsets.push_back(at);
        std::uint32_t length = get32(file, at + 1);
        if (length < 13)
            break;
        at += length;
    }
    return offsets;
}

// Rewrites each section's trailing Adler-32 over its first length - 4 bytes. It stops at the first
// section whose length is too short or runs past the file, leaving that section and any later ones
// untouched.
void fixChecksums(Bytes& file) {
    for (std::size_t at : sectionOffsets(file)) {
        std::uint32_t length = get32(file, at + 1);
        if (length < 13 || at + length > file.size())
            break;
        uLong adler = adler32(adler32(0, nullptr, 0), file.data() + at, uInt(length - 4));
        put32(file, at + length - 4, std::uint32_t(adler));
    }
}

// The memcpy is skipped for empty input, so bytes.data() is never used on an empty vector.
com::velmora::memory::ArrayReference<std::int8_t> toArray(const Bytes& bytes) {
    auto a = com::velmora::memory::ArrayReference<std::int8_t>::create(std::int32_t(bytes.size()));
    if (!bytes.empty())
        std::memcpy(a->elements, bytes.data(), bytes.size());
    return a;
}

// Loads the whole buffer, from offset 0 to its full length.
com::velmora::memory::ArrayReference<com::velmora::memory::Reference<javax::microedition::m3g::Object3D>>
loadFile(const Bytes& file) {
    return javax::microedition::m3g::Loader::load(toArray(file), 0, std::int32_t(file.size()));
}

com::velmora::memory::ArrayReference<std::int32_t> ints(std::vector<std::int32_t> values) {
    auto a = com::velmora::memory::ArrayReference<std::int32_t>::create(std::int32_t(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        a[std::int32_t(i)] = values[i];
    return a;
}

com::velmora::memory::ArrayReference<float> floats(std::vector<float> values) {
    auto a = com::velmora::memory::ArrayReference<float>::create(std::int32_t(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        a[std::int32_t(i)] = values[i];
    return a;
}

// An lcdui Image over a new width x height int array, wrapped as an RGBA Image2D.
com::velmora::memory::Reference<javax::microedition::m3g::Image2D> blankImage(int width, int height) {
    using javax::microedition::lcdui::Image;
    com::velmora::memory::Reference<Image> lcdui(
        new Image(com::velmora::memory::ArrayReference<int>::create(width * height), width, height));
    return new javax::microedition::m3g::Image2D(javax::microedition::m3g::Image2D::RGBA, lcdui);
}

} // namespace krox::test
