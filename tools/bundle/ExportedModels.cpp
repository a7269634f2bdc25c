/*
 * Builds small M3G scenes in the style of outside exporters, each returned as a zlib-compressed
 * file plus any PNG or M3G files it names. Geometry is first gathered in a Shape as vertices and
 * triangle strips. A chain of helpers then adds objects to an m3g::File in dependency order:
 * vertex arrays before the vertex buffer, strips and appearance before the mesh, and images before
 * textures. Each helper returns the index that later objects refer to. Each model function fills
 * one file and adds its nodes either as root objects or under a World.
 */
#include "tools/bundle/ExportedModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "platform/PngWriter.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TestScenes.h"

namespace bundle::exported {

namespace {

using m3g::Index;
using Vec3 = m3g::Vec3;

// The texture-coordinate scale of the exporters imitated here: 1.0 is 32767.
constexpr float kTexScale = 1.0f / 32767;
// The index of a file's first external reference (the models here have one).
constexpr Index kReference = 2;

// Position and normal are in model units, s and t in texture units where 1.0 spans the texture,
// and argb packs alpha in the top byte.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    float s, t;
    std::uint32_t argb;
};

// A mesh's vertices and strips before they become objects.
struct Shape {
    std::vector<Vertex> vertices;
    // Each strip is a list of indices into vertices.
    std::vector<std::vector<std::uint32_t>> strips;

    // A quad as one strip: corners (BL, BR, TL, TR) seen from its front.
    void quad(const std::array<Vec3, 4>& corners, Vec3 normal, std::uint32_t argb,
              std::array<float, 4> st = {0, 1, 0, 1}) {
        // New corners are appended, so strip indices start at the current vertex count; a second
        // quad on the same shape gets indices 4 to 7.
        const std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
        // st is {s at left, s at right, t at top, t at bottom}. With the default, BL gets (0,1),
        // BR (1,1), TL (0,0) and TR (1,0), so t runs from 1 on the bottom edge to 0 on the top
        // edge.
        const float s[4] = {st[0], st[1], st[0], st[1]}, t[4] = {st[3], st[3], st[2], st[2]};
        for (int i = 0; i < 4; ++i)
            vertices.push_back({corners[i], normal, s[i], t[i], argb});
        // The order BL, BR, TL, TR makes the quad one four-index strip of two triangles.
        strips.push_back({first, first + 1, first + 2, first + 3});
    }

    // A box centred on `centre` with half sizes `half`, each face mapping the whole
    // texture.
    void box(Vec3 centre, Vec3 half, std::uint32_t argb) {
        struct Face {
            int n[3], u[3], v[3];
        };
        // Each face lists its normal n and two in-plane axes u and v with u × v = n, so the
        // corners built below wind counter-clockwise when seen from outside the box.
        static constexpr Face kFaces[6] = {
            {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
        for (const Face& f : kFaces) {
            std::array<Vec3, 4> corners;
            int k = 0;
            // Corner = centre + half · (n + su·u + sv·v); for the +x face the BL corner is (cx+hx,
            // cy−hy, cz+hz).
            for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                for (int c = 0; c < 3; ++c)
                    corners[k][c] = centre[c] + half[c] * float(f.n[c] + su * f.u[c] + sv * f.v[c]);
                ++k;
            }
            quad(corners, {float(f.n[0]), float(f.n[1]), float(f.n[2])}, argb);
        }
    }
};

// Rounds the offset from the bias in units of scale and clamps it to ±32767, so -32768 is never
// produced. With bias 0.5 and scale 0.5/32767, the value 1.0 gives 32767.
std::int16_t quantise(float v, float bias, float scale) {
    return static_cast<std::int16_t>(std::clamp<long>(std::lround((v - bias) / scale), -32767, 32767));
}

// The shape's vertex buffer, written as the exporters do (see the header).
Index addVertexBuffer(m3g::File& f, const Shape& shape, bool textured, bool colored) {
    // Needs at least one vertex, since the bounds start from the first vertex's position.
    Vec3 lo = shape.vertices.front().position, hi = lo;
    for (const Vertex& v : shape.vertices)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], v.position[c]);
            hi[c] = std::max(hi[c], v.position[c]);
        }
    m3g::VertexBuffer vb;
    float half = 0;
    // Each axis gets its own bias, but one scale serves all three, taken from the largest half
    // extent. A box from y = 0 to 1, with x and z from -0.5 to 0.5, gets bias (0, 0.5, 0) and
    // scale 0.5/32767.
    for (int c = 0; c < 3; ++c) {
        vb.positionBias[c] = (lo[c] + hi[c]) / 2;
        half = std::max(half, (hi[c] - lo[c]) / 2);
    }
    // A shape with no extent would give a scale of 0, so it falls back to 1 and quantise never
    // divides by zero.
    vb.positionScale = half > 0 ? half / 32767 : 1;
    m3g::VertexArray positions, normals, texCoords, colors;
    positions.componentSize = 2;
    normals.componentSize = 1;
    texCoords.componentSize = 2;
    texCoords.componentCount = 2;
    colors.componentSize = 1;
    colors.componentCount = 4;
    for (const Vertex& v : shape.vertices) {
        for (int c = 0; c < 3; ++c) {
            positions.values.push_back(quantise(v.position[c], vb.positionBias[c], vb.positionScale));
            // Unit normal components map to -127..127.
            normals.values.push_back(static_cast<std::int16_t>(std::lround(127 * v.normal[c])));
        }
        // With kTexScale = 1/32767, s = 1.0 stores 32767 and s = 0.5 stores 16384 (lround of
        // 16383.5).
        texCoords.values.push_back(static_cast<std::int16_t>(std::lround(v.s / kTexScale)));
        texCoords.values.push_back(static_cast<std::int16_t>(std::lround(v.t / kTexScale)));
        // Shifts of 16, 8, 0 and 24 store the ARGB word as R, G, B, A bytes.
        for (int shift : {16, 8, 0, 24})
            colors.values.push_back(static_cast<std::int8_t>(v.argb >> shift));
    }
    // Arrays are added before the buffer that refers to them. Colours and texture coordinates are
    // always computed, but they are only added when the flags ask for them.
    vb.positions = f.add(positions);
    vb.normals = f.add(normals);
    if (colored)
        vb.colors = f.add(colors);
    if (textured)
        vb.texCoordArrays = {{f.add(texCoords), {0, 0, 0}, kTexScale}};
    return f.add(vb);
}

Index addStrips(m3g::File& f, const Shape& shape) {
    m3g::TriangleStripArray strips;
    strips.encoding = 130;
    // All strips are concatenated into one index list, with each strip's length recorded so that a
    // reader can split them again.
    for (const std::vector<std::uint32_t>& strip : shape.strips) {
        strips.indices.insert(strips.indices.end(), strip.begin(), strip.end());
        strips.stripLengths.push_back(static_cast<std::uint32_t>(strip.size()));
    }
    return f.add(strips);
}

// An Appearance with a Material (lit diffuse, as exporters write every surface) and
// optionally a texture and alpha blending.
Index addAppearance(m3g::File& f, Index texture, bool blended = false) {
    m3g::Material material;
    material.ambientColor = 0x404040;
    material.diffuseColor = 0xFFE0E0E0;
    m3g::Appearance appearance;
    appearance.material = f.add(material);
    m3g::PolygonMode polygonMode;
    polygonMode.perspectiveCorrectionEnabled = true;
    appearance.polygonMode = f.add(polygonMode);
    // Alpha blending is added only when asked for; without it the appearance has no
    // CompositingMode.
    if (blended) {
        m3g::CompositingMode compositing;
        compositing.blending = m3g::BLEND_ALPHA;
        appearance.compositingMode = f.add(compositing);
    }
    // An index of 0 means no texture, which the callers pass for untextured surfaces.
    if (texture)
        appearance.textures = {texture};
    return f.add(appearance);
}

// Every texture uses linear filtering; the blending function defaults to MODULATE unless the
// caller passes another.
Index addTexture(m3g::File& f, Index image, std::uint8_t blending = m3g::FUNC_MODULATE) {
    m3g::Texture2D texture;
    texture.image = image;
    texture.blending = blending;
    texture.imageFilter = m3g::FILTER_LINEAR;
    return f.add(texture);
}

Index addMesh(m3g::File& f, const Shape& shape, Index appearance, bool textured, bool colored = false,
              Vec3 translation = {0, 0, 0}) {
    m3g::Mesh mesh;
    mesh.vertexBuffer = addVertexBuffer(f, shape, textured, colored);
    mesh.submeshes = {{addStrips(f, shape), appearance}};
    // A component transform is written only for a non-zero translation, so meshes at the origin
    // carry none.
    if (translation != Vec3{0, 0, 0}) {
        mesh.hasComponentTransform = true;
        mesh.translation = translation;
    }
    return f.add(mesh);
}

Index addLight(m3g::File& f, std::uint8_t mode, Vec3 position, std::uint32_t rgb) {
    m3g::Light light;
    light.mode = mode;
    light.color = rgb;
    // Lights always carry a component transform, even the ambient one placed at the origin.
    light.hasComponentTransform = true;
    light.translation = position;
    return f.add(light);
}

m3g::File exporterFile(const std::string& exporter) {
    m3g::File f;
    f.authoringField = exporter;
    return f;
}

// The pixels of a picture as RGBA bytes: a pattern of rings and stripes that shows
// which way up and round it lies.
std::vector<std::uint8_t> picture(int size, std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // d is the distance from the point 30% across and 30% down, measured in picture
            // widths, so the rings sit off-centre. int(d*8) changes every eighth of the size, and
            // x*4/size splits the picture into four vertical stripes whose parity flips the rings.
            const float d = std::hypot(x - size * 0.3f, y - size * 0.3f) / float(size);
            const bool band = (int(d * 8) + (x * 4 / size)) % 2 == 0;
            const std::uint32_t c = band ? from : to;
            // The top eighth of rows is half transparent; for size 64, rows 0 to 7 get alpha 128.
            const std::uint8_t a = static_cast<std::uint8_t>(y < size / 8 ? 128 : 255);
            rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), a});
        }
    return rgba;
}

std::vector<std::uint8_t> png(int size, std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint8_t> rgba = picture(size, from, to);
    return host::encodePng(size, size, rgba.data(), true);
}

// Every model file goes through here, so all of them are written with zlib compression.
std::vector<std::uint8_t> zlib(const m3g::File& f) {
    return m3g::write(f, m3g::Compression::Zlib);
}

// --- the models ---

} // namespace

// The texture's image index is kReference, the file's one external reference, which is set to the
// PNG name given in reference.
Model crate(const std::string& reference) {
    m3g::File f = exporterFile("crate: an exporter that keeps textures as PNG files");
    f.externalReferences = {reference};
    Shape box;
    box.box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0xFFFFFFFF);
    Index texture = addTexture(f, kReference);
    m3g::Group group;
    group.children = {addMesh(f, box, addAppearance(f, texture), true)};
    // The group turns 30 degrees about the unit axis (0.6, 0.8, 0); the two lights are added after
    // it as separate root objects.
    group.hasComponentTransform = true;
    group.orientationAngle = 30;
    group.orientationAxis = {0.6f, 0.8f, 0};
    f.add(group);
    addLight(f, m3g::DIRECTIONAL, {0, 5, 5}, 0xFFFFFF);
    addLight(f, m3g::AMBIENT, {0, 0, 0}, 0x404040);
    return {"crate",
            "no World or camera; an external RGBA PNG beside the file",
            {{"crate.m3g", zlib(f)}, {"crate.png", png(64, 0xC08040, 0x604020)}}};
}

namespace {

Model lamps() {
    m3g::File f = exporterFile("lamps: a scene with far lights");
    Shape box;
    box.box({0, 0, 0}, {1, 1, 1}, 0xFFFFFFFF);
    // addAppearance with 0 gives a lit, untextured surface, and the mesh includes vertex colours.
    Index mesh = addMesh(f, box, addAppearance(f, 0), false, true);
    Index key = addLight(f, m3g::OMNI, {400, 0, 0}, 0xFFFFFF);
    Index fill = addLight(f, m3g::SPOT, {-400, 300, 0}, 0x8080FF);
    m3g::Camera camera;
    camera.projectionType = m3g::PERSPECTIVE;
    camera.fovy = 45;
    camera.aspectRatio = 1.5f;
    camera.near = 1;
    camera.far = 1000;
    camera.hasComponentTransform = true;
    camera.translation = {0, 0, 250};
    // The camera is one of the World's children, but activeCamera is left unset.
    Index eye = f.add(camera);
    m3g::Background background;
    background.backgroundColor = 0xFF102030;
    m3g::World world;
    world.children = {mesh, key, fill, eye};
    world.background = f.add(background); // no active camera
    f.add(world);
    return {"lamps", "a World without an active camera, lights 400 units away", {{"lamps.m3g", zlib(f)}}};
}

Model images() {
    m3g::File f = exporterFile("images: every image kind inline");
    constexpr int kSize = 16;
    // Both lambdas read this one picture, so every image kind shows the same pattern.
    const std::vector<std::uint8_t> rgba = picture(kSize, 0xF0A040, 0x2030A0);
    // Palettes in the reader's layout (RGB and RGBA entries B, G, R, A), indices from
    // the two colours of the picture.
    auto paletted = [&](std::uint8_t format, int entryBytes) {
        m3g::Image2D image;
        image.format = format;
        image.width = image.height = kSize;
        // The first entry is the picture's from colour with alpha 0x80; the second is its to
        // colour, opaque.
        const std::uint32_t colours[2] = {0x80F0A040, 0xFF2030A0};
        for (std::uint32_t c : colours) {
            const std::uint8_t bgra[4] = {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16),
                                          std::uint8_t(c >> 24)};
            // A four-byte entry is stored B, G, R, A. A two-byte entry is luminance and alpha,
            // with the green byte used as the luminance.
            if (entryBytes == 4)
                image.palette.insert(image.palette.end(), bgra, bgra + 4);
            else // luminance and alpha
                image.palette.insert(image.palette.end(), {bgra[1], bgra[3]});
        }
        // A red byte of 0xF0 marks the from colour and selects entry 0; anything else selects
        // entry 1.
        for (int p = 0; p < kSize * kSize; ++p)
            image.pixels.push_back(rgba[4 * p] == 0xF0 ? 0 : 1);
        return image;
    };
    auto plain = [&](std::uint8_t format) {
        m3g::Image2D image;
        image.format = format;
        image.width = image.height = kSize;
        for (int p = 0; p < kSize * kSize; ++p) {
            const std::uint8_t* px = &rgba[4 * p];
            switch (format) {
            case m3g::RGB:
                image.pixels.insert(image.pixels.end(), px, px + 3);
                break;
            case m3g::RGBA:
                image.pixels.insert(image.pixels.end(), px, px + 4);
                break;
            case m3g::LUMINANCE:
                image.pixels.push_back(static_cast<std::uint8_t>((px[0] + px[1] + px[2]) / 3));
                break;
            default: // ALPHA
                // Alpha is 255 minus the red byte: 0xF0 gives 15 and 0x20 gives 223.
                image.pixels.push_back(static_cast<std::uint8_t>(255 - px[0]));
                break;
            }
        }
        return image;
    };
    // These seven images give seven quads, at x = -3 to 3 one unit apart, each 0.9 units wide.
    const m3g::Image2D kinds[] = {paletted(m3g::RGB, 4),  plain(m3g::RGB),
                                  paletted(m3g::RGBA, 4), plain(m3g::RGBA),
                                  plain(m3g::LUMINANCE),  paletted(m3g::LUMINANCE_ALPHA, 2),
                                  plain(m3g::ALPHA)};
    m3g::Group row;
    float x = -3.0f;
    for (const m3g::Image2D& image : kinds) {
        // Kinds that carry alpha get an appearance with alpha blending.
        const bool alpha =
            image.format == m3g::RGBA || image.format == m3g::LUMINANCE_ALPHA || image.format == m3g::ALPHA;
        // The ALPHA image uses MODULATE; every other kind uses REPLACE.
        Index texture =
            addTexture(f, f.add(image), image.format == m3g::ALPHA ? m3g::FUNC_MODULATE : m3g::FUNC_REPLACE);
        Shape quad;
        quad.quad({Vec3{-0.45f, -0.45f, 0}, {0.45f, -0.45f, 0}, {-0.45f, 0.45f, 0}, {0.45f, 0.45f, 0}},
                  {0, 0, 1}, 0xFFFFFFFF);
        row.children.push_back(addMesh(f, quad, addAppearance(f, texture, alpha), true, false, {x, 0, 0}));
        x += 1.0f;
    }
    f.add(row);
    return {"images",
            "no World; RGB and RGBA with and without palettes, luminance, alpha",
            {{"images.m3g", zlib(f)}}};
}

Model sprites() {
    m3g::File f = exporterFile("sprites: billboards around a box");
    f.externalReferences = {"sprites-disc.png"};
    // The disc is the file's external reference rather than an object inside it.
    const Index disc = kReference;
    m3g::Image2D star;
    star.format = m3g::RGBA;
    star.width = star.height = 8;
    // An 8 × 8 yellow image whose alpha is opaque only on columns 3-4 and rows 3-4, so it forms a
    // cross on a transparent background.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            star.pixels.insert(star.pixels.end(),
                               {255, 255, 0, std::uint8_t((x == 3 || x == 4 || y == 3 || y == 4) ? 255 : 0)});
    Index starImage = f.add(star);
    m3g::CompositingMode blend;
    blend.blending = m3g::BLEND_ALPHA;
    // This appearance has compositing only and no material, and both sprites share it.
    m3g::Appearance look;
    look.compositingMode = f.add(blend);
    Index appearance = f.add(look);
    Shape box;
    box.box({0, 0, 0}, {0.3f, 0.3f, 0.3f}, 0xFF40C040);
    addMesh(f, box, addAppearance(f, 0), false, true);
    m3g::Sprite3D scaled;
    scaled.image = disc;
    scaled.appearance = appearance;
    scaled.isScaled = true;
    scaled.cropWidth = scaled.cropHeight = 32;
    scaled.hasComponentTransform = true;
    scaled.translation = {-1.2f, 0.4f, 0};
    f.add(scaled);
    // The unscaled sprite starts as a copy, keeping the appearance and component transform, then
    // replaces its image, scaling, crop and translation.
    m3g::Sprite3D unscaled = scaled;
    unscaled.image = starImage;
    unscaled.isScaled = false;
    unscaled.cropWidth = unscaled.cropHeight = 8;
    unscaled.translation = {1.2f, -0.4f, 0};
    f.add(unscaled);
    return {"sprites",
            "no World; sprites (an inline image and a PNG beside the file) round a box",
            {{"sprites.m3g", zlib(f)}, {"sprites-disc.png", png(32, 0xFFFFFF, 0xFF8000)}}};
}

Model farPlane() {
    m3g::File f = exporterFile("far-plane: a road longer than the camera sees");
    Shape road;
    // The road spans z = -55 to -5. With the camera at z = 0 and far = 30, the far plane falls
    // part way along it.
    road.box({0, -1, -30}, {3, 0.1f, 25}, 0xFFFFFFFF);
    m3g::PolygonMode inside;
    // Culling is off so that the inner faces draw too. The appearance has no Material, so the road
    // is unlit and shows its vertex colours.
    inside.culling = m3g::CULL_NONE;
    m3g::Appearance look;
    look.polygonMode = f.add(inside);
    Index mesh = addMesh(f, road, f.add(look), false, true);
    m3g::Camera camera;
    camera.projectionType = m3g::PERSPECTIVE;
    camera.fovy = 50;
    camera.aspectRatio = 1.5f;
    camera.near = 0.5f;
    camera.far = 30;
    camera.hasComponentTransform = true;
    camera.translation = {0.5f, 0.5f, 0};
    // A rotation of -8 degrees about x tilts the camera's view down toward the road.
    camera.orientationAngle = -8;
    camera.orientationAxis = {1, 0, 0};
    Index eye = f.add(camera);
    m3g::Background background;
    background.backgroundColor = 0xFFB3B3FF;
    m3g::World world;
    world.children = {mesh, eye};
    world.activeCamera = eye;
    world.background = f.add(background);
    f.add(world);
    return {"far-plane", "a World whose camera's far plane cuts the model", {{"far-plane.m3g", zlib(f)}}};
}

Model library() {
    // The image file: one Image2D, which a reference to the file stands for.
    m3g::File images = exporterFile("library: shared images");
    m3g::Image2D shared;
    shared.format = m3g::RGB;
    shared.width = shared.height = 32;
    const std::vector<std::uint8_t> rgba = picture(32, 0x40A0E0, 0xE0E040);
    // Keeps the R, G and B bytes of each RGBA pixel and drops alpha, to match the RGB format.
    for (std::size_t p = 0; p < rgba.size(); p += 4)
        shared.pixels.insert(shared.pixels.end(), rgba.begin() + std::ptrdiff_t(p),
                             rgba.begin() + std::ptrdiff_t(p) + 3);
    images.add(shared);

    m3g::File f = exporterFile("library: a box on a shared image");
    f.externalReferences = {"library-images.m3g"};
    Shape box;
    box.box({0, 0, 0}, {0.6f, 0.4f, 0.5f}, 0xFFFFFFFF);
    // The texture's image index kReference refers to library-images.m3g, whose only object is the
    // shared Image2D.
    addMesh(f, box, addAppearance(f, addTexture(f, kReference)), true);
    return {"library",
            "a texture image from another M3G file beside it",
            {{"library.m3g", zlib(f)}, {"library-images.m3g", zlib(images)}}};
}

} // namespace

// Reuses the scene generator with these proportions, then replaces its authoring field.
m3g::File texturedCharacter() {
    scenes::CharacterShape shape;
    shape.ringsPerBone = 12;
    shape.sides = 8;
    shape.submeshes = 6;
    shape.controllers = 8;
    shape.textureSize = 256;
    m3g::File f = scenes::characterScene(shape);
    f.authoringField = "character: an exporter's skinned, animated and textured model";
    return f;
}

std::vector<Model> models() {
    // The models come in this fixed order with the character last; crate is built with its default
    // reference name.
    std::vector<Model> all = {crate(), lamps(), images(), sprites(), farPlane(), library()};
    all.push_back({"character",
                   "a skinned, animated character with its texture inline (about 240 KB)",
                   {{"character.m3g", zlib(texturedCharacter())}}});
    return all;
}

void writeModel(const Model& model, const std::string& directory) {
    std::error_code ec;
    // create_directories reports a failure through ec instead of throwing, and treats an existing
    // directory as success.
    std::filesystem::create_directories(directory, ec);
    for (const ModelFile& file : model.files)
        writeFile(directory + "/" + file.name, file.bytes);
}

} // namespace bundle::exported
