#pragma once
// Hand-made M3G files for the reader's tests: objects written field by field as the
// JSR-184 format lays them out, sections stored or zlib with exact lengths and
// Adler-32, the header with an exact TotalFileSize, and the ways to break them that
// the rejection tests need (a wrong checksum, a patched byte with the checksum
// recomputed, a cut). Independent of the runtime's reader.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"

namespace javax::microedition::m3g {
class Image2D;
class Object3D;
} // namespace javax::microedition::m3g

namespace krox::test {

using Bytes = std::vector<std::uint8_t>;

// The fields of one object, little-endian.
class M3GFields {
public:
    M3GFields& u8(int v);
    M3GFields& boolean(bool v) { return u8(v ? 1 : 0); }
    M3GFields& u16(int v);
    M3GFields& u32(std::int64_t v);
    M3GFields& f32(float v);
    M3GFields& index(int v) { return u32(v); }
    M3GFields& string(const std::string& text); // with its 0 terminator
    M3GFields& rgb(std::uint32_t rgb);          // bytes R, G, B
    M3GFields& rgba(std::uint32_t argb);        // bytes R, G, B, A
    M3GFields& matrix(std::initializer_list<float> rowMajor);
    M3GFields& raw(const Bytes& bytes);

    // The prefix of every object: user id, track indices, user parameters.
    struct Parameter {
        std::uint32_t id;
        Bytes value;
    };
    M3GFields& object3D(std::uint32_t userID = 0, std::vector<int> tracks = {},
                        std::vector<Parameter> parameters = {});
    // Transformable after the prefix: no components, no general matrix.
    M3GFields& transformable();
    M3GFields& transformable(float tx, float ty, float tz, float sx, float sy, float sz, float angle,
                             float ax, float ay, float az);
    // Node fields after the Transformable's.
    M3GFields& node(bool rendering = true, bool picking = true, int alpha = 255, std::int64_t scope = -1);

    Bytes bytes;
};

struct M3GObject {
    int type;
    Bytes fields;
};

// Whole objects with default prefixes, as the reader reads them.
namespace m3g {
M3GObject world(std::vector<int> children, int camera, int background, std::uint32_t userID = 0);
M3GObject group(std::vector<int> children, std::uint32_t userID = 0, std::vector<int> tracks = {});
M3GObject camera(int projection, float fovy, float aspect, float near, float far, std::uint32_t userID = 0);
M3GObject light(int mode, std::uint32_t rgb, float intensity);
M3GObject background(std::uint32_t argb, int image, int modeX, int modeY, int cropX, int cropY, int cropWidth,
                     int cropHeight, bool depthClear = true, bool colorClear = true,
                     std::vector<int> tracks = {});
M3GObject fog(std::uint32_t rgb, int mode, float a, float b = 0);
M3GObject sprite(int image, int appearance, bool scaled, int cropX, int cropY, int cropWidth, int cropHeight);
M3GObject controller(float speed, float weight, int start, int end, float refSequence, int refWorld,
                     std::uint32_t userID = 0);
M3GObject track(int sequence, int controller, int property, std::uint32_t userID = 0);
struct Key {
    int time;
    std::vector<float> value;
};
// Encoding 0.
M3GObject sequence(int interpolation, int repeat, int duration, int first, int last,
                   const std::vector<Key>& keys);
// Image2D: format, mutable flag, size, then (immutable) the palette and pixel bytes.
M3GObject image(int format, int width, int height, Bytes palette, Bytes pixels, bool isMutable = false);
M3GObject texture(int image, std::uint32_t blendRGB = 0, int function = 227, int wrapS = 241, int wrapT = 241,
                  int levelFilter = 208, int imageFilter = 210);
M3GObject compositingMode(int blending = 68, int alphaThreshold = 0);
M3GObject polygonMode(int culling = 160, int shading = 165, int winding = 168);
M3GObject material(std::uint32_t ambientRGB, std::uint32_t diffuseARGB, std::uint32_t emissiveRGB,
                   std::uint32_t specularRGB, float shininess, bool tracking, std::vector<int> tracks = {});
M3GObject appearance(int layer, int compositing, int fog, int polygon, int material,
                     std::vector<int> textures);
// TriangleStripArray: encoding 0-2 with `first`, 128-130 with `indices`.
M3GObject strips(int encoding, std::int64_t first, std::vector<std::int64_t> indices,
                 std::vector<std::int64_t> lengths);
M3GObject skipped(int type, Bytes fields);
// Bytes in the section's data as they are, without an object header.
M3GObject raw(Bytes bytes);
} // namespace m3g

struct M3GSection {
    std::vector<M3GObject> objects;
    int compression = 0;
};

// A whole section: header fields, data (stored or zlib), Adler-32.
Bytes m3gSection(const std::vector<M3GObject>& objects, int compression);
// A whole file: identifier, header section, external references (when given), scene
// sections; TotalFileSize exact.
Bytes m3gFile(const std::vector<M3GSection>& sections,
              const std::vector<std::string>& externalReferences = {});

// Offsets of a file's sections (the first byte of each, the header section first).
std::vector<std::size_t> sectionOffsets(const Bytes& file);
// Recomputes the Adler-32 of every stored section after a patch.
void fixChecksums(Bytes& file);

com::velmora::memory::ArrayReference<std::int8_t> toArray(const Bytes& bytes);
// The root objects Loader::load reads from the whole of `file` (null when it fails).
com::velmora::memory::ArrayReference<com::velmora::memory::Reference<javax::microedition::m3g::Object3D>>
loadFile(const Bytes& file);
// Animation values as updateProperty takes them.
com::velmora::memory::ArrayReference<float> floats(std::vector<float> values);
// An int array of the values, such as strip indices and lengths.
com::velmora::memory::ArrayReference<std::int32_t> ints(std::vector<std::int32_t> values);
// An RGBA image of transparent black pixels.
com::velmora::memory::Reference<javax::microedition::m3g::Image2D> blankImage(int width, int height);

} // namespace krox::test
