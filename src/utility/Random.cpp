#include "utility/Random.h"

#include <cstdint>

namespace Utility {
namespace {

// A linear congruential generator whose upper bits give 15-bit draws.
std::uint32_t g_state = 1;

}  // namespace

void SeedRandom(unsigned seed) { g_state = seed; }

int Random() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & kRandomMax);
}

int RandomBelow(int upper) { return upper < 1 ? 0 : Random() % upper; }

}  // namespace Utility
