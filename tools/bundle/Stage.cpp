/*
 * Builds the arena's two models from geometry text, checks them together with the stage texture
 * against the venue table, and only then writes stage.m3g, stage-alpha.m3g and stage.tex.
 * buildStage reads both geometries, rejects lines it does not know and assembles each into an
 * m3g::File. checkStage checks both models, the texture's pieces, the alpha texels and the
 * walkways. writeStage runs these in that order, so a failed check throws before any file is
 * written. venues() gives the masks and piece lists that the texture and alpha checks share.
 */
#include "tools/bundle/Stage.h"

#include <algorithm>
#include <cmath>

#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TexEncoder.h"

namespace bundle::stage {

namespace {

// What checkModel needs of one output: its file name, the geometry it came from, the assembled
// file and the expected submesh count.
struct Model {
    const char* name; // the file written
    const models::Geometry* geometry;
    const m3g::File* file;
    std::size_t submeshes;
};

// One Mesh with user id 10 over the geometry, written last; its submeshes share one
// Appearance, or have none.
m3g::File assemble(const models::Geometry& g, bool appearance) {
    m3g::File f;
    // Objects go in as vertex buffer, Appearance and then the Mesh, so the Mesh is the last
    // object, which checkModel requires.
    const m3g::Index buffer = models::addVertexBuffer(f, g, kPositionScale);
    // 0 is passed when there is no Appearance, the case where the submeshes have none.
    const m3g::Index shared = appearance ? f.add(m3g::Appearance{}) : 0;
    m3g::Mesh mesh;
    mesh.userID = kStageUserId;
    mesh.vertexBuffer = buffer;
    mesh.submeshes = models::addSubmeshes(f, g, shared);
    f.add(mesh);
    return f;
}

// The texture-coordinate box of each triangle of submesh k, with the strip's source.
template <class Visit> void forEachTriangle(const models::Geometry& g, std::size_t k, Visit visit) {
    const auto& strips = g.strips[k];
    // Triangle i of a strip uses indices i, i+1 and i+2, so n indices give n - 2 triangles and
    // strips of under three give none.
    for (std::size_t s = 0; s < strips.size(); ++s)
        for (std::size_t i = 0; i + 2 < strips[s].size(); ++i) {
            const models::Vertex* v[3] = {&g.vertices[strips[s][i]], &g.vertices[strips[s][i + 1]],
                                          &g.vertices[strips[s][i + 2]]};
            float box[4] = {v[0]->u, v[0]->v, v[0]->u, v[0]->v}; // min u, min v, max u, max v
            for (const models::Vertex* p : v) {
                box[0] = std::min(box[0], p->u), box[1] = std::min(box[1], p->v);
                box[2] = std::max(box[2], p->u), box[3] = std::max(box[3], p->v);
            }
            visit(box, g.stripSources[k][s]);
        }
}

std::string boxText(const float box[4]) {
    // Coordinates are rounded to the nearest texel for the message.
    auto n = [](float v) { return std::to_string(std::lround(v)); };
    return "texels " + n(box[0]) + "," + n(box[1]) + " to " + n(box[2]) + "," + n(box[3]);
}

void checkModel(const Model& m) {
    const m3g::File& file = *m.file;
    std::vector<m3g::Index> roots = m3g::roots(file);
    const m3g::Index last = file.indexOf(file.objects.size() - 1);
    // The file must have exactly one root, and it must be the object added last.
    if (roots.size() != 1 || roots[0] != last)
        throw Error(std::string(m.name) + ": one root, written last, is needed");
    // get_if gives null when the last object is not a Mesh, which fails the same check as a wrong
    // user id.
    const auto* mesh = std::get_if<m3g::Mesh>(file.find(last));
    if (!mesh || mesh->userID != kStageUserId)
        throw Error(std::string(m.name) + ": the root is a Mesh with user id 10");
    if (mesh->submeshes.size() != m.submeshes)
        throw Error(m.geometry->file + ": " + std::to_string(mesh->submeshes.size()) + " submeshes, not " +
                    std::to_string(m.submeshes));
    if (m.geometry->atlas != kAtlas)
        throw Error(m.geometry->file + ": the atlas is the 512 stage texture");
    for (std::size_t k = 0; k < m.submeshes; ++k)
        forEachTriangle(*m.geometry, k, [&](const float box[4], const std::string& source) {
            // The bounds are inclusive, so a coordinate of exactly 512 passes.
            if (box[0] < 0 || box[1] < 0 || box[2] > kAtlas || box[3] > kAtlas)
                throw Error(source + ": " + boxText(box) + " lie outside the 512 atlas");
        });
}

// The alpha model's texture coordinates: outside the lightmap, and inside the alpha
// pieces of every venue that shows the submesh.
void checkAlphaTexels(const models::Geometry& alpha, const textures::Texture& texture) {
    for (std::size_t k = 0; k < alpha.strips.size(); ++k)
        forEachTriangle(alpha, k, [&](const float box[4], const std::string& source) {
            // Overlap with columns 0-271 of rows 0-255: a box from u 272 to 300 passes, while one
            // from 271 fails.
            if (box[0] < kLightmapWidth && box[1] < kLightmapHeight && box[2] > 0 && box[3] > 0)
                throw Error(source + ": " + boxText(box) +
                            " reach into the lightmap (columns 0-271 of rows 0-255)");
            for (std::size_t v = 0; v < venues().size(); ++v) {
                const Venue& venue = venues()[v];
                // Bit k + 1 marks submesh k: 0x7C2 sets bits 1 and 6-10, so submeshes 0 and 5-9.
                if (!(venue.alphaMask >> (k + 1) & 1))
                    continue;
                const bool inside =
                    std::any_of(venue.alphaPieces.begin(), venue.alphaPieces.end(), [&](int id) {
                        const auto& piece = texture.pieces[static_cast<std::size_t>(id)];
                        return piece && box[0] >= piece->x && box[1] >= piece->y &&
                               box[2] <= piece->x + piece->width && box[3] <= piece->y + piece->height;
                    });
                if (!inside)
                    throw Error(source + ": " + boxText(box) + " lie outside the alpha pieces of venue " +
                                std::to_string(v) + ", which shows submesh " + std::to_string(k));
            }
        });
}

void checkTexture(const textures::Texture& t, const std::array<int, 4>& weapons) {
    if (t.size != kAtlas)
        throw Error(t.file + ": the stage texture is 512 texels wide");
    // Each of pieces 0-21 must be present and marked own (drawn untinted).
    for (int id = 0; id < kStagePieces; ++id) {
        const auto at = static_cast<std::size_t>(id);
        if (at >= t.pieces.size() || !t.pieces[at])
            throw Error(t.file + ": piece " + std::to_string(id) + " is missing (pieces 0-" +
                        std::to_string(kStagePieces - 1) + " are all needed)");
        if (!t.own[at])
            throw Error(t.sources[at] + ": piece " + std::to_string(id) +
                        " is never tinted, so it is drawn in its own colours (own)");
    }
    // Pieces past 21 are rejected, naming the last source.
    if (t.pieces.size() > kStagePieces)
        throw Error(t.sources.back() + ": the stage texture has pieces 0-" +
                    std::to_string(kStagePieces - 1));
    // The stage texture is not cleared before its pieces are drawn.
    for (std::size_t v = 0; v < venues().size(); ++v) {
        std::vector<int> ids = venues()[v].stagePieces;
        // The first undrawn texel gives its position as index % 512 and index / 512: texel 1030 is
        // (6, 2).
        std::vector<std::uint8_t> drawn = tex::coverage(t.pieces, ids, kAtlas);
        auto gap = std::find(drawn.begin(), drawn.end(), 0);
        if (gap != drawn.end()) {
            auto texel = static_cast<int>(gap - drawn.begin());
            throw Error(t.file + ": the pieces of venue " + std::to_string(v) + " leave texel (" +
                        std::to_string(texel % kAtlas) + ", " + std::to_string(texel / kAtlas) +
                        ") undrawn; they must cover the whole texture");
        }
    }
    // Pieces 3 and 4 together must cover the weapons' rectangle (x, y, w, h); any part of it
    // outside the atlas fails too.
    std::vector<std::uint8_t> common = tex::coverage(t.pieces, {3, 4}, kAtlas);
    for (int y = weapons[1]; y < weapons[1] + weapons[3]; ++y)
        for (int x = weapons[0]; x < weapons[0] + weapons[2]; ++x)
            if (x < 0 || y < 0 || x >= kAtlas || y >= kAtlas || !common[std::size_t(y * kAtlas + x)])
                throw Error(t.file + ": pieces 3 and 4 leave texel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") of the weapons' rectangle undrawn");
    // Each of the alpha pieces 0-2 must leave the lightmap area empty, since the game writes the
    // lightmap there.
    for (int id = 0; id < 3; ++id) {
        std::vector<std::uint8_t> drawn = tex::coverage(t.pieces, {id}, kAtlas);
        for (int y = 0; y < kLightmapHeight; ++y)
            for (int x = 0; x < kLightmapWidth; ++x)
                if (drawn[std::size_t(y * kAtlas + x)])
                    throw Error(t.sources[std::size_t(id)] + ": alpha piece " + std::to_string(id) +
                                " draws into the lightmap at (" + std::to_string(x) + ", " +
                                std::to_string(y) + ")");
    }
}

} // namespace

const std::array<Venue, 7>& venues() {
    // Each venue lists its stage mask, alpha mask, stage pieces and alpha pieces; every venue
    // loads pieces 3 and 4, and venue 5 reuses piece 9 of venue 1.
    static const std::array<Venue, 7> table = {{
        {0x786, 0x7C2, {3, 4, 5, 6, 7}, {0, 1}},
        {0x786, 0x7C2, {3, 4, 8, 9}, {0, 1}},
        {0x786, 0x7C2, {3, 4, 10, 11}, {0, 1}},
        {0x642, 0x7D0, {3, 4, 12, 13, 14, 15}, {0}},
        {0x622, 0x7C8, {3, 4, 16, 17}, {0}},
        {0x612, 0x7C4, {3, 4, 9, 18, 19}, {0, 2}},
        {0x80A, 0x7C0, {3, 4, 20, 21}, {0}},
    }};
    return table;
}

StageFiles buildStage(const std::string& directory) {
    StageFiles out;
    out.stage = models::readGeometry(directory + "/stage.txt", kStageSubmeshes, models::Skinning::Static);
    out.alpha =
        models::readGeometry(directory + "/stage-alpha.txt", kStageAlphaSubmeshes, models::Skinning::Static);
    // Lines readGeometry did not recognise are kept in extra; the first of them fails the build.
    for (const models::Geometry* g : {&out.stage, &out.alpha})
        for (const Line& line : g->extra)
            line.fail("unknown line \"" + line.words[0] + "\"");
    // The stage model gets the shared Appearance, and the alpha model gets none.
    out.stageFile = assemble(out.stage, true);
    out.alphaFile = assemble(out.alpha, false);
    return out;
}

void checkStage(const StageFiles& files, const textures::Texture& texture,
                const std::array<int, 4>& weaponsRegion) {
    checkModel({"stage.m3g", &files.stage, &files.stageFile, kStageSubmeshes});
    checkModel({"stage-alpha.m3g", &files.alpha, &files.alphaFile, kStageAlphaSubmeshes});
    checkTexture(texture, weaponsRegion);
    checkAlphaTexels(files.alpha, texture);
    checkWalkways(files.stage);
}

StageFiles writeStage(const std::string& modelsDirectory, const std::string& texturePath,
                      const std::string& out, const CompiledFonts& fonts,
                      const std::array<int, 4>& weaponsRegion) {
    StageFiles files = buildStage(modelsDirectory);
    textures::Texture texture = textures::readTexture(texturePath, &fonts);
    checkStage(files, texture, weaponsRegion);
    // Both models use gameModel rules and zlib compression.
    const m3g::Rules rules{.gameModel = true};
    writeFile(out + "/stage.m3g", m3g::write(files.stageFile, m3g::Compression::Zlib, rules));
    writeFile(out + "/stage-alpha.m3g", m3g::write(files.alphaFile, m3g::Compression::Zlib, rules));
    writeFile(out + "/stage.tex", tex::encode(texture.pieces));
    return files;
}

} // namespace bundle::stage
