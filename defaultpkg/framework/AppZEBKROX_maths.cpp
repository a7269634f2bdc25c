// Fixed-point and geometry helpers: 32-bit two's-complement integer arithmetic with
// the stated 64-bit intermediates, no floating point. Overflow wraps as on the
// original target, so the arithmetic goes through unsigned where it may overflow.
//
// Angles have 512 units a turn from +x towards +y (clockwise on screen). The sine
// table _sin holds a quarter wave, 65536 * sin(2 pi i / 512) for i = 0 to 128.

#include <utility>

#include "defaultpkg/framework/FrameworkLocal.h"
#include "defaultpkg/match/MatchVocabulary.h"

namespace defaultpkg {

namespace {

// Integer and 12-bit fixed-point maths for the game, with no floating point: clamping, bit
// counting, square root, table-driven sine and cosine, an angle from a vector, rotation, circle
// overlap and a paired sort. Points are single 64-bit values, with x in the high half and y in the
// low half, built by pack and read by x and y. sin, cos, their scaled forms and rotateCW all fold
// their angle through sineOf. Results that may overflow are narrowed to 32 bits through wrap.
constexpr std::int32_t FIXED_SHIFT = 12;

// The table entry and sign of sin(angle).
std::int32_t sineOf(std::int32_t angle) {
    // The mask folds negative angles into the turn as well; for example, -1 becomes 511, which is
    // quadrant 3 and gives -table[1].
    std::int32_t a = angle & (TURN - 1);
    const std::int32_t* table = AppZEBKROX::_sin->elements;
    // Quadrants are 128 units wide. The table holds 129 entries, so the mirrored index HALF_TURN -
    // a stays valid at a = 128.
    switch (a >> 7) {
    case 0:
        return table[a];
    case 1:
        return table[HALF_TURN - a];
    case 2:
        return -table[a - HALF_TURN];
    default:
        return -table[TURN - a];
    }
}

} // namespace

std::int32_t AppZEBKROX::abs(std::int32_t v) {
    // The negation is done in 64 bits so that the most negative value wraps back to itself instead
    // of overflowing.
    return v < 0 ? wrap(-static_cast<std::int64_t>(v)) : v;
}

std::int32_t AppZEBKROX::max(std::int32_t a, std::int32_t b) {
    return a < b ? b : a;
}

std::int32_t AppZEBKROX::min(std::int32_t a, std::int32_t b) {
    return a >= b ? b : a;
}

std::int32_t AppZEBKROX::limitBetween(std::int32_t v, std::int32_t low, std::int32_t high) {
    if (v < low)
        return low;
    if (v > high)
        return high;
    return v;
}

std::int32_t AppZEBKROX::positive(std::int32_t v) {
    return v > 0 ? v : 0;
}

std::int32_t AppZEBKROX::countBits(std::int32_t v) {
    std::uint32_t bits = static_cast<std::uint32_t>(v);
    std::int32_t n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set bit; 0b1100 takes two
    // passes.
    for (; bits != 0; bits &= bits - 1)
        ++n;
    return n;
}

std::int32_t AppZEBKROX::setFlags(std::int32_t flags, std::int32_t mask, bool on) {
    return on ? flags | mask : flags & ~mask;
}

std::int32_t AppZEBKROX::x(std::int64_t p) {
    return static_cast<std::int32_t>(p >> 32);
}

std::int32_t AppZEBKROX::y(std::int64_t p) {
    return wrap(p);
}

std::int64_t AppZEBKROX::pack(std::int32_t x, std::int32_t y) {
    // y goes through uint32 so that a negative y cannot sign-fill the x half.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                     static_cast<std::uint32_t>(y));
}

std::int32_t AppZEBKROX::fixedToInt(std::int32_t v) {
    return v >> FIXED_SHIFT;
}

std::int32_t AppZEBKROX::intToFixed(std::int32_t v) {
    return wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(v) << FIXED_SHIFT));
}

std::int32_t AppZEBKROX::sqrtF(std::int32_t v) {
    // Bit pairs, from the highest pair that v * 4096 can reach.
    std::int64_t n = static_cast<std::int64_t>(v) << FIXED_SHIFT;
    std::int64_t result = 0;
    std::int64_t bit = std::int64_t{1} << 42;
    // There are 22 bit pairs, from 2^42 down to 2^0, enough for n up to 2^43.
    for (int i = 0; i < 22; ++i) {
        std::int64_t t = result + bit;
        result >>= 1;
        if (n >= t) {
            n -= t;
            result += bit;
        }
        bit >>= 2;
    }
    return wrap(result);
}

std::int32_t AppZEBKROX::sin(std::int32_t angle) {
    return sineOf(angle);
}

std::int32_t AppZEBKROX::cos(std::int32_t angle) {
    return sineOf(wrap(static_cast<std::int64_t>(angle) + QUARTER_TURN));
}

std::int32_t AppZEBKROX::sin(std::int32_t angle, std::int32_t value) {
    return wrap((static_cast<std::int64_t>(value) * sineOf(angle)) >> 16);
}

std::int32_t AppZEBKROX::cos(std::int32_t angle, std::int32_t value) {
    return sin(wrap(static_cast<std::int64_t>(angle) + QUARTER_TURN), value);
}

std::int32_t AppZEBKROX::getNearestCardinalAngle(std::int32_t angle) {
    // Adding an eighth of a turn and masking rounds to a multiple of 128; 200 gives 256, and 450
    // gives 514, whose bit 9 the mask drops, leaving 0.
    return wrap(static_cast<std::int64_t>(angle) + 64) & 0x180;
}

std::int32_t AppZEBKROX::angleDifference(std::int32_t a, std::int32_t b) {
    std::int32_t d = wrap(static_cast<std::int64_t>(a) - b);
    // The result lies in (-256, 256]; for a = 10 and b = 500, d = -490 becomes 22.
    if (d > HALF_TURN)
        return d - TURN;
    if (d <= -HALF_TURN)
        return d + TURN;
    return d;
}

bool AppZEBKROX::circleCollision(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                 std::int32_t r) {
    // Dropping 6 bits before squaring lets larger distances fit in 32 bits.
    std::int32_t dx = wrap(static_cast<std::int64_t>(x1) - x2) >> 6;
    std::int32_t dy = wrap(static_cast<std::int64_t>(y1) - y2) >> 6;
    std::int32_t rr = r >> 6;
    return wrap(static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy) <
           wrap(static_cast<std::int64_t>(rr) * rr);
}

std::int32_t AppZEBKROX::angle(std::int64_t p) {
    const std::int64_t px = x(p);
    const std::int64_t py = y(p);
    if (px == 0 && py == 0)
        return 0;
    const std::int64_t ay = py < 0 ? -py : py;
    std::int64_t r;
    std::int32_t base;
    if (px >= 0) {
        // r runs from +4096 on the +x axis to -4096 on the y axis, and base is the angle at r = 0.
        r = ((px - ay) * 4096) / (px + ay);
        base = 64;
    } else {
        r = ((px + ay) * 4096) / (ay - px);
        base = 192;
    }
    // 80 R - 16 R^3 in angle units, R in 12-bit fixed point (|R| <= 4096).
    std::int32_t rr = static_cast<std::int32_t>(r);
    // With |rr| <= 4096 the product stays below 2^31. At rr = 4096 the offset comes to 64, so (1,
    // 0) gives 0 and (-1, 0) gives 192 + 64 = 256.
    std::int32_t t1 = (rr * 327664) >> 12;
    std::int32_t c = (((rr * rr) >> 12) * rr) >> 12;
    std::int32_t t3 = (c * 65519) >> 12;
    std::int32_t offset = (t1 - t3) >> 12;
    std::int32_t result = base - offset;
    // Points below the x axis mirror the upper result.
    return py < 0 ? TURN - result : result;
}

std::int32_t AppZEBKROX::angle(std::int32_t x, std::int32_t y) {
    return angle(pack(x, y));
}

std::int64_t AppZEBKROX::rotateCW(std::int64_t p, std::int32_t angle) {
    std::int32_t px = x(p);
    std::int32_t py = y(p);
    // For angle 128, sin is 65536 and cos is 0, so (x, 0) becomes (0, x).
    std::int32_t nx = wrap(static_cast<std::int64_t>(cos(angle, px)) - sin(angle, py));
    std::int32_t ny = wrap(static_cast<std::int64_t>(sin(angle, px)) + cos(angle, py));
    return pack(nx, ny);
}

void AppZEBKROX::sort(Array<std::int32_t> values, Array<std::int8_t> flags) {
    std::int32_t* v = values->elements;
    std::int8_t* f = flags->elements;
    const std::int32_t length = values->length;
    std::int32_t i = 1;
    std::int32_t next = 2;
    while (i < length) {
        // An entry equal to -1 never moves back; next marks where the scan resumes after an
        // element has sunk into place.
        if (v[i] >= v[i - 1] || v[i] == -1) {
            i = next;
            ++next;
        } else {
            // flags is swapped in step with values, so it must be at least as long as values.
            std::swap(v[i], v[i - 1]);
            std::swap(f[i], f[i - 1]);
            i = i > 1 ? i - 1 : 1;
        }
    }
}

} // namespace defaultpkg
