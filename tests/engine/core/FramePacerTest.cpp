// Frame pacing: steps at the interval whatever the display, bounded catch-up, a changed interval.
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::FramePacer;

struct Display {
    const char* name;
    double hz;
    int mostStepsInAPass;
};

// A display refreshing at its own rate asks for steps once per refresh; over ten seconds the game
// must take 600 steps of 1/60 s whatever the rate.
TEST(FramePacer, StepsAtItsIntervalWhateverTheDisplayRate) {
    const Display displays[] = {
        {"144 Hz", 144.0, 1}, {"60 Hz", 60.0, 1}, {"30 Hz", 30.0, 2}, {"24 Hz", 24.0, 3}};
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        FramePacer pacer(1.0 / 60.0);
        const double t0 = 1000.0;
        pacer.start(t0);
        int steps = 0;
        int most = 0;
        for (int pass = 0; pass <= static_cast<int>(d.hz * 10.0); ++pass) {
            const int due = pacer.stepsDue(t0 + pass / d.hz);
            steps += due;
            most = std::max(most, due);
        }
        // The passes span exactly ten seconds, both ends included: steps at 0, 1/60, ... 10 s.
        EXPECT_EQ(steps, 601);
        EXPECT_EQ(most, d.mostStepsInAPass);
        EXPECT_EQ(pacer.droppedSteps(), 0u);
    }
}

TEST(FramePacer, CatchesUpABoundedNumberOfStepsAfterAStall) {
    FramePacer pacer(1.0 / 60.0, 4);
    pacer.start(0.0);
    EXPECT_EQ(pacer.stepsDue(0.0), 1);
    EXPECT_EQ(pacer.stepsDue(0.05), 3) << "three steps behind is caught up";
    EXPECT_EQ(pacer.stepsDue(2.05), 4) << "a two-second stall gives four steps, not 120";
    EXPECT_EQ(pacer.droppedSteps(), 116u);
    EXPECT_EQ(pacer.stepsDue(2.06), 0);
    EXPECT_NEAR(pacer.secondsUntilNext(2.06), 2.05 + 1.0 / 60.0 - 2.06, 1e-9);
    EXPECT_EQ(pacer.stepsDue(2.05 + 1.0 / 60.0), 1) << "then one a frame again";
}

TEST(FramePacer, AChangedIntervalKeepsTheNextStepsDueTime) {
    FramePacer pacer(0.1);
    pacer.start(0.0);
    EXPECT_EQ(pacer.stepsDue(0.25), 3); // 0, 0.1, 0.2
    pacer.setInterval(0.5);
    EXPECT_EQ(pacer.stepsDue(0.29), 0);
    EXPECT_EQ(pacer.stepsDue(0.3), 1) << "the step due at 0.3 stays there";
    EXPECT_EQ(pacer.stepsDue(0.79), 0);
    EXPECT_EQ(pacer.stepsDue(0.8), 1) << "and the next follows half a second later";
}

} // namespace
