// The operator+ overloads of String: each sizes one buffer to the final length, so a
// concatenation allocates one buffer block and one string block and never grows.

#include "java/lang/Integer.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

using com::velmora::memory::Reference;

namespace java::lang {

Reference<String> operator+(Reference<String> left, Reference<String> right) {
    KROX_CHECK_NOT_NULL(left.get());
    KROX_CHECK_NOT_NULL(right.get());
    Reference<StringBuffer> buffer(new StringBuffer(left->length() + right->length()));
    buffer->append(left);
    buffer->append(right);
    return buffer->toString();
}

Reference<String> operator+(Reference<String> left, std::int32_t right) {
    return std::move(left) + Integer::toString(right);
}

Reference<String> operator+(Reference<String> left, char16_t right) {
    KROX_CHECK_NOT_NULL(left.get());
    Reference<StringBuffer> buffer(new StringBuffer(left->length() + 1));
    buffer->append(left);
    buffer->append(right);
    return buffer->toString();
}

Reference<String> operator+(char16_t left, Reference<String> right) {
    KROX_CHECK_NOT_NULL(right.get());
    Reference<StringBuffer> buffer(new StringBuffer(right->length() + 1));
    buffer->append(left);
    buffer->append(right);
    return buffer->toString();
}

namespace detail {
Reference<String> concatenateBool(Reference<String> left, bool right) {
    KROX_CHECK_NOT_NULL(left.get());
    Reference<StringBuffer> buffer(new StringBuffer(left->length() + 5));
    buffer->append(left);
    buffer->append(right);
    return buffer->toString();
}
} // namespace detail

} // namespace java::lang
