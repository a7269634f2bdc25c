#pragma once
// Files: the read-only bundle directory and the writable documents directory.
//
// The runtime resolves names to paths in one of the two directories and opens them
// here. PosixFiles is the real backend over two given directories; TempFiles makes
// both directories fresh under /tmp for tests, removes them at the end, and can make
// writes or reads fail after a given number of bytes and opening for reading fail (to
// test that saves survive a failing disk or exhausted descriptors), and report any
// free space. Paths are UTF-8.

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class InputFile {
public:
    virtual ~InputFile() = default;
    // Up to n bytes; the count read, 0 at the end of the file, -1 on error.
    virtual std::int64_t read(void* buffer, std::int64_t n) = 0;
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Writes all n bytes or fails; false on failure (the file may then hold a part).
    virtual bool write(const void* data, std::int64_t n) = 0;
    // Pushes the data to the disk (fsync); false on failure.
    virtual bool sync() = 0;
    // false when the file could not be closed cleanly.
    virtual bool close() = 0;
};

class Files {
public:
    virtual ~Files() = default;

    virtual const std::string& bundleDirectory() const = 0;
    virtual const std::string& documentsDirectory() const = 0;

    // Null when the file cannot be opened or is not a regular file (a folder, a FIFO,
    // a device).
    virtual std::unique_ptr<InputFile> openRead(const std::string& path) = 0;
    // Creates the file when missing; without append it starts empty. Null on failure.
    virtual std::unique_ptr<OutputFile> openWrite(const std::string& path, bool append) = 0;
    virtual bool exists(const std::string& path) = 0;
    // The size in bytes, -1 when unknown.
    virtual std::int64_t size(const std::string& path) = 0;
    // Replaces `to` by `from` atomically (rename, then sync of the directory).
    virtual bool replace(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Free bytes on the file system of `path`; 0 when unknown.
    virtual std::uint64_t freeSpace(const std::string& path) = 0;

    // The installed backend; by default PosixFiles over defaultBundleDirectory() and
    // defaultDocumentsDirectory().
    static Files& current();
    static void install(Files* files);

    // "bundle" beside the running executable.
    static std::string defaultBundleDirectory();
    // $XDG_DATA_HOME/krox (when absolute), or .local/share/krox in the home folder;
    // empty when there is no home folder either.
    static std::string defaultDocumentsDirectory();
};

class PosixFiles : public Files {
public:
    // Creates the documents directory (and its parents) when missing.
    PosixFiles(std::string bundleDirectory, std::string documentsDirectory);

    const std::string& bundleDirectory() const override { return bundle_; }
    const std::string& documentsDirectory() const override { return documents_; }
    std::unique_ptr<InputFile> openRead(const std::string& path) override;
    std::unique_ptr<OutputFile> openWrite(const std::string& path, bool append) override;
    bool exists(const std::string& path) override;
    std::int64_t size(const std::string& path) override;
    bool replace(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    std::uint64_t freeSpace(const std::string& path) override;

protected:
    // Let a test backend cut writes short (how many of n bytes may be written now),
    // fail reads (-1) and refuse to open files for reading.
    virtual std::int64_t allowWrite(std::int64_t n) { return n; }
    virtual std::int64_t allowRead(std::int64_t n) { return n; }
    virtual bool allowOpenRead() { return true; }

private:
    class PosixInputFile;
    class PosixOutputFile;
    std::string bundle_;
    std::string documents_;
};

class TempFiles final : public PosixFiles {
public:
    TempFiles();
    ~TempFiles() override;

    // After `bytes` more bytes have been written (over all files), every write fails.
    // A negative budget removes the limit.
    void failWritesAfter(std::int64_t bytes) { budget_ = bytes; }
    // The same for reads: after `bytes` more bytes, every read reports an error.
    void failReadsAfter(std::int64_t bytes) { readBudget_ = bytes; }
    // Opening a file for reading fails, as when the process has no descriptor left.
    void failOpensForReading(bool fail) { failOpens_ = fail; }
    // freeSpace reports `bytes` for every path; a negative figure goes back to the
    // real file system's.
    void setFreeSpace(std::int64_t bytes) { freeSpace_ = bytes; }

    std::uint64_t freeSpace(const std::string& path) override;

protected:
    std::int64_t allowWrite(std::int64_t n) override;
    std::int64_t allowRead(std::int64_t n) override;
    bool allowOpenRead() override { return !failOpens_; }

private:
    explicit TempFiles(const std::string& root);
    std::string root_;
    std::int64_t budget_ = -1;
    std::int64_t readBudget_ = -1;
    bool failOpens_ = false;
    std::int64_t freeSpace_ = -1;
};

// Creates `path` and its missing parents; true when it exists as a directory afterwards,
// else `error` (when given) says why, as the system does ("Permission denied").
bool makeDirectories(const std::string& path, std::string* error = nullptr);

// True when `path` names a directory (through links), as a program checks the folders
// its arguments name.
bool isDirectory(const std::string& path);

// $HOME when it is absolute, else the user's home folder in the password database;
// empty when neither gives one.
std::string homeDirectory();

} // namespace host
