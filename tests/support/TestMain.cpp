/*
 * Runs the GoogleTest cases while one TApplication object exists around them.
 */
#include "platform/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
