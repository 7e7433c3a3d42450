#include "PortTestbed.h"
#include "platform/AccessibleFactory.h"
#include "platform/TApplication.h"

#include <gtest/gtest.h>

// The entry point of the suites that run inside the port testbed: the
// process starts again under umockdev's preload library before anything
// reads /sys or /dev.
int main(int argc, char** argv) {
    TPortTestbed::RunPreloaded(argv);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    // Screen readers see the controls as the program's entry makes them seen.
    AccessibleFactory::Install();
    return RUN_ALL_TESTS();
}
