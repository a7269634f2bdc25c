// The reader on the bundle builder's M3G writer and its procedural test scenes: the
// scenes load (the types this reader does not build yet are skipped, or reject a file
// clearly where an object needs one), every proper prefix is truncated, every changed
// byte loads or is rejected, and the writer's deliberate defects give their keys.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GFixtures.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TestScenes.h"

using javax::microedition::m3g::CompositingMode;
using javax::microedition::m3g::Group;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Object3D;
using javax::microedition::m3g::Sprite3D;
using javax::microedition::m3g::World;
namespace m3g = bundle::m3g;
namespace scenes = bundle::scenes;

namespace {

using Bytes = std::vector<std::uint8_t>;

using krox::test::loadFile;

// The arm as the build writes it: stored, zlib, and over a stored and a zlib section.
std::vector<Bytes> armFiles() {
    // The split layout puts the first n / 2 objects in a stored section and the remaining n - n /
    // 2 in a zlib section, so an odd count still covers every object: 9 objects give 4 stored and
    // 5 zlib.
    m3g::File arm = scenes::armScene();
    std::size_t n = arm.objects.size();
    return {m3g::write(arm), m3g::write(arm, m3g::Compression::Zlib),
            m3g::write(arm, {{m3g::Compression::Stored, n / 2}, {m3g::Compression::Zlib, n - n / 2}})};
}

// Only the top-level roots are scanned, not their descendants; a root must be a World and carry
// the given user ID. The nullptr result for no match is caught by the callers' ASSERT_TRUE.
World* worldOf(const Loader::ObjectArray& roots, std::uint32_t id) {
    for (std::int32_t i = 0; i < roots->length; ++i)
        if (roots[i]->instanceOf(World::CLASS_ID) && roots[i]->getUserID() == std::int32_t(id))
            return static_cast<World*>(roots[i].get());
    return nullptr;
}

TEST(M3GTestScenes, ArmLoadsAndBendsAtTheElbow) {
    // All three encodings of the same scene must load to the same world, camera, background and
    // bone animation.
    for (const Bytes& file : armFiles()) {
        Loader::ObjectArray roots = loadFile(file);
        ASSERT_TRUE(roots) << Loader::errorMessage();
        World* world = worldOf(roots, scenes::arm::kWorld);
        ASSERT_TRUE(world);
        EXPECT_EQ(world->getActiveCamera()->getUserID(), std::int32_t(scenes::arm::kCamera));
        EXPECT_EQ(world->getBackground()->getUserID(), std::int32_t(scenes::arm::kBackground));
        // The lower bone, found through the skinned mesh and its skeleton.
        Object3D* lower = nullptr;
        // The loop stops at the first root whose find returns the bone, so later roots are not
        // searched.
        for (std::int32_t i = 0; i < roots->length && !lower; ++i)
            lower = roots[i]->find(scenes::arm::kLowerBone).get();
        ASSERT_TRUE(lower);
        auto* bone = static_cast<Group*>(lower);
        // Asserting the controller is reachable from the bone makes a broken reference fail here,
        // rather than later as a wrong orientation.
        Object3D* controller = lower->find(scenes::arm::kController).get();
        ASSERT_TRUE(controller);
        // 90 degrees about z at 1000 ms: halfway it is 45.
        lower->animate(500);
        EXPECT_TRUE(bone->hasOrientation);
        // A quaternion holds half its angle, so 45 degrees about z gives z = sin(22.5°) ≈ 0.3827
        // and w = cos(22.5°) ≈ 0.9239, with π/8 being 22.5°.
        EXPECT_NEAR(bone->orientation.z, std::sin(M_PI / 8), 1e-4);
        EXPECT_NEAR(bone->orientation.w, std::cos(M_PI / 8), 1e-4);
    }
}

TEST(M3GTestScenes, CubeLoads) {
    for (m3g::Compression c : {m3g::Compression::Stored, m3g::Compression::Zlib}) {
        Loader::ObjectArray roots = loadFile(m3g::write(scenes::cubeScene(), c));
        ASSERT_TRUE(roots) << Loader::errorMessage();
        World* world = worldOf(roots, scenes::cube::kWorld);
        ASSERT_TRUE(world);
        Object3D* group = world->find(scenes::cube::kGroup).get();
        ASSERT_TRUE(group);
        // Both flags must hold after loading, so the group's stored transform has to reach the
        // loaded Group as a composite with the general part set.
        EXPECT_TRUE(static_cast<Group*>(group)->hasCompositeTransform());
        EXPECT_TRUE(static_cast<Group*>(group)->generalTransform);
    }
}

// The sprite scene's images: the background's paletted RGB stripes and the sprites'
// unpaletted RGBA disc, in the software path's words.
TEST(M3GTestScenes, SpriteSceneLoadsWithItsImages) {
    Loader::ObjectArray roots = loadFile(m3g::write(scenes::spriteScene()));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    World* world = worldOf(roots, scenes::sprite::kWorld);
    ASSERT_TRUE(world);
    auto* scaled = static_cast<Sprite3D*>(world->find(scenes::sprite::kScaled).get());
    ASSERT_TRUE(scaled && scaled->getImage() && scaled->getAppearance());
    const Image2D& disc = *scaled->getImage();
    ASSERT_EQ(disc.getFormat(), Image2D::RGBA);
    std::uint32_t word;
    // The pixel offset is 4 bytes per RGBA pixel at row 8 and column 8 of a 16-wide image: (8 × 16
    // + 8) × 4 = byte 544. The expected word has alpha in the top byte, then red, green and blue,
    // which is 0xFFFFC080.
    std::memcpy(&word, disc.getPixels() + 4 * (8 * 16 + 8), 4);
    EXPECT_EQ(word, 0xFFFF0000u | std::uint32_t(128 + 64) << 8 | 128u); // R 255, G 128 + 8 x 8, B 8 x 16
    const Image2D& stripes = *world->getBackground()->getImage();
    // The stripes image is paletted RGB, yet its word carries alpha 0xFF, so the palette entry is
    // expanded to a four-byte opaque word. The offset 4 × 4 is pixel 4 of row 0.
    std::memcpy(&word, stripes.getPixels() + 4 * 4, 4);
    EXPECT_EQ(word, 0xFFA0C0E0u); // row 0, column 4: the second palette entry
    // The sprites' appearance must keep alpha blending, so the disc's alpha edge takes effect.
    EXPECT_EQ(scaled->getAppearance()->getCompositingMode()->blending, CompositingMode::ALPHA);
}

TEST(M3GTestScenes, EveryProperPrefixIsTruncated) {
    // Eight files are tested: the three arm encodings plus the cube and sprite scenes, each stored
    // and zlib.
    std::vector<Bytes> files = armFiles();
    for (const m3g::File& scene : {scenes::cubeScene(), scenes::spriteScene()})
        for (m3g::Compression c : {m3g::Compression::Stored, m3g::Compression::Zlib})
            files.push_back(m3g::write(scene, c));
    for (const Bytes& file : files)
        for (std::size_t n = 0; n < file.size(); ++n) {
            // The length n runs from 0 up to size - 1, so the empty file and a file cut inside a
            // trailing checksum are both included. Each must give the key "truncated", not
            // "checksum" or any other key.
            ASSERT_FALSE(loadFile(Bytes(file.begin(), file.begin() + std::ptrdiff_t(n)))) << n;
            ASSERT_STREQ(Loader::errorKey(), "truncated") << n << ": " << Loader::errorMessage();
        }
}

TEST(M3GTestScenes, EveryChangedByteOfTheSmallestLoadsOrIsRejected) {
    std::vector<Bytes> files = armFiles();
    for (const m3g::File& scene : {scenes::cubeScene(), scenes::spriteScene()})
        files.push_back(m3g::write(scene, m3g::Compression::Zlib));
    // Only a strictly smaller file replaces the current one, so on a tie the earlier file is kept.
    const Bytes* smallest = &files[0];
    for (const Bytes& f : files)
        if (f.size() < smallest->size())
            smallest = &f;
    // Each byte is flipped with three masks in two passes. The first pass leaves the checksums
    // stale. The second recomputes them, so the change gets past Adler-32 and reaches the object
    // parser.
    for (bool redo : {false, true})
        for (std::size_t at = 0; at < smallest->size(); ++at)
            for (int change : {0x01, 0x10, 0xFF}) {
                Bytes changed = *smallest;
                changed[at] ^= std::uint8_t(change);
                if (redo)
                    krox::test::fixChecksums(changed);
                if (!loadFile(changed)) {
                    // Loading is allowed to succeed; a rejection, though, must always set a key.
                    ASSERT_NE(Loader::errorKey(), nullptr);
                }
            }
}

TEST(M3GTestScenes, WriterDefectsGiveTheirKeys) {
    const m3g::File arm = scenes::armScene();
    // With a single stored scene section, checksum and section indices 0 and 1 name the header
    // section and the scene section.
    const std::vector<m3g::SectionLayout> oneSection = {{m3g::Compression::Stored, arm.objects.size()}};
    const std::vector<m3g::SectionLayout> zlib = {{m3g::Compression::Zlib, arm.objects.size()}};
    // Each row starts from a default Defects and applies one edit, so every row changes exactly
    // one thing.
    auto defect = [](auto edit) {
        m3g::Defects d;
        edit(d);
        return d;
    };
    const struct {
        const char* what;
        std::vector<m3g::SectionLayout> layout;
        m3g::Defects defects;
        const char* key;
    } rows[] = {
        {"checksum", oneSection, defect([](m3g::Defects& d) { d.checksumXor[1] = 1; }), "checksum"},
        {"header checksum", oneSection, defect([](m3g::Defects& d) { d.checksumXor[0] = 0x100; }),
         "checksum"},
        {"Length one short", oneSection, defect([](m3g::Defects& d) { d.lengthDelta[4] = -1; }),
         "object length"},
        {"Length one long", oneSection, defect([](m3g::Defects& d) { d.lengthDelta[4] = 1; }),
         "object length"},
        {"compression 7", oneSection, defect([](m3g::Defects& d) { d.compressionByte[1] = 7; }),
         "compression"},
        {"section length", oneSection, defect([](m3g::Defects& d) { d.sectionLengthDelta[1] = 1; }),
         "stored length"},
        {"uncompressed length", zlib, defect([](m3g::Defects& d) { d.uncompressedDelta[1] = 1; }), "inflate"},
        {"TotalFileSize beyond", oneSection, defect([](m3g::Defects& d) { d.totalFileSizeDelta = 1; }),
         "truncated"},
        {"truncated", oneSection, defect([](m3g::Defects& d) { d.truncateTo = 100; }), "truncated"},
    };
    // The key is asserted non-null before comparing it, so a rejection without a key stops the
    // test at that row and names the row.
    for (auto& row : rows) {
        EXPECT_FALSE(loadFile(m3g::writeDefective(arm, row.layout, row.defects))) << row.what;
        ASSERT_NE(Loader::errorKey(), nullptr) << row.what;
        EXPECT_STREQ(Loader::errorKey(), row.key) << row.what << ": " << Loader::errorMessage();
    }
}

} // namespace
