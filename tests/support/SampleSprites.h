#pragma once
// Colours of the sample bundle's sprites as the game decodes them, for walks that check
// their captures: the bundle read in-process once, image k of an outfit sampled at (x, y).
//
//     ASSERT_EQ(sampleSprites().error, "");
//     EXPECT_TRUE(close(pixel(frame, 0, 0), sampleSprites().menuCorner));

#include <cstdint>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/SampleBundle.h"

namespace testing_support {

struct SampleSprites {
    std::uint32_t menuCorner = 0, menuButton = 0, barFilled = 0;
    // The rewards' 32 x 32 icons as ARGB, row by row: revealed (outfit 19, image k for
    // kind k) and hidden (outfit 20).
    std::vector<std::uint32_t> rewardRevealed[4], rewardHidden;
    std::string error;

    SampleSprites() {
        using defaultpkg::AppZEBKROX;
        defaultpkg::StaticData::__clinit();
        {
            SampleBundle bundle;
            AppZEBKROX::Instance = new AppZEBKROX();
            if (!bundle.load()) {
                error = bundle.error;
            } else {
                menuCorner = pixel(85, 0, 0, 0);  // the menu picture
                menuButton = pixel(94, 0, 4, 20); // the menu button's fill piece
                barFilled = pixel(104, 1, 4, 9);  // the loading bar's filled middle piece
                for (int k = 0; k < 4; ++k)
                    rewardRevealed[k] = icon(defaultpkg::Outfit::RewardRevealed, k);
                rewardHidden = icon(defaultpkg::Outfit::RewardHidden, 0);
            }
        }
        defaultpkg::StaticData::__clfinalize();
    }
    static std::uint32_t pixel(int outfit, int k, int x, int y) {
        auto image = defaultpkg::AppZEBKROX::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        auto rgb = defaultpkg::AppZEBKROX::Array<int>::create(1);
        image->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF;
    }
    static std::vector<std::uint32_t> icon(int outfit, int k) {
        auto image = defaultpkg::AppZEBKROX::getOutfitImage(outfit, k);
        if (image == nullptr || image->getWidth() < 32 || image->getHeight() < 32)
            return {};
        auto rgb = defaultpkg::AppZEBKROX::Array<int>::create(32 * 32);
        image->getRGB(rgb, 0, 32, 0, 0, 32, 32);
        std::vector<std::uint32_t> argb(32 * 32);
        for (int i = 0; i < 32 * 32; ++i)
            argb[i] = static_cast<std::uint32_t>(rgb[i]);
        return argb;
    }
};

inline const SampleSprites& sampleSprites() {
    static const SampleSprites colours;
    return colours;
}

} // namespace testing_support
