#include "drawing/BoardBatch.h"

#include <cmath>
#include <utility>

#include "drawing/DirectXGraphics.h"
#include "drawing/Matrix.h"
#include "drawing/TextureBoard.h"

namespace Drawing {
namespace {

using Platform::QuadVertex;
enum { kTopRight, kBottomRight, kTopLeft, kBottomLeft };

bool SameColumn(const QuadVertex& a, const QuadVertex& b) {
    return a.x == b.x && a.z == b.z && a.color == b.color && a.u == b.u;
}

// Whether the texture rows of `b` go on at the rate of `a`'s (spans from top to bottom): the
// rows come from float divisions, so a millionth of the texture's height is allowed.
bool SameRate(const QuadVertex& aTop, const QuadVertex& aBottom, const QuadVertex& bTop,
              const QuadVertex& bBottom) {
    const float aHeight = aBottom.y - aTop.y, bHeight = bBottom.y - bTop.y;
    if (aHeight <= 0.0f || bHeight <= 0.0f) return false;
    const float expected = bTop.v + (aBottom.v - aTop.v) * (bHeight / aHeight);
    return std::fabs(expected - bBottom.v) <= 1e-6f;
}

// Lengthens `above` by `below` when below continues it straight down, texels and all (strips
// of an image that sway alike): one quad then draws what the two draw, with fewer edges for
// the rasteriser to walk, which is what thin strips cost a software renderer.
bool Extend(Platform::Quad& above, const Platform::Quad& below) {
    for (const auto& [top, bottom] :
         {std::pair{kTopRight, kBottomRight}, {kTopLeft, kBottomLeft}}) {
        if (!SameColumn(above[top], above[bottom]) || !SameColumn(above[bottom], below[top]) ||
            !SameColumn(below[top], below[bottom]) || above[bottom].y != below[top].y ||
            above[bottom].v != below[top].v ||
            !SameRate(above[top], above[bottom], below[top], below[bottom]))
            return false;
    }
    above[kBottomRight] = below[kBottomRight];
    above[kBottomLeft] = below[kBottomLeft];
    return true;
}

}  // namespace

void BoardBatch::Add(TextureBoard& board) {
    const std::optional<Platform::Quad> quad = board.WorldQuad();
    if (!quad) return;
    if (!m_quads.empty() &&
        (board.GetD3DTexture() != m_texture || board.m_blendMode != m_blendMode))
        Draw();
    if (m_quads.empty()) {
        m_texture = board.GetD3DTexture();
        m_blendMode = board.m_blendMode;
    }
    if (m_quads.empty() || !Extend(m_quads.back(), *quad)) m_quads.push_back(*quad);
}

void BoardBatch::Draw() {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    Platform::GpuDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (device && !m_quads.empty()) {
        // The quads are in the scene already.
        device->SetTransform(Platform::TransformKind::World, MatrixIdentity());
        device->SetTextureFilter(Platform::TextureFilter::Point);
        // Another value keeps the blending of the previous draw, as a single board does.
        if (m_blendMode >= 0 && m_blendMode <= 3)
            device->SetBlendMode(static_cast<Platform::BlendMode>(m_blendMode));
        device->SetTexture(m_texture);
        device->DrawQuads(m_quads);
        device->SetTexture(nullptr);
    }
    m_quads.clear();
}

}  // namespace Drawing
