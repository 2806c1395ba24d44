#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests capture what they need; the console stays quiet.
    k9::Log::SetStderr(false);
    return RUN_ALL_TESTS();
}
