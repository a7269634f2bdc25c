/*
 * Points the platform's file access at a bundle directory for the object's life, with a scratch
 * documents directory unique to each instance. It then runs the game's database, outfit, font and
 * string set-up against that bundle. The constructor installs the files object, and the destructor
 * uninstalls it before freeing it. load stops at the first stage that fails and leaves the reason
 * in error.
 */
#include "SampleBundle.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "defaultpkg/AppZEBKROX.h"
#include "support/VirtualPlatform.h"

namespace testing_support {

using defaultpkg::AppZEBKROX;

SampleBundle::SampleBundle() : SampleBundle(directory()) {}

SampleBundle::SampleBundle(const std::string& bundleDirectory) {
    // The process id plus this counter keep each instance's documents path distinct, both within
    // one process and across test processes.
    static int counter = 0;
    documents_ = (std::filesystem::temp_directory_path() /
                  ("krox-sample-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                     .string();
    files_ = std::make_unique<host::PosixFiles>(bundleDirectory, documents_);
    host::Files::install(files_.get());
}

SampleBundle::~SampleBundle() {
    // The files object is uninstalled before it is freed, so nothing is left pointing at it.
    // Errors from the removal are ignored so destruction does not throw.
    host::Files::install(nullptr);
    files_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(documents_, ignored);
}

std::string SampleBundle::directory() {
    return std::string(KROX_BINARY_DIR) + "/shell/bundle";
}

void SampleBundle::installDatabase(VirtualPlatform& platform) {
    for (const char* name : {"dbmeta", "db", "dbgame"}) {
        // A file that cannot be opened yields an empty string, so it is still added, as an empty
        // resource.
        std::ifstream in(directory() + "/" + name, std::ios::binary);
        platform.addResource(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

bool SampleBundle::load() {
    if (!AppZEBKROX::_initializeDatabase()) {
        error = "the database of " + directory() + " cannot be read";
        return false;
    }
    // Every group: a mask with every bit.
    auto everything = AppZEBKROX::Array<std::int8_t>::create(6);
    for (std::int8_t& b : *everything.get())
        b = -1;
    AppZEBKROX::_resourceGroupsToLoadLoader = everything;

    AppZEBKROX::_initOutfitSupport();
    if (AppZEBKROX::_outfitsShortData == nullptr || AppZEBKROX::_outfitsShortData[0] == nullptr) {
        error = "the outfits of " + directory() + " cannot be read";
        return false;
    }
    // The image loads are stepped until _loadNextImage reports done, with a failure after more
    // than 100000 unfinished steps so a stalled loader cannot hang the test.
    if (AppZEBKROX::_prepareOutfitResourceLoading() > 0)
        for (int steps = 0; !AppZEBKROX::_loadNextImage(); ++steps)
            if (steps > 100000) {
                error = "the outfit images do not finish loading";
                return false;
            }

    AppZEBKROX::_initPlatformBasicData();
    AppZEBKROX::_initFontSupport();

    AppZEBKROX::_initStringSupport();
    if (AppZEBKROX::_prepareStringResourceLoading() > 0)
        for (int steps = 0; AppZEBKROX::_openStringDataStreamIfNeeded(), !AppZEBKROX::_loadNextString();
             ++steps)
            if (steps > 100000) {
                error = "the strings do not finish loading";
                return false;
            }
    return true;
}

} // namespace testing_support
