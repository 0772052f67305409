/*
 * Builds a camera's viewport and orthographic projection and sets them with the view on the
 * device; the view stays identity unless a caller changes it.
 */
#include "drawing/Camera.h"

namespace Drawing {

Camera::Camera() : m_projection(MatrixIdentity()), m_view(MatrixIdentity()) {}

void Camera::SetOrthographic(int width, int height) {
    m_viewport = {0,    0,   static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                  0.0f, 1.0f};
    // Top is 0 and bottom is height, so y grows downward.
    m_projection = MatrixOrthoOffCenterLH(0.0f, static_cast<float>(width),
                                          static_cast<float>(height), 0.0f, 0.0f, 1000.0f);
}

void Camera::Apply(Platform::GpuDevice& device) const {
    device.SetViewport(m_viewport);
    device.SetTransform(Platform::TransformKind::Projection, m_projection);
    device.SetTransform(Platform::TransformKind::View, m_view);
}

}  // namespace Drawing
