#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

Files* installed = nullptr;

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
        std::int64_t allowed = n > 0 ? owner_.allowRead(n) : n;
        if (allowed < 0)
            return -1;
        for (;;) {
            ssize_t got = ::read(fd_, buffer, static_cast<size_t>(allowed));
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    PosixFiles& owner_;
    int fd_;
};

class PosixFiles::PosixOutputFile final : public OutputFile {
public:
    PosixOutputFile(PosixFiles& owner, int fd) : owner_(owner), fd_(fd) {}
    ~PosixOutputFile() override { close(); }

    bool write(const void* data, std::int64_t n) override {
        if (fd_ < 0)
            return false;
        auto* bytes = static_cast<const unsigned char*>(data);
        while (n > 0) {
            std::int64_t allowed = owner_.allowWrite(n);
            if (allowed <= 0)
                return false;
            ssize_t put = ::write(fd_, bytes, static_cast<size_t>(allowed));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes += put;
            n -= put;
        }
        return true;
    }

    bool sync() override { return fd_ >= 0 && ::fsync(fd_) == 0; }

    bool close() override {
        if (fd_ < 0)
            return true;
        bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    PosixFiles& owner_;
    int fd_;
};

Files& Files::current() {
    static PosixFiles real(defaultBundleDirectory(), defaultDocumentsDirectory());
    return installed ? *installed : real;
}

void Files::install(Files* files) {
    installed = files;
}

std::string Files::defaultBundleDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "bundle";
    return (exe.parent_path() / "bundle").string();
}

std::string Files::defaultDocumentsDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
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
    makeDirectories(documents_);
}

std::unique_ptr<InputFile> PosixFiles::openRead(const std::string& path) {
    if (!allowOpenRead())
        return nullptr;
    // Opened without blocking, so that a FIFO or a device does not hold the program
    // until a writer comes: only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(*this, fd);
}

std::unique_ptr<OutputFile> PosixFiles::openWrite(const std::string& path, bool append) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PosixOutputFile>(*this, fd);
}

bool PosixFiles::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::int64_t PosixFiles::size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return st.st_size;
}

bool PosixFiles::replace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    return syncDirectory(parentOf(to));
}

bool PosixFiles::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::uint64_t PosixFiles::freeSpace(const std::string& path) {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

namespace {
std::string makeTempRoot() {
    std::string pattern = "/tmp/krox-files-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}
} // namespace

TempFiles::TempFiles() : TempFiles(makeTempRoot()) {}

TempFiles::TempFiles(const std::string& root)
    : PosixFiles(root + "/bundle", root + "/documents"), root_(root) {
    makeDirectories(bundleDirectory());
}

TempFiles::~TempFiles() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::uint64_t TempFiles::freeSpace(const std::string& path) {
    return freeSpace_ < 0 ? PosixFiles::freeSpace(path) : static_cast<std::uint64_t>(freeSpace_);
}

std::int64_t TempFiles::allowWrite(std::int64_t n) {
    if (budget_ < 0)
        return n;
    std::int64_t allowed = n < budget_ ? n : budget_;
    budget_ -= allowed;
    return allowed;
}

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
