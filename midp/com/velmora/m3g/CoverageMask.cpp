/*
 * Keeps a row-major bitmask with one 64-bit word per 64 pixels of a row, plus a running count of
 * set bits, so complete() compares that count with width times height instead of scanning. resize
 * must come before any covering. coverRect and coverConvex clamp each shape to its clip and to the
 * canvas, then pass each row's half-open column range to coverSpan. coverSpan sets the bits and
 * adds only the newly set ones to the count. coverConvex finds a row's range by crossing the
 * horizontal line through the row's sample point with every edge.
 */
#include "com/velmora/m3g/CoverageMask.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace com::velmora::m3g {

namespace {
// ceil(v) as an int, kept within [-1, limit + 1] so far-off coordinates cannot overflow.
int ceilWithin(float v, int limit) {
    // The negated test also sends NaN to -1; for example, 3.2 gives 4 and -0.5 gives 0.
    if (!(v > -1.0f))
        return -1;
    if (v > limit + 1.0f)
        return limit + 1;
    return static_cast<int>(std::ceil(v));
}
} // namespace

void CoverageMask::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up, so a width of 65 takes 2 words; bits past the width are never set, because spans
    // end at or before width_.
    wordsPerRow_ = (width_ + 63) / 64;
    bits_.assign(static_cast<std::size_t>(wordsPerRow_) * height_, 0);
    covered_ = 0;
}

void CoverageMask::clear() {
    std::fill(bits_.begin(), bits_.end(), 0);
    covered_ = 0;
}

void CoverageMask::coverSpan(int row, int left, int right) {
    std::uint64_t* words = bits_.data() + static_cast<std::size_t>(row) * wordsPerRow_;
    while (left < right) {
        int word = left / 64, bit = left % 64;
        int n = std::min(64 - bit, right - left);
        // Shifting by 64 is undefined, so a full word is built directly; for left 60 and right 70,
        // the first pass sets bits 60-63 with n 4, and the next sets bits 0-5 of the following
        // word.
        std::uint64_t mask = (n == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << n) - 1)) << bit;
        // Spans mostly land on pixels all or none covered yet: no count needed then
        // (the build may have no popcount instruction to count with).
        const std::uint64_t already = mask & words[word];
        // Only bits that were clear before this span are counted, so overlapping shapes count each
        // pixel once.
        covered_ += already == 0 ? n : already == mask ? 0 : std::popcount(mask & ~words[word]);
        words[word] |= mask;
        left += n;
    }
}

void CoverageMask::coverRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                             const Clip& clip) {
    // Once every pixel is counted, no span can add to the count.
    if (complete())
        return;
    int l = static_cast<int>(std::max<std::int64_t>({left, clip.left, 0}));
    int t = static_cast<int>(std::max<std::int64_t>({top, clip.top, 0}));
    int r = static_cast<int>(std::min<std::int64_t>({right, clip.right, width_}));
    int b = static_cast<int>(std::min<std::int64_t>({bottom, clip.bottom, height_}));
    // An empty or inverted range draws nothing; an empty row range just skips the loop.
    if (l >= r)
        return;
    for (int row = t; row < b; ++row)
        coverSpan(row, l, r);
}

void CoverageMask::coverConvex(const float* xy, int n, const Clip& clip) {
    if (complete() || n < 3)
        return;
    constexpr float kSample = 0.125f;
    float minY = xy[1], maxY = xy[1];
    for (int k = 1; k < n; ++k) {
        minY = std::min(minY, xy[2 * k + 1]);
        maxY = std::max(maxY, xy[2 * k + 1]);
    }
    // Row j is covered when j + 0.125 lies in [minY, maxY), so the first row is ceil(minY -
    // 0.125); for minY 2.2 this is 3, since row 2 samples 2.125; the end row is exclusive in the
    // same way.
    int firstRow = std::max({ceilWithin(minY - kSample, height_), clip.top, 0});
    int endRow = std::min({ceilWithin(maxY - kSample, height_), clip.bottom, height_});
    int clipLeft = std::max(clip.left, 0), clipRight = std::min(clip.right, width_);
    for (int row = firstRow; row < endRow; ++row) {
        // Doubles: points far off the canvas must not lose the edges' positions on it.
        double y = row + kSample;
        double left = INFINITY, right = -INFINITY;
        for (int k = 0; k < n; ++k) {
            double ax = xy[2 * k], ay = xy[2 * k + 1];
            double bx = xy[2 * ((k + 1) % n)], by = xy[2 * ((k + 1) % n) + 1];
            // Horizontal edges never cross the sample line, and the half-open range stops a vertex
            // shared by two edges from counting twice.
            if (ay == by || y < std::min(ay, by) || y >= std::max(ay, by))
                continue;
            double x = ax + (y - ay) * (bx - ax) / (by - ay);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // No crossing, or a zero-width crossing, covers no pixel of this row.
        if (!(left < right))
            continue;
        // Column i is covered when i + 0.125 lies in [left, right), using the same ceil rule as
        // the rows.
        int from = std::max(ceilWithin(static_cast<float>(left - kSample), width_), clipLeft);
        int to = std::min(ceilWithin(static_cast<float>(right - kSample), width_), clipRight);
        if (from < to)
            coverSpan(row, from, to);
    }
}

} // namespace com::velmora::m3g
