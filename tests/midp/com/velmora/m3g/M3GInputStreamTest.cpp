/*
 * Checks M3GInputStream on small byte arrays: little-endian primitives, null-terminated strings,
 * colours and matrices. It also covers the Adler-32 sum over the bytes actually read, and an error
 * state in which the first fault sticks with its key and position. Later reads then return 0. The
 * stream also does count checks, and a budget can be shared through a LoadState.
 */
#include "com/velmora/m3g/M3GInputStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "javax/microedition/m3g/Transform.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace {

// Values above 127 wrap into the signed byte, so 0xFE is stored as -2.
ArrayReference<std::int8_t> bytes(std::vector<int> v) {
    auto a = ArrayReference<std::int8_t>::create(std::int32_t(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i)
        a[std::int32_t(i)] = std::int8_t(v[i]);
    return a;
}

TEST(M3GInputStream, Primitives) {
    {
        // Each string ends at its 0 byte, so "ABC" leaves the position at 4, the next lone 0 gives
        // an empty string, and C3 A9 comes back as the same two UTF-8 bytes.
        M3GInputStream s(bytes({0x41, 0x42, 0x43, 0x00, 0x00, 0xC3, 0xA9, 0x00}));
        EXPECT_EQ(s.readString()->toUtf8(), "ABC");
        EXPECT_EQ(s.getPosition(), 4);
        EXPECT_EQ(s.readString()->length(), 0);
        EXPECT_EQ(s.readString()->toUtf8(), "\xC3\xA9");
        EXPECT_FALSE(s.failed());
    }
    {
        M3GInputStream s(bytes({0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0x40}));
        // RGB reads three bytes and sets alpha to 0xFF; RGBA takes the fourth byte, 0x40, as alpha
        // in the top byte.
        EXPECT_EQ(std::uint32_t(s.readColorRGB()), 0xFF102030u);
        EXPECT_EQ(std::uint32_t(s.readColorRGBA()), 0x40102030u);
    }
    {
        M3GInputStream s(
            bytes({0xFE, 0xFF, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x3F, 0x01}));
        // FE FF is -2 signed and 65534 unsigned; 01 00 00 80 is 0x80000001, which equals INT32_MIN
        // + 1 as a signed value; 00 00 80 3F is the float 1.0.
        EXPECT_EQ(s.readInt16(), -2);
        EXPECT_EQ(s.readUInt16(), 65534);
        EXPECT_EQ(s.readUInt32(), INT32_MIN + 1);
        EXPECT_EQ(s.readFloat32(), 1.0f);
        EXPECT_TRUE(s.readBoolean());
        EXPECT_EQ(s.available(), 0);
        // At the end, read returns -1 without marking the stream as failed.
        EXPECT_EQ(s.read(), -1);
        EXPECT_FALSE(s.failed());
    }
    {
        std::vector<int> m;
        // The 16 floats are written row by row, so the translation 5, 6, 7 sits in the fourth
        // column; the Transform holds 5 and 7 at indices 12 and 14.
        for (float f : {1.f, 0.f, 0.f, 5.f, 0.f, 1.f, 0.f, 6.f, 0.f, 0.f, 1.f, 7.f, 0.f, 0.f, 0.f, 1.f}) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            for (int k = 0; k < 4; ++k)
                m.push_back(int(bits >> (8 * k)) & 0xFF);
        }
        M3GInputStream s(bytes(m));
        Reference<javax::microedition::m3g::Transform> t = s.readMatrix();
        EXPECT_EQ(t->matrix[12], 5);
        EXPECT_EQ(t->matrix[14], 7);
        EXPECT_EQ(t->classMask, 0x8F7);
    }
}

TEST(M3GInputStream, Adler32CoversWhatWasRead) {
    M3GInputStream s(bytes({'x', 'a', 'b', 'c', 'y', 'z'}));
    s.read();
    // Reading 'x' first and then resetting leaves only "abc" in the sum.
    s.resetAdler32();
    EXPECT_EQ(s.read(), 'a');
    EXPECT_EQ(s.readByte(), 'b');
    auto one = ArrayReference<std::int8_t>::create(1);
    EXPECT_EQ(s.read(one, 0, 1), 1);
    // Adler-32 of "abc": a = 1 + 97 + 98 + 99 = 295 (0x127) and b = 98 + 196 + 295 = 589 (0x24D).
    EXPECT_EQ(s.getAdler32Value(), 0x024D0127);
    // Skipped bytes are not checksummed; reading on continues the sum.
    EXPECT_EQ(s.skip(1), 1);
    s.resetAdler32();
    EXPECT_EQ(s.readByte(), 'z');
    // After a reset and one byte, both halves of the sum equal 1 + 'z'.
    EXPECT_EQ(s.getAdler32Value(), (('z' + 1) << 16) | ('z' + 1));
    // At the limit the array read stores 0xFF for the missing bytes.
    auto three = ArrayReference<std::int8_t>::create(3);
    // Three bytes are asked for with none left; the count still comes back as 3, and 0xFF reads as
    // -1 in the signed byte.
    EXPECT_EQ(s.read(three, 0, 3), 3);
    EXPECT_EQ(three[0], -1);
}

TEST(M3GInputStream, FaultsAreStickyAndKeyed) {
    M3GInputStream s(bytes({1, 2, 3}));
    EXPECT_EQ(s.readUInt16(), 0x0201);
    // Only one of the four bytes is left, so the read returns 0 and records truncated at position
    // 2, where the read began.
    EXPECT_EQ(s.readInt32(), 0);
    EXPECT_TRUE(s.failed());
    EXPECT_STREQ(s.errorKey(), M3GInputStream::kTruncated);
    EXPECT_EQ(s.errorPosition(), 2);
    // Everything after the first fault reads 0, and the first fault stays.
    EXPECT_EQ(s.readByte(), 0);
    s.fail(M3GInputStream::kCount, "later");
    EXPECT_STREQ(s.errorKey(), M3GInputStream::kTruncated);

    M3GInputStream object(bytes({'a', 'b'}));
    // With this key, a read past the end reports kObjectLength instead of truncated, as the string
    // with no terminator shows.
    object.setOverrunKey(M3GInputStream::kObjectLength);
    EXPECT_EQ(object.readString()->length(), 0);
    EXPECT_STREQ(object.errorKey(), M3GInputStream::kObjectLength);

    M3GInputStream counted(bytes({0, 0, 0, 0}));
    // fits checks whether the counted bytes remain: 4 of 4 passes, while 5 fails with kCount and a
    // message that carries the description.
    EXPECT_TRUE(counted.fits(4, "four bytes"));
    EXPECT_FALSE(counted.fits(5, "five bytes"));
    EXPECT_STREQ(counted.errorKey(), M3GInputStream::kCount);
    EXPECT_NE(counted.errorMessage().find("five bytes"), std::string::npos);

    M3GInputStream::LoadState state;
    state.ownBudget = 100;
    M3GInputStream budgeted(bytes({0}), 0, 1, &state);
    // 60 of the budget of 100 fits, but a second 60 would reach 120, so the error is recorded in
    // the shared state.
    EXPECT_TRUE(budgeted.reserve(60, "arrays"));
    EXPECT_FALSE(budgeted.reserve(60, "more arrays"));
    EXPECT_STREQ(state.errorKey, M3GInputStream::kBudget);
}

} // namespace
