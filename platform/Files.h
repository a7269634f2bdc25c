#pragma once
// Files: the read-only bundle directory and the writable documents directory.
//
// The runtime resolves names to paths in one of the two directories and opens them
// here. PosixFiles is the real backend over two given directories; TempFiles makes
// both directories fresh under /tmp for tests (or takes a given bundle), removes them at
// the end, and can make writes or reads fail after a given number of bytes, refuse
// calls as the system refuses them without permission, and report any free space (to
// test that saves survive a failing disk, exhausted descriptors and folders the user
// may not read or write, which root's tests cannot make with file modes). Paths are
// UTF-8.
//
// A failing call says why through failure(), as errno does: the caller clears it before
// the calls whose failure it must explain.

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Whether `path` is there; UNKNOWN when the system will not say (a folder on the way
    // that may not be searched): that is not "missing".
    enum class Presence { MISSING, PRESENT, UNKNOWN };
    virtual Presence presence(const std::string& path) = 0;
    // Why the files of `folder` cannot be found and read, or made and replaced, in the
    // system's words; "" when they can.
    virtual std::string cannotRead(const std::string& folder) = 0;
    virtual std::string cannotWrite(const std::string& folder) = 0;
    // The size in bytes, -1 when unknown.
    virtual std::int64_t size(const std::string& path) = 0;
    // Replaces `to` by `from` atomically (rename, then sync of the directory).
    virtual bool replace(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Free bytes on the file system of `path`; 0 when unknown.
    virtual std::uint64_t freeSpace(const std::string& path) = 0;

    // Why the last call that failed failed ("Permission denied"); "" when none failed
    // since clearFailure.
    const std::string& failure() const { return failure_; }
    void clearFailure() { failure_.clear(); }

    // The installed backend; by default PosixFiles over defaultBundleDirectory() and
    // defaultDocumentsDirectory().
    static Files& current();
    static void install(Files* files);

    // "bundle" beside the running executable.
    static std::string defaultBundleDirectory();
    // $XDG_DATA_HOME/krox (when absolute), or .local/share/krox in the home folder;
    // empty when there is no home folder either.
    static std::string defaultDocumentsDirectory();

protected:
    void setFailure(std::string why) { failure_ = std::move(why); }

private:
    std::string failure_;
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
    Presence presence(const std::string& path) override;
    std::string cannotRead(const std::string& folder) override;
    std::string cannotWrite(const std::string& folder) override;
    std::int64_t size(const std::string& path) override;
    bool replace(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    std::uint64_t freeSpace(const std::string& path) override;

protected:
    // The calls a test backend may refuse, each with an errno as the system would give.
    enum class Call { OPEN_READ, LOOK_UP, OPEN_WRITE, REPLACE, REMOVE, READ_FOLDER, WRITE_FOLDER };
    // Let a test backend cut writes short (how many of n bytes may be written now),
    // fail reads (-1) and refuse calls (an errno, 0 to let the call go to the system).
    virtual std::int64_t allowWrite(std::int64_t n) { return n; }
    virtual std::int64_t allowRead(std::int64_t n) { return n; }
    virtual int refusal(Call, const std::string&) { return 0; }
    // A file opened for writing was closed, or `path` replaced: for a test backend to
    // watch the steps of a save.
    virtual void written(const std::string&) {}
    virtual void replaced(const std::string&) {}

private:
    class PosixInputFile;
    class PosixOutputFile;
    bool refused(Call call, const std::string& path);
    std::string bundle_;
    std::string documents_;
};

class TempFiles final : public PosixFiles {
public:
    TempFiles();
    // A fresh documents folder for the given bundle folder, which is left as it is.
    explicit TempFiles(const std::string& bundleDirectory);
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
    // Calls on `path`, and on what is in it when it is a folder, fail with `error` as
    // the system fails them for a user without permission. Reading: opening for
    // reading, looking up what is in the folder, the folder's read check (a file or a
    // folder of mode 000, for its reads). Writing: opening for writing, replacing and
    // removing in the folder, the folder's write check (a folder of mode 555).
    void denyReading(const std::string& path, int error = EACCES) { readDenied_.push_back({path, error}); }
    void denyWriting(const std::string& path, int error = EACCES) { writeDenied_.push_back({path, error}); }
    void allowAll() {
        readDenied_.clear();
        writeDenied_.clear();
    }
    // Called after each file opened for writing is closed ("written") and each replace
    // ("replaced"), with the path: a test stops the process at such a step of a save.
    void watch(std::function<void(const char* step, const std::string& path)> watcher) {
        watcher_ = std::move(watcher);
    }

    std::uint64_t freeSpace(const std::string& path) override;

protected:
    std::int64_t allowWrite(std::int64_t n) override;
    std::int64_t allowRead(std::int64_t n) override;
    int refusal(Call call, const std::string& path) override;
    void written(const std::string& path) override;
    void replaced(const std::string& path) override;

private:
    struct Denial {
        std::string path;
        int error;
    };
    TempFiles(const std::string& root, const std::string& bundle);
    std::string root_;
    std::int64_t budget_ = -1;
    std::int64_t readBudget_ = -1;
    bool failOpens_ = false;
    std::int64_t freeSpace_ = -1;
    std::vector<Denial> readDenied_, writeDenied_;
    std::function<void(const char*, const std::string&)> watcher_;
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
