// The geometry of one quad: four vertices drawn as a triangle strip, the quad's size, its
// corner colours and its opacity. Owners write the size, colours, opacity and flag directly;
// Update rewrites the vertices from them before every draw.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gpu.h"

namespace Drawing {

class Vertex {
public:
    // Order of m_vertices, which is also the strip's order.
    enum VertexIndex { kTopRight, kBottomRight, kTopLeft, kBottomLeft };
    // Order of m_colors.
    enum CornerIndex { kCornerTopLeft, kCornerBottomLeft, kCornerTopRight, kCornerBottomRight };

    virtual ~Vertex() = default;

    // False, with a line in the debug log, without a device to draw with.
    bool Create();
    // Positions from the size, shifted half a pixel up and left so that texels fall one to
    // one onto pixels, and colours by UpdateColors.
    void Update();
    void UpdateColors();
    // The texture rectangle shown: (left, top) at the top-left vertex, (right, bottom) at the
    // bottom-right one; swapped values flip the picture.
    void SetTextureCoordinates(float left, float top, float right, float bottom);

    int m_width = 0;
    int m_height = 0;
    std::array<std::uint32_t, 4> m_colors{};  // ARGB, in CornerIndex order
    std::uint8_t m_opacity = 0;
    // 0: the opacity replaces the corners' alpha; otherwise it scales it.
    int m_useCornerAlpha = 0;
    Platform::Quad m_vertices{};
};

}  // namespace Drawing
