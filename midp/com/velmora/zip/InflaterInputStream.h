#pragma once
// An input stream of the bytes that DEFLATE data (RFC 1951) read from another stream
// decodes to, bare (headerless true: PNG files with a CgBI chunk) or in the zlib
// format (headerless false: other PNG files, compressed M3G sections), whose two
// header bytes are read at construction. Decoding is done by Inflater.
//
// An array read returns everything asked for in one call while the data lasts, and 0
// (never -1) once it has ended; the single-byte read returns -1 then, and available
// -1 once the data has ended and every decoded byte has been read (before that it is
// the count of decoded bytes waiting, and 0 does not mean the end). Large array reads
// decode straight into the caller's array; smaller ones and single bytes are served
// from a buffer that one decoding run fills.
//
// Corrupt data (see Inflater.h for what is checked) and data cut short end the stream
// at the first fault: the bytes decoded before it are delivered, then the stream
// reports the end of data, and errorKey() says what was wrong. A wrong Adler-32 is
// only known after the last byte. Bytes after the end of the compressed data are
// neither decoded nor checked.
//
// Destroying the stream closes it; close closes the source stream too. A closed
// stream reads as ended.

#include <cstdint>
#include <memory>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "com/velmora/zip/Inflater.h"
#include "java/io/InputStream.h"

namespace com::velmora::zip {

class InflaterInputStream : public java::io::InputStream {
public:
    InflaterInputStream(com::velmora::memory::Reference<java::io::InputStream> source, bool headerless);
    ~InflaterInputStream() override;

    int available() override;
    void close() override;
    int read() override;
    int read(com::velmora::memory::ArrayReference<std::int8_t> b) override;
    int read(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    // Up to n decoded bytes passed over (n taken as its low 32 bits; 0 for n <= 0).
    long long skip(long long n) override;

    // Why the stream ended early: an Inflater error key or "truncated"; null while the
    // data is sound.
    const char* errorKey() const { return errorKey_; }

private:
    std::size_t decode(std::uint8_t* out, std::size_t capacity);
    bool fetchInput();
    void refill();

    com::velmora::memory::Reference<java::io::InputStream> source;
    std::unique_ptr<Inflater> inflater;
    com::velmora::memory::ArrayReference<std::int8_t> input; // compressed bytes read from source
    std::unique_ptr<std::uint8_t[]> window;                  // decoded bytes not read yet
    int readPosition = 0;
    int availableBytes = 0;
    bool finished = false; // the data ended, was cut short or was corrupt
    bool sourceEnded = false;
    const char* errorKey_ = nullptr;
};

} // namespace com::velmora::zip
