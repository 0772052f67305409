/*
 * Composes pictures on the CPU. BlendTexture clips a source rectangle against both textures one
 * axis at a time with ClipAxis, locks both textures, and runs BlendPixel over each remaining
 * pixel, writing into the destination in place. Channel pulls one 8-bit field out of a 0xAARRGGBB
 * pixel.
 */
#include "objects/TextureBlend.h"

#include <algorithm>
#include <cstdint>

#include "platform/gpu.h"

namespace Objects {
namespace {

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The half-open range [first, last) of offsets 0..length-1 whose positions `start + offset`
// lie in 0..limit-1; 64-bit, as the starts come from files.
void ClipAxis(std::int64_t length, std::int64_t sourceStart, std::int64_t sourceLimit,
              std::int64_t destinationStart, std::int64_t destinationLimit, std::int64_t& first,
              std::int64_t& last) {
    // Example: a source start of -3 and a destination start of 5 give max(0, 3, -5) = 3, so
    // offsets 0..2, which would lie before the source, are skipped.
    first = std::max<std::int64_t>({0, -sourceStart, -destinationStart});
    // Example: length 10, source width 8 at start 2, destination width 100 at start 95 give
    // min(10, 6, 5) = 5. When first >= last, nothing overlaps on this axis.
    last = std::min<std::int64_t>(
        {length, sourceLimit - sourceStart, destinationLimit - destinationStart});
}

}  // namespace

std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t sourceAlpha = Channel(source, 24);
    // Returning here also keeps total from being 0 below when both alphas are 0.
    if (sourceAlpha == 0) return destination;
    const std::uint32_t destinationAlpha = Channel(destination, 24);
    // In units of 1/255 of full alpha: the source's share and what shows of the destination
    // through it. Their sum is the result's alpha times 255, never 0 here.
    const std::uint32_t sourceWeight = sourceAlpha * 255;
    const std::uint32_t destinationWeight = destinationAlpha * (255 - sourceAlpha);
    const std::uint32_t total = sourceWeight + destinationWeight;
    // Example: source red 200 at alpha 128 over opaque red 0 gives weights 32640 and 32385 and a
    // total of 65025, so red = 6528000 / 65025 = 100. Every product stays under 2^32.
    const auto mix = [&](int shift) {
        return (Channel(source, shift) * sourceWeight +
                Channel(destination, shift) * destinationWeight) /
               total;
    };
    // total / 255 is the result's alpha, e.g. 65025 / 255 = 255 in the example above, and it
    // truncates like the channels.
    return ((total / 255) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

void BlendTexture(Platform::GpuTexture& source, const Board& rectangle,
                  Platform::GpuTexture& destination, int x, int y) {
    std::int64_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    ClipAxis(rectangle.width, rectangle.u, source.GetWidth(), x, destination.GetWidth(),
             firstColumn, lastColumn);
    ClipAxis(rectangle.height, rectangle.v, source.GetHeight(), y, destination.GetHeight(),
             firstRow, lastRow);
    // When no pixel overlaps on an axis, neither texture is locked.
    if (firstColumn >= lastColumn || firstRow >= lastRow) return;

    const Platform::GpuTexture::LockedRect from = source.Lock();
    const Platform::GpuTexture::LockedRect to = destination.Lock();
    // Both textures are locked even when one has no pixels, and both are unlocked below either
    // way, in the reverse order.
    if (from.bits && to.bits) {
        const std::int64_t count = lastColumn - firstColumn;
        for (std::int64_t row = firstRow; row < lastRow; ++row) {
            // The pitch is in bytes, so the row is stepped on the byte pointer before the cast.
            // Then the column is added in whole pixels, offset by (u, v) in the source and (x, y)
            // in the destination.
            const auto* in = reinterpret_cast<const std::uint32_t*>(
                                 from.bits + (rectangle.v + row) * from.pitch) +
                             (rectangle.u + firstColumn);
            auto* out = reinterpret_cast<std::uint32_t*>(to.bits + (y + row) * to.pitch) +
                        (x + firstColumn);
            for (std::int64_t i = 0; i < count; ++i) out[i] = BlendPixel(in[i], out[i]);
        }
    }
    destination.Unlock();
    source.Unlock();
}

}  // namespace Objects
