// The view settings a scene draws with: a viewport, an orthographic projection and a view.
// Every scene owns one for its interface layers and, in full screen, for the copy of the game
// picture onto the back buffer. Coordinates are pixels, y downward.
#pragma once

#include "drawing/Matrix.h"
#include "platform/gpu.h"

namespace Drawing {

class Camera {
public:
    Camera();
    virtual ~Camera() = default;

    // Viewport (0, 0, width, height, depth 0..1) and the projection of x 0..width left to
    // right and y 0..height top to bottom, depth 0..1000.
    void SetOrthographic(int width, int height);
    // Viewport, projection and view, in that order.
    void Apply(Platform::GpuDevice& device) const;

    Platform::Viewport m_viewport;
    Matrix m_projection;
    Matrix m_view;
};

}  // namespace Drawing
