/*
 * Encodes values as big-endian bytes and modified UTF-8, sending every byte through write(int) to
 * the wrapped stream, while array writes are passed on whole. close flushes and closes the wrapped
 * stream and then clears the reference, after which every write is dropped.
 */
#include "java/io/DataOutputStream.h"

#include "java/lang/String.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;

namespace java::io {

DataOutputStream::DataOutputStream(Reference<OutputStream> out) : out(out) {}

DataOutputStream::~DataOutputStream() {
    close();
}

void DataOutputStream::close() {
    // Clearing out makes a second close, or the destructor's call after close, do nothing.
    if (!out)
        return;
    out->flush();
    out->close();
    out = nullptr;
}

void DataOutputStream::flush() {
    if (out)
        out->flush();
}

void DataOutputStream::write(ArrayReference<std::int8_t> b) {
    write(b, 0, b->length);
}

void DataOutputStream::write(ArrayReference<std::int8_t> b, int off, int len) {
    if (out)
        out->write(b, off, len);
}

void DataOutputStream::write(int value) {
    if (out)
        out->write(value);
}

void DataOutputStream::writeBoolean(bool v) {
    write(v ? 1 : 0);
}

void DataOutputStream::writeByte(int v) {
    write(v);
}

void DataOutputStream::writeChar(int v) {
    // For example, 0x20AC writes 0x20 then 0xAC.
    write((v >> 8) & 0xFF);
    write(v & 0xFF);
}

void DataOutputStream::writeChars(Reference<String> s) {
    KROX_CHECK_NOT_NULL(s.get());
    for (std::int32_t i = 0; i < s->length(); ++i)
        writeChar(s->charAt(i));
}

void DataOutputStream::writeInt(std::int32_t v) {
    // Shifting the unsigned copy keeps the shifts defined for negatives: -2 writes FF FF FF FE.
    auto u = static_cast<std::uint32_t>(v);
    write(static_cast<int>(u >> 24));
    write(static_cast<int>((u >> 16) & 0xFF));
    write(static_cast<int>((u >> 8) & 0xFF));
    write(static_cast<int>(u & 0xFF));
}

void DataOutputStream::writeLong(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int shift = 56; shift >= 0; shift -= 8)
        write(static_cast<int>((u >> shift) & 0xFF));
}

void DataOutputStream::writeShort(int v) {
    write((v >> 8) & 0xFF);
    write(v & 0xFF);
}

int DataOutputStream::writeUTF(Reference<String> s) {
    KROX_CHECK_NOT_NULL(s.get());
    const char16_t* units = s->units();
    std::int32_t length = s->length();
    // The count is kept in 64 bits because a long string at 3 bytes per unit can exceed the int32
    // range.
    std::int64_t count = 0;
    for (std::int32_t i = 0; i < length; ++i)
        count += units[i] <= 0x7F ? 1 : units[i] <= 0x7FF ? 2 : 3;
    // The size is checked before the count or any byte is written, so a refusal leaves the stream
    // untouched.
    if (count > MAX_UTF_BYTES)
        return -1;
    writeShort(static_cast<int>(count));
    for (std::int32_t i = 0; i < length; ++i) {
        char16_t u = units[i];
        if (u <= 0x7F) {
            write(u);
        } else if (u <= 0x7FF) {
            // u is at most 0x7FF here, so u >> 6 fits in the five payload bits.
            write(0xC0 | (u >> 6));
            write(0x80 | (u & 0x3F));
        } else {
            // For 0x20AC this writes E2 82 AC.
            write(0xE0 | (u >> 12));
            write(0x80 | ((u >> 6) & 0x3F));
            write(0x80 | (u & 0x3F));
        }
    }
    // The 2 covers the two bytes of the count itself.
    return static_cast<int>(count) + 2;
}

} // namespace java::io
