/*
 * Builds one part: it precomputes the per-update steps for scale and alpha, loads the board
 * through the board manager, and places the board at the start values. SetBoardOpacity is the
 * single place where alpha reaches the board, after truncation and clamping.
 */
#include "effects/SpriteSequencePart.h"

#include <algorithm>
#include <utility>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "objects/Object.h"

namespace Effects {
namespace {

// Per running update; a part without running updates has nothing to step.
float Step(float from, float to, int duration) {
    // Alpha from 250 to 20 over 6 gives about -38.33; a duration of 0 gives 0 instead of dividing
    // by zero.
    return duration == 0 ? 0.0f : (to - from) / static_cast<float>(duration);
}

}  // namespace

SpriteSequencePart::SpriteSequencePart(std::string imagePath, int x, int y, float scaleFrom,
                                       float scaleTo, float angle, float spin,
                                       std::uint8_t alphaFrom, std::uint8_t alphaTo, int delay,
                                       int duration)
    : m_imagePath(std::move(imagePath)),
      m_x(x),
      m_y(y),
      m_scale(scaleFrom),
      m_scaleTo(scaleTo),
      m_angle(angle),
      m_spin(spin),
      m_alphaFrom(alphaFrom),
      m_alphaTo(alphaTo),
      m_delay(delay),
      m_duration(duration),
      m_scaleStep(Step(scaleFrom, scaleTo, duration)),
      m_alphaStep(Step(alphaFrom, alphaTo, duration)),
      m_alpha(alphaFrom) {
    // A missing manager or a failed load leaves m_board empty; the part is still kept, and every
    // user of the board skips it.
    if (Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance())
        m_board.reset(boards->CreateImageBoard(m_imagePath));
    if (!m_board) return;
    m_board->m_x = x;
    m_board->m_y = y;
    m_board->m_scale = scaleFrom;
    // Only the z rotation carries the angle; x and y are zeroed.
    m_board->m_rotationX = 0.0f;
    m_board->m_rotationY = 0.0f;
    m_board->m_rotationZ = angle;
    // Written right away, so the board already has its start opacity before the first update.
    SetBoardOpacity(m_alpha);
}

void SpriteSequencePart::SetBoardOpacity(float alpha) {
    // Without a quad there is nothing to write.
    if (!m_board || !m_board->m_quad) return;
    // 260.7 truncates to 260 and is clamped to 255; -3.2 truncates to -3 and is clamped to 0.
    m_board->m_quad->m_opacity =
        static_cast<std::uint8_t>(std::clamp(Objects::TruncateToInt(alpha), 0, 255));
}

}  // namespace Effects
