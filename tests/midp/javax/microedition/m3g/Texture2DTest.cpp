// Texture2D on the software path: defaults, level addressing, the mip chain and its
// slots, filtering, the sampler index, copies and file reads.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;
using Level = Texture2D::Texture;

namespace {

// Short form for a blank image of the given format and size.
Reference<Image2D> image(int format, int width, int height) {
    return new Image2D(format, width, height);
}

TEST(Texture2D, Defaults) {
    // No OpenGL instance may exist, so these tests run the software path.
    ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr);
    Texture2D t;
    EXPECT_EQ(t.wrapS, Texture2D::WRAP_REPEAT);
    EXPECT_EQ(t.wrapT, Texture2D::WRAP_REPEAT);
    EXPECT_EQ(t.levelFilter, Texture2D::FILTER_BASE_LEVEL);
    EXPECT_EQ(t.imageFilter, Texture2D::FILTER_NEAREST);
    EXPECT_EQ(t.blending, Texture2D::FUNC_MODULATE);
    EXPECT_EQ(t.blendColor, 0);
    EXPECT_EQ(t.baseLevel, nullptr);
    EXPECT_EQ(t.glTextureName, 0u);
    t.setImage(image(Image2D::RGBA, 4, 4));
    // RGBA adds 0, FUNC_MODULATE adds 64, and repeat on both axes adds 3.
    EXPECT_EQ(t.samplerIndex, 64 + 3);
    EXPECT_TRUE(t.levelsDirty);
    // Until mipmaps are built, every level slot points at the base level.
    for (Level* slot : t.levels)
        EXPECT_EQ(slot, t.baseLevel);
}

TEST(Texture2D, LevelAddressing) {
    Texture2D t(image(Image2D::ALPHA, 256, 256));
    const Level& l = *t.baseLevel;
    // Coordinates take 1.0 as 1 << 20. For 256 texels the column is u >> 12 (20 - 8), and the row
    // is v >> 4 masked to 0xFF00, which is already multiplied by the 256-byte stride. shifts packs
    // vShift in the low half and uShift in the high half.
    EXPECT_EQ(l.uShift, 12);
    EXPECT_EQ(l.vShift, 4);
    EXPECT_EQ(l.uMask, 0xFF);
    EXPECT_EQ(l.vMask, 0xFF00);
    EXPECT_EQ(l.shifts, 4 | 12 << 16);
    EXPECT_EQ(l.stride, 256);
    EXPECT_EQ(l.data, t.getImage()->getPixels());
    // The base level reads the image's own pixels and does not own them.
    EXPECT_FALSE(l.ownsData);
    EXPECT_EQ(l.owner, &t);
    // Column 1, row 2 of a 4 x 4 level at (0.3125, 0.5625); a repeating -0.25 is column 3.
    Texture2D small(image(Image2D::RGBA, 4, 4));
    const Level& s = *small.baseLevel;
    auto index = [&](int u, int v) { return ((u >> s.uShift) & s.uMask) | ((v >> s.vShift) & s.vMask); };
    // 5 << 16 is 0.3125 of 1 << 20 and gives column 1, and 9 << 16 is 0.5625 and gives row 2, so
    // the index is 2 x 4 + 1 = 9. -0x40000 shifts to -1, and the mask 3 wraps it to column 3.
    EXPECT_EQ(index(5 << 16, 9 << 16), 9);
    EXPECT_EQ(index(-0x40000, 0), 3);
}

TEST(Texture2D, MipChainFillsItsSlots) {
    Texture2D t(image(Image2D::RGB, 64, 16));
    // A level filter other than FILTER_BASE_LEVEL lets updateMipmaps build the chain and clear
    // levelsDirty.
    t.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_NEAREST);
    t.updateMipmaps();
    EXPECT_FALSE(t.levelsDirty);
    std::vector<std::pair<int, int>> sizes;
    for (Level* l = t.baseLevel; l; l = l->next)
        sizes.push_back({l->width, l->height});
    // Each level halves each side but stops at 1, so 64 x 16 has seven levels.
    EXPECT_EQ(sizes,
              (std::vector<std::pair<int, int>>{{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}));
    const Level* last = t.baseLevel;
    while (last->next)
        last = last->next;
    // Slots 6 to 9 hold the 64 x 16, 32 x 8, 16 x 4 and 8 x 2 levels, slot 10 holds the 1 x 1
    // level, and every other slot holds the base level.
    for (int k = 0; k < 16; ++k) {
        const Level* expected = t.baseLevel;
        if (k >= 6 && k <= 9) {
            expected = t.baseLevel;
            for (int i = 6; i < k; ++i)
                expected = expected->next;
        } else if (k == 10) {
            expected = last; // 4 x 1, 2 x 1 and 1 x 1 share it; the last wins
        }
        EXPECT_EQ(t.levels[k], expected) << k;
    }
    const Level* second = t.baseLevel->next;
    // Generated levels own their buffers. A width of 32 texels gives uShift 15 and a stride of 4
    // bytes per texel.
    EXPECT_TRUE(second->ownsData);
    EXPECT_EQ(second->uShift, 21 - 6);
    EXPECT_EQ(second->stride, 4 * 32);

    // Back to the base level: the chain goes, every slot holds level 0.
    t.setFiltering(Texture2D::FILTER_BASE_LEVEL, Texture2D::FILTER_LINEAR);
    EXPECT_EQ(t.baseLevel->next, nullptr);
    EXPECT_TRUE(t.levelsDirty);
    for (Level* slot : t.levels)
        EXPECT_EQ(slot, t.baseLevel);
    t.updateMipmaps(); // nothing with the base level filter
    EXPECT_TRUE(t.levelsDirty);
}

TEST(Texture2D, BoxFilterRoundsEachByteLane) {
    // 2 x 2 RGBA words whose lowest byte lane holds 0, 1, 1, 1; the top lane 255, 255,
    // 255, 0; (a + b + c + d + 2) >> 2.
    auto bytes = ArrayReference<std::int8_t>::create(16);
    // Rows are pixels and columns are R, G, B, A. Blue includes a 10 that rounds away: (37 + 2) >>
    // 2 = 9.
    const std::uint8_t lanes[4][4] = {{0, 9, 9, 255}, {1, 9, 9, 255}, {1, 9, 9, 255}, {1, 9, 10, 0}};
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 4; ++k)
            bytes[p * 4 + k] = std::int8_t(lanes[p][k]);
    Reference<Image2D> picture(new Image2D(Image2D::RGBA, 2, 2, bytes)); // R, G, B, A source bytes
    Texture2D t(picture);
    t.setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_NEAREST);
    t.updateMipmaps();
    const Level* one = t.baseLevel->next;
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width, 1);
    std::uint32_t word;
    // The level data is a byte pointer, so the texel is read into a word with memcpy.
    std::memcpy(&word, one->data, 4);
    // Red (0, 1, 1, 1) -> 1; green 9; blue (9, 9, 9, 10) -> 9; alpha (255 x 3 + 0 + 2) >> 2 = 191.
    EXPECT_EQ(word, 0xBF010909u);
    // As in the 64 x 16 chain, slot 10 holds the smallest level.
    EXPECT_EQ(t.levels[10], one);
}

TEST(Texture2D, ImageRewritesRebuildTheChainInPlace) {
    Reference<Image2D> picture = image(Image2D::LUMINANCE, 4, 4);
    Texture2D t(picture);
    t.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR);
    t.updateMipmaps();
    const Level* second = t.baseLevel->next;
    const std::uint8_t* buffer = second->data;
    // The second level of the blank image starts as 0xFF.
    EXPECT_EQ(buffer[0], 0xFF);
    auto zeros = ArrayReference<std::int8_t>::create(16);
    // Writing the image marks the texture dirty. The rebuild then reuses the level object and its
    // buffer and overwrites the texels.
    picture->set(0, 0, 4, 4, zeros);
    EXPECT_TRUE(t.levelsDirty);
    t.updateMipmaps();
    EXPECT_EQ(t.baseLevel->next, second); // reused
    EXPECT_EQ(second->data, buffer);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Texture2D, SamplerIndexFollowsFormatFunctionAndWrap) {
    struct Row {
        int format, function, s, t, index;
    };
    // The index adds 4 per format, from RGBA (0) to LUMINANCE_ALPHA (16), and 32 per function,
    // from FUNC_ADD (0) to FUNC_DECAL (128). It adds 1 for repeat on S and 2 for repeat on T.
    const std::vector<Row> rows = {
        {Image2D::RGBA, Texture2D::FUNC_ADD, Texture2D::WRAP_CLAMP, Texture2D::WRAP_CLAMP, 0},
        {Image2D::RGB, Texture2D::FUNC_BLEND, Texture2D::WRAP_REPEAT, Texture2D::WRAP_CLAMP, 4 + 32 + 1},
        {Image2D::ALPHA, Texture2D::FUNC_MODULATE, Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT, 8 + 64 + 2},
        {Image2D::LUMINANCE, Texture2D::FUNC_REPLACE, Texture2D::WRAP_REPEAT, Texture2D::WRAP_REPEAT,
         12 + 96 + 3},
        {Image2D::LUMINANCE_ALPHA, Texture2D::FUNC_DECAL, Texture2D::WRAP_CLAMP, Texture2D::WRAP_CLAMP,
         16 + 128},
    };
    for (const Row& row : rows) {
        Texture2D t(image(row.format, 2, 2));
        t.setWrapping(row.s, row.t);
        t.setBlending(row.function);
        EXPECT_EQ(t.samplerIndex, row.index) << row.format;
    }
}

TEST(Texture2D, ChangingTheImageMovesTheTextureBetweenUsers) {
    Reference<Image2D> first = image(Image2D::RGBA, 2, 2), second = image(Image2D::ALPHA, 8, 8);
    Reference<Texture2D> other(new Texture2D(first));
    Texture2D t(first);
    // Textures of one image form a list headed by the image's textureUsers, and the texture made
    // second follows the first.
    EXPECT_EQ(other->nextUser, &t);
    t.setImage(second);
    // setImage unlinks t from the first image's list, puts it at the head of the second's, and
    // reloads format, base level and sampler index from the ALPHA image.
    EXPECT_EQ(other->nextUser, nullptr);
    EXPECT_EQ(second->textureUsers, &t);
    EXPECT_EQ(t.format, Image2D::ALPHA);
    EXPECT_EQ(t.baseLevel->width, 8);
    EXPECT_EQ(t.samplerIndex, 8 + 64 + 3);
}

TEST(Texture2D, BlendColorAnimatesAndCopies) {
    Reference<Texture2D> t(new Texture2D(image(Image2D::RGB, 2, 2)));
    // COLOR values 1, 0.5 and 0 become the bytes 0xFF, 0x80 and 0x00.
    t->updateProperty(AnimationTrack::COLOR, floats({1, 0.5f, 0}));
    EXPECT_EQ(t->blendColor & 0xFFFFFF, 0xFF8000);
    t->setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT);
    t->setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR);
    t->setBlending(Texture2D::FUNC_DECAL);
    Reference<Object3D> copy = t->duplicate();
    auto* c = static_cast<Texture2D*>(copy.get());
    EXPECT_EQ(c->getImage().get(), t->getImage().get());
    // The copy shares the image but builds its own base level, and joins the image's users after
    // the source.
    EXPECT_NE(c->baseLevel, t->baseLevel);
    EXPECT_EQ(c->blendColor, 0xFF8000);
    EXPECT_EQ(c->wrapS, Texture2D::WRAP_CLAMP);
    EXPECT_EQ(c->levelFilter, Texture2D::FILTER_NEAREST);
    EXPECT_EQ(c->imageFilter, Texture2D::FILTER_LINEAR);
    EXPECT_EQ(c->blending, Texture2D::FUNC_DECAL);
    EXPECT_EQ(c->samplerIndex, t->samplerIndex);
    EXPECT_EQ(t->getImage()->textureUsers->nextUser, c);
}

TEST(Texture2D, ReadSetsEveryParameter) {
    Bytes file = m3gFile(
        {{{m3g::image(Image2D::LUMINANCE_ALPHA, 4, 2, {}, Bytes(16, 3)),
           m3g::texture(2, 0x102030, Texture2D::FUNC_ADD, Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT,
                        Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR)}}});
    Loader::ObjectArray roots = loadFile(file);
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 1);
    auto* t = static_cast<Texture2D*>(roots[0].get());
    ASSERT_TRUE(t->instanceOf(Texture2D::CLASS_ID));
    EXPECT_EQ(t->blendColor, 0x102030);
    EXPECT_EQ(t->blending, Texture2D::FUNC_ADD);
    EXPECT_EQ(t->levelFilter, Texture2D::FILTER_LINEAR);
    // LUMINANCE_ALPHA adds 16, FUNC_ADD adds 0, clamp on S adds 0 and repeat on T adds 2.
    EXPECT_EQ(t->samplerIndex, 16 + 0 + 2);
    EXPECT_TRUE(t->levelsDirty);
    ASSERT_TRUE(t->baseLevel);
    // LUMINANCE_ALPHA levels hold two bytes per texel.
    EXPECT_EQ(t->baseLevel->bpp, 2);
}

#if KROX_CHECKS
TEST(Texture2DDeathTest, AnImageThatIsNotAPowerOfTwoAsserts) {
    // Runs only with KROX_CHECKS: a side of 3 is not a power of two.
    EXPECT_DEATH(Texture2D(image(Image2D::RGBA, 3, 4)), "powers of two");
}
#endif

} // namespace
