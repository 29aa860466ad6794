/*
 * Checks that a live BeepRecorder counts Beep calls and keeps them from the installed hook, which
 * gets beeps again once the recorder ends.
 */
#include "platform/Beep.h"

#include <gtest/gtest.h>

namespace {

TEST(Beep, RecorderCountsAndRestoresTheHook)
{
    int outer = 0;
    const plat::BeepHook before = plat::setBeepHook([&] { ++outer; });
    {
        plat::BeepRecorder rec;
        plat::Beep();
        plat::Beep();
        EXPECT_EQ(rec.count(), 2);
        EXPECT_EQ(outer, 0); // silenced while recording
    }
    plat::Beep();
    EXPECT_EQ(outer, 1);
    // Reinstates the hook that setBeepHook returned, so later tests find it as before.
    plat::setBeepHook(before);
}

} // namespace
