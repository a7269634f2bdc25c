/*
 * Builds M3G files in memory with the test fixtures and checks what Loader::load makes of them.
 * The checks cover which objects become roots, how skipped object types keep their indices, and
 * that stored, zlib and split sections give the same scene. They also cover bytes past the
 * declared size, direct M3GFile construction, and rejection of corrupt, truncated and byte-changed
 * files with a keyed error. Loader keeps its error key, error message and memory budget in static
 * state. Each check therefore reads the error right after its own load, and the budget test sets
 * the budget back to 0 before it ends.
 */
#include "com/velmora/m3g/M3GFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GCorpus.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::M3GFile;
using com::velmora::memory::Reference;
using javax::microedition::m3g::Loader;
using namespace javax::microedition::m3g;
using namespace krox::test;
using krox::test::m3g::Key;

namespace {

// Turns the fixture bytes into the array Loader::load takes and loads from offset 0 over the whole
// length; a null result means rejection, with the reason left in Loader::errorKey and
// errorMessage.
Loader::ObjectArray load(const Bytes& file) {
    auto data = toArray(file);
    return Loader::load(data, 0, data->length);
}

TEST(M3GFile, WorldIsTheOnlyRoot) {
    // The scene is one section in which the world references both of its children, so only the
    // world is expected as a root.
    Loader::ObjectArray roots = load(m3gFile({{worldScene()}}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 1);
    // The cast is only trusted after the next line confirms the class with instanceOf.
    auto* world = static_cast<World*>(roots[0].get());
    ASSERT_TRUE(world->instanceOf(World::CLASS_ID));
    EXPECT_EQ(world->getUserID(), 13);
    ASSERT_EQ(world->getChildCount(), 2);
    EXPECT_TRUE(world->getChild(0)->instanceOf(Camera::CLASS_ID));
    EXPECT_EQ(world->getChild(1)->getUserID(), 12);
    EXPECT_EQ(world->getChild(1)->getParent(), world);
    // Pointer equality shows that the camera reference and the first child resolve to the same
    // loaded object.
    EXPECT_EQ(world->getActiveCamera().get(), world->getChild(0));
    // A referenced object such as the camera must not carry the root flag.
    EXPECT_FALSE(world->getChild(0)->root);
    // A successful load leaves no error key behind.
    EXPECT_EQ(Loader::errorKey(), nullptr);
}

TEST(M3GFile, UnreferencedObjectsAreRootsInFileOrder) {
    std::vector<M3GObject> objects = worldScene();
    // Nothing references this controller; its last argument is the user ID that is checked as 77
    // below.
    objects.push_back(m3g::controller(1, 1, 0, 0, 0, 0, 77));
    Loader::ObjectArray roots = load(m3gFile({{objects}}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    // The world comes first and the controller second because they appear in that order in the
    // file, whatever their types.
    ASSERT_EQ(roots->length, 2);
    EXPECT_TRUE(roots[0]->instanceOf(World::CLASS_ID));
    EXPECT_TRUE(roots[1]->instanceOf(AnimationController::CLASS_ID));
    EXPECT_EQ(roots[1]->getUserID(), 77);
}

TEST(M3GFile, SkippedTypesKeepTheIndices) {
    // 2: type 0, 3: type 255, 4: type 23, 5: a Group, 6: a World with the group as
    // its child.
    std::vector<M3GObject> objects = {m3g::skipped(0, {1, 2, 3}), m3g::skipped(255, {}),
                                      m3g::skipped(23, {9, 9, 9, 9}), m3g::group({}, 5),
                                      m3g::world({5}, 0, 0)};
    // The world's child reference 5 only lands on the group if each of the three skipped objects
    // still takes an index; otherwise the user ID check below fails.
    Loader::ObjectArray roots = load(m3gFile({{objects}}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 1);
    auto* world = static_cast<World*>(roots[0].get());
    ASSERT_EQ(world->getChildCount(), 1);
    EXPECT_EQ(world->getChild(0)->getUserID(), 5);
}

TEST(M3GFile, ZlibAndSplitSectionsEqualOneStoredSection) {
    std::vector<M3GObject> objects = worldScene();
    // Splits the scene after its first two objects so that one file spreads it over two sections
    // with different second values.
    std::vector<M3GObject> first(objects.begin(), objects.begin() + 2),
        second(objects.begin() + 2, objects.end());
    const std::vector<Bytes> files = {
        m3gFile({{objects, 0}}),
        m3gFile({{objects, 1}}),
        m3gFile({{first, 1}, {second, 0}}),
    };
    // All three layouts must give the same world with the same camera, checked by its depth offset
    // 983 and user ID 11.
    for (const Bytes& file : files) {
        Loader::ObjectArray roots = load(file);
        ASSERT_TRUE(roots) << Loader::errorMessage();
        ASSERT_EQ(roots->length, 1);
        auto* world = static_cast<World*>(roots[0].get());
        ASSERT_EQ(world->getChildCount(), 2);
        auto* camera = static_cast<Camera*>(world->getChild(0));
        EXPECT_EQ(camera->getDepthOffset(), 983);
        EXPECT_EQ(camera->getUserID(), 11);
    }
}

TEST(M3GFile, BytesAfterTotalFileSizeAreIgnored) {
    Bytes file = m3gFile({{worldScene()}});
    // If this section were read it would add a second root, the controller with user ID 5, so one
    // root proves the loader stopped at the file's total size.
    Bytes more = m3gSection({m3g::controller(1, 1, 0, 0, 0, 0, 5)}, 0);
    file.insert(file.end(), more.begin(), more.end());
    file.insert(file.end(), {1, 2, 3});
    Loader::ObjectArray roots = load(file);
    ASSERT_TRUE(roots) << Loader::errorMessage();
    EXPECT_EQ(roots->length, 1);
}

TEST(M3GFile, ConstructedDirectly) {
    // Building an M3GFile without Loader exposes the parsed header, the section count and the
    // external reference table for direct checks.
    Reference<M3GFile> file(new M3GFile(toArray(m3gFile({{worldScene()}}))));
    ASSERT_TRUE(file->getObjects());
    EXPECT_EQ(file->sceneSectionCount, 1);
    EXPECT_EQ(file->header->versionMajor, 1);
    EXPECT_EQ(file->header->authoringField->toUtf8(), "krox tests");
    EXPECT_FALSE(file->header->hasExternalReferences);
    EXPECT_EQ(file->externalReferences->objectCount, 0);
}

// [SECTION] Rejection

TEST(M3GFile, RejectsEveryCorruptFile) {
    // Each row pairs a corrupt file with the error key it must produce and a description that is
    // printed when a check fails.
    for (auto& row : corruptFiles()) {
        Loader::ObjectArray roots = load(row.file);
        EXPECT_FALSE(roots) << row.what;
        // ASSERT ends the test on a null key before EXPECT_STREQ can compare it.
        ASSERT_NE(Loader::errorKey(), nullptr) << row.what;
        EXPECT_STREQ(Loader::errorKey(), row.key) << row.what << ": " << Loader::errorMessage();
        EXPECT_FALSE(Loader::errorMessage().empty()) << row.what;
    }
}

TEST(M3GFile, DepthOf256LevelsLoads) {
    Loader::ObjectArray roots = load(fileOf(chain(256)));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    EXPECT_EQ(roots->length, 1);
    // A chain of 256 nested groups must load whole; depthOf with a limit of 1000 must report all
    // 256 levels.
    EXPECT_EQ(Group::depthOf(static_cast<Group*>(roots[0].get()), 1000), 256);
}

TEST(M3GFile, MemoryBudget) {
    Bytes file = fileOf(plus(animated(275, {{0, {1, 2, 3}}, {10, {2, 3, 4}}}), worldScene(5, {4})));
    // The budget is global to Loader; 3000 is too small for this animated file.
    Loader::setMemoryBudget(3000);
    EXPECT_FALSE(load(file));
    EXPECT_STREQ(Loader::errorKey(), "budget");
    // Setting 0 lets the same file load, and it must be set back so later tests are not limited.
    Loader::setMemoryBudget(0);
    EXPECT_TRUE(load(file)) << Loader::errorMessage();
    // The budget is per load: the next load starts afresh.
    EXPECT_TRUE(load(file)) << Loader::errorMessage();
}

TEST(M3GFile, EveryProperPrefixIsTruncated) {
    for (const Bytes& file : sampleFiles()) {
        ASSERT_TRUE(load(file)) << Loader::errorMessage();
        // Every prefix is cut, from empty (n = 0) up to one byte short, so a 100-byte file gives
        // 100 loads that must all report "truncated".
        for (std::size_t n = 0; n < file.size(); ++n) {
            Bytes prefix(file.begin(), file.begin() + std::ptrdiff_t(n));
            // ASSERT stops at the first prefix that loads and prints its length.
            ASSERT_FALSE(load(prefix)) << n;
            ASSERT_STREQ(Loader::errorKey(), "truncated") << n << ": " << Loader::errorMessage();
        }
    }
}

// Every byte changed (with the checksums left, and redone so the change reaches the
// objects): the file loads or is rejected, and nothing breaks.
TEST(M3GFile, ChangedBytesLoadOrAreRejected) {
    for (const Bytes& file : sampleFiles()) {
        int loaded = 0, rejected = 0;
        // Each byte position is tried with three XOR masks, with and without fixChecksums, which
        // makes six loads per byte.
        for (std::size_t at = 0; at < file.size(); ++at)
            for (int change : {0x01, 0x80, 0xFF}) {
                for (bool redo : {false, true}) {
                    Bytes changed = file;
                    changed[at] ^= std::uint8_t(change);
                    if (redo)
                        fixChecksums(changed);
                    Loader::ObjectArray roots = load(changed);
                    if (roots) {
                        ++loaded;
                        // A load that succeeds must not return any null root.
                        for (std::int32_t i = 0; i < roots->length; ++i)
                            ASSERT_TRUE(roots[i]);
                    } else {
                        ++rejected;
                        ASSERT_NE(Loader::errorKey(), nullptr);
                    }
                }
            }
        // Each file must both load and be rejected at least once, so a loader that accepted
        // everything, or rejected everything, fails here.
        EXPECT_GT(loaded, 0);
        EXPECT_GT(rejected, 0);
    }
}

} // namespace
