#include "drawing/BoardBatch.h"

#include "drawing/DirectXGraphics.h"
#include "drawing/Matrix.h"
#include "drawing/TextureBoard.h"

namespace Drawing {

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
    m_quads.push_back(*quad);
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
