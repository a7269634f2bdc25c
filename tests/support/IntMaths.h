#pragma once
// Integer helpers of the tests' reference formulas.

namespace krox::test {

// x / d rounded towards negative infinity (d > 0).
constexpr int floorDiv(int x, int d) {
    return x >= 0 ? x / d : -((-x + d - 1) / d);
}

} // namespace krox::test
