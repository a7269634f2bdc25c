#pragma once
// The folders the viewer's external references are found in: the runtime resolves a
// reference as a bundle resource (the bundle folder + "/" + the name), and this backend
// serves that bundle from the folder of the file being viewed first and from a second
// folder (the viewer's --bundle) when the name is not there. Only reading goes
// anywhere: the viewer writes nothing through the runtime.
//
// The names themselves are checked by the reader (a plain name: no folder, "..",
// absolute path or scheme), so a lookup never leaves the two folders.

#include <string>

#include "platform/Files.h"

namespace m3gview {

class ReferenceFolders final : public host::PosixFiles {
public:
    // `first` serves as the bundle; `second` (may be empty) is searched after it.
    ReferenceFolders(std::string first, std::string second);

    std::unique_ptr<host::InputFile> openRead(const std::string& path) override;
    bool exists(const std::string& path) override;
    std::int64_t size(const std::string& path) override;

    // The path a bundle path is read from: itself when it exists, else the same name in
    // the second folder when that exists there, else itself.
    std::string locate(const std::string& path);

private:
    std::string second_;
};

// Installs `files` as the runtime's backend until the end of the scope.
class InstalledFiles {
public:
    explicit InstalledFiles(host::Files& files) : previous_(&host::Files::current()) {
        host::Files::install(&files);
    }
    ~InstalledFiles() { host::Files::install(previous_); }
    InstalledFiles(const InstalledFiles&) = delete;
    InstalledFiles& operator=(const InstalledFiles&) = delete;

private:
    host::Files* previous_;
};

} // namespace m3gview
