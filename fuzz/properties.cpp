// Property files from outside: the reader must stay within the file and the table's
// 64 pairs whatever the bytes, and every pair it keeps must be found by its key.
// Input: the property file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "defaultpkg/AppZEBKROX.h"
#include "fuzz/Game.h"
#include "fuzz/Resources.h"
#include "java/lang/String.h"

using defaultpkg::AppZEBKROX;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        AppZEBKROX::Instance = new AppZEBKROX();
        return true;
    }();
    (void)initialized;
    fuzz_support::writeResource("p.txt", data, size);
    AppZEBKROX::Ref<java::lang::String> name(new java::lang::String(u"/p.txt"));
    if (!AppZEBKROX::readPropertyFileFromResource(name))
        return 0; // longer than the resource buffer
    if (AppZEBKROX::propertiesCount < 0 || AppZEBKROX::propertiesCount > 64)
        std::abort();
    for (std::int32_t i = 0; i < AppZEBKROX::propertiesCount; ++i) {
        auto key = AppZEBKROX::properties[i][0];
        auto value = AppZEBKROX::getPropertyValue(key);
        if (!key || !value)
            std::abort();
    }
    return 0;
}
