// The sample bundle's texts where the game shows them: every string passes every check
// that the bundle's developer check file ("$check") lists for it, in the bundle's own
// fonts (DejaVu Sans through FreeType).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "support/SampleBundle.h"

namespace {

using defaultpkg::AppZEBKROX;

TEST(StringChecksTest, EveryStringOfTheSampleBundleFitsWhereItIsShown) {
    defaultpkg::StaticData::__clinit();
    AppZEBKROX::Instance = new AppZEBKROX();
    {
        testing_support::SampleBundle bundle;
        ASSERT_TRUE(bundle.load()) << bundle.error;
        std::ifstream in(testing_support::SampleBundle::directory() + "/$check", std::ios::binary);
        std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Records: id (s16), count (s8), per check kind (s8), area (u8), font (s8) and, for
        // kinds 1 and 2, the header font (s8); an id of -1 ends them.
        std::size_t p = 0;
        int checked = 0;
        auto next = [&]() -> int { return p < b.size() ? b[p++] : -1; };
        for (;;) {
            ASSERT_LE(p + 2, b.size()) << "the check file ends without its end mark";
            int id = static_cast<std::int16_t>(b[p] << 8 | b[p + 1]);
            p += 2;
            if (id == -1)
                break;
            int count = next();
            for (int c = 0; c < count; ++c) {
                int kind = next(), area = next(), font = static_cast<std::int8_t>(next());
                int header = kind != 0 ? static_cast<std::int8_t>(next()) : font;
                auto text = AppZEBKROX::getString(id);
                ASSERT_NE(text, nullptr) << "string " << id;
                int code = AppZEBKROX::_validateString(text, header, font, area, kind != 0, kind == 2);
                EXPECT_EQ(code, 0) << "string " << id << " (\"" << text->toUtf8() << "\") as kind " << kind
                                   << " in area " << area << ", font " << font << "/" << header;
                ++checked;
            }
        }
        EXPECT_GT(checked, 500);
    }
    defaultpkg::StaticData::__clfinalize();
}

} // namespace
