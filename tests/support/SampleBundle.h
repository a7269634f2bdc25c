#pragma once
// The built sample bundle (build/shell/bundle) read into the game as its start-up and
// loads read it: the database, the outfit tables with every image, the platform's
// system fonts and the font file, and every string. For tests and benchmarks that draw
// the game's real texts and sprites.
//
//     defaultpkg::StaticData::__clinit();
//     AppZEBKROX::Instance = new AppZEBKROX();
//     testing_support::SampleBundle bundle;   // installs the files backend
//     ASSERT_TRUE(bundle.load()) << bundle.error;
//
// The bundle is read in place through a PosixFiles backend over it (documents in a
// fresh temporary folder), installed for the object's life.

#include <memory>
#include <string>

#include "platform/Files.h"

namespace testing_support {

class VirtualPlatform;

class SampleBundle {
public:
    SampleBundle();
    // A bundle of the same layout elsewhere, such as a copy with some files replaced.
    explicit SampleBundle(const std::string& bundleDirectory);
    ~SampleBundle();
    SampleBundle(const SampleBundle&) = delete;
    SampleBundle& operator=(const SampleBundle&) = delete;

    static std::string directory();
    // Copies the built bundle's database ("dbmeta", "db", "dbgame") into a virtual
    // platform's bundle, for tests that read its tables without the rest.
    static void installDatabase(VirtualPlatform& platform);

    // Reads everything; false with `error` set when a part could not be read.
    bool load();
    std::string error;

private:
    std::string documents_;
    std::unique_ptr<host::PosixFiles> files_;
};

} // namespace testing_support
