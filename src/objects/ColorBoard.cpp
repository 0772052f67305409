/*
 * Fades a coloured quad by stepping the quad's own opacity byte by 32 per update, and draws the
 * quad under this object's matrix. A finished fade-in returns the state to none; a finished
 * fade-out queues the object for deletion in the current manager.
 */
#include "objects/ColorBoard.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/ObjectManager.h"

namespace Objects {

void ColorBoard::Update() {
    if (m_fadeState == kFadeIn) {
        if (StepFadeIn()) m_fadeState = kFadeNone;
    } else if (m_fadeState == kFadeOut) {
        if (StepFadeOut()) ObjectManager::DeleteLaterInCurrent(this);
    }
}

void ColorBoard::DrawWith(const Drawing::Matrix* parent) {
    if (!m_quad) return;
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    m_quad->Draw(&matrix);
}

bool ColorBoard::StepFadeIn() {
    if (!m_quad || !m_quad->m_quad) return false;
    std::uint8_t& opacity = m_quad->m_quad->m_opacity;
    // From 0, the steps go 32, 64, … 224, and the eighth step is clamped to 255, ending the fade.
    opacity = static_cast<std::uint8_t>(std::min(opacity + kFadeStep, 255));
    return opacity == 255;
}

bool ColorBoard::StepFadeOut() {
    if (!m_quad || !m_quad->m_quad) return false;
    std::uint8_t& opacity = m_quad->m_quad->m_opacity;
    opacity = static_cast<std::uint8_t>(std::max(opacity - kFadeStep, 0));
    return opacity == 0;
}

}  // namespace Objects
