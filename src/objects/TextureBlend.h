// The blend every CPU composition of a picture uses (character bases, body parts, animation
// frames): straight alpha, the source over the destination.
#pragma once

#include <cstdint>

#include "objects/Board.h"

namespace Platform {
class GpuTexture;
}

namespace Objects {

// One pixel (0xAARRGGBB): a source of alpha 0 leaves the destination; otherwise, with
// a = source alpha / 255, each colour channel becomes a * source + (1 - a) * destination and
// the alpha the larger of the destination alpha and a * source alpha + (1 - a) *
// destination alpha, each truncated.
std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t destination);

// Blends the rectangle (u, v, width, height) of `source` onto `destination` with its top-left
// at (x, y). Rows and columns that fall outside either texture are left out; the others keep
// their places. Nothing for a texture without CPU pixels.
void BlendTexture(Platform::GpuTexture& source, const Board& rectangle,
                  Platform::GpuTexture& destination, int x, int y);

}  // namespace Objects
