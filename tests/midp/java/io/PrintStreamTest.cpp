/*
 * Tests that PrintStream writes each println as UTF-8 bytes followed by '\n', printing "null" for
 * a null string. It also checks that destroying the print stream flushes it and then closes the
 * stream beneath. TextSink keeps the written bytes as chars and logs 'f' for each flush and 'c'
 * for each close, so the order of those calls can be compared as a string.
 */
#include "java/io/PrintStream.h"

#include <gtest/gtest.h>

#include <string>

#include "java/io/OutputStream.h"
#include "java/lang/String.h"
#include "support/Strings.h"

using com::velmora::memory::Reference;
using java::io::OutputStream;
using java::io::PrintStream;
using krox::test::str;

namespace {

class TextSink final : public OutputStream {
public:
    using OutputStream::write;
    // Only the low 8 bits of each value are kept in the text.
    void write(int value) override { text += static_cast<char>(value); }
    void flush() override { events += 'f'; }
    void close() override { events += 'c'; }
    std::string text;
    std::string events;
};

TEST(PrintStreamTest, PrintlnWritesUtf8Lines) {
    struct Case {
        std::u16string line;
        std::string bytes;
    } cases[] = {
        {u"Hi", "Hi\n"},
        {u"", "\n"},
        {u"previous state: 41", "previous state: 41\n"},
        {u"\u00e9\u20ac\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n"},
        {std::u16string{0xD800}, "\xEF\xBF\xBD\n"},
    };
    // The cases show that a surrogate pair becomes one four-byte sequence, and a lone high
    // surrogate becomes the three bytes EF BF BD.
    for (const Case& c : cases) {
        Reference<TextSink> sink(new TextSink);
        Reference<PrintStream> print(new PrintStream(sink));
        print->println(str(c.line));
        EXPECT_EQ(sink->text, c.bytes);
    }
    Reference<TextSink> sink(new TextSink);
    Reference<PrintStream> print(new PrintStream(sink));
    // A null argument prints the four characters "null".
    print->println(nullptr);
    EXPECT_EQ(sink->text, "null\n");
}

TEST(PrintStreamTest, DestroyingFlushesAndClosesTheChain) {
    Reference<TextSink> sink(new TextSink);
    {
        Reference<PrintStream> print(new PrintStream(sink));
        EXPECT_EQ(sink->events, "");
    }
    // The print stream's flush, then the data stream's close (flush, close).
    EXPECT_EQ(sink->events, "ffc");
    // Destruction also drops the print stream's hold on the sink.
    EXPECT_EQ(sink->refCount, 1);
}

} // namespace
