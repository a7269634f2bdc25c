// The main() of every test program: the process settings of the krox program, then
// GoogleTest.
#include <gtest/gtest.h>

#include "platform/Process.h"

int main(int argc, char** argv) {
    host::keepHeap();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
