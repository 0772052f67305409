/*
 * Tests check that IncrementCalculator gives, for a step number, how much of an amount has been
 * reached along a linear, ease-in or ease-out curve. They also check that other curve codes and
 * steps below one give +0, and that a step count below one is taken as one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "utility/IncrementCalculator.h"

namespace {

using Utility::IncrementCalculator;

struct CurveCase {
    int curve;
    float amount;
    int steps;
    std::vector<float> values;  // steps 1, 2, ...
};

TEST(IncrementCalculatorTest, CurvesAccumulateTheAmount) {
    // For 8 over 4 steps, ease-in is 8*(s/4)^2, giving 0.5, 2, 4.5, 8, and ease-out is
    // 8*(1-(1-s/4)^2), giving 3.5, 6, 7.5, 8. Codes 3 and -1 give 0 at every step.
    const CurveCase cases[] = {
        {IncrementCalculator::kLinear, -10.0f, 4, {-2.5f, -5.0f, -7.5f, -10.0f}},
        {IncrementCalculator::kEaseIn, 8.0f, 4, {0.5f, 2.0f, 4.5f, 8.0f}},
        {IncrementCalculator::kEaseOut, 8.0f, 4, {3.5f, 6.0f, 7.5f, 8.0f}},
        {IncrementCalculator::kEaseOut, -8.0f, 4, {-3.5f, -6.0f, -7.5f, -8.0f}},
        {3, 8.0f, 4, {0.0f, 0.0f, 0.0f, 0.0f}},
        {-1, -8.0f, 2, {0.0f, 0.0f}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " amount " << c.amount);
        IncrementCalculator calculator;
        calculator.Initialize(c.curve, c.amount, c.steps);
        EXPECT_EQ(calculator.GetSteps(), c.steps);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_FLOAT_EQ(calculator.GetValue(static_cast<int>(i) + 1), c.values[i])
                << "step " << i + 1;
        }
    }
}

TEST(IncrementCalculatorTest, NothingBeforeStepOneAndNothingFromZeroAmount) {
    for (int curve = 0; curve <= 3; ++curve) {
        for (const float amount : {-6.0f, 0.0f, -0.0f, 6.0f}) {
            IncrementCalculator calculator;
            calculator.Initialize(curve, amount, 3);
            for (const int step : {-5, -1, 0}) {
                // Exactly +0: the ease-out formula alone would give a value of the other sign.
                EXPECT_EQ(calculator.GetValue(step), 0.0f) << curve << " " << amount;
                EXPECT_FALSE(std::signbit(calculator.GetValue(step)));
            }
            // A zero amount stays zero at every step, including step 4, past the count of 3.
            if (amount == 0.0f) {
                for (int step = 1; step <= 4; ++step) {
                    EXPECT_EQ(calculator.GetValue(step), 0.0f) << curve << " " << step;
                }
            }
        }
    }
}

TEST(IncrementCalculatorTest, CountdownMoveShowsStartThenTarget) {
    const float start = 100.0f;
    const float target = 40.0f;
    IncrementCalculator calculator;
    // Moving from 100 to 40 is an amount of -60. Counting the step down from 3 and subtracting
    // from the target shows 100, then 40-(-60*4/9), about 66.67, then 40-(-60/9), about 46.67, and
    // exactly 40 at step 0.
    calculator.Initialize(IncrementCalculator::kEaseIn, target - start, 3);
    std::vector<float> shown;
    for (int counter = 3; counter >= 0; --counter) {
        shown.push_back(target - calculator.GetValue(counter));
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_FLOAT_EQ(shown[0], 100.0f);
    EXPECT_NEAR(shown[1], 66.67f, 0.01f);
    EXPECT_NEAR(shown[2], 46.67f, 0.01f);
    EXPECT_EQ(shown[3], 40.0f);
}

TEST(IncrementCalculatorTest, StepCountBelowOneActsAsOne) {
    for (const int steps : {0, -3}) {
        for (int curve = 0; curve <= 2; ++curve) {
            IncrementCalculator calculator;
            calculator.Initialize(curve, 5.0f, steps);
            EXPECT_EQ(calculator.GetSteps(), 1);
            // With a single step, step 1 reaches the whole amount on every curve.
            EXPECT_FLOAT_EQ(calculator.GetValue(1), 5.0f) << curve << " " << steps;
        }
    }
}

}  // namespace
