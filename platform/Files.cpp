/*
 * Implements file access over POSIX calls, and each operation first asks the backend's hooks
 * whether a test refuses it. PosixFiles opens descriptors and wraps them in file objects that keep
 * a reference to it, so their reads and writes pass through allowRead and allowWrite and record
 * errors through setFailure. For that reason the Files object must outlive them. TempFiles
 * overrides these hooks with byte budgets, denial lists and a watcher, and deletes its temporary
 * root when it is destroyed. A process-wide pointer selects the installed backend.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// Not owned; install(nullptr) makes current() fall back to the default PosixFiles.
Files* installed = nullptr;

// The text before the last slash: "save.dat" gives ".", "/save" gives "/" and "a/b/c" gives "a/b".
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the folder's entries so that a rename inside it survives a crash; false when the folder
// cannot be opened or flushed.
bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

class PosixFiles::PosixInputFile final : public InputFile {
public:
    PosixInputFile(PosixFiles& owner, int fd) : owner_(owner), fd_(fd) {}
    ~PosixInputFile() override { ::close(fd_); }
    std::int64_t read(void* buffer, std::int64_t n) override {
        // Only positive counts consult the budget; a refused read is reported as an I/O error
        // without touching the descriptor.
        std::int64_t allowed = n > 0 ? owner_.allowRead(n) : n;
        if (allowed < 0) {
            owner_.setFailure(std::strerror(EIO));
            return -1;
        }
        // Retries when a signal interrupts the read; any other error is recorded and -1 is
        // returned.
        for (;;) {
            ssize_t got = ::read(fd_, buffer, static_cast<size_t>(allowed));
            if (got >= 0)
                return got;
            if (errno != EINTR) {
                owner_.setFailure(std::strerror(errno));
                return got;
            }
        }
    }

private:
    PosixFiles& owner_;
    int fd_;
};

class PosixFiles::PosixOutputFile final : public OutputFile {
public:
    PosixOutputFile(PosixFiles& owner, int fd, std::string path)
        : owner_(owner), fd_(fd), path_(std::move(path)) {}
    ~PosixOutputFile() override { close(); }

    bool write(const void* data, std::int64_t n) override {
        if (fd_ < 0)
            return false;
        auto* bytes = static_cast<const unsigned char*>(data);
        while (n > 0) {
            // Each pass writes at most what the budget allows and advances by what the system
            // took, so short writes loop. A budget of 0 ends the loop as an I/O error, and the
            // bytes written before it stay in the file.
            std::int64_t allowed = owner_.allowWrite(n);
            if (allowed <= 0) {
                owner_.setFailure(std::strerror(EIO));
                return false;
            }
            ssize_t put = ::write(fd_, bytes, static_cast<size_t>(allowed));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                owner_.setFailure(std::strerror(errno));
                return false;
            }
            bytes += put;
            n -= put;
        }
        return true;
    }

    bool sync() override {
        if (fd_ >= 0 && ::fsync(fd_) == 0)
            return true;
        // A closed file fails with EBADF rather than a stale errno.
        owner_.setFailure(std::strerror(fd_ < 0 ? EBADF : errno));
        return false;
    }

    bool close() override {
        // Repeated closes, the destructor's included, return true without reporting again.
        if (fd_ < 0)
            return true;
        bool ok = ::close(fd_) == 0;
        if (!ok)
            owner_.setFailure(std::strerror(errno));
        // The descriptor is dropped even when close fails, and the watcher hears "written" either
        // way.
        fd_ = -1;
        owner_.written(path_);
        return ok;
    }

private:
    PosixFiles& owner_;
    int fd_;
    std::string path_;
};

Files& Files::current() {
    // The fallback is made only when it is used: its constructor makes the default
    // documents folder, which a program given another folder must not create.
    if (installed)
        return *installed;
    static PosixFiles real(defaultBundleDirectory(), defaultDocumentsDirectory());
    return real;
}

void Files::install(Files* files) {
    installed = files;
}

std::string Files::defaultBundleDirectory() {
    std::error_code ec;
    // When the link cannot be read, a "bundle" folder relative to the working directory is used.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "bundle";
    return (exe.parent_path() / "bundle").string();
}

std::string Files::defaultDocumentsDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as is a relative HOME in homeDirectory.
    if (data && *data == '/')
        return std::string(data) + "/krox";
    std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.local/share/krox";
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    // Without HOME (a service, env -i): the user's entry in the password database.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to give; 16384 bytes are used then.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}

bool makeDirectories(const std::string& path, std::string* error) {
    std::error_code made, checked;
    std::filesystem::create_directories(path, made);
    // Success is judged by the result, not by the creation error, so a folder that already exists
    // succeeds; a plain file at the path gives "it is not a folder".
    if (std::filesystem::is_directory(path, checked))
        return true;
    if (error)
        *error = made ? made.message() : "it is not a folder";
    return false;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PosixFiles::PosixFiles(std::string bundleDirectory, std::string documentsDirectory)
    : bundle_(std::move(bundleDirectory)), documents_(std::move(documentsDirectory)) {
    // The result is ignored: a documents folder that cannot be made shows up as failures of later
    // calls.
    makeDirectories(documents_);
}

bool PosixFiles::refused(Call call, const std::string& path) {
    const int error = refusal(call, path);
    if (error == 0)
        return false;
    setFailure(std::strerror(error));
    return true;
}

std::unique_ptr<InputFile> PosixFiles::openRead(const std::string& path) {
    if (refused(Call::OPEN_READ, path))
        return nullptr;
    // Opened without blocking, so that a FIFO or a device does not hold the program
    // until a writer comes: only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        setFailure(std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    // F_SETFL ignores the access-mode bits, so passing O_RDONLY clears O_NONBLOCK and reads of the
    // regular file block as usual. If fstat fails, st stays zeroed and the reason given is "not a
    // regular file".
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        setFailure(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(*this, fd);
}

std::unique_ptr<OutputFile> PosixFiles::openWrite(const std::string& path, bool append) {
    if (refused(Call::OPEN_WRITE, path))
        return nullptr;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    // The 0644 mode applies only when the file is created, and the umask still applies to it.
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        setFailure(std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<PosixOutputFile>(*this, fd, path);
}

bool PosixFiles::exists(const std::string& path) {
    // UNKNOWN counts as absent here; callers that need the difference use presence.
    return presence(path) == Presence::PRESENT;
}

Files::Presence PosixFiles::presence(const std::string& path) {
    if (refused(Call::LOOK_UP, path))
        return Presence::UNKNOWN;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return Presence::PRESENT;
    // Only a name the folder does not hold is missing; a folder that may not be
    // searched (EACCES) or cannot be read (EIO) does not say.
    if (errno == ENOENT || errno == ENOTDIR)
        return Presence::MISSING;
    setFailure(std::strerror(errno));
    return Presence::UNKNOWN;
}

std::string PosixFiles::cannotRead(const std::string& folder) {
    // A test refusal wins over the real permission check.
    if (int error = refusal(Call::READ_FOLDER, folder))
        return std::strerror(error);
    // The effective ids, as open uses them.
    return ::faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) == 0 ? "" : std::strerror(errno);
}

std::string PosixFiles::cannotWrite(const std::string& folder) {
    if (int error = refusal(Call::WRITE_FOLDER, folder))
        return std::strerror(error);
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? "" : std::strerror(errno);
}

std::int64_t PosixFiles::size(const std::string& path) {
    // No refusal check and no failure text: -1 alone signals a missing or unreadable path.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return st.st_size;
}

bool PosixFiles::replace(const std::string& from, const std::string& to) {
    // Both paths are checked because the rename touches both folders; a refusal of either leaves
    // the files as they were.
    if (refused(Call::REPLACE, from) || refused(Call::REPLACE, to))
        return false;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        setFailure(std::strerror(errno));
        return false;
    }
    // The watcher hears of the replace before the folder is synced, so a test can stop between the
    // two steps.
    replaced(to);
    if (syncDirectory(parentOf(to)))
        return true;
    setFailure(std::strerror(errno));
    return false;
}

bool PosixFiles::remove(const std::string& path) {
    if (refused(Call::REMOVE, path))
        return false;
    if (::unlink(path.c_str()) == 0)
        return true;
    setFailure(std::strerror(errno));
    return false;
}

std::uint64_t PosixFiles::freeSpace(const std::string& path) {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0)
        return 0;
    // The blocks available to an unprivileged user times the fragment size, with the product taken
    // in 64 bits.
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

namespace {
std::string makeTempRoot() {
    // mkdtemp replaces the X's in place; if it cannot make the folder, the process aborts.
    std::string pattern = "/tmp/krox-files-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}
} // namespace

TempFiles::TempFiles() : TempFiles(makeTempRoot(), std::string()) {}

TempFiles::TempFiles(const std::string& bundleDirectory) : TempFiles(makeTempRoot(), bundleDirectory) {}

TempFiles::TempFiles(const std::string& root, const std::string& bundle)
    : PosixFiles(bundle.empty() ? root + "/bundle" : bundle, root + "/documents"), root_(root) {
    // With no bundle given, the bundle folder goes under the root; a given bundle that already
    // exists is left untouched.
    makeDirectories(bundleDirectory());
}

TempFiles::~TempFiles() {
    std::error_code ec;
    // Errors are ignored, and a given bundle outside the root is not removed.
    std::filesystem::remove_all(root_, ec);
}

std::uint64_t TempFiles::freeSpace(const std::string& path) {
    return freeSpace_ < 0 ? PosixFiles::freeSpace(path) : static_cast<std::uint64_t>(freeSpace_);
}

// With a budget of 10 and a 25-byte write, the first pass gets 10 and leaves 0, the next pass gets
// 0, and the write fails with 10 bytes in the file.
std::int64_t TempFiles::allowWrite(std::int64_t n) {
    if (budget_ < 0)
        return n;
    std::int64_t allowed = n < budget_ ? n : budget_;
    budget_ -= allowed;
    return allowed;
}

int TempFiles::refusal(Call call, const std::string& path) {
    // Running out of descriptors is simulated before any denial, and only for opening to read.
    if (call == Call::OPEN_READ && failOpens_)
        return EMFILE;
    const std::string folder = parentOf(path);
    // Returns the error of the first denial that names either path; passing the same path twice
    // checks a single path.
    auto denied = [](const std::vector<Denial>& list, const std::string& a, const std::string& b) {
        for (const Denial& d : list)
            if (d.path == a || d.path == b)
                return d.error;
        return 0;
    };
    switch (call) {
    case Call::OPEN_READ:
        return denied(readDenied_, path, folder);
    case Call::LOOK_UP: // a file of mode 000 still shows; a folder of mode 000 hides its files
        return denied(readDenied_, folder, folder);
    case Call::READ_FOLDER:
        return denied(readDenied_, path, path);
    case Call::OPEN_WRITE:
        return denied(writeDenied_, path, folder);
    case Call::REPLACE: // renaming needs the folder, not the file
    case Call::REMOVE:
        return denied(writeDenied_, folder, folder);
    case Call::WRITE_FOLDER:
        return denied(writeDenied_, path, path);
    }
    return 0;
}

void TempFiles::written(const std::string& path) {
    if (watcher_)
        watcher_("written", path);
}

void TempFiles::replaced(const std::string& path) {
    if (watcher_)
        watcher_("replaced", path);
}

// Unlike writes, an empty budget fails at once with -1. With a budget of 5, an 8-byte read returns
// 5 bytes and the next read reports an error.
std::int64_t TempFiles::allowRead(std::int64_t n) {
    if (readBudget_ < 0)
        return n;
    if (readBudget_ == 0)
        return -1;
    std::int64_t allowed = n < readBudget_ ? n : readBudget_;
    readBudget_ -= allowed;
    return allowed;
}

} // namespace host
