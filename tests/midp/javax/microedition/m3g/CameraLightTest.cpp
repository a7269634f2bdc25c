/*
 * Checks Camera's projection matrices and depth offset, the clamping of its animated field of view
 * and distances, and a generic projection read from raw bytes. It also checks how Light scales its
 * colour by intensity. loadOne wraps a single object in a file, loads it and returns it typed, so
 * each case checks what the loader builds and then what duplicate copies from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// Returns null unless the load succeeded with exactly one root of class T. The EXPECT records the
// loader's message when the load fails.
template <class T> Reference<T> loadOne(const M3GObject& object) {
    Bytes file = m3gFile({{{object}}});
    Loader::ObjectArray roots = loadFile(file);
    EXPECT_TRUE(roots) << Loader::errorMessage();
    if (!roots || roots->length != 1 || !roots[0]->instanceOf(T::CLASS_ID))
        return nullptr;
    return static_cast<T*>(roots[0].get());
}

TEST(Camera, Projections) {
    Camera c;
    EXPECT_EQ(c.getProjectionType(), Camera::PARALLEL);
    // The matrix read here is the camera's live projection, so the pointer taken at 428 also sees
    // the values written later by setParallel.
    EXPECT_EQ(c.getProjection()->classMask, 0xFFF);
    EXPECT_FLOAT_EQ(c.getNear(), 0.1f);
    EXPECT_EQ(c.getFar(), 1.0f);
    EXPECT_EQ(c.getDepthOffset(), 0);

    c.setPerspective(60, 1.5f, 1, 100);
    const float* e = c.getProjection()->matrix;
    // With fovy 60, aspect 1.5, near 1 and far 100: e[5] = 1 / tan 30° = 1.7320508, e[0] = e[5] /
    // 1.5, e[10] = -(100 + 1) / 99 and e[14] = -2 × 100 × 1 / 99. With e[11] = -1 the matrix is
    // column-major.
    EXPECT_NEAR(e[5], 1.7320508f, 1e-6);
    EXPECT_NEAR(e[0], 1.1547005f, 1e-6);
    EXPECT_FLOAT_EQ(e[10], -101.0f / 99);
    EXPECT_FLOAT_EQ(e[14], -200.0f / 99);
    EXPECT_EQ(e[11], -1);
    EXPECT_EQ(e[15], 0);
    EXPECT_EQ(c.getDepthOffset(), 983);
    // No class bit is kept that computeMask, deriving them again from the matrix, does not also
    // find.
    EXPECT_EQ(c.getProjection()->classMask & ~c.getProjection()->computeMask(), 0);

    // With height 4, aspect 2 (so width 8), near 1 and far 3: e[0] = 2 / 8, e[5] = 2 / 4, e[10] =
    // -2 / (3 - 1) and e[14] = -(3 + 1) / (3 - 1).
    c.setParallel(4, 2, 1, 3);
    EXPECT_EQ(e[0], 0.25f);
    EXPECT_EQ(e[5], 0.5f);
    EXPECT_EQ(e[10], -1);
    EXPECT_EQ(e[14], -2);
    EXPECT_EQ(e[15], 1);
    EXPECT_EQ(c.getDepthOffset(), 65536);
}

TEST(Camera, AnimatedDistances) {
    Camera perspective;
    perspective.setPerspective(60, 1, 1, 100);
    // For a perspective camera the field of view is clamped to 180 and the near distance to at
    // least 0. The far distance is taken as given.
    perspective.updateProperty(AnimationTrack::FIELD_OF_VIEW, floats({200}));
    EXPECT_EQ(perspective.getFovy(), 180);
    perspective.updateProperty(AnimationTrack::NEAR_DISTANCE, floats({-1}));
    EXPECT_EQ(perspective.getNear(), 0);
    perspective.updateProperty(AnimationTrack::FAR_DISTANCE, floats({50}));
    EXPECT_EQ(perspective.getFar(), 50);
    EXPECT_EQ(perspective.getProjectionType(), Camera::PERSPECTIVE);

    Camera parallel;
    // A parallel camera clamps a negative field of view to 0 but keeps a negative near distance,
    // and its depth offset stays 65536.
    parallel.updateProperty(AnimationTrack::FIELD_OF_VIEW, floats({-5}));
    EXPECT_EQ(parallel.getFovy(), 0);
    parallel.updateProperty(AnimationTrack::NEAR_DISTANCE, floats({-2}));
    EXPECT_EQ(parallel.getNear(), -2);
    EXPECT_EQ(parallel.getDepthOffset(), 65536);

    Reference<Camera> generic =
        loadOne<Camera>({5, M3GFields()
                                .object3D()
                                .transformable()
                                .node()
                                .u8(48)
                                .matrix({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})
                                .bytes});
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->getProjectionType(), Camera::GENERIC);
    EXPECT_EQ(generic->getDepthOffset(), 65536);
    generic->updateProperty(AnimationTrack::FIELD_OF_VIEW, floats({10}));
    generic->updateProperty(AnimationTrack::FAR_DISTANCE, floats({10}));
    // For a GENERIC camera, animating the field of view and far distance leaves the far distance
    // at 1 and the matrix unchanged. The field-of-view track is still accepted as compatible.
    EXPECT_EQ(generic->getFar(), 1.0f);
    EXPECT_EQ(generic->getProjection()->matrix[5], 3);
    Reference<AnimationTrack> fov(new AnimationTrack(new KeyframeSequence(1, 1, 176), 264));
    EXPECT_TRUE(generic->isCompatible(fov.get()));

    Reference<Object3D> copy = generic->duplicate();
    auto* c = static_cast<Camera*>(copy.get());
    EXPECT_EQ(c->getProjectionType(), Camera::GENERIC);
    EXPECT_EQ(c->getProjection()->compare(*generic->getProjection()), 0);
}

TEST(Camera, ReadAndCopy) {
    for (int projection : {Camera::PERSPECTIVE, Camera::PARALLEL}) {
        Reference<Camera> c = loadOne<Camera>(m3g::camera(projection, 60, 1.5f, 1, 100));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getProjectionType(), projection);
        EXPECT_EQ(c->getDepthOffset(), projection == Camera::PERSPECTIVE ? 983 : 65536);
        c->setTranslation(1, 2, 3);
        Reference<Object3D> copy = c->duplicate();
        auto* d = static_cast<Camera*>(copy.get());
        EXPECT_EQ(d->getProjection()->compare(*c->getProjection()), 0);
        EXPECT_EQ(d->getFovy(), 60);
        // The copy takes the projection and field of view but not the translation set on its
        // source.
        EXPECT_FALSE(d->hasCompositeTransform()); // node fields are not copied
    }
}

TEST(Light, ScaledColourAndAnimation) {
    Light l;
    EXPECT_EQ(l.getMode(), Light::DIRECTIONAL);
    // The default colour is white with a zero top byte, and the scaled channels are the channel
    // value times the intensity: 255 × 1, then 255 × 2 = 510.
    EXPECT_EQ(l.getColor(), 0x00FFFFFF);
    EXPECT_EQ(l.constantAttenuation, 0);
    EXPECT_EQ(l.spotAngle, 45);
    EXPECT_EQ(l.scaledRed, 255);
    l.setIntensity(2);
    EXPECT_EQ(l.scaledGreen, 510);

    Reference<Light> read = loadOne<Light>(m3g::light(Light::OMNI, 0x808080, 0.5f));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getMode(), Light::OMNI);
    EXPECT_EQ(read->getColor(), 0x00808080);
    // 0x80 is 128, and 128 × intensity 0.5 gives 64. Setting the intensity back to 1 gives 128.
    EXPECT_EQ(read->scaledRed, 64);
    EXPECT_EQ(read->constantAttenuation, 1);
    read->updateProperty(AnimationTrack::INTENSITY, floats({1}));
    EXPECT_EQ(read->scaledBlue, 128);
    read->updateProperty(AnimationTrack::SPOT_ANGLE, floats({120}));
    // The spot angle is clamped to 90 and the spot exponent to 128.
    EXPECT_EQ(read->spotAngle, 90);
    read->updateProperty(AnimationTrack::SPOT_EXPONENT, floats({200}));
    EXPECT_EQ(read->spotExponent, 128);
    // The array is created with three elements and only the first is set, so the COLOR is [1, 0,
    // 0]: red scales to 255 and green to 0.
    auto rgb = ArrayReference<float>::create(3);
    rgb[0] = 1;
    read->updateProperty(AnimationTrack::COLOR, rgb);
    EXPECT_EQ(read->scaledRed, 255);
    EXPECT_EQ(read->scaledGreen, 0);
    // An intensity too large for 32 bits wraps, without overflow.
    read->setIntensity(1e8f);
    Reference<Object3D> copy = read->duplicate();
    auto* c = static_cast<Light*>(copy.get());
    EXPECT_EQ(c->getMode(), Light::OMNI);
    EXPECT_EQ(c->spotAngle, 90);
    // After the very large intensity, the copy's scaled red still equals the source's.
    EXPECT_EQ(c->scaledRed, read->scaledRed);
}

} // namespace
