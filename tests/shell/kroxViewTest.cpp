// The touch path of a scaled window: window pixel -> landscape screen point (divided by
// the scale, as the window does) -> portrait view point -> the shell's landscape point.
#include "shell/kroxView.h"

#include <gtest/gtest.h>

#include "platform/Window.h"

namespace {

TEST(kroxViewTest, EveryWindowPixelReachesTheScreenPixelUnderIt) {
    for (int scale : {1, 2, 3}) {
        const float k = static_cast<float>(scale);
        int wrong = 0;
        for (int wy = 0; wy < host::kScreenHeight * scale; ++wy) {
            for (int wx = 0; wx < host::kScreenWidth * scale; ++wx) {
                float vx, vy;
                host::screenPixelToView(static_cast<float>(wx) / k, static_cast<float>(wy) / k, vx, vy);
                int x, y;
                shell::kroxView::landscapeRotation(vx, vy, x, y);
                if (x != wx / scale || y != wy / scale) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "scale " << scale << ": window (" << wx << ", " << wy
                                      << ") reached (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST(kroxViewTest, PointsOffTheScreenStayOnItsEdges) {
    struct Case {
        float x, y;
        int expectX, expectY;
    } cases[] = {
        {-5, -5, 0, 0},
        {480, 320, 479, 319},
        {479.99f, 319.99f, 479, 319},
        {1e9f, -1e9f, 479, 0},
    };
    for (const Case& c : cases) {
        float vx, vy;
        host::screenPixelToView(c.x, c.y, vx, vy);
        int x, y;
        shell::kroxView::landscapeRotation(vx, vy, x, y);
        EXPECT_EQ(x, c.expectX) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.expectY) << c.x << ", " << c.y;
    }
}

} // namespace
