// The game class's statics as the area lists generate them: initial values, the
// built-in tables, the constant holders and the lifecycle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/StaticData.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace statics = defaultpkg::statics;

class StaticDataTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    testing_support::VirtualPlatform platform;
};

// The names of the reference statics on the lists; with onlyEmpty, those whose holder
// is empty.
template <class T>
void collectReference(std::vector<std::string>& names, const char* name, const T& value, bool onlyEmpty) {
    if constexpr (statics::Holder<T>) {
        if (!onlyEmpty || value == nullptr)
            names.push_back(name);
    }
}

std::vector<std::string> references(bool onlyEmpty) {
    std::vector<std::string> names;
#define KROX_COLLECT(type, name, ...) collectReference(names, #name, AppZEBKROX::name, onlyEmpty);
    KROX_ALL_STATICS(KROX_COLLECT, KROX_SKIP_STATEMENT)
#undef KROX_COLLECT
    return names;
}

TEST_F(StaticDataTest, FinalisationReleasesEveryReferenceOnTheListsAndKeepsTheScalars) {
    AppZEBKROX::tickNumber = 7;
    defaultpkg::StaticData::__clfinalize();
    EXPECT_EQ(references(true), references(false));
    EXPECT_EQ(AppZEBKROX::tickInterval, 60);
    EXPECT_EQ(AppZEBKROX::tickNumber, 7);
    EXPECT_FALSE(AppZEBKROX::__initialized);

    // Finalising what is already finalised releases nothing; initialising again
    // starts from the beginning.
    defaultpkg::StaticData::__clfinalize();
    defaultpkg::StaticData::__clinit();
    EXPECT_EQ(AppZEBKROX::tickNumber, 0);
    EXPECT_NE(AppZEBKROX::resourceBuffer, nullptr);
}

TEST_F(StaticDataTest, EveryConstantHolderIsInitialisedAndFinalisedByItsFlag) {
    std::vector<std::string> notInitialised, notFinalised;
#define KROX_CHECK_INITIALISED(name)                                                                         \
    if (!defaultpkg::name::__initialized)                                                                    \
        notInitialised.push_back(#name);
    KROX_CONSTANT_HOLDERS(KROX_CHECK_INITIALISED)
#undef KROX_CHECK_INITIALISED
    EXPECT_EQ(notInitialised, std::vector<std::string>{});

    defaultpkg::StaticData::__clfinalize();
#define KROX_CHECK_FINALISED(name)                                                                           \
    if (defaultpkg::name::__initialized)                                                                     \
        notFinalised.push_back(#name);
    KROX_CONSTANT_HOLDERS(KROX_CHECK_FINALISED)
#undef KROX_CHECK_FINALISED
    EXPECT_EQ(notFinalised, std::vector<std::string>{});
}

// A packed locator translation by its own rule: three 10-bit fields, coordinate 0 in
// bits 0-9, 2 in bits 10-19, 1 in bits 20-29; magnitude / 8 in the low 9 bits.
struct Point {
    int c0, c1, c2;
    bool operator==(const Point&) const = default;
};
Point decodeLocator(std::int32_t packed) {
    auto field = [&](int shift) {
        int bits = (packed >> shift) & 0x3FF;
        int magnitude = (bits & 0x1FF) * 8;
        return (bits & 0x200) ? -magnitude : magnitude;
    };
    return {field(0), field(20), field(10)};
}

TEST(ConstantHoldersTest, LocatorTranslationsDecodeToTheEntrancePoints) {
    using defaultpkg::CLocators;
    struct Case {
        std::int32_t packed;
        Point point;
    };
    const Case cases[] = {
        {CLocators::LOCATOR_ENTRANCE_ENTER1_KROX_TRANSLATE_I, {-1920, -280, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_KROX_TRANSLATE_I, {-1880, -104, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_KROX_TRANSLATE_I, {-1760, -16, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER1_MX_KROX_TRANSLATE_I, {-1960, -280, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_MX_KROX_TRANSLATE_I, {-1840, -136, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_MX_KROX_TRANSLATE_I, {-1760, -16, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER1_KV_KROX_TRANSLATE_I, {-2120, 8, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_KV_KROX_TRANSLATE_I, {-1928, -8, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_KV_KROX_TRANSLATE_I, {-1760, -16, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER1_BD_KROX_TRANSLATE_I, {-1824, -424, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER2_BD_KROX_TRANSLATE_I, {-1760, -272, 224}},
        {CLocators::LOCATOR_ENTRANCE_ENTER3_BD_KROX_TRANSLATE_I, {-1640, -144, 224}},
    };
    for (const Case& c : cases) {
        Point p = decodeLocator(c.packed);
        EXPECT_EQ(p, c.point) << std::hex << c.packed << std::dec << " -> " << p.c0 << ", " << p.c1 << ", "
                              << p.c2;
    }
    // The plain, MX and KV sets share their third point; the BD set has its own.
    EXPECT_EQ(CLocators::LOCATOR_ENTRANCE_ENTER3_KROX_TRANSLATE_I, 0x202072DC);
    EXPECT_EQ(CLocators::LOCATOR_ENTRANCE_ENTER3_MX_KROX_TRANSLATE_I, 0x202072DC);
    EXPECT_EQ(CLocators::LOCATOR_ENTRANCE_ENTER3_KV_KROX_TRANSLATE_I, 0x202072DC);
    EXPECT_NE(CLocators::LOCATOR_ENTRANCE_ENTER3_BD_KROX_TRANSLATE_I, 0x202072DC);
}

} // namespace
