#pragma once
// Immutable UTF-16 text with its length and a cached hash. The unit block always
// holds length + 1 units, the last one 0.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::lang {

class String final : public Object {
public:
    static constexpr ClassId CLASS_ID = 2;

    String();
    // The units before the first 0 unit of `text`.
    String(const char16_t* text);
    // Exactly `count` units, 0 units among them included.
    String(const char16_t* units, std::int32_t count);
    ~String() override;
    String(const String&) = delete;
    String& operator=(const String&) = delete;

    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    std::int32_t length() const { return length_; }
    // Index length gives the terminating 0 unit.
    char16_t charAt(std::int32_t index) const {
        KROX_CHECK_INDEX(index, length_ + 1);
        return units_[index];
    }

private:
    std::int32_t length_;
    char16_t* units_;
    std::int32_t hash_;
};

} // namespace java::lang
