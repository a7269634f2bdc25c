// A process that saves in a loop is killed at random moments; the store it leaves
// must always hold one complete version of the record, never a torn one.

#include "javax/microedition/rms/RecordStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Strings.h"
#include "support/VirtualPlatform.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::rms::RecordStore;
using krox::test::str;

namespace {

constexpr std::int32_t kLongest = 4 + 20000;

// Version k of the record: k in its first four bytes, then a body whose length and
// bytes follow from k, so any mix of two versions is detected.
ArrayReference<std::int8_t> version(std::uint32_t k) {
    auto length = static_cast<std::int32_t>(4 + (k * 7919u) % 20000u);
    auto a = ArrayReference<std::int8_t>::create(length);
    for (int i = 0; i < 4; ++i)
        a[i] = static_cast<std::int8_t>(k >> (24 - 8 * i));
    for (std::int32_t i = 4; i < length; ++i)
        a[i] = static_cast<std::int8_t>(k * 31u + static_cast<std::uint32_t>(i) * 7u);
    return a;
}

// The version record 1 holds, or -1 when it is not exactly one complete version.
long long storedVersion(RecordStore& store) {
    auto buffer = ArrayReference<std::int8_t>::create(kLongest);
    std::int32_t n = store.getRecord(1, buffer, 0);
    if (n < 4 || n > kLongest)
        return -1;
    std::uint32_t k = 0;
    for (int i = 0; i < 4; ++i)
        k = (k << 8) | static_cast<std::uint8_t>(buffer[i]);
    ArrayReference<std::int8_t> expected = version(k);
    if (expected->length != n ||
        std::memcmp(expected->elements, buffer->elements, static_cast<std::size_t>(n)) != 0)
        return -1;
    return k;
}

// The child: saves versions after the stored one until it is killed; signals `ready`
// after its first save.
[[noreturn]] void saveForever(int ready, pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
    Reference<RecordStore> store = RecordStore::openRecordStore(str(u"crash"), false);
    if (!store)
        ::_exit(2);
    long long k = storedVersion(*store);
    if (k < 0)
        ::_exit(3);
    for (int saves = 0; saves < 1000000; ++saves) {
        ArrayReference<std::int8_t> next = version(static_cast<std::uint32_t>(++k));
        if (!store->setRecord(1, next, 0, next->length))
            ::_exit(4);
        if (saves == 0 && ::write(ready, "x", 1) != 1)
            ::_exit(5);
    }
    ::_exit(6);
}

TEST(RecordStoreCrashTest, KilledSavesLeaveACompleteVersion) {
    testing_support::VirtualPlatform platform;
    {
        Reference<RecordStore> store = RecordStore::openRecordStore(str(u"crash"), true);
        ASSERT_TRUE(store);
        ArrayReference<std::int8_t> first = version(0);
        ASSERT_EQ(store->addRecord(first, 0, first->length), 1);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 15000);

    long long last = 0;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            saveForever(ready[1], parent);
        }
        ::close(ready[1]);
        char started = 0;
        const bool saved = ::read(ready[0], &started, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(saved) << "round " << round << ": the saver stopped, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the saver exited with " << WEXITSTATUS(status);

        Reference<RecordStore> store = RecordStore::openRecordStore(str(u"crash"), false);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->getNumRecords(), 1) << "round " << round;
        const long long now = storedVersion(*store);
        ASSERT_GT(now, last) << "round " << round << ": a torn or lost save";
        last = now;
        for (const auto& e : std::filesystem::directory_iterator(platform.files.documentsDirectory())) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "crash.rs" || name == "crash.rs.tmp") << name;
        }
    }
}

} // namespace
