/*
 * Checks the accelerometer dispatcher against a virtual run loop and a scripted sensor. Each
 * sample should reach every listener as three Data objects, X, Y and Z, and the listener table
 * holds eight entries. Cleanup must empty the table and static channels. SetUp installs the loop
 * and sensor before init and routes the sensor handler into dispatchEvent. TearDown undoes this in
 * reverse order. A separate test shows the key-driven accelerometer producing timed samples while
 * keys are held.
 */
#include "com/velmora/platform/sensor/AcceleratorEventDispatcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Accelerometer.h"
#include "platform/RunLoop.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::platform::sensor::AcceleratorConnection;
using com::velmora::platform::sensor::AcceleratorEventDispatcher;
using javax::microedition::sensor::Data;
using javax::microedition::sensor::DataListener;
using javax::microedition::sensor::SensorConnection;

namespace {

// Records the connection, the lost flag, the first letter of each channel's name, and the first
// int value of each channel, one row per call.
struct Recorder : DataListener {
    void dataReceived(Reference<SensorConnection> sensor, ArrayReference<Reference<Data>> data,
                      bool isDataLost) override {
        connection = sensor;
        lost = isDataLost;
        std::vector<int> sample;
        for (int i = 0; i < data->length; ++i) {
            names += static_cast<char>(data[i]->getChannelInfo()->getName()->charAt(0));
            sample.push_back(data[i]->getIntValues()[0]);
        }
        samples.push_back(sample);
    }
    Reference<SensorConnection> connection;
    // Starts true so that a false afterwards proves the dispatcher passed false.
    bool lost = true;
    std::string names;
    std::vector<std::vector<int>> samples;
};

class AcceleratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::RunLoop::install(&loop);
        host::Accelerometer::install(&script);
        AcceleratorEventDispatcher::init();
        script.setHandler([](const host::Acceleration& a) { AcceleratorEventDispatcher::dispatchEvent(a); });
    }
    void TearDown() override {
        // Clearing the handler first keeps sensor events from reaching a dispatcher that cleanup
        // has torn down.
        script.setHandler(nullptr);
        AcceleratorEventDispatcher::cleanup();
        host::Accelerometer::install(nullptr);
        host::RunLoop::install(nullptr);
    }
    host::VirtualRunLoop loop;
    host::ScriptedAccelerometer script;
};

TEST_F(AcceleratorTest, SamplesBecomeOneDataObjectPerChannel) {
    // Delivered synchronously while no listener exists, so nothing is recorded.
    script.deliver({0.5, -1.0, 0.25}); // no listener: dropped at once
    Reference<Recorder> recorder(new Recorder);
    Reference<AcceleratorConnection> connection = AcceleratorEventDispatcher::addDataListener(recorder);
    ASSERT_TRUE(connection);
    double now = loop.clock().now();
    // Queued samples are delivered at these virtual times when runFor advances the clock.
    script.queue(now + 1, {0.5, -1.0, 0.25});
    script.queue(now + 2, {-0.0004, 0.9999, -1.0});
    loop.runFor(3);
    ASSERT_EQ(recorder->samples.size(), 2u);
    // X and Y are scaled by -2300 and Z by +2300. So 0.5 gives -1150, -1.0 on Y gives 2300, and
    // 0.25 on Z gives 575. In the second sample, -0.0004 * -2300 = 0.92 truncates to 0, and 0.9999
    // gives -2299.77, which truncates to -2299.
    EXPECT_EQ(recorder->samples[0], (std::vector<int>{-1150, 2300, 575}));
    EXPECT_EQ(recorder->samples[1], (std::vector<int>{0, -2299, -2300})); // truncated towards zero
    EXPECT_EQ(recorder->names, "XYZXYZ");
    EXPECT_FALSE(recorder->lost);
    EXPECT_EQ(recorder->connection, connection);

    EXPECT_TRUE(AcceleratorEventDispatcher::removeDataListener(recorder));
    // A second removal finds no entry and returns false. The later delivery is not recorded.
    EXPECT_FALSE(AcceleratorEventDispatcher::removeDataListener(recorder));
    script.deliver({1, 1, 1});
    EXPECT_EQ(recorder->samples.size(), 2u);
    recorder->connection = nullptr; // the connection holds the listener: break the ring
}

TEST_F(AcceleratorTest, TableHoldsEightListenersAndCleanupEmptiesIt) {
    std::vector<Reference<Recorder>> recorders;
    for (int i = 0; i < 8; ++i) {
        recorders.emplace_back(new Recorder);
        EXPECT_TRUE(AcceleratorEventDispatcher::addDataListener(recorders.back()));
    }
    // A ninth listener is refused with an empty connection.
    EXPECT_FALSE(AcceleratorEventDispatcher::addDataListener(Reference<Recorder>(new Recorder)));
    script.deliver({0, 0, -1});
    for (auto& r : recorders)
        EXPECT_EQ(r->samples.size(), 1u);

    AcceleratorEventDispatcher::cleanup();
    EXPECT_EQ(AcceleratorEventDispatcher::_listeners, nullptr);
    EXPECT_EQ(AcceleratorEventDispatcher::_listenerCount, 0);
    EXPECT_FALSE(AcceleratorEventDispatcher::_channelX);
    EXPECT_FALSE(AcceleratorEventDispatcher::_channelY);
    EXPECT_FALSE(AcceleratorEventDispatcher::_channelZ);
    for (auto& r : recorders) {
        r->connection = nullptr; // the listener's own hold on its connection
        // A count of 1 means the test's vector is now the only holder.
        EXPECT_EQ(r->refCount, 1) << "the table let go of its entries";
    }
}

TEST(KeyAccelerometerTest, HeldKeysTiltTheSamplesAtTheDefaultRate) {
    host::VirtualRunLoop loop;
    host::RunLoop::install(&loop);
    {
        host::KeyAccelerometer keys;
        std::vector<host::Acceleration> got;
        keys.setHandler([&](const host::Acceleration& a) { got.push_back(a); });
        keys.setKey(host::KeyAccelerometer::Key::Left, true);
        keys.setKey(host::KeyAccelerometer::Key::Up, true);
        loop.runFor(1.05);
        ASSERT_EQ(got.size(), 10u);
        // Left sets x to -0.5 and Up sets y to +0.5, while z stays at -1.0. Ten samples in 1.05 s
        // means one every 0.1 s.
        EXPECT_EQ(got[0].x, -0.5);
        EXPECT_EQ(got[0].y, 0.5);
        EXPECT_EQ(got[0].z, -1.0);
        keys.setKey(host::KeyAccelerometer::Key::Left, false);
        keys.setKey(host::KeyAccelerometer::Key::Up, false);
        loop.runFor(0.1);
        EXPECT_EQ(got.back().x, 0.0);
        keys.setHandler(nullptr);
        loop.runFor(1);
        // After the handler is cleared, the timer keeps running but delivers nothing. The only
        // extra sample is the one taken after release.
        EXPECT_EQ(got.size(), 11u);
    }
    // Destroying the key accelerometer removes its timer from the loop.
    EXPECT_EQ(loop.timerCount(), 0u);
    host::RunLoop::install(nullptr);
}

} // namespace
