#pragma once
// FileOutputStream: a byte stream into a documents file. Every write goes out whole;
// a write, flush or close that fails sets `failed`, which stays set, so callers that
// care (the record stores) learn that the file is not what they wrote.

#include <cstdint>
#include <memory>

#include "com/velmora/memory/Reference.h"
#include "java/io/OutputStream.h"
#include "java/lang/String.h"

namespace host {
class OutputFile;
}

namespace com::velmora::platform::io {

class FileOutputStream : public java::io::OutputStream {
public:
    FileOutputStream(memory::Reference<java::lang::String> path, bool append);
    ~FileOutputStream() override;

    using OutputStream::write;
    void close() override;
    void flush() override;
    void write(memory::ArrayReference<std::int8_t> b, int off, int len) override;
    void write(int value) override;

    // Pushes the written data to the disk; false (and `failed`) when that fails.
    bool sync();
    bool isOpen() const { return stream != nullptr; }
    // True once anything could not be written, synced or closed.
    bool failed() const { return failed_; }

private:
    void put(const void* data, int n);

    std::unique_ptr<host::OutputFile> stream;
    bool failed_ = false;
};

} // namespace com::velmora::platform::io
