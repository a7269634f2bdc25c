#pragma once
// Writes a bundle::m3g::File (M3G.h) as JSR-184 bytes:
//
//   identifier   AB 4A 53 52 31 38 34 BB 0D 0A 1A 0A
//   header       one stored section: the header object (type 0) with the version,
//                hasExternalReferences, the exact TotalFileSize, ApproximateContentSize
//                (= TotalFileSize) and the authoring field
//   references   one stored section of external references (type 255), when there are any
//   scenes       the objects in order, in the sections the caller lays out, each stored
//                or zlib-compressed, with exact lengths and its Adler-32
//
// All numbers are little-endian. Before writing, the file is checked with the rules of
// M3GCheck.h, so a file that is written is one the game's reader accepts; a broken rule
// throws bundle::Error naming the object. Output is deterministic (zlib at level 9).

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tools/bundle/M3G.h"
#include "tools/bundle/M3GCheck.h"

namespace bundle::m3g {

enum class Compression : std::uint8_t { Stored = 0, Zlib = 1 };

// `objectCount` objects of File::objects, following those of the previous sections.
struct SectionLayout {
    Compression compression = Compression::Stored;
    std::size_t objectCount = 0;
};

// All objects in one scene section.
std::vector<std::uint8_t> write(const File& file, Compression compression = Compression::Stored,
                                const Rules& rules = {});
// The objects spread over sections; the counts must add up to the number of objects.
std::vector<std::uint8_t> write(const File& file, const std::vector<SectionLayout>& sections,
                                const Rules& rules = {});

// The fields of one object as they follow its Length (for RawObject fixtures built
// from a good object).
std::vector<std::uint8_t> objectFields(const Object& object);

// For tests of readers only: ways to damage a file on purpose. Sections are numbered
// in file order: 0 the header section, then the external-reference section when there
// is one, then the scene sections. The checksums are computed over the damaged bytes,
// so each defect stays the only fault unless it is the checksum itself.
struct Defects {
    bool unchecked = false;                    // skip M3GCheck: forward references, wrong classes, bad values
    std::map<Index, std::int64_t> lengthDelta; // an object's Length off by this much, its fields unchanged
    std::map<int, std::uint32_t> checksumXor;  // a section's Checksum xor this
    std::map<int, std::uint8_t> compressionByte;    // a section's CompressionScheme byte replaced
    std::map<int, std::int64_t> sectionLengthDelta; // TotalSectionLength off by this much
    std::map<int, std::int64_t> uncompressedDelta;  // UncompressedLength off by this much
    std::int64_t totalFileSizeDelta = 0;            // the header's TotalFileSize off by this much
    std::optional<std::size_t> truncateTo;          // only the first n bytes
};
std::vector<std::uint8_t> writeDefective(const File& file, const std::vector<SectionLayout>& sections,
                                         const Defects& defects);

} // namespace bundle::m3g
