// The bundle builder's M3G writer against the game's reader: every field written is
// read back as written.
//
// Each row of EveryFieldReadsBack takes the object of one type from the every-type
// scene (TestScenes.h), writes the scene cut right after it (so the object is a root
// of what is loaded: references only point backwards), loads it stored and zlib, and
// compares the loaded object with the record. The harness compares the Object3D part
// and, where the class has them, the Transformable and Node parts; a row compares the
// fields its class adds. References are compared by the user ids of what they name.
//
// To add a row when a class's read lands: include its header and add
//     row<m3g::Record, jm::Class>([](const m3g::Record& m, jm::Class& o, const Context& c) { ... });
// Types the reader does not build yet are skipped by the reader, so a row whose cut
// file needs one is skipped with a note; Context::readable tells a row whether the
// object a reference names can be there yet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>
#include <utility>

#include "com/velmora/m3g/Quaternion.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/MorphingMesh.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TestScenes.h"

namespace m3g = bundle::m3g;
namespace jm = javax::microedition::m3g;
namespace scenes = bundle::scenes;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The bytes are copied into a new int8 array, and the loader is given the whole range from offset
// 0.
jm::Loader::ObjectArray load(const Bytes& bytes) {
    ArrayReference<std::int8_t> data =
        ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes.size()));
    std::memcpy(data->elements, bytes.data(), bytes.size());
    return jm::Loader::load(data, 0, data->length);
}

const m3g::File& everyType() {
    // The scene is built once, on the first call, and shared by every row.
    static const m3g::File file = scenes::everyTypeScene();
    return file;
}

// The every-type scene up to and including the object of `type`.
m3g::File cutAfter(std::uint8_t type) {
    // The copy is cut after the first object of `type`. Because references only point backwards,
    // the cut still holds everything that object names. A type absent from the scene throws.
    m3g::File cut = everyType();
    for (std::size_t p = 0; p < cut.objects.size(); ++p)
        if (m3g::typeOf(cut.objects[p]) == type) {
            cut.objects.resize(p + 1);
            return cut;
        }
    throw std::runtime_error("no object of type " + std::to_string(type));
}

// The loaded root with user id `id`, or null.
jm::Object3D* rootWithId(const jm::Loader::ObjectArray& roots, std::int32_t id) {
    // A null root array, or a null entry in it, counts as not found.
    for (std::int32_t i = 0; roots && i < roots->length; ++i)
        if (roots[i] && roots[i]->getUserID() == id)
            return roots[i].get();
    return nullptr;
}

// A record of `type` (1-22) with its defaults.
template <std::size_t... I> m3g::Object defaultOf(std::uint8_t type, std::index_sequence<I...>) {
    m3g::Object out;
    ((type == I + 1 ? (out = std::variant_alternative_t<I, m3g::Object>{}, 0) : 0), ...);
    return out;
}

// Whether the reader builds objects of `type` yet: the object comes back from a file
// of it alone (with its defaults) or, when it needs other objects, from its cut file.
bool readable(std::uint8_t type) {
    static std::map<std::uint8_t, bool> known;
    // The answer is cached per type. The entry goes in as false before the probe, so a probe that
    // throws leaves it false for later calls.
    auto [at, added] = known.emplace(type, false);
    if (!added)
        return at->second;
    m3g::File file;
    m3g::Object alone = defaultOf(type, std::make_index_sequence<22>());
    // The same id is looked for in the cut file below, so it has to match the id the every-type
    // scene gives that object.
    m3g::common(alone)->userID = scenes::kEveryTypeFirstId + type;
    file.add(alone);
    try {
        // The check rejects a lone record that needs other objects. In that case the probe falls
        // back to the cut file, which holds them.
        m3g::check(file);
    } catch (const bundle::Error&) {
        file = cutAfter(type);
    }
    // The type counts as readable only when the loader returns the object as a root.
    at->second = rootWithId(load(m3g::write(file)), scenes::kEveryTypeFirstId + type) != nullptr;
    return at->second;
}

// Holds a reference to the file, which must outlive the context.
struct Context {
    const m3g::File& file;
    // The user id of the object a model reference names (0 for none).
    std::int32_t id(m3g::Index i) const {
        const m3g::Object* o = file.find(i);
        return o ? static_cast<std::int32_t>(m3g::common(*o)->userID) : 0;
    }
    // Whether the object a model reference names can have been read.
    bool present(m3g::Index i) const {
        const m3g::Object* o = file.find(i);
        return o && readable(m3g::typeOf(*o));
    }
    // A loaded reference names the object the model names.
    template <typename T> void same(const Reference<T>& loaded, m3g::Index model, const char* what) const {
        // A null model reference, or one whose object the reader cannot build yet, must load as
        // null.
        if (!model || !present(model)) {
            EXPECT_FALSE(loaded) << what;
            return;
        }
        // A failed ASSERT here only returns from same(), and the row then carries on.
        ASSERT_TRUE(loaded) << what;
        EXPECT_EQ(loaded->getUserID(), id(model)) << what;
    }
};

void expectMatrix(const jm::Transform& loaded, const m3g::Matrix& rowMajor, const char* what) {
    jm::Transform expected;
    // The model matrix is row-major and goes straight into Transform::set. The two transforms must
    // then compare equal with no tolerance.
    expected.set(rowMajor.data());
    EXPECT_EQ(loaded.compare(expected), 0) << what;
}

void compareCommon(const m3g::Object3D& m, jm::Object3D& o, const Context& c) {
    EXPECT_EQ(o.getUserID(), static_cast<std::int32_t>(m.userID));
    ASSERT_EQ(o.getAnimationTrackCount(), static_cast<std::int32_t>(m.animationTracks.size()));
    // Tracks are compared as multisets of user ids, so their order does not matter. The count is
    // asserted first so that the loop reads only existing tracks.
    std::multiset<std::int32_t> expected, loaded;
    for (m3g::Index t : m.animationTracks)
        expected.insert(c.id(t));
    for (std::int32_t i = 0; i < o.getAnimationTrackCount(); ++i)
        loaded.insert(o.getAnimationTrack(i)->getUserID());
    EXPECT_EQ(loaded, expected);
    // Only the presence of the user object is checked against non-empty user parameters.
    EXPECT_EQ(static_cast<bool>(o.getUserObject()), !m.userParameters.empty());
}

void compareTransformable(const m3g::Transformable& m, jm::Transformable& o) {
    // Without a component transform, the loaded part must be the identity: translation 0, scale 1
    // and a default-constructed quaternion.
    const bool t = m.hasComponentTransform;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.translation[i], t ? m.translation[i] : 0.0f);
        EXPECT_EQ(o.scale[i], t ? m.scale[i] : 1.0f);
    }
    com::velmora::m3g::Quaternion q;
    // The expected orientation is built through the same setAngleAxis call, so exact equality is
    // required.
    if (t)
        q.setAngleAxis(m.orientationAngle, m.orientationAxis[0], m.orientationAxis[1], m.orientationAxis[2]);
    EXPECT_EQ(o.orientation.x, q.x);
    EXPECT_EQ(o.orientation.y, q.y);
    EXPECT_EQ(o.orientation.z, q.z);
    EXPECT_EQ(o.orientation.w, q.w);
    ASSERT_EQ(static_cast<bool>(o.generalTransform), m.hasGeneralTransform);
    if (m.hasGeneralTransform)
        expectMatrix(*o.generalTransform, m.transform, "general transform");
}

void compareNode(const m3g::Node& m, jm::Node& o) {
    EXPECT_EQ(o.renderingEnabled, m.enableRendering);
    EXPECT_EQ(o.pickingEnabled, m.enablePicking);
    // The model keeps the alpha factor as a 0 to 255 byte and the loaded node as a float. For
    // example, 255 loads as 1.0.
    EXPECT_FLOAT_EQ(o.alphaFactor, m.alphaFactor / 255.0f);
    EXPECT_EQ(o.scope, static_cast<std::int32_t>(m.scope));
}

std::int32_t rgb(std::uint32_t v) {
    // Drops the top byte. 0x80FF0000 becomes 0x00FF0000, which matches colours that are read back
    // without alpha.
    return static_cast<std::int32_t>(v & 0xFFFFFF);
}

// Writes the cut file of Model's type stored and zlib, loads both, and compares.
template <typename Model, typename Loaded>
void row(std::function<void(const Model&, Loaded&, const Context&)> compare) {
    // The type number comes from converting a default Model into the variant, so it needs no table
    // of its own.
    const std::uint8_t type = m3g::typeOf(m3g::Object(Model{}));
    const m3g::File file = cutAfter(type);
    const Model& model = std::get<Model>(file.objects.back());
    const Context context{file};
    SCOPED_TRACE(m3g::typeName(type));
    // Both compressions must give the same fields back.
    for (m3g::Compression compression : {m3g::Compression::Stored, m3g::Compression::Zlib}) {
        jm::Loader::ObjectArray roots = load(m3g::write(file, compression));
        // A rejected file is forgiven only when some object in the cut has a type the reader does
        // not build yet. That case returns before the second compression is tried. Any other
        // rejection fails with the loader's error.
        if (!roots) {
            for (const m3g::Object& o : file.objects)
                if (!readable(m3g::typeOf(o))) {
                    std::printf("[ waiting  ] %s: needs the read of %s\n", m3g::typeName(type).c_str(),
                                m3g::typeName(m3g::typeOf(o)).c_str());
                    return;
                }
            FAIL() << "rejected: " << jm::Loader::errorKey() << ": " << jm::Loader::errorMessage();
        }
        // The cast yields null both when the id is missing and when the loaded class is wrong. The
        // ASSERT catches either.
        auto* loaded = dynamic_cast<Loaded*>(rootWithId(roots, static_cast<std::int32_t>(model.userID)));
        ASSERT_NE(loaded, nullptr);
        compareCommon(model, *loaded, context);
        // The base parts are compared only for models that derive from them, which is chosen at
        // compile time.
        if constexpr (std::is_base_of_v<m3g::Transformable, Model>)
            compareTransformable(model, *loaded);
        if constexpr (std::is_base_of_v<m3g::Node, Model>)
            compareNode(model, *loaded);
        compare(model, *loaded, context);
    }
}

} // namespace

TEST(M3GRoundTripTest, EveryFieldReadsBack) {
    row<m3g::AnimationController, jm::AnimationController>(
        [](const m3g::AnimationController& m, jm::AnimationController& o, const Context&) {
            EXPECT_EQ(o.speed, m.speed);
            EXPECT_EQ(o.getWeight(), m.weight);
            EXPECT_EQ(o.getActiveIntervalStart(), m.activeIntervalStart);
            EXPECT_EQ(o.getActiveIntervalEnd(), m.activeIntervalEnd);
            EXPECT_EQ(o.refSequenceTime, m.referenceSequenceTime);
            EXPECT_EQ(o.refWorldTime, m.referenceWorldTime);
        });
    row<m3g::AnimationTrack, jm::AnimationTrack>(
        [](const m3g::AnimationTrack& m, jm::AnimationTrack& o, const Context& c) {
            c.same(o.getKeyframeSequence(), m.keyframeSequence, "keyframeSequence");
            c.same(o.getController(), m.animationController, "animationController");
            EXPECT_EQ(o.getTargetProperty(), static_cast<std::int32_t>(m.propertyID));
        });
    row<m3g::Background, jm::Background>([](const m3g::Background& m, jm::Background& o, const Context& c) {
        EXPECT_EQ(o.getColor(), static_cast<std::int32_t>(m.backgroundColor));
        c.same(o.getImage(), m.backgroundImage, "backgroundImage");
        EXPECT_EQ(o.getImageModeX(), m.backgroundImageModeX);
        EXPECT_EQ(o.getImageModeY(), m.backgroundImageModeY);
        EXPECT_EQ(o.getCropX(), m.cropX);
        EXPECT_EQ(o.getCropY(), m.cropY);
        EXPECT_EQ(o.getCropWidth(), m.cropWidth);
        EXPECT_EQ(o.getCropHeight(), m.cropHeight);
        EXPECT_EQ(o.depthClearEnabled, m.depthClearEnabled);
        EXPECT_EQ(o.colorClearEnabled, m.colorClearEnabled);
    });
    row<m3g::Camera, jm::Camera>([](const m3g::Camera& m, jm::Camera& o, const Context&) {
        EXPECT_EQ(o.getProjectionType(), m.projectionType);
        // For a GENERIC projection, only the matrix is compared. For any other type, only the four
        // perspective parameters are compared.
        if (m.projectionType == m3g::GENERIC) {
            expectMatrix(*o.getProjection(), m.projectionMatrix, "projection");
        } else {
            EXPECT_EQ(o.getFovy(), m.fovy);
            EXPECT_EQ(o.getAspectRatio(), m.aspectRatio);
            EXPECT_EQ(o.getNear(), m.near);
            EXPECT_EQ(o.getFar(), m.far);
        }
    });
    row<m3g::Fog, jm::Fog>([](const m3g::Fog& m, jm::Fog& o, const Context&) {
        // Fog, Light and most Material colours compare without alpha. Material's diffuse colour
        // keeps its alpha.
        EXPECT_EQ(o.getColor(), rgb(m.color));
        EXPECT_EQ(o.getMode(), m.mode);
        // Linear fog carries near and far distances. The other mode carries only a density.
        if (m.mode == m3g::LINEAR_FOG) {
            EXPECT_EQ(o.getNearDistance(), m.near);
            EXPECT_EQ(o.getFarDistance(), m.far);
        } else {
            EXPECT_EQ(o.getDensity(), m.density);
        }
    });
    row<m3g::Group, jm::Group>([](const m3g::Group& m, jm::Group& o, const Context& c) {
        std::vector<std::int32_t> expected, loaded;
        // Children whose type cannot be read yet are left out of the expected list. The order of
        // the rest must be kept.
        for (m3g::Index i : m.children)
            if (c.present(i))
                expected.push_back(c.id(i));
        for (std::int32_t i = 0; i < o.getChildCount(); ++i) {
            loaded.push_back(o.getChild(i)->getUserID());
            // Each loaded child must point back at this group as its parent.
            EXPECT_EQ(o.getChild(i)->getParent(), &o);
        }
        EXPECT_EQ(loaded, expected);
    });
    row<m3g::Light, jm::Light>([](const m3g::Light& m, jm::Light& o, const Context&) {
        EXPECT_EQ(o.constantAttenuation, m.attenuationConstant);
        EXPECT_EQ(o.linearAttenuation, m.attenuationLinear);
        EXPECT_EQ(o.quadraticAttenuation, m.attenuationQuadratic);
        EXPECT_EQ(o.getColor(), rgb(m.color));
        EXPECT_EQ(o.getMode(), m.mode);
        EXPECT_EQ(o.getIntensity(), m.intensity);
        EXPECT_EQ(o.spotAngle, m.spotAngle);
        EXPECT_EQ(o.spotExponent, m.spotExponent);
    });
    row<m3g::Sprite3D, jm::Sprite3D>([](const m3g::Sprite3D& m, jm::Sprite3D& o, const Context& c) {
        c.same(o.getImage(), m.image, "image");
        c.same(o.getAppearance(), m.appearance, "appearance");
        EXPECT_EQ(o.isScaled, m.isScaled);
        EXPECT_EQ(o.cropX, m.cropX);
        EXPECT_EQ(o.cropY, m.cropY);
        EXPECT_EQ(o.cropWidth, m.cropWidth);
        EXPECT_EQ(o.cropHeight, m.cropHeight);
    });
    row<m3g::KeyframeSequence, jm::KeyframeSequence>(
        [](const m3g::KeyframeSequence& m, jm::KeyframeSequence& o, const Context&) {
            EXPECT_EQ(o.interpolation, m.interpolation);
            EXPECT_EQ(o.repeatMode, m.repeatMode);
            EXPECT_EQ(o.duration, static_cast<std::int32_t>(m.duration));
            EXPECT_EQ(o.validRangeFirst, static_cast<std::int32_t>(m.validRangeFirst));
            EXPECT_EQ(o.validRangeLast, static_cast<std::int32_t>(m.validRangeLast));
            EXPECT_EQ(o.componentCount, static_cast<std::int32_t>(m.componentCount));
            // The count is asserted before indexing, so the time loop stays inside the loaded
            // array.
            ASSERT_EQ(o.keyframeCount, static_cast<std::int32_t>(m.times.size()));
            for (std::size_t k = 0; k < m.times.size(); ++k)
                EXPECT_EQ(o.keyframeTimes[k], m.times[k]);
            for (std::size_t v = 0; v < m.values.size(); ++v)
                EXPECT_EQ(o.keyframeValues[v], m.values[v]);
        });
    row<m3g::Appearance, jm::Appearance>([](const m3g::Appearance& m, jm::Appearance& o, const Context& c) {
        EXPECT_EQ(o.layer, m.layer);
        c.same(o.compositingMode, m.compositingMode, "compositingMode");
        c.same(o.fog, m.fog, "fog");
        c.same(o.polygonMode, m.polygonMode, "polygonMode");
        c.same(o.material, m.material, "material");
        c.same(o.texture, m.textures.empty() ? 0 : m.textures[0], "texture");
    });
    row<m3g::CompositingMode, jm::CompositingMode>(
        [](const m3g::CompositingMode& m, jm::CompositingMode& o, const Context&) {
            EXPECT_EQ(o.depthTestEnabled, m.depthTestEnabled);
            EXPECT_EQ(o.depthWriteEnabled, m.depthWriteEnabled);
            EXPECT_EQ(o.colorWriteEnabled, m.colorWriteEnabled);
            EXPECT_EQ(o.alphaWriteEnabled, m.alphaWriteEnabled);
            EXPECT_EQ(o.blending, m.blending);
            EXPECT_FLOAT_EQ(o.alphaThreshold, m.alphaThreshold / 255.0f);
            EXPECT_EQ(o.depthOffsetFactor, m.depthOffsetFactor);
            EXPECT_EQ(o.depthOffsetUnits, m.depthOffsetUnits);
        });
    row<m3g::PolygonMode, jm::PolygonMode>([](const m3g::PolygonMode& m, jm::PolygonMode& o, const Context&) {
        EXPECT_EQ(o.culling, m.culling);
        EXPECT_EQ(o.shading, m.shading);
        EXPECT_EQ(o.winding, m.winding);
        EXPECT_EQ(o.twoSidedLightingEnabled, m.twoSidedLightingEnabled);
        EXPECT_EQ(o.localCameraLightingEnabled, m.localCameraLightingEnabled);
        EXPECT_EQ(o.perspectiveCorrectionEnabled, m.perspectiveCorrectionEnabled);
    });
    row<m3g::Image2D, jm::Image2D>([](const m3g::Image2D& m, jm::Image2D& o, const Context&) {
        EXPECT_EQ(o.getFormat(), m.format);
        EXPECT_EQ(o.isMutable, m.isMutable);
        EXPECT_EQ(o.getWidth(), static_cast<std::int32_t>(m.width));
        EXPECT_EQ(o.getHeight(), static_cast<std::int32_t>(m.height));
        ASSERT_TRUE(o.getPixels());
        // Paletted RGBA: each pixel the native word of its B, G, R, A entry.
        ASSERT_EQ(m.format, m3g::RGBA);
        for (std::size_t i = 0; i < m.pixels.size(); ++i) {
            std::uint32_t word, entry;
            std::memcpy(&word, o.getPixels() + 4 * i, 4);
            std::memcpy(&entry, m.palette.data() + 4 * m.pixels[i], 4);
            EXPECT_EQ(word, entry) << i;
        }
    });
    row<m3g::TriangleStripArray, jm::TriangleStripArray>(
        [](const m3g::TriangleStripArray& m, jm::TriangleStripArray& o, const Context&) {
            // Encodings of 128 and up carry explicit indices. Below 128 the indices are implicit
            // and start at startIndex.
            EXPECT_EQ(o.isExplicit(), m.encoding >= 128);
            if (m.encoding < 128) {
                EXPECT_EQ(o.firstIndex, static_cast<std::int32_t>(m.startIndex));
            }
            for (std::size_t i = 0; i < m.indices.size(); ++i)
                EXPECT_EQ(o.indices[std::int32_t(i)], static_cast<std::int32_t>(m.indices[i]));
            ASSERT_EQ(o.getStripCount(), static_cast<std::int32_t>(m.stripLengths.size()));
            for (std::size_t i = 0; i < m.stripLengths.size(); ++i)
                EXPECT_EQ(o.stripLengths[std::int32_t(i)], static_cast<std::int32_t>(m.stripLengths[i]));
        });
    row<m3g::Material, jm::Material>([](const m3g::Material& m, jm::Material& o, const Context&) {
        EXPECT_EQ(o.ambientColor, rgb(m.ambientColor));
        EXPECT_EQ(o.diffuseColor, static_cast<std::int32_t>(m.diffuseColor));
        EXPECT_EQ(o.emissiveColor, rgb(m.emissiveColor));
        EXPECT_EQ(o.specularColor, rgb(m.specularColor));
        EXPECT_EQ(o.shininess, m.shininess);
        EXPECT_EQ(o.vertexColorTrackingEnabled, m.vertexColorTrackingEnabled);
    });
    row<m3g::Texture2D, jm::Texture2D>([](const m3g::Texture2D& m, jm::Texture2D& o, const Context& c) {
        c.same(o.image, m.image, "image");
        EXPECT_EQ(o.blendColor, rgb(m.blendColor));
        EXPECT_EQ(o.blending, m.blending);
        EXPECT_EQ(o.wrapS, m.wrappingS);
        EXPECT_EQ(o.wrapT, m.wrappingT);
        EXPECT_EQ(o.levelFilter, m.levelFilter);
        EXPECT_EQ(o.imageFilter, m.imageFilter);
    });
    row<m3g::VertexArray, jm::VertexArray>([](const m3g::VertexArray& m, jm::VertexArray& o, const Context&) {
        EXPECT_EQ(o.getComponentType(), m.componentSize);
        ASSERT_EQ(o.getComponentCount(), m.componentCount);
        // The values are a flat list. Three components and nine values give three vertices, and
        // value 7 is vertex 2, component 1.
        ASSERT_EQ(o.getVertexCount(), static_cast<std::int32_t>(m.values.size() / m.componentCount));
        for (std::size_t i = 0; i < m.values.size(); ++i)
            EXPECT_EQ(o.get(std::int32_t(i / m.componentCount), std::int32_t(i % m.componentCount)),
                      m.values[i]);
    });
    row<m3g::VertexBuffer, jm::VertexBuffer>(
        [](const m3g::VertexBuffer& m, jm::VertexBuffer& o, const Context& c) {
            EXPECT_EQ(o.getDefaultColor(), static_cast<std::int32_t>(m.defaultColor));
            c.same(o.positions, m.positions, "positions");
            c.same(o.normals, m.normals, "normals");
            c.same(o.colors, m.colors, "colors");
            EXPECT_EQ(o.positionScale, m.positionScale);
            for (std::int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(o.positionBias[i], m.positionBias[std::size_t(i)]);
            // Only the first texture-coordinate array is compared.
            c.same(o.texCoords, m.texCoordArrays.empty() ? 0 : m.texCoordArrays[0].texCoords, "texCoords");
            if (!m.texCoordArrays.empty()) {
                EXPECT_EQ(o.texCoordScale, m.texCoordArrays[0].scale);
            }
        });
    // Shared by the plain, morphing and skinned mesh rows. The last two capture it by reference.
    auto compareMesh = [](const m3g::Mesh& m, jm::Mesh& o, const Context& c) {
        c.same(o.getVertexBuffer(), m.vertexBuffer, "vertexBuffer");
        ASSERT_EQ(o.getSubmeshCount(), static_cast<std::int32_t>(m.submeshes.size()));
        for (std::int32_t i = 0; i < o.getSubmeshCount(); ++i) {
            // The loaded buffer is wrapped in a Reference so that same() can take it.
            c.same(Reference<jm::IndexBuffer>(o.getIndexBuffer(i)), m.submeshes[std::size_t(i)].indexBuffer,
                   "indexBuffer");
            c.same(Reference<jm::Appearance>(o.getAppearance(i)), m.submeshes[std::size_t(i)].appearance,
                   "appearance");
        }
    };
    row<m3g::Mesh, jm::Mesh>(compareMesh);
    row<m3g::MorphingMesh, jm::MorphingMesh>(
        [&](const m3g::MorphingMesh& m, jm::MorphingMesh& o, const Context& c) {
            compareMesh(m, o, c);
            ASSERT_EQ(o.getMorphTargetCount(), static_cast<std::int32_t>(m.morphTargets.size()));
            for (std::int32_t i = 0; i < o.getMorphTargetCount(); ++i) {
                c.same(Reference<jm::VertexBuffer>(o.getMorphTarget(i)),
                       m.morphTargets[std::size_t(i)].morphTarget, "morphTarget");
                EXPECT_EQ(o.getWeight(i), m.morphTargets[std::size_t(i)].initialWeight);
            }
        });
    row<m3g::SkinnedMesh, jm::SkinnedMesh>(
        [&](const m3g::SkinnedMesh& m, jm::SkinnedMesh& o, const Context& c) {
            compareMesh(m, o, c);
            c.same(o.getSkeleton(), m.skeleton, "skeleton");
            // The skeleton must be parented to the mesh.
            EXPECT_EQ(o.getSkeleton()->getParent(), &o);
            // Each vertex carries the bones of the references with a weight above 0.
            for (std::int32_t v = 0; v < o.boneInfluenceCount; ++v) {
                std::multiset<std::int32_t> expected, loaded;
                // A reference covers the vertices from firstVertex up to firstVertex +
                // vertexCount, not including the end. With firstVertex 2 and vertexCount 3 it
                // covers vertices 2, 3 and 4. References with a weight of 0 are expected to add no
                // bone.
                for (const m3g::TransformReference& r : m.transformReferences)
                    if (r.weight > 0 && std::uint32_t(v) >= r.firstVertex &&
                        std::uint32_t(v) < r.firstVertex + r.vertexCount)
                        expected.insert(c.id(r.transformNode));
                // Empty bone slots are skipped.
                for (jm::Node* bone : o.boneInfluences[v].bones)
                    if (bone)
                        loaded.insert(bone->getUserID());
                EXPECT_EQ(loaded, expected) << "vertex " << v;
            }
        });
    row<m3g::World, jm::World>([](const m3g::World& m, jm::World& o, const Context& c) {
        c.same(o.getActiveCamera(), m.activeCamera, "activeCamera");
        c.same(o.getBackground(), m.background, "background");
        // Only the count of children is compared, counting just the children whose types can be
        // read.
        EXPECT_EQ(o.getChildCount(),
                  static_cast<std::int32_t>(std::count_if(m.children.begin(), m.children.end(),
                                                          [&](m3g::Index i) { return c.present(i); })));
    });
}

// Quantised keyframes (encodings 1 and 2) read back within their step.
TEST(M3GRoundTripTest, QuantisedKeyframesReadBackWithinAStep) {
    // Encoding 1 quantises to 255 steps and encoding 2 to 65535, over each component's range.
    for (std::uint8_t encoding : {1, 2}) {
        m3g::File file;
        m3g::KeyframeSequence k;
        k.userID = 5;
        k.encoding = encoding;
        k.componentCount = 2;
        k.times = {0, 10, 20, 30};
        // Values alternate between two components. Component 0 runs from -1 to 3 (range 4) and
        // component 1 from 0 to 100 (range 100).
        k.values = {-1, 100, 0.25f, 50, 0.5f, 0, 3, 75};
        k.validRangeLast = 3;
        file.add(k);
        jm::Loader::ObjectArray roots = load(m3g::write(file));
        ASSERT_TRUE(roots) << jm::Loader::errorMessage();
        auto* o = dynamic_cast<jm::KeyframeSequence*>(rootWithId(roots, 5));
        ASSERT_NE(o, nullptr);
        const float steps = encoding == 1 ? 255.0f : 65535.0f;
        const float range[2] = {4, 100};
        for (std::size_t v = 0; v < k.values.size(); ++v)
            EXPECT_NEAR(o->keyframeValues[v], k.values[v], range[v % 2] / steps / 2 * 1.001f) << v;
    }
}

namespace {

// The classes and user ids of everything reachable from the roots, in search order
// (each object once), so two loads of one scene can be compared.
void signature(jm::Object3D* o, std::set<jm::Object3D*>& seen, std::vector<std::int64_t>& out) {
    // Objects already visited are skipped, so shared objects and cycles are recorded once.
    if (!o || !seen.insert(o).second)
        return;
    // Each entry packs the low 16 bits of the class hash above the 32-bit user id. Equal lists
    // therefore mean the same classes and ids in the same search order.
    out.push_back(std::int64_t(typeid(*o).hash_code() & 0xFFFF) << 32 | std::uint32_t(o->getUserID()));
    // The first call with null only returns the count. The second fills an array of that size.
    std::int32_t n = o->getReferences(nullptr);
    ArrayReference<Reference<jm::Object3D>> refs = ArrayReference<Reference<jm::Object3D>>::create(n);
    o->getReferences(refs);
    for (std::int32_t i = 0; i < n; ++i)
        signature(refs[i].get(), seen, out);
}

std::vector<std::int64_t> signature(const jm::Loader::ObjectArray& roots) {
    std::set<jm::Object3D*> seen;
    std::vector<std::int64_t> out;
    for (std::int32_t i = 0; i < roots->length; ++i)
        signature(roots[i].get(), seen, out);
    return out;
}

// Loads a scene stored, zlib and split over two sections: each load gives the roots
// the model has, the three agree object for object, and every user id reached is
// found from the roots.
void checkScene(const m3g::File& f) {
    std::vector<Bytes> files = {m3g::write(f, m3g::Compression::Stored),
                                m3g::write(f, m3g::Compression::Zlib)};
    // Seven objects, for example, split into 3 zlib objects followed by 4 stored ones.
    const std::size_t half = f.objects.size() / 2;
    files.push_back(
        m3g::write(f, {{m3g::Compression::Zlib, half}, {m3g::Compression::Stored, f.objects.size() - half}}));
    // Roots must come back in the order m3g::roots gives, with the same user ids.
    const std::vector<m3g::Index> expected = m3g::roots(f);
    std::vector<std::int64_t> first;
    for (const Bytes& bytes : files) {
        jm::Loader::ObjectArray roots = load(bytes);
        ASSERT_TRUE(roots) << jm::Loader::errorKey() << ": " << jm::Loader::errorMessage();
        ASSERT_EQ(roots->length, static_cast<std::int32_t>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(roots[i]->getUserID(),
                      static_cast<std::int32_t>(m3g::common(*f.find(expected[i]))->userID));
        std::vector<std::int64_t> s = signature(roots);
        EXPECT_FALSE(s.empty());
        // The first file's signature becomes the reference, and the other two must match it.
        if (first.empty())
            first = s;
        EXPECT_EQ(s, first);
        std::set<std::int32_t> ids;
        for (std::int64_t e : s)
            ids.insert(static_cast<std::int32_t>(e));
        for (std::int32_t id : ids) {
            Reference<jm::Object3D> found;
            // Every id reached must also be found by searching from some root.
            for (std::int32_t r = 0; r < roots->length && !found; ++r)
                found = roots[r]->find(id);
            EXPECT_TRUE(found && found->getUserID() == id) << id;
        }
    }
}

} // namespace

TEST(M3GRoundTripTest, ATreeLoadsAlikeWithItsRoots) {
    m3g::File f;
    m3g::Background background;
    background.userID = 1;
    m3g::Index bg = f.add(background);
    m3g::Camera camera;
    camera.userID = 2;
    m3g::Index eye = f.add(camera);
    m3g::Light light;
    light.userID = 3;
    m3g::Group inner;
    inner.userID = 4;
    inner.children = {f.add(light)};
    m3g::Group outer;
    outer.userID = 5;
    outer.children = {f.add(inner)};
    m3g::World world;
    world.userID = 6;
    // The world names the camera both as a child and as the active camera, and it also names the
    // background. Neither is a root, so only the world and the controller, which nothing names,
    // are roots.
    world.children = {eye, f.add(outer)};
    world.activeCamera = eye;
    world.background = bg;
    f.add(world);
    m3g::AnimationController loose;
    loose.userID = 7;
    f.add(loose);
    ASSERT_EQ(m3g::roots(f).size(), 2u);
    checkScene(f);
}

// Each test scene (TestScenes.h), once the reader builds all its types.
TEST(M3GRoundTripTest, ScenesLoadAlikeWithTheirRoots) {
    for (const scenes::NamedScene& scene : scenes::testScenes()) {
        SCOPED_TRACE(scene.name);
        // A scene is skipped with a note until every type in it is readable.
        std::set<std::uint8_t> waiting;
        for (const m3g::Object& o : scene.file.objects)
            if (!readable(m3g::typeOf(o)))
                waiting.insert(m3g::typeOf(o));
        if (!waiting.empty()) {
            std::string names;
            for (std::uint8_t t : waiting)
                names += (names.empty() ? "" : ", ") + m3g::typeName(t);
            std::printf("[ waiting  ] scene %s: needs the reads of %s\n", scene.name.c_str(), names.c_str());
            continue;
        }
        checkScene(scene.file);
    }
}
