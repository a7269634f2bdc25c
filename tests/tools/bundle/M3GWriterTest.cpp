/*
 * These tests cover the M3G writer from several sides. A tiny file is compared byte for byte with
 * hand-worked bytes. Sections are re-read by a small walker with its own Adler-32 and inflate, to
 * check stored, zlib and split layouts. Individual field encodings are compared through
 * objectFields. Roots and the rule checks are tested, both general and game-model, using message
 * substrings. The Scene fixture builds a valid nine-object file whose indices 2 to 10 the rule
 * rows quote; each row starts from a fresh Scene. writeDefective is shown to break only the field
 * each defect names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DeflateFixtures.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/Source.h"

namespace m3g = bundle::m3g;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Any character that is not a hex digit is ignored, so spaces and grouping are free, and a final
// unpaired digit is dropped. For example, "AB 4A" gives 0xAB, 0x4A.
Bytes hex(const std::string& text) {
    Bytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// RFC 1950, byte by byte.
std::uint32_t adler32(const Bytes& b) {
    // Both sums are reduced modulo 65521, the largest prime below 2^16, and s2 forms the high
    // half. Empty input gives 1.
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t x : b) {
        s1 = (s1 + x) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    return s2 << 16 | s1;
}

std::uint32_t u32At(const Bytes& b, std::size_t at) {
    // The value is read little-endian. Only the top byte is widened to uint32 before the shift by
    // 24; the three lower bytes fit in int after promotion.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// The sections of a file as a reader walks them: scheme, the lengths, the data as
// inflated, and whether the checksum matches.
struct Section {
    std::uint8_t scheme;
    std::uint32_t totalLength, uncompressedLength;
    Bytes objects;
    bool checksumOk;
};

std::vector<Section> sectionsOf(const Bytes& file) {
    std::vector<Section> out;
    // Sections start after the 12-byte identifier. Each holds a scheme byte, TotalSectionLength,
    // UncompressedLength, the data, and a 4-byte checksum over everything before it. totalLength
    // counts all of these and steps to the next section; for example, the tiny file's header
    // section is 9 + 17 + 4 = 30 bytes.
    for (std::size_t at = 12; at < file.size();) {
        Section s{file[at], u32At(file, at + 1), u32At(file, at + 5), {}, false};
        Bytes data(file.begin() + at + 9, file.begin() + at + s.totalLength - 4);
        // Scheme 1 is zlib. Any other scheme is taken as stored data.
        s.objects = s.scheme == 1 ? krox::test::zlibInflate(data, false, 1 << 24).data : data;
        Bytes covered(file.begin() + at, file.begin() + at + s.totalLength - 4);
        s.checksumOk = u32At(file, at + s.totalLength - 4) == adler32(covered);
        at += s.totalLength;
        out.push_back(std::move(s));
    }
    return out;
}

// The result is empty when check passes; otherwise it is the bundle::Error text. The default Rules
// apply the general-file rules.
std::string errorOf(const m3g::File& file, const m3g::Rules& rules = {}) {
    try {
        m3g::check(file, rules);
    } catch (const bundle::Error& e) {
        return e.what();
    }
    return "";
}

// A small valid scene: a vertex buffer of four vertices, a strip, an appearance, a
// mesh in a group, an animated group.
struct Scene {
    m3g::File file;
    // Objects are added in declaration order, so they get indices 2 to 10, after 0 for empty and 1
    // for the header. The rule rows quote these numbers: strips 4, mesh 6, controller 8, track 9,
    // group 10.
    m3g::Index positions, buffer, strips, appearance, mesh, sequence, controller, track, group;

    Scene() {
        m3g::VertexArray p;
        // The four vertices form a unit square in z = 0: (0,0,0), (1,0,0), (0,1,0), (1,1,0).
        p.values = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        positions = file.add(p);
        m3g::VertexBuffer b;
        b.positions = positions;
        buffer = file.add(b);
        m3g::TriangleStripArray s;
        // Encoding 1 is an implicit strip whose start index is one byte, so startIndex 0 and a
        // length of 4 use vertices 0 to 3 exactly.
        s.encoding = 1;
        s.stripLengths = {4};
        strips = file.add(s);
        appearance = file.add(m3g::Appearance{});
        m3g::Mesh m;
        m.vertexBuffer = buffer;
        m.submeshes = {{strips, appearance}};
        mesh = file.add(m);
        m3g::KeyframeSequence k;
        k.componentCount = 3;
        k.times = {0, 100};
        // Two keys of three components each: (0,0,0) at time 0 and (1,2,3) at time 100.
        // validRangeLast 1 is the last key's index.
        k.values = {0, 0, 0, 1, 2, 3};
        k.validRangeLast = 1;
        sequence = file.add(k);
        m3g::AnimationController c;
        // User id 40 is what the game-model tests shadow and duplicate.
        c.userID = 40;
        controller = file.add(c);
        m3g::AnimationTrack t;
        t.keyframeSequence = sequence;
        t.animationController = controller;
        // Translation takes three components, matching the sequence; the orientation row breaks
        // exactly this match.
        t.propertyID = m3g::P_TRANSLATION;
        track = file.add(t);
        m3g::Group g;
        g.userID = 50;
        g.animationTracks = {track};
        g.children = {mesh};
        group = file.add(g);
    }
    // The index must name an object of type T, or std::get throws.
    template <typename T> T& at(m3g::Index i) { return std::get<T>(*file.find(i)); }
};

} // namespace

// The bytes below follow the JSR-184 file format by hand: identifier, a stored header
// section and one stored scene section with an AnimationController. Adler-32 sums:
// header section s1 = 1 + 252 = 253, s2 = 2681; scene section s1 = 1801, s2 = 16814.
TEST(M3GWriterTest, TinyFileMatchesHandWorkedBytes) {
    m3g::File file;
    m3g::AnimationController c;
    c.userID = 0x10;
    c.speed = 2.0f;
    c.weight = 0.5f;
    c.activeIntervalStart = 100;
    c.activeIntervalEnd = 2000;
    c.referenceSequenceTime = 0.25f;
    c.referenceWorldTime = -1;
    // Index 1 is the header object, so the first added object gets 2.
    EXPECT_EQ(file.add(c), 2u);

    // TotalFileSize 96 is 12 + 30 + 54. The header objects take 1 type byte + 4 length bytes + 12
    // field bytes = 17. The scene objects take 1 + 4 + 36 = 41, and each section adds 9 + 4 bytes
    // around its objects.
    Bytes expected =
        hex("AB 4A 53 52 31 38 34 BB 0D 0A 1A 0A" // identifier
                                                  // header section: stored, 30 bytes, 17 of objects
            "00  1E 00 00 00  11 00 00 00"
            "  00  0C 00 00 00"          // header object, 12 bytes of fields
            "  01 00  00"                // version 1.0, no external references
            "  60 00 00 00  60 00 00 00" // TotalFileSize 96, ApproximateContentSize
            "  00"                       // empty authoring field
            "FD 00 79 0A"                // Adler-32 0x0A7900FD
            // scene section: stored, 54 bytes, 41 of objects
            "00  36 00 00 00  29 00 00 00"
            "  01  24 00 00 00"                       // AnimationController, 36 bytes
            "  10 00 00 00  00 00 00 00  00 00 00 00" // user id, no tracks, no parameters
            "  00 00 00 40  00 00 00 3F"              // speed 2.0, weight 0.5
            "  64 00 00 00  D0 07 00 00"              // active interval 100 .. 2000
            "  00 00 80 3E  FF FF FF FF"              // reference times 0.25, -1
            "09 07 AE 41");                           // Adler-32 0x41AE0709
    // A plain write gives one stored scene section.
    EXPECT_EQ(m3g::write(file), expected);
}

TEST(M3GWriterTest, StoredZlibAndSplitSectionsCarryTheSameObjects) {
    const m3g::File plain = Scene().file;
    Bytes stored = m3g::write(plain, m3g::Compression::Stored);
    Bytes zlib = m3g::write(plain, m3g::Compression::Zlib);
    // The Scene's nine objects split as 4 zlib and 5 stored, giving three sections including the
    // header.
    Bytes split = m3g::write(plain, {{m3g::Compression::Zlib, 4}, {m3g::Compression::Stored, 5}});

    std::vector<Section> s = sectionsOf(stored), z = sectionsOf(zlib), p = sectionsOf(split);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(z.size(), 2u);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(z[1].scheme, 1);
    EXPECT_EQ(z[1].objects, s[1].objects);
    Bytes joined = p[1].objects;
    joined.insert(joined.end(), p[2].objects.begin(), p[2].objects.end());
    EXPECT_EQ(joined, s[1].objects);
    for (const Bytes* b : {&stored, &zlib, &split}) {
        // Offset 29 is the 12-byte identifier, 9 bytes of section header, 5 bytes of object type
        // and length, and 3 bytes of version and hasExternalReferences. This is where
        // TotalFileSize sits.
        EXPECT_EQ(u32At(*b, 12 + 9 + 5 + 3), b->size()); // TotalFileSize is exact
        for (const Section& section : sectionsOf(*b)) {
            EXPECT_TRUE(section.checksumOk);
            // UncompressedLength must equal the stored or inflated size for every section, the
            // header included.
            EXPECT_EQ(section.objects.size(), section.uncompressedLength);
        }
    }
}

TEST(M3GWriterTest, ExternalReferencesHaveTheirOwnSection) {
    m3g::File file;
    file.externalReferences = {"/a.png", "/b.m3g"};
    m3g::Background b;
    b.backgroundImage = 2; // the first external reference
    // The two references take indices 2 and 3, so the Background becomes 4.
    EXPECT_EQ(file.add(b), 4u);
    std::vector<Section> sections = sectionsOf(m3g::write(file));
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].objects[7], 1); // hasExternalReferences
    // Each reference is an object of type FF whose length 7 is the six characters plus the
    // terminating zero byte.
    EXPECT_EQ(sections[1].objects, hex("FF 07 00 00 00 2F 61 2E 70 6E 67 00"
                                       "FF 07 00 00 00 2F 62 2E 6D 33 67 00"));
    // Only the Background is a root. The reference objects are not listed, even /b.m3g at 3, which
    // nothing names.
    EXPECT_EQ(m3g::roots(file), std::vector<m3g::Index>{4});
}

TEST(M3GWriterTest, FieldEncodings) {
    // Delta-encoded bytes: 100 then -56 is stored as 100, 100 (the sum wraps at 8 bits).
    m3g::VertexArray delta;
    delta.componentSize = 1;
    delta.componentCount = 2;
    delta.encoding = 1;
    delta.values = {100, 5, -56, 5};
    Bytes f = m3g::objectFields(delta);
    // The fields are componentSize 1, componentCount 2, encoding 1, and a vertex count of 2 as
    // UInt16. Then come the deltas 100 and 5, followed by -56 - 100 = -156, which wraps to 100,
    // and 5 - 5 = 0.
    EXPECT_EQ(Bytes(f.end() - 9, f.end()), hex("01 02 01  02 00  64 05 64 00"));

    // Implicit strips from 300 as UInt16; explicit byte indices.
    m3g::TriangleStripArray implicit;
    implicit.encoding = 2;
    implicit.startIndex = 300;
    implicit.stripLengths = {3, 4};
    f = m3g::objectFields(implicit);
    // Start 300 is written as UInt16 2C 01, then a strip count of 2, then the lengths 3 and 4,
    // each as UInt32.
    EXPECT_EQ(Bytes(f.end() - 15, f.end()), hex("02 2C 01  02 00 00 00  03 00 00 00  04 00 00 00"));
    m3g::TriangleStripArray explicitBytes;
    explicitBytes.encoding = 129;
    explicitBytes.indices = {7, 8, 9};
    explicitBytes.stripLengths = {3};
    f = m3g::objectFields(explicitBytes);
    // 0x81 is encoding 129. Then come an index count of 3, the bytes 07 08 09, a strip count of 1,
    // and a length of 3.
    EXPECT_EQ(Bytes(f.end() - 16, f.end()), hex("81 03 00 00 00 07 08 09 01 00 00 00 03 00 00 00"));

    // Quantised keyframes: bias = minimum, scale = range; 0.5 of the range is 128 as a
    // byte and 32768 as UInt16.
    m3g::KeyframeSequence k;
    k.encoding = 1;
    k.times = {0, 10, 20};
    k.values = {1.0f, 2.0f, 3.0f};
    k.validRangeLast = 2;
    f = m3g::objectFields(k);
    EXPECT_EQ(Bytes(f.end() - 23, f.end()), hex("00 00 80 3F  00 00 00 40" // bias 1.0, scale 2.0
                                                "00 00 00 00 00  0A 00 00 00 80  14 00 00 00 FF"));
    k.encoding = 2;
    f = m3g::objectFields(k);
    // Encoding 2 writes each value as UInt16: 0.5 × 65535 = 32767.5 is written as 32768 (00 80)
    // and the top value as FFFF. The bias and scale come before these 18 bytes.
    EXPECT_EQ(Bytes(f.end() - 18, f.end()), hex("00 00 00 00 00 00  0A 00 00 00 00 80  14 00 00 00 FF FF"));

    // Colours: RGB as three bytes, RGBA with alpha last; a fog reads one float in
    // EXPONENTIAL mode and two in LINEAR mode.
    m3g::Fog fog;
    fog.color = 0x102030;
    fog.mode = m3g::EXPONENTIAL;
    fog.density = 1.0f;
    f = m3g::objectFields(fog);
    // The first 12 bytes are user id, track count and parameter count. After them come the colour
    // 10 20 30, mode 0x50, and density 1.0.
    EXPECT_EQ(Bytes(f.begin() + 12, f.end()), hex("10 20 30 50 00 00 80 3F"));
    fog.mode = m3g::LINEAR_FOG;
    // LINEAR mode replaces the single density with two floats, so the fields grow to 24 bytes.
    EXPECT_EQ(m3g::objectFields(fog).size(), 12u + 3 + 1 + 8);
    m3g::Material material;
    f = m3g::objectFields(material);
    // A default Material writes ambient as RGB, diffuse as RGBA with alpha FF, then emissive and
    // specular as RGB.
    EXPECT_EQ(Bytes(f.begin() + 12, f.begin() + 25), hex("33 33 33  CC CC CC FF  00 00 00  00 00 00"));
}

TEST(M3GWriterTest, RootsAreTheObjectsNoOneNames) {
    Scene scene;
    m3g::AnimationController loose;
    loose.userID = 99;
    m3g::Index extra = scene.file.add(loose);
    // Controller 8 is named by track 9, so it is not a root. The loose controller 11 is named by
    // no object, and the roots list it after group 10, in index order.
    EXPECT_EQ(m3g::roots(scene.file), (std::vector<m3g::Index>{scene.group, extra}));
}

// Each row breaks one rule of a valid scene; the message names the object and the fault.
TEST(M3GWriterTest, ChecksNameTheObjectThatBreaksARule) {
    struct Row {
        const char* name;
        std::function<void(Scene&)> breakIt;
        const char* message;
    };
    const Row rows[] = {
        {"forward reference", [](Scene& s) { s.at<m3g::Mesh>(s.mesh).vertexBuffer = s.group; },
         "object 6 (Mesh, user id 0): vertexBuffer names object 10, which is not earlier in the file"},
        {"wrong class", [](Scene& s) { s.at<m3g::Mesh>(s.mesh).vertexBuffer = s.strips; },
         "vertexBuffer names object 4, a TriangleStripArray"},
        {"header index", [](Scene& s) { s.at<m3g::Mesh>(s.mesh).submeshes[0].appearance = 1; },
         "appearance names the header object"},
        {"missing required object", [](Scene& s) { s.at<m3g::AnimationTrack>(s.track).keyframeSequence = 0; },
         "object 9 (AnimationTrack, user id 0): keyframeSequence is empty"},
        {"bad enumeration", [](Scene& s) { s.at<m3g::AnimationTrack>(s.track).propertyID = 300; },
         "propertyID 300 is not a JSR-184 value"},
        {"incompatible property",
         [](Scene& s) { s.at<m3g::AnimationTrack>(s.track).propertyID = m3g::P_DENSITY; },
         "object 10 (Group, user id 50): track 9 animates property 260, which this class does not have"},
        {"component count",
         [](Scene& s) { s.at<m3g::AnimationTrack>(s.track).propertyID = m3g::P_ORIENTATION; },
         "track 9 gives property 268 3 components"},
        {"strip past the vertices", [](Scene& s) { s.at<m3g::TriangleStripArray>(s.strips).startIndex = 1; },
         "index buffer 4 uses vertex 4 of 4"},
        {"short strip", [](Scene& s) { s.at<m3g::TriangleStripArray>(s.strips).stripLengths = {2}; },
         "a strip of 2 indices"},
        {"implicit start too big for its byte",
         [](Scene& s) { s.at<m3g::TriangleStripArray>(s.strips).startIndex = 256; },
         "does not fit its encoding"},
        {"values not whole vertices",
         [](Scene& s) { s.at<m3g::VertexArray>(s.positions).values.push_back(0); },
         "13 values are not whole vertices of 3"},
        {"positions with two components",
         [](Scene& s) {
             auto& p = s.at<m3g::VertexArray>(s.positions);
             p.componentCount = 2;
             // Resizing to 8 values keeps whole vertices of 2, so only the positions rule fails.
             p.values.resize(8);
         },
         "positions 2 has 2 components"},
        {"decreasing keyframe times",
         [](Scene& s) {
             s.at<m3g::KeyframeSequence>(s.sequence).times = {100, 0};
         },
         "keyframe 1 comes before keyframe 0"},
        {"valid range", [](Scene& s) { s.at<m3g::KeyframeSequence>(s.sequence).validRangeLast = 2; },
         "valid range 0 to 2 of 2 keyframes"},
        {"loop without duration",
         [](Scene& s) { s.at<m3g::KeyframeSequence>(s.sequence).repeatMode = m3g::LOOP; },
         "a LOOP sequence of duration 0"},
        {"second parent",
         [](Scene& s) {
             m3g::Group other;
             other.children = {s.mesh};
             // The second group becomes object 11. Group 10 already claims the mesh, so the fault
             // is reported on 11.
             s.file.add(other);
         },
         "object 11 (Group, user id 0): child 6 already has parent 10"},
        {"world as a child",
         [](Scene& s) {
             m3g::Index world = s.file.add(m3g::World{});
             m3g::Group g;
             g.children = {world};
             s.file.add(g);
         },
         "child names object 11, a World"},
        {"too deep",
         [](Scene& s) {
             m3g::Index top = s.group;
             // The mesh counts as a level, so group 10's tree is 2 deep and each wrapper adds one.
             // Group 264 reaches 256 levels and 265 is the first at 257, which is why 265 is named
             // rather than the outermost group, 266.
             for (int i = 0; i < 256; ++i) {
                 m3g::Group g;
                 g.children = {top};
                 top = s.file.add(g);
             }
         },
         "object 265 (Group, user id 0): the tree below it is deeper than 256 levels"},
        {"mesh without submeshes", [](Scene& s) { s.at<m3g::Mesh>(s.mesh).submeshes.clear(); },
         "a mesh without submeshes"},
        {"palette index past the palette",
         [](Scene& s) {
             m3g::Image2D image;
             image.format = m3g::RGB;
             image.width = image.height = 2;
             image.palette = {0, 0, 0, 0, 1, 1, 1, 1};
             image.pixels = {0, 1, 1, 2};
             s.file.add(image);
         },
         "pixel index 2 lies beyond the 2 palette entries"},
        {"unpaletted pixels short",
         [](Scene& s) {
             m3g::Image2D image;
             image.format = m3g::RGB;
             image.width = image.height = 2;
             // Four RGB pixels need 12 bytes; 11 are given.
             image.pixels = Bytes(11);
             s.file.add(image);
         },
         "11 pixel bytes for 4 pixels of 3 bytes"},
        {"texture not a power of two",
         [](Scene& s) {
             m3g::Image2D image;
             image.format = m3g::LUMINANCE;
             image.width = 3;
             image.height = 4;
             // Twelve luminance bytes match 3 × 4, so only the power-of-two rule fails.
             image.pixels = Bytes(12);
             m3g::Texture2D t;
             t.image = s.file.add(image);
             s.file.add(t);
         },
         "(3 x 4) is not a power of two"},
        {"bone outside the skeleton",
         [](Scene& s) {
             m3g::Group bone;
             m3g::Index stray = s.file.add(bone);
             m3g::Group skeleton;
             m3g::SkinnedMesh skin;
             skin.skeleton = s.file.add(skeleton);
             skin.vertexBuffer = s.buffer;
             skin.submeshes = {{s.strips, 0}};
             // The reference fields are bone, first vertex, vertex count and weight. The stray
             // group 11 is not under skeleton 12.
             skin.transformReferences = {{stray, 0, 4, 1}};
             s.file.add(skin);
         },
         "bone 11 is not in the skeleton"},
        {"vertex range past the buffer",
         [](Scene& s) {
             m3g::Group bone;
             m3g::Group skeleton;
             skeleton.children = {s.file.add(bone)};
             m3g::SkinnedMesh skin;
             skin.skeleton = s.file.add(skeleton);
             skin.vertexBuffer = s.buffer;
             skin.submeshes = {{s.strips, 0}};
             // The bone is added as 11 and placed under the skeleton, so only the range fails:
             // first vertex 2 plus count 3 reaches 5, past the 4 vertices.
             skin.transformReferences = {{11, 2, 3, 1}};
             s.file.add(skin);
         },
         "bone 11 weights vertices 2 + 3 of 4"},
        {"orientation the long way",
         [](Scene& s) {
             m3g::KeyframeSequence k;
             k.componentCount = 4;
             k.times = {0, 10};
             // The keys (0,0,0,1) and (0,0,0.1,-0.99) have a dot product of -0.99. Being negative,
             // it means the interpolation turns the long way.
             k.values = {0, 0, 0, 1, 0, 0, 0.1f, -0.99f};
             k.validRangeLast = 1;
             m3g::AnimationTrack t;
             t.keyframeSequence = s.file.add(k);
             t.propertyID = m3g::P_ORIENTATION;
             s.file.add(t);
         },
         "orientation keys 0 and 1 turn the long way"},
        {"tracks of one property disagree",
         [](Scene& s) {
             m3g::KeyframeSequence k;
             k.times = {0};
             k.values = {2};
             m3g::AnimationTrack t;
             t.keyframeSequence = s.file.add(k);
             t.propertyID = m3g::P_SCALE;
             m3g::Index one = s.file.add(t);
             // k and t are reused, so the second track differs from the first only in having three
             // components instead of the default count.
             k.componentCount = 3;
             k.values = {1, 2, 3};
             t.keyframeSequence = s.file.add(k);
             m3g::Group g;
             g.animationTracks = {one, s.file.add(t)};
             s.file.add(g);
         },
         "two tracks of property 270 have different component counts"},
    };
    for (const Row& row : rows) {
        Scene scene;
        // Each row checks that the fresh Scene passes first, so the reported error comes only from
        // that row's break.
        EXPECT_EQ(errorOf(scene.file), "") << row.name;
        row.breakIt(scene);
        std::string error = errorOf(scene.file);
        EXPECT_NE(error.find(row.message), std::string::npos) << row.name << ": " << error;
        // write runs the same check and refuses the broken file.
        EXPECT_THROW(m3g::write(scene.file), bundle::Error) << row.name;
    }
}

TEST(M3GWriterTest, GameModelRules) {
    // Rules{true} selects the game-model rules, which add limits on object types, parameters and
    // user ids.
    m3g::Rules game{true};
    Scene scene;
    EXPECT_EQ(errorOf(scene.file, game), "");

    Scene fog;
    fog.file.add(m3g::Fog{});
    EXPECT_NE(errorOf(fog.file, game).find("(Fog, user id 0): a game model holds no objects of this type"),
              std::string::npos);

    Scene parameters;
    parameters.at<m3g::Group>(parameters.group).userParameters = {{1, {}}};
    EXPECT_NE(errorOf(parameters.file, game).find("carries no user parameters"), std::string::npos);

    Scene reserved;
    reserved.at<m3g::AnimationController>(reserved.controller).userID = 1;
    // Ids 0 and 1 are reserved for controllers under the game-model rules.
    EXPECT_NE(errorOf(reserved.file, game).find("never 0 or 1"), std::string::npos);

    // The group carries the controller's id and comes first in a search from the root.
    Scene shadowed;
    // Root 10 itself now carries 40, so a search starting there matches the group before it
    // reaches controller 8 through track 9.
    shadowed.at<m3g::Group>(shadowed.group).userID = 40;
    EXPECT_NE(errorOf(shadowed.file, game)
                  .find("object 10 (Group, user id 40): a search from root 10 meets it before controller 8"),
              std::string::npos);
    EXPECT_EQ(errorOf(shadowed.file), ""); // a general file may do so

    // Met after the controller: the search finds the controller first.
    Scene later;
    later.at<m3g::Mesh>(later.mesh).userID = 40;
    EXPECT_EQ(errorOf(later.file, game), "");

    Scene twice;
    m3g::AnimationController again;
    again.userID = 40;
    // The second controller becomes object 11 and repeats id 40, which controller 8 already holds.
    twice.file.add(again);
    EXPECT_NE(errorOf(twice.file, game).find("controller user id 40 is taken by object 8"),
              std::string::npos);
}

TEST(M3GWriterTest, DefectsBreakExactlyWhatTheyName) {
    Scene scene;
    const std::vector<m3g::SectionLayout> one = {{m3g::Compression::Stored, scene.file.objects.size()}};
    const Bytes good = m3g::write(scene.file);
    // The scene section starts after the identifier and the whole header section.
    const std::size_t sceneStart = 12 + sectionsOf(good)[0].totalLength;

    m3g::Defects length;
    // lengthDelta is indexed by object. Positions 2 is the first scene object, so its length field
    // sits after the 9-byte section header and 1 type byte, at sceneStart + 10.
    length.lengthDelta[scene.positions] = 3;
    Bytes b = m3g::writeDefective(scene.file, one, length);
    EXPECT_EQ(u32At(b, sceneStart + 10), u32At(good, sceneStart + 10) + 3);
    // The checksum is computed over the altered bytes, so only the object length is wrong.
    EXPECT_TRUE(sectionsOf(b)[1].checksumOk);

    m3g::Defects checksum;
    checksum.checksumXor[1] = 1;
    b = m3g::writeDefective(scene.file, one, checksum);
    EXPECT_FALSE(sectionsOf(b)[1].checksumOk);
    EXPECT_TRUE(sectionsOf(b)[0].checksumOk);
    EXPECT_EQ(b.size(), good.size());

    m3g::Defects cut;
    cut.truncateTo = good.size() - 1;
    // truncateTo keeps exactly the first N bytes of the good file.
    EXPECT_EQ(m3g::writeDefective(scene.file, one, cut), Bytes(good.begin(), good.end() - 1));

    // A forward reference is written only unchecked.
    scene.at<m3g::Mesh>(scene.mesh).vertexBuffer = scene.group;
    // Without the unchecked flag, writeDefective still runs the check, even when no defect is set.
    EXPECT_THROW(m3g::writeDefective(scene.file, one, {}), bundle::Error);
    m3g::Defects unchecked;
    unchecked.unchecked = true;
    unchecked.compressionByte[1] = 2;
    unchecked.totalFileSizeDelta = -1;
    b = m3g::writeDefective(scene.file, one, unchecked);
    // b[sceneStart] is the scene section's scheme byte, set to the unknown value 2.
    EXPECT_EQ(b[sceneStart], 2);
    // TotalFileSize is written one smaller than the real size.
    EXPECT_EQ(u32At(b, 12 + 9 + 5 + 3), b.size() - 1);
}
