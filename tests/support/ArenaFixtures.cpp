/*
 * Builds the arena's model and texture files in memory for the loading tests. meshFile turns a
 * MeshSpec into an m3g::File by adding objects before the objects that refer to them: vertex data,
 * the strip, an optional Appearance, controllers with their keyframe tracks, the mesh, and then an
 * optional Group. Each add returns the Index that later objects store. writeFile serializes the
 * file with zlib, and truncated writes it cut short. The per-file helpers fill a MeshSpec for each
 * engine model, and the stage texture is assembled from flat-colour pieces and encoded once, on
 * first use.
 */
#include "support/ArenaFixtures.h"

#include "tools/bundle/M3GWriter.h"

namespace testing_support::arena {

namespace m3g = bundle::m3g;

m3g::File meshFile(const MeshSpec& spec) {
    m3g::File file;
    m3g::VertexArray positions;
    // The four corners of a unit square in the z = 0 plane, read below as a single strip of four
    // vertices (stripLengths {4}).
    positions.values = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    m3g::VertexBuffer buffer;
    buffer.positions = file.add(positions);
    const m3g::Index vertices = file.add(buffer);
    m3g::TriangleStripArray strip;
    strip.encoding = 1;
    strip.stripLengths = {4};
    const m3g::Index strips = file.add(strip);
    // Without an Appearance, every submesh stores index 0 in its place. With one, all submeshes
    // share this one object, just as they share the single strip.
    const m3g::Index appearance = spec.appearance ? file.add(m3g::Appearance{}) : 0;

    std::vector<m3g::Index> tracks;
    // Each track animates P_ALPHA with two keys, 1 at time 0 and 0 at time 100, under the given
    // controller. validRangeLast 1 covers both keys, and controller tracks pass sequence id 0.
    auto addTrack = [&](m3g::Index controller, std::uint32_t sequenceId) {
        m3g::KeyframeSequence keys;
        keys.userID = sequenceId;
        keys.times = {0, 100};
        keys.values = {1, 0};
        keys.validRangeLast = 1;
        m3g::AnimationTrack track;
        track.keyframeSequence = file.add(keys);
        track.animationController = controller;
        track.propertyID = m3g::P_ALPHA;
        tracks.push_back(file.add(track));
    };
    // Each id gets its own controller, active until 1000 and weighted as the spec says, plus its
    // own track. This makes every controller reachable through the mesh's animationTracks.
    for (std::uint32_t id : spec.controllers) {
        m3g::AnimationController controller;
        controller.userID = id;
        controller.weight = spec.weight;
        controller.activeIntervalEnd = 1000;
        addTrack(file.add(controller), 0);
    }
    // A sequence needs a controller to be reachable from the mesh.
    if (!spec.sequences.empty()) {
        // Every named sequence hangs off this one controller, which keeps the default user id.
        m3g::AnimationController idle;
        idle.weight = spec.weight;
        const m3g::Index controller = file.add(idle);
        for (std::uint32_t id : spec.sequences)
            addTrack(controller, id);
    }

    m3g::Mesh mesh;
    // When a group is asked for, spec.userId goes unused: the mesh gets user id 0 and the Group
    // carries groupId as the root.
    mesh.userID = spec.groupId ? 0 : spec.userId;
    mesh.vertexBuffer = vertices;
    mesh.animationTracks = tracks;
    for (int i = 0; i < spec.submeshes; ++i)
        mesh.submeshes.push_back({strips, appearance});
    const m3g::Index meshIndex = file.add(mesh);
    if (spec.groupId) {
        m3g::Group group;
        group.userID = spec.groupId;
        group.children = {meshIndex};
        file.add(group);
    }
    return file;
}

Bytes writeFile(const m3g::File& file) {
    return m3g::write(file, m3g::Compression::Zlib);
}

Bytes truncated(const m3g::File& file, std::size_t size) {
    m3g::Defects cut;
    cut.truncateTo = size;
    // All file.objects.size() objects are written as one zlib-compressed run, and the defect then
    // cuts the output to the first `size` bytes.
    return m3g::writeDefective(file, {{m3g::Compression::Zlib, file.objects.size()}}, cut);
}

Bytes characterModel(const std::vector<int>& clips, float weight, int submeshes) {
    MeshSpec spec{.userId = 1, .submeshes = submeshes, .weight = weight};
    // Clip ids become controller ids offset by 1000; for example, clip 5 gives controller 1005.
    for (int clip : clips)
        spec.controllers.push_back(1000 + static_cast<std::uint32_t>(clip));
    return writeFile(meshFile(spec));
}

Bytes weaponsModel(float weight) {
    MeshSpec spec{.userId = 1, .submeshes = 3, .weight = weight};
    // Thirteen controllers, with ids 2 through 14.
    for (std::uint32_t id = 2; id <= 14; ++id)
        spec.controllers.push_back(id);
    return writeFile(meshFile(spec));
}

Bytes stageModel() {
    return writeFile(meshFile({.userId = 10, .submeshes = 11}));
}

Bytes stageAlphaModel() {
    return writeFile(meshFile({.userId = 10, .submeshes = 10, .appearance = false}));
}

std::uint32_t stagePieceColour(int piece) {
    const auto p = static_cast<std::uint32_t>(piece);
    // For piece 3: red 40 + 27 = 67, green 230 - 21 = 209, blue (111 + 11) & 0xFF = 122, giving
    // 0x43D17A. For pieces 0-21, red stays at most 229 and green at least 83, so no channel spills
    // into its neighbour.
    return (40 + 9 * p) << 16 | (230 - 7 * p) << 8 | ((p * 37 + 11) & 0xFF);
}

bundle::tex::Piece flatPiece(int x, int y, int w, int h, std::uint32_t rgb, std::uint32_t base) {
    bundle::tex::Piece piece;
    piece.x = x;
    piece.y = y;
    piece.width = w;
    piece.height = h;
    piece.base = base;
    // Every texel is opaque (alpha 0xFF) in the same rgb. The texel count is multiplied in size_t,
    // not int.
    piece.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u | rgb);
    return piece;
}

std::vector<std::optional<bundle::tex::Piece>> stagePieces() {
    struct Place {
        int piece, x, y, w, h;
    };
    // Entries are {piece, x, y, w, h}; for example, piece 3 is the 256 x 256 square at (0, 0).
    // Each of the 22 piece numbers appears exactly once.
    const Place places[] = {
        {0, 0, 256, 512, 256},  {1, 272, 0, 240, 256},    {2, 272, 0, 240, 256},   {3, 0, 0, 256, 256},
        {4, 256, 0, 256, 256},  {5, 0, 256, 256, 128},    {6, 256, 256, 256, 128}, {7, 0, 384, 512, 128},
        {8, 0, 256, 512, 128},  {9, 0, 384, 512, 128},    {10, 0, 256, 512, 128},  {11, 0, 384, 512, 128},
        {12, 0, 256, 256, 128}, {13, 256, 256, 256, 128}, {14, 0, 384, 256, 128},  {15, 256, 384, 256, 128},
        {16, 0, 256, 512, 128}, {17, 0, 384, 512, 128},   {18, 0, 256, 256, 128},  {19, 256, 256, 256, 128},
        {20, 0, 256, 512, 128}, {21, 0, 384, 512, 128},
    };
    // There is one slot per piece index, 0-21, and every slot is filled by the loop, so none is
    // left empty. The base keeps its default of 0.
    std::vector<std::optional<bundle::tex::Piece>> pieces(22);
    for (const Place& p : places)
        pieces[static_cast<std::size_t>(p.piece)] = flatPiece(p.x, p.y, p.w, p.h, stagePieceColour(p.piece));
    return pieces;
}

const Bytes& stageTexture() {
    // A function-local static, so the encoding runs on the first call only, and every later call
    // returns the same bytes.
    static const Bytes bytes = bundle::tex::encode(stagePieces());
    return bytes;
}

} // namespace testing_support::arena
