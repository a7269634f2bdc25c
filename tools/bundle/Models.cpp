/*
 * Builds the character and weapons model files from the sources in `directory`, checks them, and
 * writes both compressed with zlib. For the character, the geometry is read, then its clips are
 * read against that geometry's skeleton, each clip becomes a Track through its row of the
 * animation table, and `assemble` writes one SkinnedMesh file. For the weapons, the geometry must
 * have one bone and one region, and its tracks come from the lines the geometry reader left over.
 * A hold line makes a track that follows the character's right hand through a clip, and a clip
 * line starts a track built from free key poses. `writeModels` runs build, then check, then write,
 * so nothing is written when `checkModels` throws.
 */
#include "tools/bundle/Models.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "defaultpkg/Ids.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/ModelGeometry.h"

namespace bundle::models {

namespace {

// Positions are stored as 16-bit values in units of 1/8192, so 1.5 becomes 12288, and
// addVertexBuffer throws for a position that does not fit.
constexpr float kPositionScale = 1.0f / 8192;

// A clip as key frames of every bone: times in ms and per key the bones' rotations and
// the root's translation.
struct Track {
    // Column 0 of the clip's animation row, or the controller id of a weapons hold or clip line.
    std::uint32_t userId = 0;
    // Used both as the controller's active interval end and as every sequence's duration.
    int length = 0; // E, ms
    // Chooses LOOP or CONSTANT as the repeat mode of all of the track's sequences.
    bool loops = false;
    std::vector<Key> keys;
};

// Writes the geometry and the tracks as one SkinnedMesh file.
m3g::File assemble(const Geometry& g, const std::vector<Track>& tracks) {
    // Objects are added in dependency order: controllers, sequences and tracks, then buffer,
    // appearance, submeshes, bone groups and skeleton, with the mesh last, as checkModels
    // requires.
    m3g::File f;
    const std::size_t bones = g.skeleton.bones.size();

    // Controllers, then per bone its sequences and tracks.
    std::vector<std::vector<m3g::Index>> boneTracks(bones);
    for (const Track& t : tracks) {
        m3g::AnimationController c;
        c.userID = t.userId;
        // checkModels rejects any controller whose weight is not 0 or whose interval is not [0, E)
        // with E > 0.
        c.weight = 0;
        c.speed = 1;
        c.activeIntervalStart = 0;
        c.activeIntervalEnd = t.length;
        m3g::Index controller = f.add(c);
        // Each bone gets one orientation track per clip, and bone 0 also gets a translation track.
        for (std::size_t b = 0; b < bones; ++b) {
            m3g::KeyframeSequence turn;
            turn.interpolation = m3g::SLERP;
            turn.repeatMode = t.loops ? m3g::LOOP : m3g::CONSTANT;
            turn.duration = static_cast<std::uint32_t>(t.length);
            turn.componentCount = 4;
            Quat previous;
            for (std::size_t k = 0; k < t.keys.size(); ++k) {
                Quat q = t.keys[k].pose.rotation[b];
                // A negative 4D dot product means q lies in the far hemisphere from the previous
                // key, and since -q is the same rotation, negating it keeps SLERP on the short
                // arc. The comparison is with the previously emitted, possibly flipped value, so
                // the whole chain stays consistent.
                if (k > 0 && q.x * previous.x + q.y * previous.y + q.z * previous.z + q.w * previous.w < 0)
                    q = {-q.x, -q.y, -q.z, -q.w}; // the short way
                previous = q;
                turn.times.push_back(t.keys[k].time);
                turn.values.insert(turn.values.end(), {q.x, q.y, q.z, q.w});
            }
            // The valid range ends at the sequence's last key.
            turn.validRangeLast = static_cast<std::uint32_t>(turn.times.size() - 1);
            m3g::AnimationTrack track;
            track.animationController = controller;
            track.propertyID = m3g::P_ORIENTATION;
            track.keyframeSequence = f.add(turn);
            boneTracks[b].push_back(f.add(track));
            if (b != 0)
                continue;
            // Copying the turn sequence gives the translation the same times, duration, repeat
            // mode and valid range, and only its values are replaced with x, y, z triples.
            m3g::KeyframeSequence move = turn;
            move.interpolation = m3g::LINEAR;
            move.componentCount = 3;
            move.values.clear();
            for (const Key& k : t.keys)
                move.values.insert(move.values.end(), k.pose.rootTranslation.begin(),
                                   k.pose.rootTranslation.end());
            track.propertyID = m3g::P_TRANSLATION;
            track.keyframeSequence = f.add(move);
            boneTracks[b].push_back(f.add(track));
        }
    }

    // The vertex buffer and submeshes are added after every animation object.
    const m3g::Index buffer = addVertexBuffer(f, g, kPositionScale);
    const m3g::Index appearance = f.add(m3g::Appearance{});

    m3g::SkinnedMesh mesh;
    mesh.userID = kMeshUserId;
    mesh.vertexBuffer = buffer;
    mesh.submeshes = addSubmeshes(f, g, appearance);

    // Bones from the last up, so that children stand before their parents.
    std::vector<m3g::Index> bone(bones);
    // Runs from the last bone down to 0. A child is only found among later indices, so each child
    // must have a larger index than its parent, or it is never attached.
    for (std::size_t b = bones; b-- > 0;) {
        const Bone& source = g.skeleton.bones[b];
        m3g::Group group;
        group.hasComponentTransform = true;
        // The translation is relative to the parent's joint: a parent at (0, 1, 0) with a child at
        // (0, 1.5, 0.2) gives (0, 0.5, 0.2).
        group.translation =
            source.parent < 0
                ? source.joint
                : sub(source.joint, g.skeleton.bones[static_cast<std::size_t>(source.parent)].joint);
        group.animationTracks = boneTracks[b];
        for (std::size_t c = b + 1; c < bones; ++c)
            if (g.skeleton.bones[c].parent == static_cast<int>(b))
                group.children.push_back(bone[c]);
        bone[b] = f.add(group);
    }
    m3g::Group skeleton;
    // Only bone 0 hangs under the skeleton group, so every other bone is reached only as its
    // descendant.
    skeleton.children = {bone[0]};
    mesh.skeleton = f.add(skeleton);

    // Influences as runs of vertices that share a bone and its weight.
    for (std::size_t b = 0; b < bones; ++b) {
        std::int32_t runWeight = 0;
        std::uint32_t runStart = 0;
        auto close = [&](std::uint32_t end) {
            // Runs of weight 0 are dropped, and closing resets the weight so a final close emits
            // nothing twice.
            if (runWeight > 0)
                mesh.transformReferences.push_back({bone[b], runStart, end - runStart, runWeight});
            runWeight = 0;
        };
        for (std::uint32_t v = 0; v < g.vertices.size(); ++v) {
            const Influence& in = g.vertices[v].influence;
            std::int32_t w = 0;
            for (int k = 0; k < 2; ++k)
                if (in.bone[k] == static_cast<int>(b))
                    w = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(in.weight[k] * 100)));
            if (w != runWeight) {
                close(v);
                runWeight = w;
                runStart = v;
            }
        }
        close(static_cast<std::uint32_t>(g.vertices.size()));
    }
    // Added last so the mesh is the file's last object and its single root.
    f.add(mesh);
    return f;
}

Track trackOf(const Clip& clip, const Table& animations) {
    // The clip id indexes the table's rows, whose columns are the user id, the length in ms, and
    // looping (1 means it loops). The keys are copied unchanged.
    const auto& row = animations.rows[static_cast<std::size_t>(clip.id)];
    return {static_cast<std::uint32_t>(row[0]), static_cast<int>(row[1]), row[2] == 1, clip.keys};
}

// The weapons: the right hand's frame in the held clips, free key poses in the others.
std::vector<Track> weaponTracks(const Geometry& weapons, const Geometry& character,
                                const std::vector<Clip>& clips, const Table& animations) {
    // The latest grip line applies to every following hold line.
    Vec gripAt{};
    Quat gripTurn;
    bool haveGrip = false;
    std::vector<Track> tracks;
    std::set<std::uint32_t> ids;
    const int hand = character.skeleton.find("hand.r");
    if (hand < 0)
        throw Error(character.file + ": the weapons need a bone hand.r");
    // Ids must lie in 2..0xFFFFFFF and be unique among the weapon tracks. The returned reference
    // lives in `tracks`, so it stays valid only until the next call. Every branch that calls this
    // therefore replaces or clears `free`.
    auto newTrack = [&](const Line& line, std::int64_t id) -> Track& {
        if (id < 2 || id > 0xFFFFFFF || !ids.insert(static_cast<std::uint32_t>(id)).second)
            line.fail("controller " + std::to_string(id) + " is not a new id above 1");
        tracks.push_back({static_cast<std::uint32_t>(id), 0, false, {}});
        return tracks.back();
    };
    // The track that bare key lines append to. A clip line sets it, and grip and hold lines clear
    // it, so key lines must directly follow a clip line or its earlier keys.
    Track* free = nullptr;
    // These are the lines readGeometry did not recognise in weapons.txt.
    for (const Line& line : weapons.extra) {
        const std::string& key = line.words[0];
        if (key == "grip") {
            line.expectWords(7, "grip <x y z> <rx ry rz>");
            gripAt = {parseFloat(line, line.words[1]), parseFloat(line, line.words[2]),
                      parseFloat(line, line.words[3])};
            gripTurn = fromEuler(parseFloat(line, line.words[4]), parseFloat(line, line.words[5]),
                                 parseFloat(line, line.words[6]));
            haveGrip = true;
            free = nullptr;
        } else if (key == "hold") {
            line.expectWords(3, "hold <controller id> <animation id>");
            if (!haveGrip)
                line.fail("hold follows the grip line");
            std::int64_t animation = parseNumber(line, line.words[2]);
            auto clip =
                std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.id == animation; });
            if (clip == clips.end())
                line.fail("animation " + std::to_string(animation) + " has no clip in the character");
            Track& t = newTrack(line, parseNumber(line, line.words[1]));
            Track held = trackOf(*clip, animations);
            t.length = held.length;
            t.loops = held.loops;
            // The hand at every key of the clip and halfway between them.
            std::vector<int> times;
            // The hand is sampled at each key and at each midpoint, using integer halves. Keys at
            // 0, 100 and 250 give 0, 50, 100, 175 and 250.
            for (std::size_t k = 0; k < clip->keys.size(); ++k) {
                if (k > 0)
                    times.push_back((clip->keys[k - 1].time + clip->keys[k].time) / 2);
                times.push_back(clip->keys[k].time);
            }
            // Removes adjacent repeats, such as a midpoint of 0 between keys at 0 and 1.
            times.erase(std::unique(times.begin(), times.end()), times.end());
            for (int time : times) {
                BoneFrames fr = frames(character.skeleton, sample(*clip, time));
                auto h = static_cast<std::size_t>(hand);
                Pose pose;
                // The weapon's one bone takes the hand's mesh-space rotation composed with the
                // grip turn. It is placed at the hand's origin plus the grip offset turned by the
                // hand.
                pose.rotation = {fr.rotation[h] * gripTurn};
                pose.rootTranslation = add(fr.origin[h], rotate(fr.rotation[h], gripAt));
                t.keys.push_back({time, pose});
            }
            free = nullptr;
        } else if (key == "clip") {
            line.expectWords(4, "clip <controller id> <name> <length ms>");
            free = &newTrack(line, parseNumber(line, line.words[1]));
            free->length = static_cast<int>(parseNumber(line, line.words[3]));
            if (free->length < 1)
                line.fail("a clip lasts at least 1 ms");
        } else if (free) {
            line.expectWords(7, "<time in %> <rx> <ry> <rz> <x> <y> <z>");
            float percent = parseFloat(line, key);
            // The percentage is converted to ms: 25 % of 800 ms gives 200. Times must start at
            // exactly 0 and rise strictly after rounding, so 1 % and 4 % of a 10 ms clip both
            // round to 0 and fail.
            int time = static_cast<int>(std::lround(percent * free->length / 100.0f));
            if (percent < 0 || percent > 100 ||
                (free->keys.empty() ? time != 0 : time <= free->keys.back().time))
                line.fail("key times start at 0 % and rise to at most 100 %");
            Pose pose;
            pose.rotation = {fromEuler(parseFloat(line, line.words[1]), parseFloat(line, line.words[2]),
                                       parseFloat(line, line.words[3]))};
            pose.rootTranslation = {parseFloat(line, line.words[4]), parseFloat(line, line.words[5]),
                                    parseFloat(line, line.words[6])};
            free->keys.push_back({time, pose});
        } else {
            line.fail("unknown line \"" + key + "\"");
        }
    }
    // Fails for a clip line with no key lines, or a hold on a clip without keys.
    for (const Track& t : tracks)
        if (t.keys.empty())
            throw Error(weapons.file + ": controller " + std::to_string(t.userId) + " has no keys");
    return tracks;
}

Region weaponsRegion(const Geometry& weapons) {
    // Exactly one region is required. Its rectangle bounds the weapons' texture coordinates in
    // checkModels.
    if (weapons.regions.size() != 1)
        throw Error(weapons.file + ": the weapons name one region of the stage atlas");
    return weapons.regions.front();
}

const Table& animationTable(const Database& database) {
    const auto& tables = database.tables();
    auto found = tables.find(defaultpkg::Table::ANIMATIONS);
    if (found == tables.end())
        throw Error("database: table 11 (animations) is missing");
    return found->second;
}

[[noreturn]] void fail(const std::string& name, const std::string& message) {
    throw Error(name + ": " + message);
}

} // namespace

ModelFiles buildModels(const std::string& directory, const Table& animations) {
    ModelFiles out;
    // The clips are read against this geometry, so the skeleton must be read first.
    Geometry character = readGeometry(directory + "/character.txt", kCharacterSubmeshes);
    std::vector<Clip> clips = readClips(directory + "/clips.txt", character, animations);
    std::vector<Track> tracks;
    for (const Clip& clip : clips)
        tracks.push_back(trackOf(clip, animations));
    out.character = assemble(character, tracks);
    out.characterSubmeshes = character.submeshes;
    out.characterSource = character.file;
    // Any line of character.txt the reader did not know is an error, whereas the weapons' extra
    // lines are consumed by weaponTracks.
    for (const Line& line : character.extra)
        line.fail("unknown line \"" + line.words[0] + "\"");

    Geometry weapons = readGeometry(directory + "/weapons.txt", kWeaponSubmeshes);
    // Weapon keys carry one rotation each, and assemble indexes the rotation by bone, so exactly
    // one bone is needed.
    if (weapons.skeleton.bones.size() != 1)
        throw Error(weapons.file + ": the weapons have one bone");
    Region region = weaponsRegion(weapons);
    out.weaponsRegion = {region.x, region.y, region.w, region.h};
    out.weaponsAtlas = weapons.atlas;
    out.characterAtlas = character.atlas;
    out.weapons = assemble(weapons, weaponTracks(weapons, character, clips, animations));
    return out;
}

void checkModels(const ModelFiles& models, const Table& animations) {
    struct Model {
        const m3g::File& file;
        const char* name;
        std::size_t submeshes;
        int atlas;
        std::array<int, 4> area;
    } both[] = {
        {models.character,
         "character.m3g",
         kCharacterSubmeshes,
         models.characterAtlas,
         {0, 0, models.characterAtlas, models.characterAtlas}},
        {models.weapons, "weapons.m3g", kWeaponSubmeshes, models.weaponsAtlas, models.weaponsRegion},
    };
    for (const Model& m : both) {
        std::vector<m3g::Index> roots = m3g::roots(m.file);
        // This is the index of the last object written.
        const m3g::Index last = m.file.indexOf(m.file.objects.size() - 1);
        // The file must have exactly one object that nothing references, and it must be the last
        // one.
        if (roots.size() != 1 || roots[0] != last)
            fail(m.name, "one root, written last, is needed");
        const auto* mesh = std::get_if<m3g::SkinnedMesh>(m.file.find(last));
        if (!mesh || mesh->userID != kMeshUserId)
            fail(m.name, "the root is a SkinnedMesh with user id 1");
        if (mesh->submeshes.size() != m.submeshes)
            fail(m.name,
                 std::to_string(mesh->submeshes.size()) + " submeshes, not " + std::to_string(m.submeshes));
        for (const m3g::Object& object : m.file.objects) {
            if (const auto* c = std::get_if<m3g::AnimationController>(&object))
                if (c->weight != 0 || c->activeIntervalStart != 0 || c->activeIntervalEnd <= 0)
                    fail(m.name, "controller " + std::to_string(c->userID) +
                                     " needs weight 0 and an interval [0, E > 0)");
            if (const auto* vb = std::get_if<m3g::VertexBuffer>(&object))
                for (const m3g::TexCoordArray& tc : vb->texCoordArrays) {
                    const auto* array = std::get_if<m3g::VertexArray>(m.file.find(tc.texCoords));
                    // The scale times the atlas size must equal exactly 1, so that the stored
                    // integers are texels; an atlas of 256 needs a scale of 1/256.
                    if (!array || tc.scale * static_cast<float>(m.atlas) != 1.0f)
                        fail(m.name, "texture coordinates are texels of the atlas");
                    for (std::size_t i = 0; i < array->values.size(); ++i) {
                        // Values alternate u and v, and i % 2 picks x or y. A region {64, 0, 32,
                        // 16} allows u in 64..96 and v in 0..16, both bounds inclusive.
                        int v = array->values[i], lo = m.area[i % 2], hi = lo + m.area[2 + i % 2];
                        if (v < lo || v > hi)
                            fail(m.name, "texture coordinate " + std::to_string(v) + " of vertex " +
                                             std::to_string(i / 2) + " lies outside texels " +
                                             std::to_string(lo) + "-" + std::to_string(hi));
                    }
                }
        }
    }
    // Maps each nonzero user id to whether it marks a controller, taking alternative 0 of
    // m3g::Object as a controller. The first object carrying an id decides its flag, and later
    // objects with the same id keep it.
    auto controllerIds = [](const m3g::File& file) {
        std::map<std::uint32_t, bool> ids; // id -> is a controller
        for (const m3g::Object& object : file.objects)
            if (const m3g::Object3D* c = m3g::common(object); c && c->userID != 0)
                ids[c->userID] = ids.count(c->userID) ? ids[c->userID] : object.index() == 0;
        return ids;
    };
    auto character = controllerIds(models.character);
    // A table user id that is absent from character.m3g passes, but one that is present must
    // belong to a controller.
    for (std::size_t row = 0; row < animations.rows.size(); ++row) {
        auto found = character.find(static_cast<std::uint32_t>(animations.rows[row][0]));
        if (found != character.end() && !found->second)
            throw Error(animations.whereRow(row) + ": user id " + std::to_string(animations.rows[row][0]) +
                        " names an object of character.m3g that is not a controller");
    }
    auto weapons = controllerIds(models.weapons);
    // Every id in kWeaponControllers must exist in weapons.m3g and be a controller.
    for (std::uint32_t id : kWeaponControllers)
        if (!weapons.count(id) || !weapons[id])
            throw Error("weapons.m3g: controller " + std::to_string(id) + " is missing");
}

ModelFiles writeModels(const std::string& directory, const Database& database, const std::string& out) {
    // Throws before any model is built when the database has no animation table.
    const Table& animations = animationTable(database);
    ModelFiles models = buildModels(directory, animations);
    // Checking comes before writing, so a failed check leaves neither file written.
    checkModels(models, animations);
    const m3g::Rules rules{.gameModel = true};
    writeFile(out + "/character.m3g", m3g::write(models.character, m3g::Compression::Zlib, rules));
    writeFile(out + "/weapons.m3g", m3g::write(models.weapons, m3g::Compression::Zlib, rules));
    return models;
}

} // namespace bundle::models
