/*
 * Checks RecordStore's file "<name>.rs" in the documents folder. The file holds one count byte,
 * then each record as a big-endian 16-bit length followed by its bytes. Other tests read files in
 * that layout, including damaged ones, and check the limits the layout sets and the names that are
 * refused. They also check that failed writes or reads leave the old file exactly as it was.
 * Helpers convert between std::string and Java-style byte arrays and read or plant files through
 * the VirtualPlatform's file layer.
 */
#include "javax/microedition/rms/RecordStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Strings.h"
#include "support/VirtualPlatform.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::rms::RecordStore;
using krox::test::str;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each char is cast to int8_t, so bytes above 0x7F become negative, as the store's arrays hold
// them.
ArrayReference<std::int8_t> array(const std::string& bytes) {
    auto a = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        a[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(bytes[i]);
    return a;
}

// Reads the first n elements; n must not exceed the array's length.
std::string text(const ArrayReference<std::int8_t>& a, std::int32_t n) {
    std::string out;
    for (std::int32_t i = 0; i < n; ++i)
        out.push_back(static_cast<char>(a[i]));
    return out;
}

class RecordStoreTest : public testing::Test {
protected:
    // All store files are looked up here by name plus the ".rs" suffix the caller gives.
    std::string documentsPath(const std::string& name) const {
        return platform.files.documentsDirectory() + "/" + name;
    }

    // The file's bytes, or "<missing>".
    std::string fileBytes(const std::string& name) {
        // openRead gives null for a missing file. Otherwise the file is read in 256-byte blocks
        // until read returns zero or less.
        auto in = platform.files.openRead(documentsPath(name));
        if (!in)
            return "<missing>";
        std::string out;
        char block[256];
        for (std::int64_t n; (n = in->read(block, sizeof block)) > 0;)
            out.append(block, static_cast<std::size_t>(n));
        return out;
    }

    // Plants raw bytes under a store's file name, so tests can open any layout, including broken
    // ones.
    void writeFile(const std::string& name, const std::string& bytes) {
        auto out = platform.files.openWrite(documentsPath(name), false);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->write(bytes.data(), static_cast<std::int64_t>(bytes.size())));
    }

    // Sorted, so comparisons do not depend on directory order. Tests use it to see that no
    // temporary file is left.
    std::vector<std::string> documents() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(platform.files.documentsDirectory()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Record `id` read with a buffer of exactly its length (or 64 bytes when missing).
    std::string record(RecordStore& store, std::int32_t id) {
        // getRecord returns a record's full length even when the buffer is shorter, and -1 for a
        // missing record. The probe learns the length, and the second call reads into a buffer of
        // exactly that size.
        auto probe = ArrayReference<std::int8_t>::create(64);
        std::int32_t n = store.getRecord(id, probe, 0);
        if (n < 0)
            return "<none>";
        auto exact = ArrayReference<std::int8_t>::create(n);
        store.getRecord(id, exact, 0);
        return text(exact, n);
    }

    testing_support::VirtualPlatform platform;
};

TEST_F(RecordStoreTest, WritesTheLayoutByteForByte) {
    // Opening without create fails for an unknown store and leaves no file behind.
    EXPECT_FALSE(RecordStore::openRecordStore(str(u"s"), false));
    EXPECT_EQ(fileBytes("s.rs"), "<missing>") << "opening without create makes no file";

    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"s"), true);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getNumRecords(), 0);
    // An empty store is a single count byte of 0.
    EXPECT_EQ(fileBytes("s.rs"), std::string(1, '\0'));

    EXPECT_EQ(store->addRecord(array("abc"), 0, 3), 1);
    // Count 1, length 0x0003, then "abc": 1 + 2 + 3 = 6 bytes.
    EXPECT_EQ(fileBytes("s.rs"), std::string("\x01\x00\x03"
                                             "abc",
                                             6));

    // Only numBytes from offset are written, not the whole array.
    EXPECT_EQ(store->addRecord(array("xxhelloxx"), 2, 5), 2);
    // Count 2, then the second record's 0x0005 length and "hello": 6 + 2 + 5 = 13 bytes.
    EXPECT_EQ(fileBytes("s.rs"), std::string("\x02\x00\x03"
                                             "abc"
                                             "\x00\x05"
                                             "hello",
                                             13));

    // Replacing keeps the count; an id past the end appends as the next record.
    EXPECT_TRUE(store->setRecord(1, array("Z"), 0, 1));
    // Only two records exist, so id 5 appends as record 3 with length 0x0000. Shrinking record 1
    // to "Z" also saves two bytes, so the file stays 13 bytes long.
    EXPECT_TRUE(store->setRecord(5, array(""), 0, 0));
    EXPECT_EQ(store->getNumRecords(), 3);
    EXPECT_EQ(fileBytes("s.rs"), std::string("\x03\x00\x01"
                                             "Z"
                                             "\x00\x05"
                                             "hello"
                                             "\x00\x00",
                                             13));

    EXPECT_FALSE(store->setRecord(0, array("q"), 0, 1)) << "ids start at 1";
    EXPECT_EQ(store->getNumRecords(), 3);

    // A leading slash names the same store as "s".
    Reference<RecordStore> again = RecordStore::openRecordStore(str(u"/s"), false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getNumRecords(), 3);
    EXPECT_EQ(record(*again, 2), "hello");
    EXPECT_EQ(documents(), std::vector<std::string>{"s.rs"}) << "no temporary file stays behind";
}

TEST_F(RecordStoreTest, ReadsFilesOfTheLayout) {
    std::string big(300, 'b');
    // Count 3; record 1 is "r1"; record 2's length bytes 0x01 0x2c read big-endian as 300; record
    // 3 is empty.
    writeFile("k.rs", std::string("\x03\x00\x02"
                                  "r1"
                                  "\x01\x2c",
                                  7) +
                          big + std::string("\x00\x00", 2));
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"k"), false);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getNumRecords(), 3);
    EXPECT_EQ(record(*store, 1), "r1");
    EXPECT_EQ(record(*store, 2), big);
    EXPECT_EQ(record(*store, 3), "");
    EXPECT_EQ(record(*store, 4), "<none>");

    auto buffer = array("................");
    // Id 0 returns 0 while a missing id 4 returns -1, and in both cases the buffer is left
    // untouched.
    EXPECT_EQ(store->getRecord(0, buffer, 0), 0);
    EXPECT_EQ(store->getRecord(4, buffer, 0), -1);
    EXPECT_EQ(text(buffer, 16), "................") << "nothing copied for a missing record";

    // A larger buffer gets the record and nothing of the records after it.
    EXPECT_EQ(store->getRecord(1, buffer, 3), 2);
    EXPECT_EQ(text(buffer, 16), "...r1...........");

    // A smaller buffer gets what fits; the whole length is still returned.
    auto small = array("....");
    // Record 2 is 300 bytes. The 4-byte buffer at offset 1 takes only the first 3 of them, but the
    // call still returns 300.
    EXPECT_EQ(store->getRecord(2, small, 1), 300);
    EXPECT_EQ(text(small, 4), ".bbb");
}

// A case is damaged when the bytes disagree with the layout. count is the number of records
// actually parsed, since parsing stops at the first bad length. For example, "length past the end"
// claims 0x000a (10 bytes) but holds only "abcd", so record 1 is what is there. "negative length"
// reads 0x8000 as a negative 16-bit length and drops record 2. "negative count" reads 0xff as -1,
// which gives no records. Spare bytes after the counted records also mark a file damaged.
TEST_F(RecordStoreTest, DamagedFilesOpenSaySoAndReadWhatIsThere) {
    struct Case {
        const char* what;
        std::string file;
        bool damaged;
        std::int32_t count;               // the records really there, whatever the count byte says
        std::vector<std::string> records; // records 1.. as read; "<none>" when missing
    } cases[] = {
        {"a whole store",
         std::string("\x01\x00\x01"
                     "a",
                     4),
         false,
         1,
         {"a", "<none>"}},
        {"a whole empty store", std::string("\x00", 1), false, 0, {"<none>"}},
        {"empty file", "", true, 0, {"<none>"}},
        {"count above the records",
         std::string("\x03\x00\x02"
                     "ab",
                     5),
         true,
         1,
         {"ab", "<none>", "<none>"}},
        {"count byte 0 before a record",
         std::string("\x00\x00\x01"
                     "a",
                     4),
         true,
         0,
         {"<none>"}},
        {"length past the end",
         std::string("\x02\x00\x0a"
                     "abcd",
                     7),
         true,
         1,
         {"abcd", "<none>"}},
        {"half a length",
         std::string("\x02\x00\x01"
                     "a"
                     "\x00",
                     5),
         true,
         1,
         {"a", "<none>"}},
        {"negative length",
         std::string("\x02\x00\x01"
                     "a"
                     "\x80\x00"
                     "zz",
                     8),
         true,
         1,
         {"a", "<none>"}},
        {"negative count",
         std::string("\xff\x00\x01"
                     "a",
                     4),
         true,
         0,
         {"<none>"}},
        {"bytes after the records",
         std::string("\x01\x00\x01"
                     "a"
                     "\x00\x01"
                     "b",
                     7),
         true,
         1,
         {"a", "<none>"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites d.rs before the open, so every store starts from that case's bytes.
        writeFile("d.rs", c.file);
        Reference<RecordStore> store = RecordStore::openRecordStore(str(u"d"), false);
        ASSERT_TRUE(store) << c.what;
        EXPECT_EQ(store->isDamaged(), c.damaged) << c.what;
        EXPECT_EQ(store->getNumRecords(), c.count) << c.what;
        for (std::size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(record(*store, static_cast<std::int32_t>(i + 1)), c.records[i])
                << c.what << " record " << i + 1;
        // Opening, even with createIfNecessary, leaves the file as it was.
        ASSERT_TRUE(RecordStore::openRecordStore(str(u"d"), true)) << c.what;
        EXPECT_EQ(fileBytes("d.rs"), c.file) << c.what;
    }
}

TEST_F(RecordStoreTest, RewritingADamagedFileKeepsExactlyItsRecords) {
    // Count 3 with only record 1 (cut short) present: the file is rewritten with the
    // record that is there and the new one, not with records the count byte invented.
    writeFile("d.rs", std::string("\x03\x00\x05"
                                  "ab",
                                  5));
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"d"), false);
    ASSERT_TRUE(store);
    // Id 2 comes right after the one record really there, so it appends. Record 1's length is
    // written as the 2 bytes present (0x0002), not the 5 the damaged file claimed.
    EXPECT_TRUE(store->setRecord(2, array("new"), 0, 3));
    // A successful rewrite leaves a file in the exact layout, so the store no longer reports
    // damage.
    EXPECT_FALSE(store->isDamaged());
    EXPECT_EQ(store->getNumRecords(), 2);
    EXPECT_EQ(fileBytes("d.rs"), std::string("\x02\x00\x02"
                                             "ab"
                                             "\x00\x03"
                                             "new",
                                             10));
    // A count byte of 0x41 over one record: one record saved, not 65.
    writeFile("e.rs", std::string("\x41\x00\x03"
                                  "abc",
                                  6));
    store = RecordStore::openRecordStore(str(u"e"), false);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setRecord(1, array("xyz"), 0, 3));
    EXPECT_EQ(fileBytes("e.rs"), std::string("\x01\x00\x03"
                                             "xyz",
                                             6));
}

// A record length must fit a signed 16-bit field, so 32768 is refused with -1 and no record, while
// 32767 is accepted.
TEST_F(RecordStoreTest, RefusesWhatTheLayoutCannotHold) {
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"big"), true);
    ASSERT_TRUE(store);
    auto tooLong = ArrayReference<std::int8_t>::create(32768);
    EXPECT_EQ(store->addRecord(tooLong, 0, 32768), -1);
    EXPECT_EQ(store->getNumRecords(), 0);
    EXPECT_EQ(store->addRecord(tooLong, 0, 32767), 1);
    EXPECT_EQ(record(*store, 1).size(), 32767u);

    // Fills the store up to 127 records, the largest count a signed count byte holds, shown as
    // 0x7f below.
    for (std::int32_t id = 2; id <= 127; ++id)
        ASSERT_EQ(store->addRecord(array("r"), 0, 1), id);
    const std::string full = fileBytes("big.rs");
    EXPECT_EQ(full[0], '\x7f');
    EXPECT_EQ(store->addRecord(array("r"), 0, 1), -1) << "a 128th record would read back negative";
    EXPECT_EQ(store->getNumRecords(), 127);
    // The refused add leaves the file byte for byte as it was.
    EXPECT_EQ(fileBytes("big.rs"), full);
}

TEST_F(RecordStoreTest, NamesStayInTheDocumentsFolder) {
    // Names that step outside the folder or into a subfolder are refused even with create, and no
    // file is made anywhere.
    for (const char16_t* name : {u"../escape", u"sub/x", u"/../x", u"a/../b"}) {
        EXPECT_FALSE(RecordStore::openRecordStore(str(name), true));
    }
    EXPECT_TRUE(documents().empty());
    EXPECT_FALSE(std::filesystem::exists(platform.files.documentsDirectory() + "/../escape.rs"));
}

// Both objects open the same file and each keeps its own view of the records.
TEST_F(RecordStoreTest, TwoObjectsOfOneStoreNeverDropRecords) {
    Reference<RecordStore> a = RecordStore::openRecordStore(str(u"t"), true);
    Reference<RecordStore> b = RecordStore::openRecordStore(str(u"t"), true);
    EXPECT_EQ(a->addRecord(array("a1"), 0, 2), 1);
    EXPECT_EQ(a->addRecord(array("a2"), 0, 2), 2);
    // b still believes the store is empty: its record 1 replaces a's, a's record 2 stays.
    EXPECT_EQ(b->addRecord(array("b1"), 0, 2), 1);
    // The count of 2 shows b wrote over the file as it was on disk, not over its own empty view,
    // so a's record 2 survives.
    EXPECT_EQ(b->getNumRecords(), 2);
    EXPECT_EQ(record(*b, 1), "b1");
    EXPECT_EQ(record(*b, 2), "a2");
}

TEST_F(RecordStoreTest, NewStoreNeedsFreeSpaceAndAWritableFile) {
    // A budget of 0 makes the first written byte fail, so even the one-byte empty store cannot be
    // created. The test then checks that no partial file remains. Passing -1 lifts the limit.
    platform.files.failWritesAfter(0);
    EXPECT_FALSE(RecordStore::openRecordStore(str(u"n"), true));
    EXPECT_TRUE(documents().empty()) << "a failed creation leaves nothing";
    platform.files.failWritesAfter(-1);
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"n"), true);
    ASSERT_TRUE(store);
    EXPECT_GT(store->getSizeAvailable(), 0);
}

// A store made with its first record is one write of the whole file: after a failure
// at any byte there is no file at all, never the empty store that a creation followed
// by a write leaves when the process ends between them.
TEST_F(RecordStoreTest, ANewStoreWithItsRecordIsOneWrite) {
    // Count 1, length 0x0005 and "hello": 8 bytes. Budgets 0 to 7 each cut the write short, and
    // every one of them must leave no file.
    const std::string whole = std::string{1, 0, 5} + "hello";
    std::vector<std::string> steps;
    // Records the name of each file step the store takes, so the successful creation can be
    // checked as exactly one write followed by one replace.
    platform.files.watch([&](const char* step, const std::string&) { steps.push_back(step); });
    for (std::int64_t budget = 0; budget < static_cast<std::int64_t>(whole.size()); ++budget) {
        platform.files.failWritesAfter(budget);
        EXPECT_FALSE(RecordStore::createRecordStore(str(u"first"), array("hello"), 0, 5)) << budget;
        EXPECT_TRUE(documents().empty()) << budget;
    }
    platform.files.failWritesAfter(-1);
    steps.clear();
    // Offset 1 and length 5 take "hello" out of "xhellox", so the file matches whole.
    Reference<RecordStore> store = RecordStore::createRecordStore(str(u"first"), array("xhellox"), 1, 5);
    ASSERT_TRUE(store);
    EXPECT_EQ(steps, (std::vector<std::string>{"written", "replaced"}));
    EXPECT_EQ(fileBytes("first.rs"), whole);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(record(*store, 1), "hello");
    // Only a missing store is made: an existing one is opened, never replaced.
    EXPECT_FALSE(RecordStore::createRecordStore(str(u"first"), array("other"), 0, 5));
    EXPECT_EQ(fileBytes("first.rs"), whole);
    // Nor one the system will not say is missing, nor one without free space.
    platform.files.denyReading(platform.files.documentsDirectory());
    EXPECT_FALSE(RecordStore::createRecordStore(str(u"second"), array("x"), 0, 1));
    EXPECT_FALSE(RecordStore::openRecordStore(str(u"second"), true));
    platform.files.allowAll();
    // With no free space, creation fails as well.
    platform.files.setFreeSpace(0);
    EXPECT_FALSE(RecordStore::createRecordStore(str(u"second"), array("x"), 0, 1));
    platform.files.setFreeSpace(-1);
    EXPECT_EQ(documents(), std::vector<std::string>{"first.rs"});
}

#ifdef KROX_CHECKS
// Each call breaks a precondition. Offset 3 lies past a 2-byte buffer; offset 1 plus length 2
// overruns it; the data is null.
TEST_F(RecordStoreTest, CallerMistakesAbortInCheckedBuilds) {
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"c"), true);
    store->addRecord(array("abc"), 0, 3);
    EXPECT_DEATH(store->getRecord(1, array("xx"), 3), "");
    EXPECT_DEATH(store->setRecord(1, array("xx"), 1, 2), "");
    EXPECT_DEATH(store->addRecord(nullptr, 0, 1), "");
}
#endif

// Every write fails at every byte of the new file: the store must keep the old file
// exactly, report the failure and leave no temporary file.
TEST_F(RecordStoreTest, FailedWritesLeaveTheOldStore) {
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"save"), true);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->addRecord(array(std::string(40, 'o')), 0, 40), 1);
    ASSERT_EQ(store->addRecord(array("second"), 0, 6), 2);
    const std::string before = fileBytes("save.rs");

    const std::string replacement(97, 'n');
    // Setting record 1 rewrites the file as count 1 + (2 + 97) + (2 + 6) = 108 bytes. The add
    // writes 1 + (2 + 40) + (2 + 6) + (2 + 5) = 58 bytes.
    const std::int64_t setSize = 1 + 2 + 97 + 2 + 6;
    const std::int64_t addSize = 1 + 2 + 40 + 2 + 6 + 2 + 5;
    // Clears the write limit before checking, so the check itself is not bound by the budget under
    // test.
    auto unchanged = [&](std::int64_t budget) {
        platform.files.failWritesAfter(-1);
        ASSERT_EQ(fileBytes("save.rs"), before) << "budget " << budget;
        ASSERT_EQ(documents(), std::vector<std::string>{"save.rs"}) << "budget " << budget;
        ASSERT_EQ(store->getNumRecords(), 2) << "budget " << budget;
    };
    for (std::int64_t budget = 0; budget < setSize; ++budget) {
        platform.files.failWritesAfter(budget);
        EXPECT_FALSE(store->setRecord(1, array(replacement), 0, 97)) << "budget " << budget;
        unchanged(budget);
        // The add is tried only while its 58-byte file would still be cut short; a larger budget
        // would let it succeed.
        if (budget < addSize) {
            platform.files.failWritesAfter(budget);
            EXPECT_EQ(store->addRecord(array("third"), 0, 5), -1) << "budget " << budget;
            unchanged(budget);
        }
    }
    // A budget of exactly 108 lets the whole new file through, so the same setRecord now succeeds
    // and record 2 is kept.
    platform.files.failWritesAfter(setSize);
    EXPECT_TRUE(store->setRecord(1, array(replacement), 0, 97));
    platform.files.failWritesAfter(-1);
    EXPECT_EQ(record(*store, 1), replacement);
    EXPECT_EQ(record(*store, 2), "second");
}

// The store cannot be read whole when a write comes (no descriptor left, an I/O error
// part-way): the write fails and the file stays as it was, never rewritten from what
// little was read.
TEST_F(RecordStoreTest, AWriteThatCannotReadTheStoreFailsAndKeepsIt) {
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"save"), true);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->addRecord(array("options"), 0, 7), 1);
    ASSERT_EQ(store->addRecord(array("game"), 0, 4), 2);
    const std::string before = fileBytes("save.rs");
    struct Case {
        const char* name;
        bool openFails;
        std::int64_t readBudget; // bytes read before reads fail; -1: no limit
    } cases[] = {
        {"no descriptor", true, -1},
        {"first read fails", false, 0},
        {"fails after the count", false, 1},
        {"fails inside record 1", false, 5},
        {"fails one byte short", false, static_cast<std::int64_t>(before.size()) - 1},
    };
    for (const Case& c : cases) {
        // Each case fails either the open for reading or the reads after readBudget bytes, so the
        // write cannot read the whole current store first.
        platform.files.failOpensForReading(c.openFails);
        platform.files.failReadsAfter(c.readBudget);
        EXPECT_FALSE(store->setRecord(1, array("new"), 0, 3)) << c.name;
        // Set again, so addRecord meets the same read failure that setRecord did.
        platform.files.failReadsAfter(c.readBudget);
        EXPECT_EQ(store->addRecord(array("third"), 0, 5), -1) << c.name;
        // Failures are cleared before checking, so the file is read in full and compared with the
        // bytes from before.
        platform.files.failOpensForReading(false);
        platform.files.failReadsAfter(-1);
        EXPECT_EQ(fileBytes("save.rs"), before) << c.name;
        EXPECT_EQ(store->getNumRecords(), 2) << c.name;
    }
    // Once reads work again, the same write succeeds and keeps record 2.
    EXPECT_TRUE(store->setRecord(1, array("new"), 0, 3));
    EXPECT_EQ(record(*store, 1), "new");
    EXPECT_EQ(record(*store, 2), "game");
}

} // namespace
