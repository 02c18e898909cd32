#include "test_home.h"

#include <gtest/gtest.h>

// The main of the test programs without Qt: each runs in a home of its own.
int main(int argc, char** argv) {
    const kalvero::TestHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
