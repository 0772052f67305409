// The play scene's camera over its picture layers: pans to a point and zooms about the screen
// centre, each over a number of frames along an ease-in curve. Moves change only the view,
// zooms only the projection; both run independently and are not saved.
#pragma once

#include "drawing/Camera.h"
#include "utility/IncrementCalculator.h"

namespace Drawing {

class MovableCamera : public Camera {
public:
    // Zooms are kept at or above this: a zoom of 0 would show an infinite picture.
    static constexpr float kMinZoom = 1.0f / 64.0f;

    // The stored targets and counters; the view and projection wait for Reset.
    MovableCamera();

    // The whole game picture, no movement.
    void Reset();
    // Moves the shown offset to `x`, `y` over `steps` frames; 0 jumps at the next update,
    // below 0 stores the target without moving.
    void MoveTo(int x, int y, int steps);
    void ZoomTo(float zoom, int steps);
    // Back to zoom 1 and offset 0, 0 together over `steps` frames.
    void ResetAnimated(int steps);
    // One frame of the running move or zoom; a move of n steps shows n + 1 positions.
    void UpdateMove();
    void UpdateZoom();

    float GetX() const { return m_currentX; }
    float GetY() const { return m_currentY; }
    float GetZoom() const { return m_currentZoom; }

private:
    Utility::IncrementCalculator m_moveX;
    Utility::IncrementCalculator m_moveY;
    int m_moveCounter = -1;
    float m_targetX = 0.0f;
    float m_targetY = 0.0f;
    float m_currentX = 0.0f;
    float m_currentY = 0.0f;
    Utility::IncrementCalculator m_zoom;
    int m_zoomCounter = -1;
    float m_zoomTarget = 1.0f;
    float m_currentZoom = 1.0f;
};

}  // namespace Drawing
