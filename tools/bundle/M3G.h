#pragma once
// A plain model of a JSR-184 (M3G) file for the writer: one record per object type
// 1-22 holding the fields as the file stores them, objects addressed by index.
//
//   bundle::m3g::File file;
//   m3g::Index controller = file.add(m3g::AnimationController{});
//   ...
//   std::vector<std::uint8_t> bytes = m3g::write(file, m3g::Compression::Zlib);
//
// Index 0 means "no object", 1 is the header object, the external references follow
// from 2, and then the objects of `objects` in order. A record keeps every field of
// its type, including those of its base classes (a SkinnedMesh record is a Mesh, a
// Node, a Transformable and an Object3D record), with the defaults of the standard.
// Derived counts are not stored twice: a VertexArray's vertex count is its values
// divided by its component count, a KeyframeSequence's keyframe count its times.
//
// Nothing here checks anything; M3GCheck.h holds the rules and M3GWriter.h the bytes.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bundle::m3g {

using Index = std::uint32_t;

// The published constants of JSR-184 that appear in files.
enum : std::uint8_t {
    // Image2D formats
    ALPHA = 96,
    LUMINANCE = 97,
    LUMINANCE_ALPHA = 98,
    RGB = 99,
    RGBA = 100,
    // Camera projections
    GENERIC = 48,
    PARALLEL = 49,
    PERSPECTIVE = 50,
    // Background image modes
    BORDER = 32,
    REPEAT = 33,
    // Fog modes
    EXPONENTIAL = 80,
    LINEAR_FOG = 81,
    // CompositingMode blending
    BLEND_ALPHA = 64,
    BLEND_ALPHA_ADD = 65,
    BLEND_MODULATE = 66,
    BLEND_MODULATE_X2 = 67,
    BLEND_REPLACE = 68,
    // Light modes
    AMBIENT = 128,
    DIRECTIONAL = 129,
    OMNI = 130,
    SPOT = 131,
    // Node alignment targets
    NONE = 144,
    ORIGIN = 145,
    X_AXIS = 146,
    Y_AXIS = 147,
    Z_AXIS = 148,
    // PolygonMode
    CULL_BACK = 160,
    CULL_FRONT = 161,
    CULL_NONE = 162,
    SHADE_FLAT = 164,
    SHADE_SMOOTH = 165,
    WINDING_CCW = 168,
    WINDING_CW = 169,
    // KeyframeSequence interpolation and repeat modes
    LINEAR = 176,
    SLERP = 177,
    SPLINE = 178,
    SQUAD = 179,
    STEP = 180,
    CONSTANT = 192,
    LOOP = 193,
    // Texture2D filters, functions and wrapping
    FILTER_BASE_LEVEL = 208,
    FILTER_LINEAR = 209,
    FILTER_NEAREST = 210,
    FUNC_ADD = 224,
    FUNC_BLEND = 225,
    FUNC_DECAL = 226,
    FUNC_MODULATE = 227,
    FUNC_REPLACE = 228,
    WRAP_CLAMP = 240,
    WRAP_REPEAT = 241,
};

// AnimationTrack target properties.
enum Property : std::uint32_t {
    P_ALPHA = 256,
    P_AMBIENT_COLOR = 257,
    P_COLOR = 258,
    P_CROP = 259,
    P_DENSITY = 260,
    P_DIFFUSE_COLOR = 261,
    P_EMISSIVE_COLOR = 262,
    P_FAR_DISTANCE = 263,
    P_FIELD_OF_VIEW = 264,
    P_INTENSITY = 265,
    P_MORPH_WEIGHTS = 266,
    P_NEAR_DISTANCE = 267,
    P_ORIENTATION = 268,
    P_PICKABILITY = 269,
    P_SCALE = 270,
    P_SHININESS = 271,
    P_SPECULAR_COLOR = 272,
    P_SPOT_ANGLE = 273,
    P_SPOT_EXPONENT = 274,
    P_TRANSLATION = 275,
    P_VISIBILITY = 276,
};

using Vec3 = std::array<float, 3>;
using Matrix = std::array<float, 16>; // row-major, as the file stores it
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct UserParameter {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> value;
};

struct Object3D {
    std::uint32_t userID = 0;
    std::vector<Index> animationTracks;
    std::vector<UserParameter> userParameters;
};

struct Transformable : Object3D {
    bool hasComponentTransform = false;
    Vec3 translation = {0, 0, 0};
    Vec3 scale = {1, 1, 1};
    float orientationAngle = 0; // degrees
    Vec3 orientationAxis = {0, 0, 1};
    bool hasGeneralTransform = false;
    Matrix transform = kIdentity;
};

struct Node : Transformable {
    bool enableRendering = true;
    bool enablePicking = true;
    std::uint8_t alphaFactor = 255;
    std::uint32_t scope = 0xFFFFFFFF;
    bool hasAlignment = false;
    std::uint8_t zTarget = NONE;
    std::uint8_t yTarget = NONE;
    Index zReference = 0;
    Index yReference = 0;
};

// 1
struct AnimationController : Object3D {
    float speed = 1;
    float weight = 1;
    std::int32_t activeIntervalStart = 0;
    std::int32_t activeIntervalEnd = 0;
    float referenceSequenceTime = 0;
    std::int32_t referenceWorldTime = 0;
};

// 2
struct AnimationTrack : Object3D {
    Index keyframeSequence = 0;
    Index animationController = 0;
    std::uint32_t propertyID = 0;
};

// 3
struct Appearance : Object3D {
    std::uint8_t layer = 0;
    Index compositingMode = 0;
    Index fog = 0;
    Index polygonMode = 0;
    Index material = 0;
    std::vector<Index> textures;
};

// 4
struct Background : Object3D {
    std::uint32_t backgroundColor = 0; // 0xAARRGGBB
    Index backgroundImage = 0;
    std::uint8_t backgroundImageModeX = BORDER;
    std::uint8_t backgroundImageModeY = BORDER;
    std::int32_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
    bool depthClearEnabled = true;
    bool colorClearEnabled = true;
};

// 5
struct Camera : Node {
    std::uint8_t projectionType = PARALLEL;
    Matrix projectionMatrix = kIdentity;                   // GENERIC only
    float fovy = 0, aspectRatio = 0, near = 0.1f, far = 1; // PARALLEL and PERSPECTIVE
};

// 6
struct CompositingMode : Object3D {
    bool depthTestEnabled = true;
    bool depthWriteEnabled = true;
    bool colorWriteEnabled = true;
    bool alphaWriteEnabled = true;
    std::uint8_t blending = BLEND_REPLACE;
    std::uint8_t alphaThreshold = 0; // threshold × 255
    float depthOffsetFactor = 0;
    float depthOffsetUnits = 0;
};

// 7
struct Fog : Object3D {
    std::uint32_t color = 0; // 0xRRGGBB
    std::uint8_t mode = LINEAR_FOG;
    float density = 1;       // EXPONENTIAL only
    float near = 0, far = 1; // LINEAR_FOG only
};

// 8
struct PolygonMode : Object3D {
    std::uint8_t culling = CULL_BACK;
    std::uint8_t shading = SHADE_SMOOTH;
    std::uint8_t winding = WINDING_CCW;
    bool twoSidedLightingEnabled = false;
    bool localCameraLightingEnabled = false;
    bool perspectiveCorrectionEnabled = false;
};

// 9
struct Group : Node {
    std::vector<Index> children;
};

// 10. The palette holds entries in this reader's layout (RGB and RGBA: 4 bytes B, G,
// R, A; LUMINANCE_ALPHA 2; ALPHA and LUMINANCE 1) and the pixels are indices into it;
// with an empty palette the pixels are plain (RGB 3 bytes R, G, B; RGBA 4 bytes R, G,
// B, A; LUMINANCE_ALPHA 2; ALPHA and LUMINANCE 1). A mutable image stores neither.
struct Image2D : Object3D {
    std::uint8_t format = RGBA;
    bool isMutable = false;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> pixels;
};

// 11. Encoding 0-2: implicit indices counting up from startIndex (stored as UInt32,
// Byte, UInt16); 128-130: the explicit `indices` (UInt32, Byte, UInt16 each).
struct TriangleStripArray : Object3D {
    std::uint8_t encoding = 128;
    std::uint32_t startIndex = 0;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> stripLengths;
};

// 12
struct Light : Node {
    float attenuationConstant = 1;
    float attenuationLinear = 0;
    float attenuationQuadratic = 0;
    std::uint32_t color = 0xFFFFFF; // 0xRRGGBB
    std::uint8_t mode = DIRECTIONAL;
    float intensity = 1;
    float spotAngle = 45;
    float spotExponent = 0;
};

// 13
struct Material : Object3D {
    std::uint32_t ambientColor = 0x333333;   // 0xRRGGBB
    std::uint32_t diffuseColor = 0xFFCCCCCC; // 0xAARRGGBB
    std::uint32_t emissiveColor = 0;         // 0xRRGGBB
    std::uint32_t specularColor = 0;         // 0xRRGGBB
    float shininess = 0;
    bool vertexColorTrackingEnabled = false;
};

struct Submesh {
    Index indexBuffer = 0;
    Index appearance = 0;
};

// 14
struct Mesh : Node {
    Index vertexBuffer = 0;
    std::vector<Submesh> submeshes;
};

struct MorphTarget {
    Index morphTarget = 0; // a VertexBuffer
    float initialWeight = 0;
};

// 15
struct MorphingMesh : Mesh {
    std::vector<MorphTarget> morphTargets;
};

struct TransformReference {
    Index transformNode = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::int32_t weight = 0;
};

// 16
struct SkinnedMesh : Mesh {
    Index skeleton = 0; // a Group
    std::vector<TransformReference> transformReferences;
};

// 17
struct Texture2D : Transformable {
    Index image = 0;
    std::uint32_t blendColor = 0; // 0xRRGGBB
    std::uint8_t blending = FUNC_MODULATE;
    std::uint8_t wrappingS = WRAP_REPEAT;
    std::uint8_t wrappingT = WRAP_REPEAT;
    std::uint8_t levelFilter = FILTER_BASE_LEVEL;
    std::uint8_t imageFilter = FILTER_NEAREST;
};

// 18
struct Sprite3D : Node {
    Index image = 0;
    Index appearance = 0;
    bool isScaled = false;
    std::int32_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
};

// 19. `values` holds componentCount floats per keyframe. Encoding 0 writes them as
// they are; 1 and 2 quantise them to bytes or UInt16 over the per-component range
// the writer finds (bias = minimum, scale = maximum − minimum).
struct KeyframeSequence : Object3D {
    std::uint8_t interpolation = LINEAR;
    std::uint8_t repeatMode = CONSTANT;
    std::uint8_t encoding = 0;
    std::uint32_t duration = 0;
    std::uint32_t validRangeFirst = 0;
    std::uint32_t validRangeLast = 0;
    std::uint32_t componentCount = 1;
    std::vector<std::int32_t> times;
    std::vector<float> values;
};

// 20. `values` holds componentCount values per vertex (bytes −128..127 when
// componentSize is 1). Encoding 1 stores each value as the difference from the
// previous vertex's, which the writer computes.
struct VertexArray : Object3D {
    std::uint8_t componentSize = 2;
    std::uint8_t componentCount = 3;
    std::uint8_t encoding = 0;
    std::vector<std::int16_t> values;
};

struct TexCoordArray {
    Index texCoords = 0; // a VertexArray
    Vec3 bias = {0, 0, 0};
    float scale = 1;
};

// 21
struct VertexBuffer : Object3D {
    std::uint32_t defaultColor = 0xFFFFFFFF; // 0xAARRGGBB
    Index positions = 0;
    Vec3 positionBias = {0, 0, 0};
    float positionScale = 1;
    Index normals = 0;
    Index colors = 0;
    std::vector<TexCoordArray> texCoordArrays;
};

// 22
struct World : Group {
    Index activeCamera = 0;
    Index background = 0;
};

// Any object as bytes: its type (0, 255 and 23-254 are skipped by readers) and the
// bytes after its Length. For skipped types and for deliberately malformed objects.
struct RawObject {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> fields;
};

// Alternatives in the order of their type numbers: index() + 1 is the type, except
// for RawObject, which carries its own.
using Object = std::variant<AnimationController, AnimationTrack, Appearance, Background, Camera,
                            CompositingMode, Fog, PolygonMode, Group, Image2D, TriangleStripArray, Light,
                            Material, Mesh, MorphingMesh, SkinnedMesh, Texture2D, Sprite3D, KeyframeSequence,
                            VertexArray, VertexBuffer, World, RawObject>;

std::uint8_t typeOf(const Object& object);
// "AnimationController" .. "World" for 1-22; "type N" otherwise.
std::string typeName(std::uint8_t type);
// The common fields; null for a RawObject.
const Object3D* common(const Object& object);
Object3D* common(Object& object);

struct File {
    std::uint8_t versionMajor = 1;
    std::uint8_t versionMinor = 0;
    std::string authoringField;
    std::vector<std::string> externalReferences; // URIs, indices 2 .. 2 + n − 1
    std::vector<Object> objects;

    Index firstObjectIndex() const { return 2 + static_cast<Index>(externalReferences.size()); }
    Index indexOf(std::size_t position) const { return firstObjectIndex() + static_cast<Index>(position); }
    // Appends an object and returns its index.
    Index add(Object object);
    // The object at a file index, or null for 0, 1, an external reference or an
    // index past the end.
    const Object* find(Index index) const;
    Object* find(Index index);
};

// The objects no other object names by index, in file order: what a reader gives
// back after the external references.
std::vector<Index> roots(const File& file);

// Every object index this object names, in field order (0 entries included).
std::vector<Index> referencesOf(const Object& object);

// A walk over the indices an object names: its animation tracks, which every class
// names first (Object3D's), then what `rest(record, out)` appends for the record's own
// type. referencesOf lists them all in field order; a search keeps the order and the
// subset its class follows (M3GCheck.cpp).
template <class Rest> std::vector<Index> walkReferences(const Object& object, Rest rest) {
    std::vector<Index> out;
    if (const Object3D* base = common(object))
        out = base->animationTracks;
    std::visit([&](const auto& record) { rest(record, out); }, object);
    return out;
}

// The number of vertices of a VertexArray record.
std::size_t vertexCount(const VertexArray& array);

} // namespace bundle::m3g
