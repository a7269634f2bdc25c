/*
 * Serves the runtime's reads from two folders. PosixFiles gets `first` as its bundle folder, and
 * openRead, exists and size each route their path through locate before the base class sees it.
 */
#include "tools/m3gview/ReferenceFolders.h"

namespace m3gview {

ReferenceFolders::ReferenceFolders(std::string first, std::string second)
    : PosixFiles(std::move(first), std::string()), second_(std::move(second)) {}

std::string ReferenceFolders::locate(const std::string& path) {
    const std::string prefix = bundleDirectory() + "/";
    // Example: bundle "m" and second "b" turn a missing "m/t.png" into "b/t.png" when that exists.
    // Paths outside the bundle prefix pass through unchanged.
    if (second_.empty() || path.compare(0, prefix.size(), prefix) != 0 || PosixFiles::exists(path))
        return path;
    std::string other = second_ + "/" + path.substr(prefix.size());
    return PosixFiles::exists(other) ? other : path;
}

std::unique_ptr<host::InputFile> ReferenceFolders::openRead(const std::string& path) {
    return PosixFiles::openRead(locate(path));
}

bool ReferenceFolders::exists(const std::string& path) {
    return PosixFiles::exists(locate(path));
}

std::int64_t ReferenceFolders::size(const std::string& path) {
    return PosixFiles::size(locate(path));
}

} // namespace m3gview
