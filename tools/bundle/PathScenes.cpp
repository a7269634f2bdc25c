// The paths-* test scenes of TestScenes.h: one difference between the OpenGL ES and
// the software path each.
#include <array>
#include <cmath>

#include "tools/bundle/TestScenes.h"

namespace bundle::scenes::paths {

namespace {

using m3g::Index;

// A quad corner: its position in scene units and the texture coordinates s and t, which stay 0 on
// untextured quads.
struct Corner {
    float x, y, z;
    float s = 0, t = 0;
};

// A quad as one implicit strip (corners BL, BR, TL, TR), positions in 1/256 units,
// texture coordinates in 1/64 (exact on the atlas's cells), one vertex colour.
Index addQuad(m3g::File& f, const std::array<Corner, 4>& corners, std::uint32_t rgb, Index appearance,
              bool textured = false) {
    // Positions and texture coordinates are 16-bit fixed point (the scales 1/256 and 1/64 undo
    // it), colours one byte per channel; for example x = -0.2 is stored as -51 and s = 0.5 as 32.
    m3g::VertexArray positions, colors, texCoords;
    positions.componentSize = 2;
    colors.componentSize = 1;
    texCoords.componentSize = 2;
    texCoords.componentCount = 2;
    for (const Corner& c : corners) {
        for (float v : {c.x, c.y, c.z})
            positions.values.push_back(static_cast<std::int16_t>(std::lround(v * 256)));
        // Every vertex repeats the one colour as its red, green and blue bytes, highest first.
        for (int shift : {16, 8, 0})
            colors.values.push_back(static_cast<std::int8_t>(rgb >> shift));
        texCoords.values.push_back(static_cast<std::int16_t>(std::lround(c.s * 64)));
        texCoords.values.push_back(static_cast<std::int16_t>(std::lround(c.t * 64)));
    }
    m3g::VertexBuffer vb;
    vb.positions = f.add(positions);
    vb.positionScale = 1.0f / 256;
    vb.colors = f.add(colors);
    // Only textured quads get the texture coordinate array, with no bias and the 1/64 scale.
    if (textured)
        vb.texCoordArrays = {{f.add(texCoords), {0, 0, 0}, 1.0f / 64}};
    m3g::TriangleStripArray strip;
    // Encoding 0 with one strip of length 4 takes vertices 0 to 3 in order, making the triangles
    // BL-BR-TL and BR-TL-TR.
    strip.encoding = 0;
    strip.stripLengths = {4};
    m3g::Mesh mesh;
    mesh.vertexBuffer = f.add(vb);
    mesh.submeshes = {{f.add(strip), appearance}};
    return f.add(mesh);
}

Index addAppearance(m3g::File& f, Index material = 0, Index texture = 0, bool perspective = false) {
    m3g::PolygonMode polygonMode;
    // No culling, so a quad shows whichever way it faces.
    polygonMode.culling = m3g::CULL_NONE;
    polygonMode.perspectiveCorrectionEnabled = perspective;
    m3g::Appearance appearance;
    appearance.polygonMode = f.add(polygonMode);
    // Index 0 refers to no object: material 0 leaves none, and a texture is only listed when its
    // index is non-zero.
    appearance.material = material;
    if (texture)
        appearance.textures = {texture};
    return f.add(appearance);
}

// The World over `children` with a perspective camera at `eye` looking down -z.
void addWorld(m3g::File& f, std::vector<Index> children, m3g::Vec3 eye, float near, float far,
              std::uint32_t background) {
    m3g::Camera camera;
    camera.projectionType = m3g::PERSPECTIVE;
    camera.fovy = 60;
    // A 60-degree vertical field of view at aspect 1.5; the camera is only translated, so it looks
    // down -z from `eye`.
    camera.aspectRatio = 1.5f;
    camera.near = near;
    camera.far = far;
    camera.hasComponentTransform = true;
    camera.translation = eye;
    Index cameraIndex = f.add(camera);
    m3g::Background clear;
    // Alpha is forced to opaque whatever `background` holds.
    clear.backgroundColor = 0xFF000000 | background;
    m3g::World world;
    world.userID = kWorld;
    world.children = std::move(children);
    // The camera is appended after the given children and made the active one.
    world.children.push_back(cameraIndex);
    world.activeCamera = cameraIndex;
    world.background = f.add(clear);
    f.add(world);
}

} // namespace

m3g::File unlitMaterial() {
    m3g::File f;
    f.authoringField = "krox test scene: a Material without lights";
    m3g::Material material;
    material.emissiveColor = kEmissive;
    // The left quad's appearance carries a Material with just an emissive colour, in a world
    // without lights; the right quad's appearance has no Material.
    Index lit = addAppearance(f, f.add(material));
    Index plain = addAppearance(f);
    // Two 2 x 2 quads on either side of the centre, with a 0.4 gap between them.
    Index a = addQuad(f, {{{-2.2f, -1, 0}, {-0.2f, -1, 0}, {-2.2f, 1, 0}, {-0.2f, 1, 0}}}, kVertexColor, lit);
    Index b = addQuad(f, {{{0.2f, -1, 0}, {2.2f, -1, 0}, {0.2f, 1, 0}, {2.2f, 1, 0}}}, kVertexColor, plain);
    addWorld(f, {a, b}, {0, 0, 5}, 1, 100, 0x203040);
    return f;
}

m3g::File farPlane() {
    m3g::File f;
    f.authoringField = "krox test scene: a far plane through a quad";
    // Left edge 92 units away, right edge 88: the far plane crosses the middle.
    Index quad = addQuad(f, {{{-20, -15, -92}, {20, -15, -88}, {-20, 15, -92}, {20, 15, -88}}}, 0xFFFFFF,
                         addAppearance(f));
    // Depth runs linearly from 92 at the left edge to 88 at the right, so with far at 90 the left
    // half lies beyond the far plane from x = 0 on; near 0.1 keeps the rest in range.
    addWorld(f, {quad}, {0, 0, 0}, 0.1f, 90, 0x203040);
    return f;
}

m3g::File atlasEdges() {
    m3g::File f;
    f.authoringField = "krox test scene: cards from a texture atlas";
    // Cells of one colour each: top-left white, top-right red, bottom-left green,
    // bottom-right blue.
    m3g::Image2D atlas;
    atlas.format = m3g::RGBA;
    atlas.width = atlas.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t cells[4] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
            // The cell comes from the quadrant: x = 40, y = 10 gives 1 + 2 x 0 = 1, red.
            const std::uint32_t rgb = cells[x / 32 + 2 * (y / 32)];
            // Rows top first, four bytes per pixel, alpha 255.
            atlas.pixels.insert(atlas.pixels.end(),
                                {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255});
        }
    m3g::Texture2D texture;
    texture.image = f.add(atlas);
    // Perspective correction is on for the textured cards.
    Index look = addAppearance(f, 0, f.add(texture), true);
    // Cards leaning back, so that each edge crosses the pixels at a slant.
    auto card = [&](float x, float s0, float s1) {
        return addQuad(f,
                       {{{x - 0.6f, -0.9f, 0.3f, s0, 0.5f},
                         {x + 0.6f, -0.8f, -0.3f, s1, 0.5f},
                         {x - 0.6f, 0.8f, 0.3f, s0, 0},
                         {x + 0.6f, 0.9f, -0.3f, s1, 0}}},
                       0xFFFFFF, look, true);
    };
    // The left card spans s 0 to 0.5, the middle one 0.5 to 1, and the right one 0.5 to 0,
    // mirrored.
    addWorld(f, {card(-1.5f, 0, 0.5f), card(0, 0.5f, 1), card(1.5f, 0.5f, 0)}, {0, 0, 4}, 1, 100, 0x000000);
    return f;
}

m3g::File clearColour() {
    m3g::File f;
    f.authoringField = "krox test scene: the clear colour";
    // No children: only the camera and the background's clear colour.
    addWorld(f, {}, {0, 0, 0}, 1, 100, kClearColor);
    return f;
}

} // namespace bundle::scenes::paths
