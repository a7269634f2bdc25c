/*
 * Builds M3G byte files for the reader's tests and fuzz seeds from the M3GFixtures builders, and
 * makes faulty variants of them. Most corrupt rows start from a good world scene and change bytes
 * in place: the local helpers read and overwrite little-endian 32-bit words at offsets found with
 * sectionOffsets. editedSection then recomputes the checksums, so the one edited field is the only
 * fault. corruptFiles pairs each faulty file with the error key the loader must report.
 * m3gReaderSeeds gathers the sample files, two files with external references and every corrupt
 * row under stable file names.
 */
#include "support/M3GCorpus.h"

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace krox::test {

namespace {

// Overwrites the four bytes at `at` with `v`, low byte first. The caller must make sure `at + 4`
// is within `b`.
void patch32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = std::uint8_t(v >> (8 * k));
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// The sum wraps modulo 2^32, so a negative delta subtracts: a stored 40 with delta -1 becomes 39.
void add32(Bytes& b, std::size_t at, int delta) {
    patch32(b, at, get32(b, at) + std::uint32_t(delta));
}

// The first scene section of a file made from `objects`.
std::size_t sceneAt(const Bytes& file) {
    // Offset 0 is the header section. With no external references, offset 1 is the first scene
    // section.
    return sectionOffsets(file)[1];
}

// A file whose first scene section's header is changed by `edit`, checksums redone.
Bytes editedSection(std::function<void(Bytes&, std::size_t)> edit, int compression = 0) {
    // fixChecksums runs after the edit, so the reader meets the edited field rather than a
    // checksum mismatch. It walks the sections using the edited lengths.
    Bytes file = fileOf(worldScene(), compression);
    edit(file, sceneAt(file));
    fixChecksums(file);
    return file;
}

// A 2 x 2 RGBA image for the texture rows.
M3GObject texturedImage() {
    // Sixteen bytes are 2 x 2 pixels of four bytes each. The 2 x 2 size lets the texture rows fail
    // only on the field they change.
    return m3g::image(100, 2, 2, {}, Bytes(16, 0x80));
}

// Implicit strips whose strip count is `count` with no lengths following.
M3GObject stripsWithCount(std::uint32_t count) {
    // With no lengths, the last four field bytes are the strip count of 0, and they are replaced
    // by `count` with no lengths after it.
    M3GObject o = m3g::strips(0, 0, {}, {});
    patch32(o.fields, o.fields.size() - 4, count);
    return o;
}

// The extra bytes follow the fog's own fields and are counted in the object's Length, so the
// reader finishes the fields with bytes left over.
M3GObject fogWith(Bytes extra) {
    M3GObject fog = m3g::fog(0x102030, 80, 0.5f);
    fog.fields.insert(fog.fields.end(), extra.begin(), extra.end());
    return fog;
}

// Fog (class 7) with a track index in its Object3D part, mode 80 and a single float.
M3GObject fogWithTrack(int track) {
    M3GFields f;
    f.object3D(0, {track}).rgb(0).u8(80).f32(1);
    return {7, f.bytes};
}

// Writes the child count with no child indices after it. The 64-bit parameter lets 0xFFFFFFFF
// through unchanged.
M3GObject groupWithCount(std::int64_t count) {
    M3GFields f;
    f.object3D().transformable().node().u32(count);
    return {9, f.bytes};
}

// Unlike m3g::sequence, the component and keyframe counts are written exactly as given, not taken
// from keys, and `data` is appended raw. This lets the rows claim far more keyframes than the
// bytes hold.
M3GObject sequenceObject(int interpolation, int repeat, int encoding, int duration, int first, int last,
                         std::int64_t components, std::int64_t keyframes, Bytes data = {}) {
    M3GFields f;
    f.object3D().u8(interpolation).u8(repeat).u8(encoding).u32(duration).u32(first).u32(last).u32(components);
    f.u32(keyframes).raw(data);
    return {19, f.bytes};
}

} // namespace

// A camera, a group (with the given tracks) and a world holding both, from index first.
std::vector<M3GObject> worldScene(int first, std::vector<int> groupTracks) {
    // Objects go to indices first, first + 1 and first + 2. The world's children are the camera
    // and the group, and its active camera is the camera at `first`.
    return {m3g::camera(50, 60, 1.5f, 1, 100, 11), m3g::group({}, 12, std::move(groupTracks)),
            m3g::world({first, first + 1}, first, 0, 13)};
}

Bytes fileOf(std::vector<M3GObject> objects, int compression) {
    return m3gFile({{std::move(objects), compression}});
}

// Object i sits at index i + 2 and lists index i + 1, the object before it, as its child, so every
// index points backwards. For example, chain(3) gives 2 with no children, 3 holding 2, and 4
// holding 3, three levels deep.
std::vector<M3GObject> chain(int levels) {
    std::vector<M3GObject> objects;
    for (int i = 0; i < levels; ++i)
        objects.push_back(i == 0 ? m3g::group({}) : m3g::group({i + 1}));
    return objects;
}

// At `first`: a sequence of the keys, a controller, a track of `property` on them.
std::vector<M3GObject> animated(int property, std::vector<m3g::Key> keys, int first) {
    // The sequence's valid range runs from key 0 to the last key. The track at first + 2 refers to
    // the sequence at first and the controller at first + 1.
    return {m3g::sequence(176, 192, 0, 0, int(keys.size()) - 1, keys), m3g::controller(1, 1, 0, 0, 0, 0),
            m3g::track(first, first + 1, property)};
}

// The second list is appended as it is. Callers must pick `first` values so the indices inside `b`
// match its new position.
std::vector<M3GObject> plus(std::vector<M3GObject> a, std::vector<M3GObject> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<CorruptFile> corruptFiles() {
    // All offsets below are taken from this good file, whose second section is the world scene.
    const Bytes good = fileOf(worldScene());
    const std::size_t scene = sceneAt(good);
    // Only 7 of the 12 identifier bytes.
    Bytes m3gStart(good.begin(), good.begin() + 7);
    // The 8-byte PNG signature followed by four bytes that are not a PNG chunk.
    Bytes pngJunk = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4};
    // Five bytes into the section's 9-byte head, which is the compression byte and two 32-bit
    // lengths.
    Bytes cutHeader(good.begin(), good.begin() + std::ptrdiff_t(scene + 5));
    Bytes cutData(good.begin(), good.begin() + std::ptrdiff_t(scene + 20));
    Bytes longerTotal = good;
    // 9 skips the header section's head and 5 skips its object's type byte and Length. The
    // header's fields then have three bytes before TotalFileSize, so this writes a total one byte
    // past the real size.
    patch32(longerTotal, sectionOffsets(good)[0] + 9 + 5 + 3, std::uint32_t(good.size() + 1));
    fixChecksums(longerTotal);
    Bytes wrongChecksum = good;
    // The last byte belongs to the final section's Adler-32, which is left unrepaired.
    wrongChecksum.back() ^= 1;

    // Object index 1 is the header object, so scene objects count from 2, and index 0 is the null
    // reference the rows with key "null" use. In a stored section, `at + 1` is the section length,
    // `at + 5` the uncompressed length, `at + 9` the first object's type and `at + 10` its Length.
    // Adding 100 to both lengths keeps them equal, so the only fault is a section running past the
    // file.
    return {
        {"neither identifier", Bytes(40, 7), "identifier"},
        {"empty", {}, "truncated"},
        {"a cut identifier", m3gStart, "truncated"},
        {"PNG signature, no PNG", pngJunk, "png"},
        {"data ends in a section header", cutHeader, "truncated"},
        {"data ends in a section", cutData, "truncated"},
        {"TotalFileSize past the data", longerTotal, "truncated"},
        {"a section longer than the file",
         editedSection([](Bytes& b, std::size_t at) { add32(b, at + 1, 100), add32(b, at + 5, 100); }),
         "truncated"},
        {"compression 2", editedSection([](Bytes& b, std::size_t at) { b[at] = 2; }), "compression"},
        {"section shorter than its fields",
         editedSection([](Bytes& b, std::size_t at) { patch32(b, at + 1, 12); }), "section length"},
        {"stored length mismatch", editedSection([](Bytes& b, std::size_t at) { add32(b, at + 5, 1); }),
         "stored length"},
        {"zlib data corrupt", editedSection([](Bytes& b, std::size_t at) { b[at + 9] ^= 0xFF; }, 1),
         "inflate"},
        {"zlib yields fewer bytes", editedSection([](Bytes& b, std::size_t at) { add32(b, at + 5, 1); }, 1),
         "inflate"},
        {"zlib yields more bytes", editedSection([](Bytes& b, std::size_t at) { add32(b, at + 5, -1); }, 1),
         "inflate"},
        {"zlib beyond 1032 times",
         editedSection([](Bytes& b, std::size_t at) { patch32(b, at + 5, 1u << 20); }, 1), "section size"},
        {"zlib beyond 64 MiB",
         editedSection([](Bytes& b, std::size_t at) { patch32(b, at + 5, (64u << 20) + 1); }, 1),
         "section size"},
        {"checksum", wrongChecksum, "checksum"},
        {"Length past the section",
         editedSection([](Bytes& b, std::size_t at) { patch32(b, at + 10, 100000); }), "object length"},
        {"fields shorter than Length", fileOf({fogWith({0})}), "object length"},
        {"fields longer than Length", editedSection([](Bytes& b, std::size_t at) { add32(b, at + 10, -1); }),
         "object length"},
        {"an object header cut by the section end", fileOf({m3g::group({}), m3g::raw({3, 0, 0})}),
         "object length"},
        {"forward index", fileOf({m3g::group({3}), m3g::group({})}), "index"},
        {"self index", fileOf({m3g::group({2})}), "index"},
        {"the header as a child", fileOf({m3g::group({1})}), "class"},
        {"a controller as a child", fileOf({m3g::controller(1, 1, 0, 0, 0, 0), m3g::group({2})}), "class"},
        {"an Image2D as a child", fileOf({m3g::image(96, 1, 1, {}, {0}), m3g::group({2})}), "class"},
        {"an Image2D as a texture",
         fileOf({m3g::image(96, 1, 1, {}, {0}), m3g::appearance(0, 0, 0, 0, 0, {2})}), "class"},
        {"a track index 0", fileOf({m3g::group({}, 0, {0})}), "null"},
        {"a track without a sequence", fileOf({m3g::controller(1, 1, 0, 0, 0, 0), m3g::track(0, 2, 256)}),
         "null"},
        {"a sprite without an image", fileOf({m3g::sprite(0, 0, false, 0, 0, 1, 1)}), "null"},
        {"a texture without an image", fileOf({m3g::texture(0)}), "null"},
        {"child count beyond the object", fileOf({groupWithCount(1000)}), "count"},
        {"child count of 2^32 - 1", fileOf({groupWithCount(0xFFFFFFFF)}), "count"},
        {"keyframe count beyond the object", fileOf({sequenceObject(176, 192, 0, 0, 0, 0, 1, 1 << 28)}),
         "count"},
        {"counts whose byte product passes 64 bits",
         fileOf({sequenceObject(176, 192, 0, 0, 0, 0, 1869769472, 1702109304)}), "count"},
        {"no keyframes", fileOf({sequenceObject(176, 192, 0, 0, 0, 0, 1, 0)}), "count"},
        {"projection 51", fileOf({m3g::camera(51, 60, 1, 1, 10)}), "enumeration"},
        {"light mode 127", fileOf({m3g::light(127, 0xFFFFFF, 1)}), "enumeration"},
        {"fog mode 82", fileOf({m3g::fog(0, 82, 1)}), "enumeration"},
        {"image mode 34", fileOf({m3g::background(0, 0, 34, 32, 0, 0, 0, 0)}), "enumeration"},
        {"interpolation 181", fileOf({m3g::sequence(181, 192, 0, 0, 0, {{0, {1}}})}), "enumeration"},
        {"repeat 194", fileOf({m3g::sequence(176, 194, 0, 0, 0, {{0, {1}}})}), "enumeration"},
        {"encoding 3", fileOf({sequenceObject(176, 192, 3, 0, 0, 0, 1, 1, Bytes(8, 0))}), "enumeration"},
        {"image format 101", fileOf({m3g::image(101, 1, 1, {}, {0, 0, 0, 0})}), "enumeration"},
        {"blending 69", fileOf({m3g::compositingMode(69)}), "enumeration"},
        {"culling 163", fileOf({m3g::polygonMode(163)}), "enumeration"},
        {"shading 166", fileOf({m3g::polygonMode(160, 166)}), "enumeration"},
        {"winding 170", fileOf({m3g::polygonMode(160, 165, 170)}), "enumeration"},
        {"strip encoding 3", fileOf({m3g::strips(3, 0, {}, {3})}), "enumeration"},
        {"strip encoding 131", fileOf({m3g::strips(131, 0, {0, 1, 2}, {3})}), "enumeration"},
        {"texture function 229", fileOf({texturedImage(), m3g::texture(2, 0, 229)}), "enumeration"},
        {"wrap mode 242", fileOf({texturedImage(), m3g::texture(2, 0, 227, 241, 242)}), "enumeration"},
        {"level filter 211", fileOf({texturedImage(), m3g::texture(2, 0, 227, 241, 241, 211)}),
         "enumeration"},
        {"image filter 208", fileOf({texturedImage(), m3g::texture(2, 0, 227, 241, 241, 208, 208)}),
         "enumeration"},
        {"an image side of 0", fileOf({m3g::image(96, 0, 4, {}, {})}), "count"},
        {"an image side of 2049", fileOf({m3g::image(96, 2049, 1, {}, {}, true)}), "count"},
        {"unpaletted RGB bytes for RGBA", fileOf({m3g::image(100, 2, 1, {}, Bytes(6, 0))}), "count"},
        {"a palette of 6 RGBA bytes", fileOf({m3g::image(100, 1, 1, Bytes(6, 0), {0})}), "count"},
        {"more indices than pixels", fileOf({m3g::image(97, 2, 2, {0, 255}, {0, 1, 0, 1, 0})}), "count"},
        {"an index beyond the palette", fileOf({m3g::image(97, 2, 1, {0, 255}, {1, 2})}), "index"},
        {"a texture image of 3 x 4", fileOf({m3g::image(96, 3, 4, {}, Bytes(12, 0)), m3g::texture(2)}),
         "count"},
        {"a texture image of 2^21 texels",
         fileOf({m3g::image(96, 2048, 1024, {}, {}, true), m3g::texture(2)}), "count"},
        {"a strip of 2", fileOf({m3g::strips(0, 0, {}, {3, 2})}), "count"},
        {"strips past the index list", fileOf({m3g::strips(129, 0, {0, 1, 2, 3}, {3, 3})}), "count"},
        {"strip count beyond the object", fileOf({stripsWithCount(1000000)}), "count"},
        {"implicit strips past 65535", fileOf({m3g::strips(0, 65534, {}, {3})}), "index"},
        {"property 277", fileOf({m3g::sequence(176, 192, 0, 0, 0, {{0, {1}}}), m3g::track(2, 0, 277)}),
         "enumeration"},
        {"child of two groups", fileOf({m3g::group({}), m3g::group({2}), m3g::group({2})}), "parent"},
        {"a repeated child", fileOf({m3g::group({}), m3g::group({2, 2})}), "parent"},
        {"a World as a child", fileOf({m3g::world({}, 0, 0), m3g::group({2})}), "parent"},
        {"257 levels", fileOf(chain(257)), "depth"},
        {"a track its object cannot take", fileOf(plus(animated(275, {{0, {1, 2, 3}}}), {fogWithTrack(4)})),
         "track"},
        {"two tracks of one property, 1 and 3 components",
         fileOf(plus(plus(animated(270, {{0, {1}}}), animated(270, {{0, {1, 2, 3}}}, 5)),
                     {m3g::group({}, 0, {4, 7})})),
         "track"},
        {"a sequence that does not fit its property", fileOf(animated(256, {{0, {1, 2, 3}}})), "track"},
        {"decreasing keyframe times", fileOf({m3g::sequence(176, 192, 0, 0, 1, {{10, {1}}, {5, {2}}})}),
         "keyframes"},
        {"valid range past the keys", fileOf({m3g::sequence(176, 192, 0, 0, 2, {{0, {1}}, {5, {2}}})}),
         "keyframes"},
        {"valid range reversed", fileOf({m3g::sequence(176, 192, 0, 1, 0, {{0, {1}}, {5, {2}}})}),
         "keyframes"},
        {"LOOP of 0 ms", fileOf({m3g::sequence(176, 193, 0, 0, 1, {{0, {1}}, {5, {2}}})}), "keyframes"},
    };
}

// Files of several shapes: stored, zlib, split, with tracks and a skipped object.
std::vector<Bytes> sampleFiles() {
    // Indices run as follows: sequence 2, controller 3, track 4, camera 5, group 6 (animated by
    // track 4), world 7, the skipped class-30 object 8, and the fog 9, written with both floats
    // because its mode is 81.
    std::vector<M3GObject> objects =
        plus(animated(275, {{0, {1, 2, 3}}, {100, {4, 5, 6}}}), worldScene(5, {4}));
    objects.push_back(m3g::skipped(30, {1, 2, 3}));
    objects.push_back(m3g::fog(0x123456, 81, 1, 10));
    // Three objects in the first part and the rest in the second. Every index still points
    // backwards across the split.
    std::vector<M3GObject> first(objects.begin(), objects.begin() + 3),
        second(objects.begin() + 3, objects.end());
    // Stored, zlib, and split into a zlib section followed by a stored one, in the order of the
    // seed names in m3gReaderSeeds.
    return {fileOf(objects, 0), fileOf(objects, 1), m3gFile({{first, 1}, {second, 0}})};
}

std::vector<std::pair<std::string, Bytes>> m3gReaderSeeds() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    // These names are paired with sampleFiles by position, so both lists must keep the same order.
    const char* samples[] = {"scene-stored.m3g", "scene-zlib.m3g", "scene-split.m3g"};
    std::vector<Bytes> files = sampleFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
        seeds.emplace_back(samples[i], files[i]);
    // The external-reference section comes first and takes index 2, so the background at 3 and the
    // sprite at 4 use image 2. The world at 5 holds the sprite and has background 3.
    seeds.emplace_back("external-png.m3g",
                       m3gFile({{{m3g::background(0xFF000000, 2, 32, 33, 0, 0, 2, 2),
                                  m3g::sprite(2, 0, true, 0, 0, 2, 2), m3g::world({4}, 0, 3)}}},
                               {"tex.png"}));
    // worldScene starts at 3 because the single external reference occupies index 2.
    seeds.emplace_back("external-self.m3g", m3gFile({{worldScene(3)}}, {"input.m3g"}));
    // Named by the error key and the row, so that a new row renames no other seed.
    for (auto& row : corruptFiles()) {
        // Spaces in the key become dashes. Then each run of characters that are not letters or
        // digits in `what` becomes one dash, letters are lower-cased and a trailing dash is
        // dropped. For example, key "count" with "child count of 2^32 - 1" gives
        // "count-child-count-of-2-32-1.m3g".
        std::string name;
        for (const char* c = row.key; *c; ++c)
            name += *c == ' ' ? '-' : *c;
        name += '-';
        for (const char* c = row.what; *c; ++c) {
            const bool word = std::isalnum(static_cast<unsigned char>(*c));
            if (word)
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            else if (name.back() != '-')
                name += '-';
        }
        if (name.back() == '-')
            name.pop_back();
        seeds.emplace_back(name + ".m3g", row.file);
    }
    return seeds;
}

} // namespace krox::test
