#pragma once
// Which pixels of the canvas have been painted since the last present: one bit per
// pixel, with a running count, so the surface can present exactly the frames that
// cover the whole canvas. Overlapping primitives count their pixels once, and a
// union of primitives that tiles the canvas counts as covering it, whatever their
// sizes.
//
// A pixel (i, j) counts as painted by a shape when the point (i + 0.125, j + 0.125)
// lies inside it: the surface offsets every vertex by 0.375 before GL samples pixel
// centres, so this is where GL samples a landscape pixel. Shapes are clipped to the
// clip rectangle given with them (absolute, exclusive right and bottom).

#include <cstdint>
#include <vector>

namespace com::velmora::m3g {

class CoverageMask {
public:
    struct Clip {
        int left, top, right, bottom;
    };

    void resize(int width, int height);
    void clear();
    int covered() const { return covered_; }
    bool complete() const { return covered_ >= width_ * height_ && width_ > 0; }

    // The integer rectangle [left, right) x [top, bottom).
    void coverRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                   const Clip& clip);
    // A convex polygon of n points (x, y pairs), in either winding.
    void coverConvex(const float* xy, int n, const Clip& clip);

private:
    void coverSpan(int row, int left, int right);

    int width_ = 0;
    int height_ = 0;
    int wordsPerRow_ = 0;
    int covered_ = 0;
    std::vector<std::uint64_t> bits_;
};

} // namespace com::velmora::m3g
