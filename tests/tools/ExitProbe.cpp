// A GoogleTest program on the shared test main, for tests/tools: one suite
// passes, one skips, one skips and fails. Its CTest entries must read
// Passed, Skipped and Failed.
#include <gtest/gtest.h>

TEST(ProbePass, Passes)
{
    SUCCEED();
}

TEST(ProbeSkip, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(ProbeFailSkip, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(ProbeFailSkip, Fails)
{
    ADD_FAILURE() << "fails on purpose";
}
