/*
 * Pans by rebuilding the view from a look-at at the shown offset and zooms by rebuilding an
 * orthographic projection about the game centre. Each has its own counter, which the per-frame
 * updates count down to -1 while reading an ease-in calculator set up when the move or zoom
 * starts.
 */
#include "drawing/MovableCamera.h"

#include <algorithm>

#include "drawing/DirectXGraphics.h"

namespace Drawing {
namespace {

void GameSize(float& width, float& height) {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    // Both sizes are 0 when no graphics instance exists.
    width = graphics ? static_cast<float>(graphics->GetGameWidth()) : 0.0f;
    height = graphics ? static_cast<float>(graphics->GetGameHeight()) : 0.0f;
}

// The eye sits 1 unit before the picture plane at the same x, y, looking along +z with y up; this
// works out to a pure translation by (-x, -y, 1).
Matrix LookAt(float x, float y) { return MatrixLookAtLH({x, y, -1.0f}, {x, y, 0.0f}, {0, 1, 0}); }

}  // namespace

MovableCamera::MovableCamera() = default;

void MovableCamera::Reset() {
    float width = 0.0f, height = 0.0f;
    GameSize(width, height);
    SetOrthographic(static_cast<int>(width), static_cast<int>(height));
    // Counters of -1 keep both updates idle until the next MoveTo or ZoomTo.
    m_moveCounter = -1;
    m_zoomCounter = -1;
    m_targetX = m_targetY = 0.0f;
    m_currentX = m_currentY = 0.0f;
    m_zoomTarget = 1.0f;
    m_currentZoom = 1.0f;
    m_view = LookAt(0.0f, 0.0f);
}

void MovableCamera::MoveTo(int x, int y, int steps) {
    m_moveCounter = steps;
    m_targetX = static_cast<float>(x);
    m_targetY = static_cast<float>(y);
    // Below 1 the calculator is not set up, and a negative counter keeps UpdateMove idle.
    if (steps < 1) return;
    // A move started during another starts from the position shown now.
    m_moveX.Initialize(Utility::IncrementCalculator::kEaseIn, m_targetX - m_currentX, steps);
    m_moveY.Initialize(Utility::IncrementCalculator::kEaseIn, m_targetY - m_currentY, steps);
}

void MovableCamera::UpdateMove() {
    if (m_moveCounter < 0) return;
    // The calculator's value at the counter is taken off the target, so a counter running from
    // steps down to 0 gives steps + 1 positions.
    m_currentX = m_targetX - m_moveX.GetValue(m_moveCounter);
    m_currentY = m_targetY - m_moveY.GetValue(m_moveCounter);
    m_view = LookAt(m_currentX, m_currentY);
    --m_moveCounter;
}

void MovableCamera::ZoomTo(float zoom, int steps) {
    m_zoomTarget = std::max(zoom, kMinZoom);
    m_zoomCounter = steps;
    if (steps < 1) return;
    m_zoom.Initialize(Utility::IncrementCalculator::kEaseIn, m_zoomTarget - m_currentZoom, steps);
}

void MovableCamera::ResetAnimated(int steps) {
    ZoomTo(1.0f, steps);
    MoveTo(0, 0, steps);
}

void MovableCamera::UpdateZoom() {
    if (m_zoomCounter < 0) return;
    m_currentZoom = std::max(m_zoomTarget - m_zoom.GetValue(m_zoomCounter), kMinZoom);
    float width = 0.0f, height = 0.0f;
    GameSize(width, height);
    // The shown span is the game size divided by the zoom, about the game centre. Example game 640
    // x 480, zoom 2: x runs 160..480, and y has bottom 360 and top 120. With bottom the larger
    // value, y grows downward as in game coordinates.
    const float halfWidth = (width / m_currentZoom) * 0.5f;
    const float halfHeight = (height / m_currentZoom) * 0.5f;
    const float centerX = width * 0.5f;
    const float centerY = height * 0.5f;
    m_projection =
        MatrixOrthoOffCenterLH(centerX - halfWidth, centerX + halfWidth, centerY + halfHeight,
                               centerY - halfHeight, 0.0f, 1000.0f);
    --m_zoomCounter;
}

}  // namespace Drawing
