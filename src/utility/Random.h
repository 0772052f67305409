// The game's random numbers: 0 to 32767, from one generator seeded when the scene manager
// starts. Effects draw their placements in a fixed order and their formulas assume this
// range, so the generator is our own rather than the C library's, whose range and sequence
// differ between platforms. Main thread only.
#pragma once

namespace Utility {

inline constexpr int kRandomMax = 32767;

void SeedRandom(unsigned seed);

// The next number, 0 to kRandomMax.
int Random();

// Random() % upper; 0 when upper is below 1, so a bad argument never divides by zero.
int RandomBelow(int upper);

}  // namespace Utility
