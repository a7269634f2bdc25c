#pragma once
// A generator whose every nextInt() is one planted value, to steer the game's draws:
//
//     defaultpkg::Clock::_Random = new testing_support::FixedRandom(0);

#include <cstdint>

#include "java/util/Random.h"

namespace testing_support {

class FixedRandom : public java::util::Random {
public:
    explicit FixedRandom(std::int32_t value) : value(value) {}
    std::int32_t nextInt() override { return value; }
    std::int32_t value;
};

} // namespace testing_support
