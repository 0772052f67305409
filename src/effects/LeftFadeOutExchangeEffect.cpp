/*
 * Runs a two-stage sweep from left to right for a scene change by rewriting the alpha bytes of
 * locked textures. Initialize places a cover board, made from an image or else plain black, and
 * then the snapshot. Each Update calls SweepStep on the snapshot until it is fully transparent,
 * then waits; after RequestEnd it sweeps the cover the same way. m_step is the front's position,
 * which moves on by kFrontWidth per update and returns to 0 when a sweep completes;
 * m_handOverState tells which board is being swept.
 */
#include "effects/LeftFadeOutExchangeEffect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "io/FileManager.h"
#include "platform/gpu.h"

namespace Effects {
namespace {

const EffectRegistration<LeftFadeOutExchangeEffect> kRegistration(
    LeftFadeOutExchangeEffect::kScriptName);

constexpr int kAlphaByte = 3;  // pixels are B, G, R, A

}  // namespace

void LeftFadeOutExchangeEffect::Initialize() {
    ExchangeEffect::Initialize();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // The cover is fully opaque as a board; only the sweep of its alpha makes it see-through.
    Objects::BoardObject& cover = m_cover.Create(kCoverName);
    cover.m_opacity = 255;
    if (boards && files)
        cover.m_quad.reset(
            boards->CreateImageBoard(files->GetPath(IO::FileManager::Texture) + kCoverImage));
    // When the image cannot be made, the plain cover is built instead, and its size then comes
    // from that game-sized board.
    if (!cover.m_quad) MakePlainCover();
    if (cover.m_quad) {
        cover.m_board.width = cover.m_quad->GetWidth();
        cover.m_board.height = cover.m_quad->GetHeight();
    }
    // The cover is placed first and the snapshot second, so the snapshot lies over the cover and
    // sweeping it reveals the cover.
    m_cover.Place();
    m_snapshot.Place();
    m_handOverState = kRunning;
    m_step = 0;
}

void LeftFadeOutExchangeEffect::MakePlainCover() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    Objects::BoardObject* cover = m_cover.Get();
    if (!boards || !cover) return;
    // A texture of its own, opaque black, so that the reveal has something to sweep.
    cover->m_quad.reset(boards->CreateBoard(GameWidth(), GameHeight(), 1));
    Platform::GpuTexture* texture = cover->m_quad ? cover->m_quad->GetD3DTexture() : nullptr;
    if (!texture) return;
    // Rows are addressed by pitch, which may exceed width*4. If the lock gives no bits, the loop
    // does nothing but the texture is still unlocked.
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    for (int y = 0; locked.bits && y < texture->GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(locked.bits +
                                                     static_cast<std::ptrdiff_t>(y) * locked.pitch);
        // Read as the bytes B, G, R, A on a little-endian processor, 0xFF000000 is black with
        // alpha 255.
        std::fill(row, row + texture->GetWidth(), 0xFF000000u);
    }
    texture->Unlock();
}

bool LeftFadeOutExchangeEffect::SweepStep(Drawing::TextureBoard* board, int position, int width,
                                          int height) {
    Platform::GpuTexture* texture = board ? board->GetD3DTexture() : nullptr;
    // With no texture the sweep counts as done, so a missing board cannot hold up the hand-over.
    if (!texture) return true;
    // Within the texture as well as the game: a smaller cover image is swept as it is.
    width = std::min(width, texture->GetWidth());
    height = std::min(height, texture->GetHeight());
    if (width <= 0 || height <= 0) return true;
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    if (!locked.bits) return true;
    // Columns at or to the right of the front keep their alpha; at position 0 nothing is written.
    const int columns = std::min(position, width);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (int x = 0; x < columns; ++x) {
            // Alpha runs from 0 a full front width behind the front up to 255 at the front. With
            // position 100, x 50 has distance 50 and gets alpha 255 - 127 = 128, while x 0 has
            // distance 100 and gets 0.
            const int distance = position - x;
            row[x * 4 + kAlphaByte] = static_cast<std::uint8_t>(
                distance >= kFrontWidth ? 0 : 255 - distance * 255 / kFrontWidth);
        }
    }
    const std::uint8_t* last = locked.bits + static_cast<std::ptrdiff_t>(height - 1) * locked.pitch;
    // Only the bottom-right pixel is checked. It reaches 0 once position - (width - 1) >= 100; for
    // a width of 800 that needs position 899, so the tenth update (m_step 900) reports done.
    const bool swept = last[(width - 1) * 4 + kAlphaByte] == 0;
    texture->Unlock();
    return swept;
}

void LeftFadeOutExchangeEffect::Update() {
    // After the snapshot sweep, it waits in the reached state until RequestEnd; once the end has
    // been requested, nothing more is swept.
    if (m_endRequested != 0 || m_handOverState == kReached) return;
    const bool revealing = m_handOverState == kRevealing;
    Objects::BoardObject* swept = revealing ? m_cover.Get() : m_snapshot.Get();
    const bool done =
        SweepStep(swept ? swept->m_quad.get() : nullptr, m_step, GameWidth(), GameHeight());
    // The step moves on even in the update that finishes, and is reset below. RequestEnd does not
    // reset it, so a request made mid-sweep starts the cover sweep from the step already reached.
    m_step += kFrontWidth;
    if (!done) return;
    m_handOverState = kReached;
    m_step = 0;
    if (revealing) {
        m_endRequested = 1;
        m_finished = 1;
    }
    // Called at the end of each of the two sweeps.
    ReleaseScenario();
}

}  // namespace Effects
