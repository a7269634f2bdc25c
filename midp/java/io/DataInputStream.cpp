/*
 * Decodes big-endian numbers, booleans and length-prefixed modified UTF-8 from a wrapped input
 * stream, one read call per byte. The stream is held twice, as a counted reference and as a raw
 * pointer. close clears both after closing the wrapped stream, so later calls see null and return
 * end values. The typed reads build on read(), readFully builds on the array read, and readUTF
 * passes its bytes to decodeModifiedUtf8.
 */
#include "java/io/DataInputStream.h"

#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using java::lang::StringBuffer;

namespace java::io {

DataInputStream::DataInputStream(Reference<InputStream> in) : in(in), inStream(in.get()) {}

DataInputStream::~DataInputStream() {
    close();
}

int DataInputStream::available() {
    return inStream ? inStream->available() : 0;
}

void DataInputStream::close() {
    // Guarding on the pointer makes a second close, or the destructor after close, do nothing.
    if (!inStream)
        return;
    inStream->close();
    in = nullptr;
    inStream = nullptr;
}

int DataInputStream::read() {
    return inStream ? inStream->read() : -1;
}

int DataInputStream::read(ArrayReference<std::int8_t> b) {
    return read(b, 0, b->length);
}

int DataInputStream::read(ArrayReference<std::int8_t> b, int off, int len) {
    return inStream ? inStream->read(b, off, len) : -1;
}

long long DataInputStream::skip(long long n) {
    return inStream ? inStream->skip(n) : 0;
}

bool DataInputStream::readBoolean() {
    // A -1 at the end is not 0, so readBoolean returns true there.
    return read() != 0;
}

std::int8_t DataInputStream::readByte() {
    return static_cast<std::int8_t>(read());
}

char16_t DataInputStream::readChar() {
    return static_cast<char16_t>(readUnsignedShort());
}

int DataInputStream::readFully(ArrayReference<std::int8_t> b) {
    return readFully(b, 0, b->length);
}

int DataInputStream::readFully(ArrayReference<std::int8_t> b, int off, int len) {
    // Streams differ in how they report the end of an array read (-1 or 0), and some
    // may deliver less than asked before it, so read until the request is met.
    int done = 0;
    while (done < len) {
        int n = read(b, off + done, len - done);
        if (n <= 0)
            return -1;
        done += n;
    }
    // A negative len skips the loop and returns 0.
    return len > 0 ? len : 0;
}

std::int32_t DataInputStream::readInt() {
    return inStream ? inStream->readFastInt() : -1;
}

std::int64_t DataInputStream::readLong() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(read());
    return static_cast<std::int64_t>(value);
}

std::int16_t DataInputStream::readShort() {
    int r1 = read();
    int r2 = read();
    // A missing first byte sets the high bits: r1 of -1 and r2 of 0x12 give 0xFF12.
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(r1) << 8) | static_cast<std::uint32_t>(r2));
}

int DataInputStream::readUnsignedByte() {
    return read() & 0xFF;
}

int DataInputStream::readUnsignedShort() {
    int r1 = read();
    int r2 = read();
    // Each byte is masked, so an ended stream reads 0xFFFF.
    return ((r1 & 0xFF) << 8) | (r2 & 0xFF);
}

Reference<String> DataInputStream::readUTF() {
    int r1 = read();
    int r2 = read();
    if (r1 < 0 || r2 < 0)
        return nullptr;
    // Both bytes are 0..255 here, so n is 0..65535.
    int n = (r1 << 8) | r2;
    if (n == 0)
        return new String();
    auto bytes = ArrayReference<std::int8_t>::create(n);
    if (readFully(bytes) < 0)
        return nullptr;
    return decodeModifiedUtf8(reinterpret_cast<const std::uint8_t*>(bytes->elements), n);
}

Reference<String> DataInputStream::decodeModifiedUtf8(const std::uint8_t* bytes, int n) {
    auto at = [&](int k) -> char16_t { return k < n ? bytes[k] : 0; };
    Reference<StringBuffer> text(new StringBuffer(n));
    for (int i = 0; i < n;) {
        char16_t c = at(i);
        if (c < 0x80) {
            text->append(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            text->append(static_cast<char16_t>(((c & 0x1F) << 6) | (at(i + 1) & 0x3F)));
            i += 2;
        } else {
            // Every other lead, continuation bytes included, starts a three-byte form.
            text->append(
                static_cast<char16_t>(((c & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F)));
            // E2 82 AC decodes to (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC. i steps past three
            // bytes even when fewer are left, which ends the loop.
            i += 3;
        }
    }
    return text->toString();
}

int DataInputStream::skipBytes(int n) {
    // n widens to long long, and the skipped count, at most n, narrows back.
    return static_cast<int>(skip(n));
}

} // namespace java::io
