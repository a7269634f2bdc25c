#pragma once
// Test helpers for runtime strings: make one from a literal, read one back as a
// std::u16string (which gtest prints on failure).

#include <cstdint>
#include <string>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

namespace krox::test {

inline com::velmora::memory::Reference<java::lang::String> str(const char16_t* text) {
    return new java::lang::String(text);
}

inline com::velmora::memory::Reference<java::lang::String> str(const std::u16string& text) {
    return new java::lang::String(text.data(), static_cast<std::int32_t>(text.size()));
}

inline std::u16string units(const com::velmora::memory::Reference<java::lang::String>& s) {
    return std::u16string(s->units(), static_cast<std::size_t>(s->length()));
}

// Bytes as a std::string (which the loaders' string inputs take).
inline std::string bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace krox::test
