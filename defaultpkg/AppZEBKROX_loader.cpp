// Resource groups: the 6-byte masks of database table 8 through which the loader's
// requests and every loadable item name the groups they belong to.
//
// Table 8's data bytes are the masks in group order, group g at bytes 6g to 6g + 5,
// whatever columns the catalogue gives the table. A group the table does not hold
// reads as the empty mask, which wants nothing.

#include "defaultpkg/AppZEBKROX.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t MASK_BYTES = 6;

// The mask bytes of `group` in table 8, or null when the table does not hold it.
const std::int8_t* groupMask(std::int32_t group) {
    if (AppZEBKROX::_dbTables == nullptr || Table::RESOURCE_GROUPS >= AppZEBKROX::_dbTables->length)
        return nullptr;
    const AppZEBKROX::Array<std::int8_t>& masks = AppZEBKROX::_dbTables->elements[Table::RESOURCE_GROUPS];
    if (masks == nullptr || group < 0 || group >= masks->length / MASK_BYTES)
        return nullptr;
    return masks->elements + group * MASK_BYTES;
}

} // namespace

AppZEBKROX::Array<std::int8_t> AppZEBKROX::readResourceGroupFromDatabase(std::int32_t group) {
    auto mask = Array<std::int8_t>::create(MASK_BYTES);
    if (const std::int8_t* bytes = groupMask(group))
        for (std::int32_t i = 0; i < MASK_BYTES; ++i)
            mask[i] = bytes[i];
    return mask;
}

bool AppZEBKROX::haveSameGroups(std::int32_t group, Array<std::int8_t> groups) {
    if (groups == nullptr)
        return false;
    const std::int8_t* bytes = groupMask(group);
    if (bytes == nullptr)
        return false;
    for (std::int32_t i = 0; i < MASK_BYTES && i < groups->length; ++i)
        if ((bytes[i] & groups->elements[i]) != 0)
            return true;
    return false;
}

} // namespace defaultpkg
