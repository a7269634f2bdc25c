// The developer string-check file ("/$check") from outside: the reader must stay within
// the file's bytes, skip checks of strings and fonts out of range, and always give a
// report. Input: the check file. A few strings are loaded so that checks reach the
// string validation; the fonts are not, so every slot measures as empty.

#include <cstddef>
#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"
#include "fuzz/Game.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/lang/String.h"

using defaultpkg::AppZEBKROX;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        AppZEBKROX::Instance = new AppZEBKROX();
        AppZEBKROX::_loadedStrings[0] = new java::lang::String(u"A short text");
        AppZEBKROX::_loadedStrings[12] =
            new java::lang::String(u"{h}Heading|A longer text in two paragraphs.");
        AppZEBKROX::_loadedStrings[532] = new java::lang::String(u"");
        return true;
    }();
    (void)initialized;
    auto bytes = AppZEBKROX::Array<std::int8_t>::create(static_cast<std::int32_t>(size));
    for (std::size_t i = 0; i < size; ++i)
        bytes[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(data[i]);
    AppZEBKROX::Ref<java::io::DataInputStream> in(new java::io::DataInputStream(
        AppZEBKROX::Ref<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes))));
    if (AppZEBKROX::_runStringChecks(in, static_cast<std::int32_t>(size)) == nullptr)
        __builtin_trap();
    return 0;
}
