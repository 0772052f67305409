/*
 * Tests check that Utility::Random repeats its sequence for a given seed and stays within 0 to
 * kRandomMax. They also check that RandomBelow stays under its bound and returns 0 for a bound of
 * zero or less.
 */
#include <gtest/gtest.h>

#include <vector>

#include "utility/Random.h"

namespace {

std::vector<int> Draws(unsigned seed, int count) {
    // Reseeding first makes each sequence depend on the seed alone.
    Utility::SeedRandom(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(Utility::Random());
    return draws;
}

TEST(RandomTest, SameSeedSameSequenceInRange) {
    const std::vector<int> first = Draws(42, 1000);
    EXPECT_EQ(first, Draws(42, 1000));
    EXPECT_NE(first, Draws(43, 1000));
    bool high = false;
    for (int value : first) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Utility::kRandomMax);
        high = high || value > 16383;
    }
    EXPECT_TRUE(high) << "the top bit of the 15 is never drawn";
}

TEST(RandomTest, BelowKeepsToItsBoundAndRefusesBadOnes) {
    Utility::SeedRandom(7);
    for (int i = 0; i < 200; ++i) {
        const int value = Utility::RandomBelow(6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
    }
    EXPECT_EQ(Utility::RandomBelow(0), 0);
    EXPECT_EQ(Utility::RandomBelow(-5), 0);
}

}  // namespace
