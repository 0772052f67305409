// The blend every CPU composition of a picture uses (character bases, body parts, animation
// frames): straight alpha, the source over the destination.
#pragma once

#include <cstdint>

#include "objects/Board.h"

namespace Platform {
class GpuTexture;
}

namespace Objects {

// One pixel (0xAARRGGBB), straight alpha, the source over the destination: with a and d the
// source and destination alphas in 0..1, the alpha becomes a + d(1 - a) and each colour
// channel (source * a + destination * d(1 - a)) / that alpha, each truncated. Over an opaque
// destination this is the plain a * source + (1 - a) * destination; over a transparent one
// the source comes through unchanged, so a picture composed onto a cleared texture keeps its
// colours and alphas and is blended with the screen only once, when drawn. A source of alpha
// 0 leaves the destination.
std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t destination);

// Blends the rectangle (u, v, width, height) of `source` onto `destination` with its top-left
// at (x, y). Rows and columns that fall outside either texture are left out; the others keep
// their places. Nothing for a texture without CPU pixels.
void BlendTexture(Platform::GpuTexture& source, const Board& rectangle,
                  Platform::GpuTexture& destination, int x, int y);

}  // namespace Objects
