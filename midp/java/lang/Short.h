#pragma once
// Text to short: Integer::parseInt cut to its low 16 bits.

#include <cstdint>

#include "com/velmora/memory/Reference.h"

namespace java::lang {

class String;

class Short {
public:
    static std::int16_t parseShort(com::velmora::memory::Reference<String> text, std::int32_t radix);
};

} // namespace java::lang
