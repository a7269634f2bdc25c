#pragma once
// M3G files of many shapes for the reader's tests and the fuzz target's seeds: small
// scenes stored, zlib and split, and one file for each way the reader must refuse a
// file (the row's error key says which), built with M3GFixtures.h.

#include <string>
#include <utility>
#include <vector>

#include "support/M3GFixtures.h"

namespace krox::test {

// A camera, a group (with the given tracks) and a world holding both, from index first.
std::vector<M3GObject> worldScene(int first = 2, std::vector<int> groupTracks = {});
// One scene section of `objects`: 0 stored, 1 zlib.
Bytes fileOf(std::vector<M3GObject> objects, int compression = 0);
// `levels` groups, each the parent of the next.
std::vector<M3GObject> chain(int levels);
// At `first`: a sequence of the keys, a controller, a track of `property` on them.
std::vector<M3GObject> animated(int property, std::vector<m3g::Key> keys = {{0, {1.0f}}}, int first = 2);
std::vector<M3GObject> plus(std::vector<M3GObject> a, std::vector<M3GObject> b);

struct CorruptFile {
    const char* what;
    Bytes file;
    const char* key; // Loader::errorKey() after the load fails
};
// One row per fault the reader refuses.
std::vector<CorruptFile> corruptFiles();
// Files of several shapes: stored, zlib, split, with tracks and a skipped object.
std::vector<Bytes> sampleFiles();

// The seeds these files give the M3G fuzz target, by file name: the sample files, two
// files with external references and every corrupt file.
std::vector<std::pair<std::string, Bytes>> m3gReaderSeeds();

} // namespace krox::test
