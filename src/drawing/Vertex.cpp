/*
 * Fills the quad's four vertices from the fields owners set. Create only checks that a drawing
 * device exists. Update writes positions from the size and then the colours, while
 * SetTextureCoordinates writes u and v, which Update leaves alone, so coordinates stay until set
 * again. Vertex order (kTopRight first) differs from colour order (kCornerTopLeft first), so
 * UpdateColors pairs them through a table.
 */
#include "drawing/Vertex.h"

#include <utility>

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"

namespace Drawing {

bool Vertex::Create() {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    if (!graphics || !graphics->GetDevice()) {
        Debug::DebugManager::Log("Vertex: create vertexBuffer failed.\n");
        return false;
    }
    return true;
}

void Vertex::Update() {
    // For a width of 64 the quad spans x from -0.5 to 63.5.
    const float right = static_cast<float>(m_width) - 0.5f;
    const float bottom = static_cast<float>(m_height) - 0.5f;
    const auto place = [this](VertexIndex index, float x, float y) {
        m_vertices[index].x = x;
        m_vertices[index].y = y;
        m_vertices[index].z = 0.0f;
    };
    place(kTopRight, right, -0.5f);
    place(kBottomRight, right, bottom);
    place(kTopLeft, -0.5f, -0.5f);
    place(kBottomLeft, -0.5f, bottom);
    UpdateColors();
}

void Vertex::UpdateColors() {
    // Pairs each vertex slot with its corner colour, since the two enums order the corners
    // differently.
    static constexpr std::pair<VertexIndex, CornerIndex> kCorners[] = {
        {kTopRight, kCornerTopRight},
        {kBottomRight, kCornerBottomRight},
        {kTopLeft, kCornerTopLeft},
        {kBottomLeft, kCornerBottomLeft},
    };
    for (const auto& [vertex, corner] : kCorners) {
        const std::uint32_t color = m_colors[corner];
        // Integer arithmetic: corner alpha * (opacity / 255), truncated, without the float
        // quotient landing just below a whole number.
        const std::uint32_t alpha =
            m_useCornerAlpha ? (color >> 24) * m_opacity / 255 : std::uint32_t{m_opacity};
        // The corner's RGB is kept and only its alpha byte is replaced.
        m_vertices[vertex].color = (alpha << 24) | (color & 0x00FFFFFF);
    }
}

void Vertex::SetTextureCoordinates(float left, float top, float right, float bottom) {
    m_vertices[kTopRight].u = right;
    m_vertices[kTopRight].v = top;
    m_vertices[kBottomRight].u = right;
    m_vertices[kBottomRight].v = bottom;
    m_vertices[kTopLeft].u = left;
    m_vertices[kTopLeft].v = top;
    m_vertices[kBottomLeft].u = left;
    m_vertices[kBottomLeft].v = bottom;
}

}  // namespace Drawing
