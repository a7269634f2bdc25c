/*
 * Builds the M3G test scenes in memory, writes them to files, and produces seed inputs for
 * fuzzing. Each scene function fills an m3g::File through f.add, which returns the Index that
 * later objects use to refer to the new one, so each object is added before anything that refers
 * to it. Small helpers build the shared pieces (camera, background, keyframe sequences, palettes),
 * and a deterministic xorshift generator drives the procedural character and the texture pieces.
 * testScenes names the scenes; writeTestScenes writes each one stored and zlib-compressed, plus a
 * split arm file, and fuzzSeeds writes the same encodings along with defective arm files and
 * texture-piece files behind an 8-byte prefix.
 */
#include "tools/bundle/TestScenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TexEncoder.h"

namespace bundle::scenes {

namespace {

using m3g::Index;
// Single-precision pi, used to convert degrees to radians and to step angles around the tubes and
// texture waves.
constexpr float kPi = 3.14159265358979f;

// Deterministic on every platform (the standard distributions are not).
class Random {
public:
    // A zero seed becomes 1, because an xorshift state of zero stays zero on every step and would
    // yield only zeros.
    explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // Marsaglia's 32-bit xorshift with shifts 13, 17 and 5; any nonzero state walks a cycle of
    // 2^32 − 1 values that is the same on every platform.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Inclusive on both ends and needs hi >= lo, e.g. between(-6, 6) takes next() % 13 and adds
    // -6; the modulo makes the low values very slightly more likely.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    // next() % 20001 gives 0 to 20000; dividing by 10000 and subtracting 1 maps that to −1 through
    // 1 in steps of 0.0001, both ends included.
    float unit() { return static_cast<float>(next() % 20001) / 10000.0f - 1.0f; } // −1 .. 1

private:
    std::uint32_t state_;
};

// (x, y, z, w) of a rotation by `degrees` about a unit axis.
std::array<float, 4> quaternion(float degrees, float ax, float ay, float az) {
    // h is half the angle in radians (degrees · π / 180 / 2), as a quaternion needs; e.g. 90°
    // about z gives h = π/4 and (0, 0, 0.7071, 0.7071), while 0° gives the identity (0, 0, 0, 1).
    float h = degrees * kPi / 360.0f;
    return {ax * std::sin(h), ay * std::sin(h), az * std::sin(h), std::cos(h)};
}

// Converts to fixed point by dividing by the vertex buffer's scale and rounding to the nearest
// integer, e.g. 0.35 at scale 1/8192 becomes lround(2867.2) = 2867; nothing clamps, so callers
// keep v / scale inside ±32,767.
std::int16_t fixed(float v, float scale) {
    return static_cast<std::int16_t>(std::lround(v / scale));
}

// Only the element size, component count and id are set; callers push the values afterwards.
m3g::VertexArray array(std::uint8_t componentSize, std::uint8_t componentCount, std::uint32_t userID) {
    m3g::VertexArray a;
    a.componentSize = componentSize;
    a.componentCount = componentCount;
    a.userID = userID;
    return a;
}

m3g::KeyframeSequence sequence(std::uint8_t interpolation, std::uint8_t repeat, std::uint32_t components,
                               std::uint32_t duration) {
    m3g::KeyframeSequence k;
    k.interpolation = interpolation;
    k.repeatMode = repeat;
    k.componentCount = components;
    k.duration = duration;
    return k;
}

// Each key moves validRangeLast to the newest key's index, so the valid range always ends at the
// last key added; validRangeFirst is left for the caller to set.
void addKey(m3g::KeyframeSequence& k, std::int32_t time, std::initializer_list<float> values) {
    k.times.push_back(time);
    k.values.insert(k.values.end(), values);
    k.validRangeLast = static_cast<std::uint32_t>(k.times.size() - 1);
}

// The camera shared by the scenes: 60° vertical field of view, aspect ratio 1.5, clip planes at
// 0.1 and 100, placed by translation alone.
m3g::Camera perspectiveCamera(std::uint32_t userID, m3g::Vec3 position) {
    m3g::Camera c;
    c.userID = userID;
    c.projectionType = m3g::PERSPECTIVE;
    c.fovy = 60;
    c.aspectRatio = 1.5f;
    c.near = 0.1f;
    c.far = 100;
    c.hasComponentTransform = true;
    c.translation = position;
    return c;
}

// Every scene's root: a World over `children` with its camera and background.
void addWorld(m3g::File& f, std::uint32_t userID, std::vector<Index> children, Index camera,
              Index background) {
    m3g::World world;
    world.userID = userID;
    world.children = std::move(children);
    world.activeCamera = camera;
    world.background = background;
    f.add(world);
}

Index addBackground(m3g::File& f, std::uint32_t userID, std::uint32_t argb) {
    m3g::Background background;
    background.userID = userID;
    background.backgroundColor = argb;
    return f.add(background);
}

// Palette entries are written low byte first, so ARGB 0xFF203040 becomes the bytes 40 30 20 FF,
// i.e. B, G, R, A.
void bgra(std::vector<std::uint8_t>& palette, std::uint32_t argb) {
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                    static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24)});
}

} // namespace

// ----------------------------------------------------------------------------

m3g::File armScene() {
    using namespace arm;
    m3g::File f;
    f.authoringField = "krox test scene: arm";

    Index bg = addBackground(f, kBackground, 0xFF203040);
    Index camera = f.add(perspectiveCamera(kCamera, {1, 0, 5}));

    m3g::VertexArray positions = array(2, 3, kPositions);
    m3g::VertexArray colors = array(1, 3, kColors);
    // Positions are int16 values scaled by kPositionScale, and ring r sits at x = 500·r, so the
    // box runs along x with a square cross-section of ±h.
    const int h = 200; // half the box's thickness, in thousandths
    const std::uint32_t ringColor[kRings] = {0xFF4040, 0xFF4040, 0xA040A0, 0x4040FF, 0x4040FF};
    // Each ring contributes four corners in the order (−h,−h), (h,−h), (h,h), (−h,h) around the
    // box, so corner c of ring r is vertex r·4 + c, the numbering the strips below depend on.
    for (int r = 0; r < kRings; ++r)
        for (auto [y, z] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}}) {
            for (int v : {500 * r, y, z})
                positions.values.push_back(static_cast<std::int16_t>(v));
            // Colour bytes go R, G, B from shifts 16, 8 and 0; the int8 cast keeps only the low
            // byte, so 0xFF is stored as the bit pattern −1.
            for (int shift : {16, 8, 0})
                colors.values.push_back(static_cast<std::int8_t>(ringColor[r] >> shift));
        }
    m3g::VertexBuffer vb;
    vb.userID = kVertexBuffer;
    vb.positions = f.add(positions);
    vb.positionScale = kPositionScale;
    vb.colors = f.add(colors);
    Index buffer = f.add(vb);

    // One strip per side of the box, along its length.
    m3g::TriangleStripArray strips;
    strips.userID = kStrips;
    strips.encoding = 129;
    // Each side's strip zigzags between corner side and corner side+1 of every ring, giving
    // 2·kRings indices; for side 3 the modulo pairs corner 3 with corner 0 and closes the box.
    for (int side = 0; side < 4; ++side) {
        for (int r = 0; r < kRings; ++r)
            strips.indices.insert(strips.indices.end(),
                                  {std::uint32_t(r * 4 + side), std::uint32_t(r * 4 + (side + 1) % 4)});
        strips.stripLengths.push_back(2 * kRings);
    }
    Index strip = f.add(strips);
    m3g::PolygonMode twoSided;
    twoSided.culling = m3g::CULL_NONE;
    m3g::Appearance appearance;
    appearance.userID = kAppearance;
    appearance.polygonMode = f.add(twoSided);
    Index look = f.add(appearance);

    m3g::KeyframeSequence bend = sequence(m3g::SLERP, m3g::LOOP, 4, 1000);
    bend.userID = kOrientationKeys;
    // The lower bone's orientation swings from the identity to 90° about z over 1000 ms and loops,
    // with SLERP between the two keys.
    std::array<float, 4> q0 = quaternion(0, 0, 0, 1), q1 = quaternion(90, 0, 0, 1);
    addKey(bend, 0, {q0[0], q0[1], q0[2], q0[3]});
    addKey(bend, 1000, {q1[0], q1[1], q1[2], q1[3]});
    Index bendKeys = f.add(bend);
    // The upper bone rises 0.5 in y over 1000 ms in a straight line, with a CONSTANT repeat mode
    // rather than LOOP.
    m3g::KeyframeSequence lift = sequence(m3g::LINEAR, m3g::CONSTANT, 3, 1000);
    lift.userID = kTranslationKeys;
    addKey(lift, 0, {0, 0, 0});
    addKey(lift, 1000, {0, 0.5f, 0});
    Index liftKeys = f.add(lift);
    m3g::AnimationController controller;
    controller.userID = kController;
    Index control = f.add(controller);
    m3g::AnimationTrack bendTrack;
    bendTrack.userID = kOrientationTrack;
    bendTrack.keyframeSequence = bendKeys;
    bendTrack.animationController = control;
    bendTrack.propertyID = m3g::P_ORIENTATION;
    // The copy keeps the shared animation controller; only the id, the sequence and the animated
    // property change.
    m3g::AnimationTrack liftTrack = bendTrack;
    liftTrack.userID = kTranslationTrack;
    liftTrack.keyframeSequence = liftKeys;
    liftTrack.propertyID = m3g::P_TRANSLATION;

    m3g::Group lower;
    lower.userID = kLowerBone;
    lower.animationTracks = {f.add(bendTrack)};
    lower.hasComponentTransform = true;
    lower.translation = {1, 0, 0};
    m3g::Group upper;
    upper.userID = kUpperBone;
    upper.animationTracks = {f.add(liftTrack)};
    // The lower bone is added first because the upper bone lists it as a child, and a child's
    // index has to exist before the parent refers to it.
    Index lowerBone = f.add(lower);
    upper.children = {lowerBone};
    Index upperBone = f.add(upper);
    m3g::Group skeleton;
    skeleton.userID = kSkeleton;
    skeleton.children = {upperBone};

    m3g::SkinnedMesh mesh;
    mesh.userID = kMesh;
    mesh.vertexBuffer = buffer;
    mesh.submeshes = {{strip, look}};
    mesh.skeleton = f.add(skeleton);
    // The upper bone's reference starts at vertex 0 and the lower bone's at 2·kRingVertices, each
    // covering 3·kRingVertices with weight 1, so the rings in the overlap are weighted by both
    // bones.
    mesh.transformReferences = {{upperBone, 0, 3 * kRingVertices, 1},
                                {lowerBone, 2 * kRingVertices, 3 * kRingVertices, 1}};
    Index skinned = f.add(mesh);

    addWorld(f, kWorld, {camera, skinned}, camera, bg);
    return f;
}

// ----------------------------------------------------------------------------

m3g::File cubeScene() {
    using namespace cube;
    m3g::File f;
    f.authoringField = "krox test scene: cube";

    Index bg = addBackground(f, kBackground, 0xFF102030);
    Index camera = f.add(perspectiveCamera(kCamera, {0, 0, 6}));

    // Faces as (normal, right, up) seen from outside, so (BL, BR, TL, TR) strips are
    // counter-clockwise.
    struct Face {
        int n[3], u[3], v[3];
    };
    // Positions are 64·(n + su·u + sv·v) with scale 1/64, so corners sit at ±1; e.g. the +x face
    // at (su, sv) = (−1, −1) gives (64, −64, 64).
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    m3g::VertexArray positions = array(1, 3, 0), normals = array(1, 3, 0), texCoords = array(2, 2, 0),
                     colors = array(1, 4, 0);
    for (int face = 0; face < 6; ++face) {
        const Face& fc = faces[face];
        for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            for (int c = 0; c < 3; ++c) {
                positions.values.push_back(
                    static_cast<std::int16_t>(64 * (fc.n[c] + su * fc.u[c] + sv * fc.v[c])));
                // Normals use the int8 range, so a unit axis is stored as ±127.
                normals.values.push_back(static_cast<std::int16_t>(127 * fc.n[c]));
            }
            // s is 64 on the right edge and t is 0 on the top edge; with scale 1/64 that gives
            // texture coordinates 0 to 1, with t running downwards.
            texCoords.values.insert(texCoords.values.end(),
                                    {std::int16_t(su > 0 ? 64 : 0), std::int16_t(sv > 0 ? 0 : 64)});
            // The first three faces are greys 0xFFFFFF, 0xDFDFDF and 0xBFBFBF, and the last three
            // take kSubmesh1Color, which matches the split into two submeshes below.
            std::uint32_t rgb = face < 3 ? 0xFFFFFF - 0x202020 * face : kSubmesh1Color;
            for (int shift : {16, 8, 0})
                colors.values.push_back(static_cast<std::int8_t>(rgb >> shift));
            colors.values.push_back(-1); // alpha 255
        }
    }
    m3g::VertexBuffer vb;
    vb.userID = kVertexBuffer;
    vb.positions = f.add(positions);
    vb.positionScale = 1.0f / 64;
    vb.normals = f.add(normals);
    vb.colors = f.add(colors);
    vb.texCoordArrays = {{f.add(texCoords), {0, 0, 0}, 1.0f / 64}};
    Index buffer = f.add(vb);

    m3g::Image2D checker;
    checker.userID = kChecker;
    checker.format = m3g::RGBA;
    checker.width = checker.height = 64;
    for (std::uint32_t argb : kCheckerColors)
        bgra(checker.palette, argb);
    // Palette index (x/8 + y/8) % 3 cycles through three colours in 8-pixel cells, so
    // kCheckerColors must supply at least three palette entries.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.pixels.push_back(static_cast<std::uint8_t>((x / 8 + y / 8) % 3));
    m3g::Image2D gradient;
    gradient.userID = kGradient;
    gradient.format = m3g::RGB;
    gradient.width = gradient.height = 16;
    // Red rises with x and green with y in steps of 16 (0 to 240), while blue stays at 128.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            gradient.pixels.insert(gradient.pixels.end(), {std::uint8_t(x * 16), std::uint8_t(y * 16), 128});
    m3g::Texture2D checkerTexture;
    checkerTexture.userID = kCheckerTexture;
    checkerTexture.image = f.add(checker);
    checkerTexture.blending = m3g::FUNC_REPLACE;
    m3g::Texture2D gradientTexture;
    gradientTexture.userID = kGradientTexture;
    gradientTexture.image = f.add(gradient);
    gradientTexture.levelFilter = m3g::FILTER_LINEAR;
    gradientTexture.imageFilter = m3g::FILTER_LINEAR;
    gradientTexture.wrappingS = gradientTexture.wrappingT = m3g::WRAP_CLAMP;

    m3g::Fog fog;
    fog.userID = kFog;
    fog.color = 0x808080;
    fog.mode = m3g::LINEAR_FOG;
    fog.near = 4;
    fog.far = 12;
    Index haze = f.add(fog);
    m3g::PolygonMode culling;
    culling.userID = kPolygonMode;
    culling.culling = m3g::CULL_BACK;
    Index cull = f.add(culling);
    m3g::CompositingMode cutout;
    cutout.userID = kCompositingMode;
    cutout.alphaThreshold = 128;
    m3g::Material material;
    material.userID = kMaterial;
    material.emissiveColor = kSubmesh1Color;

    m3g::Appearance a0;
    a0.userID = kCheckerAppearance;
    a0.compositingMode = f.add(cutout);
    a0.fog = haze;
    a0.polygonMode = cull;
    a0.textures = {f.add(checkerTexture)};
    m3g::Appearance a1;
    a1.userID = kGradientAppearance;
    a1.fog = haze;
    a1.polygonMode = cull;
    a1.material = f.add(material);
    a1.textures = {f.add(gradientTexture)};

    // Indices 0 to 11 are the four vertices of each of faces 0 to 2; the implicit strips start at
    // vertex 12 and cover faces 3 to 5, so the same three-strip shape is written in both index
    // encodings.
    m3g::TriangleStripArray explicitStrips;
    explicitStrips.userID = kExplicitStrips;
    explicitStrips.encoding = 130;
    for (std::uint32_t i = 0; i < 12; ++i)
        explicitStrips.indices.push_back(i);
    explicitStrips.stripLengths = {4, 4, 4};
    m3g::TriangleStripArray implicitStrips;
    implicitStrips.userID = kImplicitStrips;
    implicitStrips.encoding = 1;
    implicitStrips.startIndex = 12;
    implicitStrips.stripLengths = {4, 4, 4};

    m3g::Mesh mesh;
    mesh.userID = kMesh;
    mesh.vertexBuffer = buffer;
    // Each submesh pairs a strip set with its appearance, so the grey faces get the checker
    // texture with the alpha cutout and the coloured faces get the gradient with the material.
    mesh.submeshes = {{f.add(explicitStrips), f.add(a0)}, {f.add(implicitStrips), f.add(a1)}};
    m3g::Group group;
    group.userID = kGroup;
    group.children = {f.add(mesh)};
    // The group carries a component transform (translation, scale, rotation of 30° about the xy
    // diagonal) and a general shear matrix, so both kinds of node transform appear in one file.
    group.hasComponentTransform = true;
    group.translation = {0.25f, 0, -1};
    group.scale = {1.5f, 1.5f, 1.5f};
    group.orientationAngle = 30;
    group.orientationAxis = {0.7071068f, 0.7071068f, 0};
    group.hasGeneralTransform = true;
    group.transform = {1, 0.25f, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // x leans with y
    Index cubeGroup = f.add(group);

    addWorld(f, kWorld, {camera, cubeGroup}, camera, bg);
    return f;
}

// ----------------------------------------------------------------------------

m3g::File spriteScene() {
    using namespace sprite;
    m3g::File f;
    f.authoringField = "krox test scene: sprite";

    m3g::Image2D stripes;
    stripes.userID = kBackgroundImage;
    stripes.format = m3g::RGB;
    stripes.width = 32;
    stripes.height = 16;
    for (std::uint32_t argb : {0xFF2060A0u, 0xFFA0C0E0u, 0xFF204020u, 0xFFE0E040u})
        bgra(stripes.palette, argb);
    // The top eight rows alternate palette entries 0 and 1 every four columns; the bottom eight
    // alternate 2 and 3 every two columns.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            stripes.pixels.push_back(static_cast<std::uint8_t>(y < 8 ? (x / 4) % 2 : 2 + (x / 2) % 2));
    Index stripesImage = f.add(stripes);

    m3g::Image2D disc;
    disc.userID = kSpriteImage;
    disc.format = m3g::RGBA;
    disc.width = disc.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // d is the distance from the texel grid's centre (7.5, 7.5); alpha = (7 − d)·128
            // clamped to 0..255, which is opaque within about 5 texels and falls to zero at 7,
            // e.g. d = 6.5 gives 64.
            float d = std::hypot(x - 7.5f, y - 7.5f);
            auto alpha = static_cast<std::uint8_t>(std::clamp((7.0f - d) * 128.0f, 0.0f, 255.0f));
            // Each pixel is R, G, B, A: red is always 255, green 128 + 8x (up to 248), blue 16y.
            disc.pixels.insert(disc.pixels.end(),
                               {255, std::uint8_t(128 + x * 8), std::uint8_t(y * 16), alpha});
        }
    Index discImage = f.add(disc);

    m3g::Background background;
    background.userID = kBackground;
    background.backgroundColor = 0xFF000000;
    background.backgroundImage = stripesImage;
    background.backgroundImageModeX = m3g::REPEAT;
    background.backgroundImageModeY = m3g::BORDER;
    // The crop is the 24×12 window at (4, 2) of the 32×16 image, repeated across x and bordered in
    // y.
    background.cropX = 4;
    background.cropY = 2;
    background.cropWidth = 24;
    background.cropHeight = 12;
    Index bg = f.add(background);
    Index camera = f.add(perspectiveCamera(kCamera, {0, 0, 4}));

    m3g::Fog fog;
    fog.userID = kFog;
    fog.color = 0x000040;
    fog.mode = m3g::EXPONENTIAL;
    fog.density = 0.3f;
    m3g::CompositingMode blend;
    blend.userID = kCompositingMode;
    blend.blending = m3g::BLEND_ALPHA;
    m3g::Appearance look;
    look.userID = kAppearance;
    look.fog = f.add(fog);
    look.compositingMode = f.add(blend);
    Index appearance = f.add(look);

    m3g::Sprite3D scaled;
    scaled.userID = kScaled;
    scaled.image = discImage;
    scaled.appearance = appearance;
    scaled.isScaled = true;
    scaled.cropWidth = scaled.cropHeight = 16;
    scaled.hasComponentTransform = true;
    scaled.translation = {-1, 0, 0};
    // The scaled sprite is half size and sits left of centre; the three copies below keep its
    // image and appearance.
    scaled.scale = {0.5f, 0.5f, 0.5f};
    // Unscaled and mirrored: a negative crop size runs from the crop's origin back, so
    // x 16, width -16 shows the image's columns from the right edge leftwards.
    m3g::Sprite3D unscaled = scaled;
    unscaled.userID = kUnscaled;
    unscaled.isScaled = false;
    unscaled.cropX = 16;
    unscaled.cropWidth = -16;
    unscaled.translation = {1, 0, 0};
    unscaled.scale = {1, 1, 1};
    m3g::Sprite3D mirroredY = unscaled; // rows from the bottom edge upwards
    mirroredY.userID = kMirroredY;
    mirroredY.cropX = 0;
    mirroredY.cropWidth = 16;
    mirroredY.cropY = 16;
    mirroredY.cropHeight = -16;
    mirroredY.translation = {1, 0.6f, 0};
    m3g::Sprite3D mirroredBoth = mirroredY; // both
    mirroredBoth.userID = kMirroredBoth;
    mirroredBoth.cropX = 16;
    mirroredBoth.cropWidth = -16;
    mirroredBoth.translation = {1, -0.6f, 0};

    addWorld(f, kWorld, {camera, f.add(scaled), f.add(unscaled), f.add(mirroredY), f.add(mirroredBoth)},
             camera, bg);
    return f;
}

// ----------------------------------------------------------------------------

m3g::File characterScene(const CharacterShape& shape) {
    using namespace character;
    // The vertex count bones · ringsPerBone · sides has to fit in 16 bits, e.g. 10 bones × 8 rings
    // × 12 sides = 960; the product is taken in long so the check itself cannot overflow int.
    if (shape.bones < 1 || shape.ringsPerBone < 2 || shape.sides < 3 || shape.submeshes < 1 ||
        shape.minKeys < 2 || shape.maxKeys < shape.minKeys ||
        long(shape.bones) * shape.ringsPerBone * shape.sides > 0xFFFF)
        throw Error("the character's shape is out of range");
    // Every random draw below, for texture noise and for keys, comes from this one stream, so
    // changing the order or number of draws changes every later value.
    Random random(shape.seed);
    m3g::File f;

    // Bones form a binary tree; each joint lies 0.35 from its parent's, in a direction
    // of its own, and the bone's tube runs 0.3 on in that direction.
    const int bones = shape.bones;
    std::vector<m3g::Vec3> joint(bones), direction(bones);
    for (int b = 0; b < bones; ++b) {
        // a is the azimuth and e the elevation, so the direction is unit length; bone b's parent
        // is (b − 1) / 2, the heap layout in which bones 1 and 2 hang from 0 and 3 and 4 from 1.
        float a = 2.4f * b, e = 0.6f * std::sin(1.7f * b);
        direction[b] = {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
        for (int c = 0; c < 3; ++c)
            joint[b][c] = b == 0 ? 0.0f : joint[(b - 1) / 2][c] + 0.35f * direction[b][c];
    }

    // Positions are stored in 1/8192 units, so int16 reaches about ±4 in model space.
    const float scale = 1.0f / 8192;
    m3g::VertexArray positions = array(2, 3, 0), normals = array(1, 3, 0), texCoords = array(2, 2, 0);
    for (int b = 0; b < bones; ++b) {
        const m3g::Vec3& d = direction[b];
        // Two unit vectors across the tube.
        m3g::Vec3 p = std::fabs(d[2]) < 0.9f ? m3g::Vec3{-d[1], d[0], 0} : m3g::Vec3{0, -d[2], d[1]};
        // p is a perpendicular of d, swapped to another form when d lies near z so it does not
        // shrink to zero; after normalising, q = d × p is a unit vector perpendicular to both.
        float n = std::hypot(p[0], p[1], p[2]);
        for (float& v : p)
            v /= n;
        m3g::Vec3 q = {d[1] * p[2] - d[2] * p[1], d[2] * p[0] - d[0] * p[2], d[0] * p[1] - d[1] * p[0]};
        for (int r = 0; r < shape.ringsPerBone; ++r)
            for (int s = 0; s < shape.sides; ++s) {
                // t runs from 0 to 0.3 along the bone over the rings (ringsPerBone ≥ 2 keeps the
                // divisor nonzero), and a steps once around the tube; each vertex sits 0.05 out
                // from the axis.
                float t = 0.3f * r / (shape.ringsPerBone - 1), a = 2 * kPi * s / shape.sides;
                for (int c = 0; c < 3; ++c) {
                    float radial = std::cos(a) * p[c] + std::sin(a) * q[c];
                    positions.values.push_back(fixed(joint[b][c] + t * d[c] + 0.05f * radial, scale));
                    // The normal is the radial unit direction scaled to the int8 range.
                    normals.values.push_back(static_cast<std::int16_t>(std::lround(127 * radial)));
                }
                // s goes around the sides and t along the rings in 1/1024 units, the scale given
                // to the texture coordinate array below.
                texCoords.values.insert(texCoords.values.end(),
                                        {std::int16_t(1024 * s / shape.sides),
                                         std::int16_t(1024 * r / (shape.ringsPerBone - 1))});
            }
    }
    m3g::VertexBuffer vb;
    vb.userID = kVertexBuffer;
    vb.positions = f.add(positions);
    vb.positionScale = scale;
    vb.normals = f.add(normals);
    vb.texCoordArrays = {{f.add(texCoords), {0, 0, 0}, 1.0f / 1024}};
    Index buffer = f.add(vb);

    Index polygonMode = f.add(m3g::PolygonMode{});
    Index compositingMode = f.add(m3g::CompositingMode{});
    // Index 0 stands for no texture and is checked when building each appearance.
    Index texture = 0;
    if (shape.textureSize > 0) {
        m3g::Image2D image;
        image.format = m3g::RGB;
        image.width = image.height = static_cast<std::uint32_t>(shape.textureSize);
        const float k = 2 * kPi / float(shape.textureSize);
        for (int y = 0; y < shape.textureSize; ++y)
            for (int x = 0; x < shape.textureSize; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Each channel is a wave in x whose frequency is c + 1, shifted by a wave in
                    // y, so values stay in 128 ± 90 before ±6 of noise and the clamp.
                    const float field =
                        128 + 90 * std::sin(k * float((c + 1) * x) + 2 * std::cos(k * float(y)));
                    image.pixels.push_back(static_cast<std::uint8_t>(
                        std::clamp(field + float(random.between(-6, 6)), 0.0f, 255.0f)));
                }
        m3g::Texture2D skin;
        skin.image = f.add(image);
        texture = f.add(skin);
    }
    // Strip number b·sides + s goes to submesh stripNumber % submeshes, so the strips are dealt
    // round-robin; each strip zigzags side s against side s + 1 (wrapping) up every ring of one
    // bone.
    std::vector<m3g::TriangleStripArray> strips(shape.submeshes);
    const int perBone = shape.ringsPerBone * shape.sides;
    int stripNumber = 0;
    for (int b = 0; b < bones; ++b)
        for (int s = 0; s < shape.sides; ++s, ++stripNumber) {
            m3g::TriangleStripArray& t = strips[stripNumber % shape.submeshes];
            t.encoding = 130;
            for (int r = 0; r < shape.ringsPerBone; ++r)
                t.indices.insert(t.indices.end(),
                                 {std::uint32_t(b * perBone + r * shape.sides + s),
                                  std::uint32_t(b * perBone + r * shape.sides + (s + 1) % shape.sides)});
            t.stripLengths.push_back(2 * shape.ringsPerBone);
        }
    m3g::SkinnedMesh mesh;
    mesh.userID = kMesh;
    mesh.vertexBuffer = buffer;
    for (int m = 0; m < shape.submeshes; ++m) {
        if (strips[m].stripLengths.empty()) { // more submeshes than strips: a triangle of its own
            strips[m].encoding = 0;
            strips[m].stripLengths = {3};
        }
        m3g::Appearance a;
        // Layers cycle through 0 to 3 across the submeshes.
        a.layer = static_cast<std::uint8_t>(m % 4);
        a.polygonMode = polygonMode;
        a.compositingMode = compositingMode;
        if (texture)
            a.textures = {texture};
        mesh.submeshes.push_back({f.add(strips[m]), f.add(a)});
    }

    std::vector<Index> controllers;
    for (int c = 0; c < shape.controllers; ++c) {
        m3g::AnimationController controller;
        controller.userID = kFirstController + c;
        // Only the first controller has weight 1; the rest are added with weight 0.
        controller.weight = c == 0 ? 1.0f : 0.0f;
        controllers.push_back(f.add(controller));
    }

    // Bones from the leaves up, so that every child stands before its parent.
    std::vector<Index> bone(bones);
    for (int b = bones - 1; b >= 0; --b) {
        m3g::Group g;
        g.userID = kFirstBone + b;
        // The root stays at the origin without a component transform; each other bone is
        // translated by its joint's offset from its parent's joint.
        g.hasComponentTransform = b > 0;
        for (int c = 0; c < 3; ++c)
            g.translation[c] = b == 0 ? 0.0f : joint[b][c] - joint[(b - 1) / 2][c];
        for (Index controller : controllers) {
            // Each controller draws its own key count, with keys 100 ms apart and the loop lasting
            // 100 ms per key, so e.g. 4 keys give times 0, 100, 200, 300 and duration 400.
            const int keys = random.between(shape.minKeys, shape.maxKeys);
            m3g::KeyframeSequence turn = sequence(m3g::SLERP, m3g::LOOP, 4, 100 * keys);
            m3g::KeyframeSequence shift = sequence(m3g::LINEAR, m3g::LOOP, 3, 100 * keys);
            m3g::KeyframeSequence grow = sequence(m3g::LINEAR, m3g::LOOP, 1, 100 * keys);
            std::array<float, 4> previous = {0, 0, 0, 1};
            for (int k = 0; k < keys; ++k) {
                // Adding 2 to z keeps the axis leaning towards +z, and the angle is at most ±30°.
                m3g::Vec3 axis = {random.unit(), random.unit(), random.unit() + 2};
                float n = std::hypot(axis[0], axis[1], axis[2]);
                std::array<float, 4> q =
                    quaternion(30 * random.unit(), axis[0] / n, axis[1] / n, axis[2] / n);
                // q and −q give the same rotation; flipping q when its dot product with the
                // previous key is negative keeps consecutive keys in one hemisphere, so SLERP
                // takes the short way between them.
                if (q[0] * previous[0] + q[1] * previous[1] + q[2] * previous[2] + q[3] * previous[3] < 0)
                    for (float& v : q)
                        v = -v;
                previous = q;
                addKey(turn, 100 * k, {q[0], q[1], q[2], q[3]});
                // Translation keys jitter ±0.02 around the bone's rest offset, and scale keys
                // jitter ±0.02 around 1.
                addKey(shift, 100 * k,
                       {g.translation[0] + 0.02f * random.unit(), g.translation[1] + 0.02f * random.unit(),
                        g.translation[2] + 0.02f * random.unit()});
                addKey(grow, 100 * k, {1 + 0.02f * random.unit()});
            }
            m3g::AnimationTrack track;
            track.animationController = controller;
            track.keyframeSequence = f.add(turn);
            track.propertyID = m3g::P_ORIENTATION;
            g.animationTracks.push_back(f.add(track));
            track.keyframeSequence = f.add(shift);
            track.propertyID = m3g::P_TRANSLATION;
            g.animationTracks.push_back(f.add(track));
            track.keyframeSequence = f.add(grow);
            track.propertyID = m3g::P_SCALE;
            g.animationTracks.push_back(f.add(track));
        }
        // Children 2b+1 and 2b+2 have higher numbers and were added earlier in this descending
        // loop, so their indices are already in bone.
        for (int child : {2 * b + 1, 2 * b + 2})
            if (child < bones)
                g.children.push_back(bone[child]);
        bone[b] = f.add(g);
    }
    m3g::Group skeleton;
    skeleton.userID = kSkeleton;
    skeleton.children = {bone[0]};
    mesh.skeleton = f.add(skeleton);
    for (int b = 0; b < bones; ++b) {
        // Each bone drives its own perBone vertices with weight 2; for every bone but the root,
        // the first ring of sides vertices is also referenced by the parent with the same weight,
        // so those vertices blend 1:1 between the two.
        mesh.transformReferences.push_back({bone[b], std::uint32_t(b * perBone), std::uint32_t(perBone), 2});
        if (b > 0) // the first ring bends with the parent too, 1:1
            mesh.transformReferences.push_back(
                {bone[(b - 1) / 2], std::uint32_t(b * perBone), std::uint32_t(shape.sides), 2});
    }
    f.add(mesh);
    return f;
}

// ----------------------------------------------------------------------------

m3g::File everyTypeScene() {
    // Each object's id is kEveryTypeFirstId plus the number passed here, a different number from 1
    // to 22 for each kind of object.
    auto id = [](int type) { return kEveryTypeFirstId + type; };
    m3g::File f;
    f.authoringField = "every type";

    m3g::KeyframeSequence keys = sequence(m3g::STEP, m3g::LOOP, 3, 400);
    keys.userID = id(19);
    // The valid range runs from key 1 to key 2 (the last key), leaving key 0 outside it.
    keys.validRangeFirst = 1;
    addKey(keys, 0, {0, 0, 0});
    addKey(keys, 100, {1, 2, 3});
    addKey(keys, 300, {-1, 0.5f, 4});
    m3g::AnimationController controller;
    controller.userID = id(1);
    controller.speed = 1.5f;
    controller.weight = 0.75f;
    controller.activeIntervalStart = 10;
    controller.activeIntervalEnd = 5000;
    controller.referenceSequenceTime = 20;
    controller.referenceWorldTime = 30;
    m3g::AnimationTrack track;
    track.userID = id(2);
    track.keyframeSequence = f.add(keys);
    track.animationController = f.add(controller);
    track.propertyID = m3g::P_TRANSLATION;
    Index animation = f.add(track);

    m3g::Image2D image;
    image.userID = id(10);
    image.format = m3g::RGBA;
    image.width = 4;
    image.height = 2;
    bgra(image.palette, 0xFF112233);
    bgra(image.palette, 0x80445566);
    // Indices into the two-entry palette for the 4×2 image, one byte per pixel.
    image.pixels = {0, 1, 1, 0, 1, 0, 0, 1};
    Index picture = f.add(image);
    m3g::Texture2D texture;
    texture.userID = id(17);
    texture.image = picture;
    texture.blendColor = 0x123456;
    texture.blending = m3g::FUNC_BLEND;
    texture.wrappingS = m3g::WRAP_CLAMP;
    texture.levelFilter = m3g::FILTER_NEAREST;
    texture.imageFilter = m3g::FILTER_LINEAR;
    texture.hasGeneralTransform = true;
    texture.transform = {2, 0, 0, 0.5f, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m3g::CompositingMode compositing;
    compositing.userID = id(6);
    compositing.depthWriteEnabled = false;
    compositing.alphaWriteEnabled = false;
    compositing.blending = m3g::BLEND_MODULATE_X2;
    compositing.alphaThreshold = 128;
    compositing.depthOffsetFactor = -1;
    compositing.depthOffsetUnits = 2;
    m3g::Fog fog;
    fog.userID = id(7);
    fog.color = 0x010203;
    fog.mode = m3g::EXPONENTIAL;
    fog.density = 0.25f;
    m3g::PolygonMode polygon;
    polygon.userID = id(8);
    polygon.culling = m3g::CULL_FRONT;
    polygon.shading = m3g::SHADE_FLAT;
    polygon.winding = m3g::WINDING_CW;
    polygon.twoSidedLightingEnabled = true;
    polygon.perspectiveCorrectionEnabled = true;
    m3g::Material material;
    material.userID = id(13);
    material.ambientColor = 0x102030;
    material.diffuseColor = 0x80405060;
    material.emissiveColor = 0x708090;
    material.specularColor = 0xA0B0C0;
    material.shininess = 12.5f;
    material.vertexColorTrackingEnabled = true;
    material.userParameters = {{7, {'a', 'b', 'c'}}, {8, {}}};
    m3g::Appearance appearance;
    appearance.userID = id(3);
    appearance.layer = 3;
    appearance.compositingMode = f.add(compositing);
    appearance.fog = f.add(fog);
    appearance.polygonMode = f.add(polygon);
    appearance.material = f.add(material);
    appearance.textures = {f.add(texture)};
    Index look = f.add(appearance);

    m3g::Background background;
    background.userID = id(4);
    background.backgroundColor = 0x40506070;
    background.backgroundImage = picture;
    background.backgroundImageModeX = m3g::REPEAT;
    background.cropX = 1;
    // A negative cropY and a crop height of 40 make the window reach beyond the 2-pixel-high
    // image.
    background.cropY = -2;
    background.cropWidth = 3;
    background.cropHeight = 40;
    background.depthClearEnabled = false;
    Index bg = f.add(background);
    m3g::Camera camera = perspectiveCamera(id(5), {1, 2, 3});
    camera.projectionType = m3g::GENERIC;
    camera.projectionMatrix = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    camera.orientationAngle = 45;
    camera.orientationAxis = {0, 1, 0};
    camera.scale = {1, 2, 3};
    camera.alphaFactor = 128;
    camera.scope = 5;
    camera.enablePicking = false;
    Index eye = f.add(camera);
    m3g::Light light;
    light.userID = id(12);
    light.attenuationConstant = 0.5f;
    light.attenuationLinear = 0.25f;
    light.attenuationQuadratic = 0.125f;
    light.color = 0x808080;
    light.mode = m3g::SPOT;
    light.intensity = 2;
    light.spotAngle = 30;
    light.spotExponent = 4;
    light.enableRendering = false;
    Index lamp = f.add(light);

    m3g::VertexArray positions = array(2, 3, id(20));
    positions.encoding = 1;
    // The fourth vertex pushes the int16 range, with 30000 and −32768, the lowest value.
    positions.values = {0, 0, 0, 1000, 0, 0, 0, 1000, 0, -500, 30000, -32768};
    m3g::VertexBuffer vb;
    vb.userID = id(21);
    vb.defaultColor = 0x80FF8040;
    vb.positions = f.add(positions);
    vb.positionBias = {0.5f, -0.5f, 1};
    vb.positionScale = 0.001f;
    Index buffer = f.add(vb);
    m3g::TriangleStripArray strips;
    strips.userID = id(11);
    strips.encoding = 0;
    strips.startIndex = 0;
    strips.stripLengths = {4};
    Index strip = f.add(strips);

    m3g::Mesh mesh;
    mesh.userID = id(14);
    mesh.vertexBuffer = buffer;
    mesh.submeshes = {{strip, look}, {strip, 0}};
    Index plain = f.add(mesh);
    m3g::MorphingMesh morphing;
    static_cast<m3g::Mesh&>(morphing) = mesh;
    morphing.userID = id(15);
    morphing.morphTargets = {{buffer, 0.25f}, {buffer, -1}};
    Index morph = f.add(morphing);

    m3g::Group group;
    group.userID = id(9);
    group.animationTracks = {animation};
    group.children = {lamp};
    group.hasComponentTransform = true;
    group.translation = {4, 5, 6};
    Index skeleton = f.add(group);
    m3g::SkinnedMesh skinned;
    static_cast<m3g::Mesh&>(skinned) = mesh;
    skinned.userID = id(16);
    skinned.skeleton = skeleton;
    // One reference binds to the group used as the skeleton and one to the light inside it, so two
    // kinds of node serve as bones.
    skinned.transformReferences = {{skeleton, 0, 4, 3}, {lamp, 1, 2, 0}};
    Index skin = f.add(skinned);

    m3g::Sprite3D sprite;
    sprite.userID = id(18);
    sprite.image = picture;
    sprite.appearance = look;
    sprite.isScaled = true;
    sprite.cropX = -1;
    sprite.cropY = 2;
    sprite.cropWidth = -3;
    sprite.cropHeight = 4;
    sprite.hasAlignment = true;
    sprite.zTarget = m3g::ORIGIN;
    sprite.zReference = eye;
    Index billboard = f.add(sprite);

    m3g::World world;
    world.userID = id(22);
    world.children = {eye, plain, morph, skin, billboard};
    world.activeCamera = eye;
    world.background = bg;
    f.add(world);
    return f;
}

// ----------------------------------------------------------------------------

std::vector<NamedScene> testScenes() {
    // Each scene is built freshly on every call, so callers that call this more than once rebuild
    // every scene.
    return {{"arm", armScene()},
            {"cube", cubeScene()},
            {"sprite", spriteScene()},
            {"character", characterScene()},
            {"every-type", everyTypeScene()},
            {"paths-unlit-material", paths::unlitMaterial()},
            {"paths-far-plane", paths::farPlane()},
            {"paths-atlas-edges", paths::atlasEdges()},
            {"paths-clear-colour", paths::clearColour()}};
}

void writeTestScenes(const std::string& directory) {
    std::error_code ec;
    // The error_code overload means a failure to create the directory does not throw here; an
    // existing directory is not an error either.
    std::filesystem::create_directories(directory, ec);
    for (const NamedScene& scene : testScenes()) {
        // The Rules flag is set only for the character scene and is passed to both of its writes.
        m3g::Rules rules{scene.name == "character"};
        writeFile(directory + "/" + scene.name + ".m3g",
                  m3g::write(scene.file, m3g::Compression::Stored, rules));
        writeFile(directory + "/" + scene.name + "-zlib.m3g",
                  m3g::write(scene.file, m3g::Compression::Zlib, rules));
        if (scene.name == "arm") {
            // The arm scene is also written as two sections: the first half of its objects stored
            // and the rest zlib-compressed.
            const std::size_t half = scene.file.objects.size() / 2;
            writeFile(directory + "/arm-split.m3g",
                      m3g::write(scene.file, {{m3g::Compression::Stored, half},
                                              {m3g::Compression::Zlib, scene.file.objects.size() - half}}));
        }
    }
}

std::vector<Seed> fuzzSeeds() {
    std::vector<Seed> seeds;
    // The arm scene and its split layout are built once here, because every split and defective
    // seed below is written from them.
    const m3g::File arm = armScene();
    const std::size_t half = arm.objects.size() / 2;
    const std::vector<m3g::SectionLayout> split = {{m3g::Compression::Stored, half},
                                                   {m3g::Compression::Zlib, arm.objects.size() - half}};
    for (const NamedScene& scene : testScenes()) {
        if (scene.name == "character")
            continue; // too large to mutate usefully
        seeds.push_back({"m3g/" + scene.name + ".m3g", m3g::write(scene.file, m3g::Compression::Stored)});
        seeds.push_back({"m3g/" + scene.name + "-zlib.m3g", m3g::write(scene.file, m3g::Compression::Zlib)});
    }
    seeds.push_back({"m3g/arm-split.m3g", m3g::write(arm, split)});
    m3g::Defects length, checksum, cut, forward;
    // Each Defects value changes one thing: a length off by one at the first object, a checksum
    // XORed with 0x10000, a file cut 7 bytes short of the full split encoding, and an unchecked
    // write that lets the forward reference through.
    length.lengthDelta[arm.firstObjectIndex()] = 1;
    checksum.checksumXor[2] = 0x10000;
    cut.truncateTo = m3g::write(arm, split).size() - 7;
    forward.unchecked = true;
    m3g::File ahead = arm;
    std::get<m3g::World>(ahead.objects.back()).activeCamera =
        ahead.indexOf(ahead.objects.size()); // itself + 1
    seeds.push_back({"m3g/bad-length.m3g", m3g::writeDefective(arm, split, length)});
    seeds.push_back({"m3g/bad-checksum.m3g", m3g::writeDefective(arm, split, checksum)});
    seeds.push_back({"m3g/truncated.m3g", m3g::writeDefective(arm, split, cut)});
    seeds.push_back({"m3g/forward-reference.m3g", m3g::writeDefective(ahead, split, forward)});

    // Texture pieces, each file behind the fuzz target's 8-byte prefix: piece (u16 BE),
    // tint (u32 BE), texture size code, alpha flag.
    Random random(5);
    // Six pieces, of which the fourth is left empty, so the encoder also sees a missing piece.
    std::vector<std::optional<tex::Piece>> pieces;
    for (int i = 0; i < 6; ++i) {
        tex::Piece p;
        p.x = random.between(0, 40);
        p.y = random.between(0, 40);
        p.width = random.between(1, 30);
        p.height = random.between(1, 30);
        p.base = random.next() & 0xFFFFFF;
        for (int t = 0; t < p.width * p.height; ++t) {
            std::uint32_t roll = random.next() % 8;
            // Rolls 0 and 1 give alpha 0, rolls 2 to 5 give 255, and rolls 6 and 7 give 1 to 254,
            // i.e. a quarter transparent, half opaque and a quarter partly opaque.
            std::uint32_t alpha = roll < 2 ? 0 : roll < 6 ? 255 : 1 + random.next() % 254;
            // The colour is one of seven greys, k · 0x242424 for k from 0 to 6, e.g. 6 gives
            // 0xD8D8D8.
            p.pixels.push_back(alpha << 24 | (random.next() % 7) * 0x242424);
        }
        pieces.push_back(i == 3 ? std::nullopt : std::optional<tex::Piece>(p));
    }
    const std::vector<std::uint8_t> file = tex::encode(pieces);
    for (int seed = 0; seed < 4; ++seed) {
        // Laid out as the comment above says: piece 0x00seed, tint 0xFF804020 for odd seeds or
        // 0x00804020 for even, size code seed, alpha flag seed % 2; e.g. seed 1 gives 00 01 FF 80
        // 40 20 01 01.
        const std::uint8_t prefix[8] = {0,
                                        std::uint8_t(seed),
                                        std::uint8_t(seed % 2 ? 0xFF : 0),
                                        0x80,
                                        0x40,
                                        0x20,
                                        std::uint8_t(seed),
                                        std::uint8_t(seed % 2)};
        // Each seed is the prefix followed by the same encoded file, so the four seeds differ only
        // in their first eight bytes.
        std::vector<std::uint8_t> bytes(sizeof prefix + file.size());
        std::copy(std::begin(prefix), std::end(prefix), bytes.begin());
        std::copy(file.begin(), file.end(), bytes.begin() + sizeof prefix);
        seeds.push_back({"tex/seed-" + std::to_string(seed) + ".bin", bytes});
    }
    return seeds;
}

} // namespace bundle::scenes
