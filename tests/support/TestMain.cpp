#include "platform/AccessibleFactory.h"
#include "platform/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    // Screen readers see the controls as the program's entry makes them seen.
    AccessibleFactory::Install();
    return RUN_ALL_TESTS();
}
