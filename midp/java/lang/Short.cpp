/*
 * For example "70000" parses as 70000 and keeps 4464, and "40000" keeps -25536.
 */
#include "java/lang/Short.h"

#include "java/lang/Integer.h"
#include "java/lang/String.h"

#include <utility>

namespace java::lang {

std::int16_t Short::parseShort(com::velmora::memory::Reference<String> text, std::int32_t radix) {
    return static_cast<std::int16_t>(Integer::parseInt(std::move(text), radix));
}

} // namespace java::lang
