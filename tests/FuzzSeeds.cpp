// krox_fuzz_seeds <corpus directory>: writes the fuzz targets' seeds that our own
// writers make (scripts/fuzz-seeds runs it on fuzz/corpus): the bundle builder's test
// scenes, damaged scenes and texture pieces, the M3G reader tests' sample and corrupt
// files, and the audio readers' seeds made from the sample bundle's sounds. A seed whose bytes are already
// there is left alone; every file it writes is named as new or changed, and a last line counts them all.
// --check writes nothing and fails when the corpus lacks a seed or holds another version of it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/M3GCorpus.h"
#include "tools/bundle/Sounds.h"
#include "tools/bundle/TestScenes.h"

namespace fs = std::filesystem;

namespace {

bool sameBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    const bool check = argc == 3 && first == "--check";
    if (!(argc == 2 && first[0] != '-') && !check) {
        std::fputs("usage: krox_fuzz_seeds [--check] <corpus directory>\n"
                   "Writes the seeds of the m3g, tex, vorbis, mp3 and midi fuzz targets under the\n"
                   "directory (the repository's fuzz/corpus) and names each file it adds or\n"
                   "changes; --check writes nothing and fails when a seed is missing or differs.\n",
                   first == "--help" ? stdout : stderr);
        return first == "--help" ? 0 : 2;
    }
    const fs::path corpus = argv[argc - 1];
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    for (bundle::scenes::Seed& seed : bundle::scenes::fuzzSeeds())
        seeds.emplace_back(std::move(seed.path), std::move(seed.bytes));
    for (auto& [name, bytes] : krox::test::m3gReaderSeeds())
        seeds.emplace_back("m3g/" + name, std::move(bytes));
    for (bundle::SoundSeed& seed : bundle::soundFuzzSeeds(std::string(KROX_SOURCE_DIR) + "/data/sounds.txt"))
        seeds.emplace_back(std::move(seed.path), std::move(seed.bytes));

    int added = 0, changed = 0;
    for (const auto& [name, bytes] : seeds) {
        const fs::path path = corpus / name;
        if (sameBytes(path, bytes))
            continue;
        const bool existed = fs::exists(path);
        (existed ? changed : added) += 1;
        if (check) {
            std::printf("%s %s\n", existed ? "differs" : "missing", path.c_str());
            continue;
        }
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "krox_fuzz_seeds: %s: cannot write the file\n", path.c_str());
            return 1;
        }
        std::printf("%s %s\n", existed ? "changed" : "new    ", path.c_str());
    }
    // Files no writer makes (a crash input kept as a seed, a seed of an older name).
    std::size_t others = 0;
    for (const char* folder : {"m3g", "tex", "vorbis", "mp3", "midi"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(corpus / folder, ec)) {
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            others += std::none_of(seeds.begin(), seeds.end(),
                                   [&](const auto& seed) { return seed.first == name; });
        }
    }
    if (check) {
        if (added + changed == 0)
            return 0;
        std::printf("krox_fuzz_seeds: %d of %zu seeds in %s differ from what the writers make: run "
                    "scripts/fuzz-seeds and commit them\n",
                    added + changed, seeds.size(), corpus.c_str());
        return 1;
    }
    std::printf("krox_fuzz_seeds: %zu seeds in %s: %d new, %d changed, %zu as they were; %zu other files "
                "left alone\n",
                seeds.size(), corpus.c_str(), added, changed, seeds.size() - std::size_t(added + changed),
                others);
    return 0;
}
