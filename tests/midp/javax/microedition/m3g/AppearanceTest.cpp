// Appearance and its attribute objects: defaults, file reads, animation, copies.

#include <gtest/gtest.h>

#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// Returns roots[at] cast to T. It returns null when loading failed, when the index is past the end
// or when the object is of another class. The EXPECT prints the loader's error message on a failed
// load, and callers ASSERT on the result.
template <class T> T* rootOf(const Loader::ObjectArray& roots, int at = 0) {
    EXPECT_TRUE(roots) << Loader::errorMessage();
    if (!roots || at >= roots->length || !roots[at]->instanceOf(T::CLASS_ID))
        return nullptr;
    return static_cast<T*>(roots[at].get());
}

TEST(Appearance, Defaults) {
    Appearance a;
    EXPECT_EQ(a.layer, 0);
    EXPECT_FALSE(a.polygonMode || a.compositingMode || a.texture || a.material || a.fog);
    // Passing null only counts the references, and an Appearance with no attribute objects has
    // none.
    EXPECT_EQ(a.getReferences(nullptr), 0);

    CompositingMode c;
    EXPECT_EQ(c.blending, CompositingMode::REPLACE);
    EXPECT_EQ(c.alphaThreshold, 0.0f);
    EXPECT_EQ(c.depthOffsetFactor, 0.0f);
    EXPECT_EQ(c.depthOffsetUnits, 0.0f);
    EXPECT_TRUE(c.depthTestEnabled && c.depthWriteEnabled && c.colorWriteEnabled && c.alphaWriteEnabled);

    PolygonMode p;
    EXPECT_EQ(p.culling, PolygonMode::CULL_BACK);
    EXPECT_EQ(p.winding, PolygonMode::WINDING_CCW);
    EXPECT_EQ(p.shading, PolygonMode::SHADE_SMOOTH);
    EXPECT_FALSE(p.twoSidedLightingEnabled || p.localCameraLightingEnabled || p.perspectiveCorrectionEnabled);

    Material m;
    EXPECT_EQ(m.ambientColor, 0x333333);
    // The diffuse colour keeps an opaque alpha byte in its top bits, so it is compared as unsigned
    // to match 0xFFCCCCCC.
    EXPECT_EQ(std::uint32_t(m.diffuseColor), 0xFFCCCCCCu);
    EXPECT_EQ(m.emissiveColor, 0);
    EXPECT_EQ(m.specularColor, 0);
    EXPECT_EQ(m.shininess, 0.0f);
    EXPECT_FALSE(m.isVertexColorTrackingEnabled());
}

TEST(Appearance, AlphaThresholdByteReadsAsAFractionOf255) {
    // The stored byte b becomes b / 255. For example, 128 gives 0.50196, 255 gives 1.0 and 0 gives
    // 0.0.
    for (auto [byte, expected] : {std::pair{128, 0.50196f}, {255, 1.0f}, {0, 0.0f}}) {
        Loader::ObjectArray roots =
            loadFile(m3gFile({{{m3g::compositingMode(CompositingMode::ALPHA, byte)}}}));
        CompositingMode* c = rootOf<CompositingMode>(roots);
        ASSERT_TRUE(c);
        EXPECT_NEAR(c->alphaThreshold, expected, 1e-5f) << byte;
        EXPECT_EQ(c->blending, CompositingMode::ALPHA);
    }
}

// Objects 2-4 the attributes, 5-7 three textures on one image (8), 9 the appearance.
TEST(Appearance, ReadKeepsTheFirstOfThreeTextures) {
    // The appearance's 0 for its compositing mode leaves that attribute null, which is checked at
    // 156. The other indices name the fog, polygon mode, material and three textures listed before
    // it.
    std::vector<M3GObject> objects = {
        m3g::image(Image2D::LUMINANCE, 2, 2, {}, {1, 2, 3, 4}),
        m3g::texture(2),
        m3g::texture(2, 0x112233, Texture2D::FUNC_BLEND),
        m3g::texture(2),
        m3g::polygonMode(PolygonMode::CULL_NONE, PolygonMode::SHADE_FLAT, PolygonMode::WINDING_CW),
        m3g::fog(0x101010, 81, 1, 10),
        m3g::material(0x010203, 0x80405060, 0x070809, 0x0A0B0C, 12.5f, true),
        m3g::appearance(7, 0, 7, 6, 8, {3, 4, 5}),
    };
    Loader::ObjectArray roots = loadFile(m3gFile({{objects}}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 1); // the other textures count as referenced
    Appearance* a = rootOf<Appearance>(roots);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->layer, 7);
    ASSERT_TRUE(a->getTexture(0));
    // Only the first texture is kept. It is a plain texture with the default FUNC_MODULATE, not
    // the second texture's FUNC_BLEND.
    EXPECT_EQ(a->getTexture(0)->blending, Texture2D::FUNC_MODULATE);
    ASSERT_TRUE(a->material && a->fog && a->polygonMode);
    EXPECT_FALSE(a->compositingMode);
    EXPECT_EQ(a->polygonMode->culling, PolygonMode::CULL_NONE);
    EXPECT_EQ(a->polygonMode->shading, PolygonMode::SHADE_FLAT);
    EXPECT_EQ(a->polygonMode->winding, PolygonMode::WINDING_CW);
    EXPECT_EQ(a->fog->getColor(), 0x101010);
    const Material& m = *a->material;
    EXPECT_EQ(m.ambientColor, 0x010203);
    EXPECT_EQ(std::uint32_t(m.diffuseColor), 0x80405060u);
    EXPECT_EQ(m.emissiveColor, 0x070809);
    EXPECT_EQ(m.specularColor, 0x0A0B0C);
    EXPECT_EQ(m.shininess, 12.5f);
    EXPECT_TRUE(m.vertexColorTrackingEnabled);

    // getReferences: polygon mode, material, fog, texture (no compositing mode).
    ArrayReference<Reference<Object3D>> refs = ArrayReference<Reference<Object3D>>::create(4);
    ASSERT_EQ(a->getReferences(refs), 4);
    EXPECT_EQ(refs[0].get(), a->polygonMode.get());
    EXPECT_EQ(refs[1].get(), a->material.get());
    EXPECT_EQ(refs[2].get(), a->fog.get());
    EXPECT_EQ(refs[3].get(), a->texture.get());
}

TEST(Material, AnimatedProperties) {
    Material m;
    // Animated shininess is clamped to the range 0 to 128, so 200 becomes 128 and -3 becomes 0.
    m.updateProperty(AnimationTrack::SHININESS, floats({200}));
    EXPECT_EQ(m.shininess, 128.0f);
    m.updateProperty(AnimationTrack::SHININESS, floats({-3}));
    EXPECT_EQ(m.shininess, 0.0f);
    // ALPHA only replaces the top byte: 0.5 × 255 rounds to 0x80 while the RGB stays 0xCCCCCC. The
    // DIFFUSE_COLOR that follows replaces only the RGB and keeps that 0x80 alpha.
    m.updateProperty(AnimationTrack::ALPHA, floats({0.5f}));
    EXPECT_EQ(std::uint32_t(m.diffuseColor), 0x80CCCCCCu);
    m.updateProperty(AnimationTrack::DIFFUSE_COLOR, floats({1, 0, 0}));
    EXPECT_EQ(std::uint32_t(m.diffuseColor), 0x80FF0000u);
    // The ambient, emissive and specular colours come out with an 0xFF top byte when animated.
    m.updateProperty(AnimationTrack::AMBIENT_COLOR, floats({0, 1, 0}));
    EXPECT_EQ(std::uint32_t(m.ambientColor), 0xFF00FF00u);
    m.updateProperty(AnimationTrack::EMISSIVE_COLOR, floats({0, 0, 1}));
    EXPECT_EQ(std::uint32_t(m.emissiveColor), 0xFF0000FFu);
    m.updateProperty(AnimationTrack::SPECULAR_COLOR, floats({1, 1, 1}));
    EXPECT_EQ(std::uint32_t(m.specularColor), 0xFFFFFFFFu);
}

// A track of each of the Material's properties loads; one it cannot take is refused.
TEST(Material, TracksOfItsPropertiesLoad) {
    // Properties 256 and 271 are keyed with one component and the others with three, so each
    // track's keyframe width matches its property.
    for (int property : {256, 257, 261, 262, 271, 272}) {
        const int components = property == 256 || property == 271 ? 1 : 3;
        std::vector<m3g::Key> keys = {{0, std::vector<float>(std::size_t(components), 0.5f)}};
        // The track refers to the sequence and controller by their file indices, and the material
        // refers to the track, so the loader checks each track against Material.
        Bytes file = m3gFile({{{m3g::sequence(176, 192, 0, 0, 0, keys), m3g::controller(1, 1, 0, 0, 0, 0),
                                m3g::track(2, 3, property), m3g::material(0, 0, 0, 0, 0, false, {4})}}});
        EXPECT_TRUE(loadFile(file)) << property << ": " << Loader::errorMessage();
    }
    Bytes file =
        m3gFile({{{m3g::sequence(176, 192, 0, 0, 0, {{0, {1}}}), m3g::controller(1, 1, 0, 0, 0, 0),
                   m3g::track(2, 3, AnimationTrack::DENSITY), m3g::material(0, 0, 0, 0, 0, false, {4})}}});
    // A DENSITY track on a Material is refused, so the whole load fails, and errorKey names the
    // object kind that was rejected.
    EXPECT_FALSE(loadFile(file));
    EXPECT_STREQ(Loader::errorKey(), "track");
}

TEST(Appearance, DuplicatesShareAttributeObjects) {
    Reference<Appearance> a(new Appearance());
    a->layer = -3;
    a->setPolygonMode(new PolygonMode());
    a->setCompositingMode(new CompositingMode());
    a->setMaterial(new Material());
    a->setFog(new Fog());
    a->setTexture(0, new Texture2D(blankImage(2, 2)));
    // The duplicate copies the layer but holds the same attribute objects; the pointer checks
    // below prove they are shared and not cloned.
    Reference<Object3D> copy = a->duplicate();
    ASSERT_TRUE(copy->instanceOf(Appearance::CLASS_ID));
    auto* b = static_cast<Appearance*>(copy.get());
    EXPECT_NE(b, a.get());
    EXPECT_EQ(b->layer, -3);
    EXPECT_EQ(b->polygonMode.get(), a->polygonMode.get());
    EXPECT_EQ(b->compositingMode.get(), a->compositingMode.get());
    EXPECT_EQ(b->material.get(), a->material.get());
    EXPECT_EQ(b->fog.get(), a->fog.get());
    EXPECT_EQ(b->texture.get(), a->texture.get());

    // The modes copy field by field.
    CompositingMode c;
    c.blending = CompositingMode::MODULATE_X2;
    c.alphaThreshold = 0.25f;
    c.depthOffsetFactor = 2;
    c.depthOffsetUnits = 3;
    // The chained assignment clears both flags. The other two flags keep their true defaults,
    // which the check at 245 confirms survive the copy.
    c.depthTestEnabled = c.alphaWriteEnabled = false;
    Reference<Object3D> cc = c.duplicate();
    auto* d = static_cast<CompositingMode*>(cc.get());
    EXPECT_EQ(d->blending, c.blending);
    EXPECT_EQ(d->alphaThreshold, 0.25f);
    EXPECT_EQ(d->depthOffsetFactor, 2.0f);
    EXPECT_EQ(d->depthOffsetUnits, 3.0f);
    EXPECT_FALSE(d->depthTestEnabled || d->alphaWriteEnabled);
    EXPECT_TRUE(d->depthWriteEnabled && d->colorWriteEnabled);

    PolygonMode p;
    p.culling = PolygonMode::CULL_FRONT;
    p.winding = PolygonMode::WINDING_CW;
    p.localCameraLightingEnabled = true;
    Reference<Object3D> pc = p.duplicate();
    auto* q = static_cast<PolygonMode*>(pc.get());
    EXPECT_EQ(q->culling, PolygonMode::CULL_FRONT);
    EXPECT_EQ(q->winding, PolygonMode::WINDING_CW);
    EXPECT_TRUE(q->localCameraLightingEnabled);

    Material m;
    // The two colour targets are ORed into one mask, so a single call sets both the emissive and
    // the specular colour.
    m.setColor(Material::EMISSIVE | Material::SPECULAR, 0x123456);
    m.shininess = 9;
    Reference<Object3D> mc = m.duplicate();
    auto* n = static_cast<Material*>(mc.get());
    EXPECT_EQ(n->emissiveColor, 0x123456);
    EXPECT_EQ(n->specularColor, 0x123456);
    EXPECT_EQ(n->shininess, 9.0f);
}

} // namespace
