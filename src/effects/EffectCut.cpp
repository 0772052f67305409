/*
 * Writes a cut's opacity, clamped to 0..255, into its board's quad; without either, nothing
 * changes.
 */
#include "effects/EffectCut.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"

namespace Effects {

void EffectCut::SetOpacity(int opacity) {
    if (!m_board || !m_board->m_quad) return;
    m_board->m_quad->m_opacity = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255));
}

}  // namespace Effects
