/*
 * Steps a runtime that has no scene content for three frames.
 */
#include "TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

TEST(Smoke, EmptySceneRuns)
{
    TestRuntime test;
    test.frames(3);
    EXPECT_EQ(test.runtime->clock().frameCount, 3u);
}
