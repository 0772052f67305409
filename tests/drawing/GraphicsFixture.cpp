/*
 * Test helpers that fill board textures on the GPU and write pattern PNGs to disk. Each texture is
 * locked, written row by row through the locked pitch, and unlocked before anything can draw it.
 * PatternBoard and WritePattern share Texel, so a board made from a file can be checked texel by
 * texel against the formula.
 */
#include "drawing/GraphicsFixture.h"

#include "drawing/TextureBoard.h"
#include "platform/image.h"

namespace DrawingTest {

Drawing::TextureBoard* GraphicsFixture::PatternBoard(int width, int height) {
    // The third argument 1 asks for a blank texture of the board's size; a refused board gives
    // nullptr.
    Drawing::TextureBoard* board = m_boards->CreateBoard(width, height, 1);
    if (!board) return nullptr;
    Platform::GpuTexture* texture = board->GetD3DTexture();
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    for (int y = 0; y < height; ++y) {
        // Rows start at multiples of the pitch, which may exceed width * 4, so each row is
        // addressed from `bits` separately.
        auto* row = reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch);
        for (int x = 0; x < width; ++x) row[x] = Texel(x, y);
    }
    texture->Unlock();
    return board;
}

void GraphicsFixture::Fill(Drawing::TextureBoard& board, std::uint32_t color) {
    Platform::GpuTexture* texture = board.GetD3DTexture();
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    // The loops use the texture's own size, not the board's, since a board's quad and texture can
    // differ in size.
    for (int y = 0; y < texture->GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch);
        for (int x = 0; x < texture->GetWidth(); ++x) row[x] = color;
    }
    texture->Unlock();
}

// The seed shifts the pattern along x, so rewriting a file with another seed changes its texels,
// e.g. seed 100 puts Texel(100, 0) at (0, 0).
void GraphicsFixture::WritePattern(const std::filesystem::path& file, int width, int height,
                                   int seed) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = Texel(x + seed, y);
    std::filesystem::create_directories(file.parent_path());
    // Rows are packed tightly at width * 4 bytes.
    ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), width, height, width * 4));
}

}  // namespace DrawingTest
