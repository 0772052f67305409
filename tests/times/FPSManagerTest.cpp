/*
 * Tests drive Times::FPSManager with a Platform::ManualClock, so each check sees an exact
 * millisecond. GateAt starts a 60 fps gate at a chosen reference time. RunChecks then steps the
 * clock through a table, asking CheckFrame whether a frame is due and where the reference time has
 * moved; the order matters because each due frame moves the reference for the next check.
 */
#include "times/FPSManager.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// A gate at 60 frames per second whose reference time is `reference`.
Times::FPSManager GateAt(Platform::ManualClock& clock, std::uint32_t reference) {
    Times::FPSManager gate;
    // The clock is set before Start so that Start takes `reference` as the reference time.
    clock.Set(reference);
    EXPECT_TRUE(gate.Start(60));
    EXPECT_FLOAT_EQ(gate.GetPeriod(), 16.666666f);
    return gate;
}

// One row of a table: the time to set, whether CheckFrame must report a frame due, and the
// reference time expected after it.
struct Check {
    std::uint32_t now;
    bool due;
    std::uint32_t referenceAfter;
};

void RunChecks(Times::FPSManager& gate, Platform::ManualClock& clock,
               std::initializer_list<Check> checks) {
    for (const Check& check : checks) {
        clock.Set(check.now);
        EXPECT_EQ(gate.CheckFrame(), check.due) << "at " << check.now;
        EXPECT_EQ(gate.GetReferenceTime(), check.referenceAfter) << "at " << check.now;
    }
}

TEST(FPSManager, DueAfterAWholePeriodAdvancingByWholeMilliseconds) {
    Platform::ManualClock clock;
    Times::FPSManager gate = GateAt(clock, 1000);
    // At 1016 only 16 of the 16.67 ms have passed. At 1017 the frame is due and the reference
    // lands on 1016, yet the next frame is due at 1033, not 1032.
    RunChecks(gate, clock, {{1016, false, 1000}, {1017, true, 1016}, {1032, false, 1016},
                            {1033, true, 1032}});
}

TEST(FPSManager, CatchesUpAfterAStallWithoutSkippingFrames) {
    Platform::ManualClock clock;
    Times::FPSManager gate = GateAt(clock, 1000);
    // A 100 ms stall is repaid by three due checks at 1100, each moving the reference 33 ms, to
    // 1099. Pacing then resumes, with the next frame due at 1116.
    RunChecks(gate, clock, {{1100, true, 1033}, {1100, true, 1066}, {1100, true, 1099},
                            {1100, false, 1099}, {1115, false, 1099}, {1116, true, 1115}});
}

TEST(FPSManager, CountsForwardAcrossTheClockWrap) {
    Platform::ManualClock clock;
    Times::FPSManager gate = GateAt(clock, 0xFFFFFFF8u);
    // Elapsed time is counted modulo 2^32: at 4 it is 12 ms, at 9 it is 17 and the reference wraps
    // to 8.
    RunChecks(gate, clock, {{4, false, 0xFFFFFFF8u}, {9, true, 8}, {25, true, 24}});
}

TEST(FPSManager, KeepsExactPacingFarFromTheClockOrigin) {
    // A float reference time can no longer hold whole milliseconds beyond 2^24.
    Platform::ManualClock clock;
    Times::FPSManager gate = GateAt(clock, 3'000'000'000u);
    RunChecks(gate, clock, {{3'000'000'017u, true, 3'000'000'016u},
                            {3'000'000'033u, true, 3'000'000'032u}});
}

TEST(FPSManager, EndFrameCountsFramesThatEndBeforeTheNextIsDue) {
    Platform::ManualClock clock;
    Times::FPSManager gate = GateAt(clock, 1000);
    clock.Set(1017);
    ASSERT_TRUE(gate.CheckFrame());
    clock.Set(1032);
    EXPECT_TRUE(gate.EndFrame());
    clock.Set(1033);
    EXPECT_FALSE(gate.EndFrame());
    // Only the frame that ended at 1032, inside its period, is counted.
    EXPECT_EQ(gate.m_framesThisSecond, 1);
}

TEST(FPSManager, MissingOrNegativeRateFallsBackToSixty) {
    Platform::ManualClock clock(500);
    for (int fps : {0, -30}) {
        Times::FPSManager gate;
        EXPECT_FALSE(gate.Start(fps));
        EXPECT_FLOAT_EQ(gate.GetPeriod(), 16.666666f);
        clock.Set(517);
        EXPECT_TRUE(gate.CheckFrame());
        clock.Set(500);
    }
}

TEST(FPSManager, RatesAboveAThousandStillPaceAtMostOneFramePerMillisecond) {
    Platform::ManualClock clock(1000);
    Times::FPSManager gate;
    EXPECT_TRUE(gate.Start(2000));
    // The reference moves one millisecond per due check, so after a four-millisecond gap four
    // checks in a row are due at 1005.
    RunChecks(gate, clock, {{1000, false, 1000}, {1001, true, 1001}, {1001, false, 1001},
                            {1005, true, 1002}, {1005, true, 1003}, {1005, true, 1004},
                            {1005, true, 1005}, {1005, false, 1005}});
}

TEST(FPSManager, TimeUntilDueTellsTheLoopHowLongItMayWait) {
    Platform::ManualClock clock;
    Times::FPSManager gate = GateAt(clock, 1000);
    // 17 ms after the start is the first whole millisecond past the 16.67 ms period. Once a frame
    // is due, or long overdue, the result is 0 rather than a wrapped value.
    EXPECT_EQ(gate.GetTimeUntilDue(), 17u);
    clock.Set(1010);
    EXPECT_EQ(gate.GetTimeUntilDue(), 7u);
    clock.Set(1017);
    EXPECT_EQ(gate.GetTimeUntilDue(), 0u);
    clock.Set(1200);
    EXPECT_EQ(gate.GetTimeUntilDue(), 0u);
}

}  // namespace
