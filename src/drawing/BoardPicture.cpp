/*
 * Draws a set of boards either one by one or, when neither they nor the target's contents beneath
 * them have changed, as a single copy of a saved picture. Draw describes the boards into m_current
 * and reads the device's record since the clear. A match with the saved m_beneath and m_boards
 * drops the recorded draws and lays m_picture. Otherwise it draws the boards and, when the record
 * equals the previous frame's m_last, copies the target into the picture through Take. Cover does
 * both copies and leaves the device's transforms and viewport as it found them.
 */
#include "drawing/BoardPicture.h"

#include <algorithm>
#include <cstring>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"

namespace Drawing {
namespace {

// Matrices, viewports and quad vertices are floats and integers without padding.
template <typename T>
bool SameBytes(const T& a, const T& b) {
    // Compares raw bytes, so even float values that compare equal but differ in bits (0.0 and
    // -0.0) count as different.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool BoardPicture::Describe(const Platform::GpuDevice& device,
                            std::span<TextureBoard* const> boards, Boards& described) {
    described.view = device.GetTransform(Platform::TransformKind::View);
    described.projection = device.GetTransform(Platform::TransformKind::Projection);
    described.viewport = device.GetViewport();
    described.sources.clear();
    for (TextureBoard* board : boards) {
        if (!board) continue;
        Platform::GpuTexture* texture = board->GetD3DTexture();
        // A board reading a render target makes the whole set undescribable, so no record is read
        // and no picture is used or taken this frame.
        if (texture && texture->IsRenderTarget()) return false;
        const std::optional<Platform::Quad> quad = board->WorldQuad();
        if (!quad) continue;
        // Boards without a texture are kept with version 0.
        described.sources.push_back(
            {texture, texture ? texture->GetVersion() : 0, board->m_blendMode, *quad});
    }
    return true;
}

bool BoardPicture::Same(const Boards& a, const Boards& b) {
    // The camera and viewport count as well as each source, in order; a different number of
    // sources compares unequal.
    return SameBytes(a.view, b.view) && SameBytes(a.projection, b.projection) &&
           SameBytes(a.viewport, b.viewport) &&
           std::equal(a.sources.begin(), a.sources.end(), b.sources.begin(), b.sources.end(),
                      [](const Source& x, const Source& y) {
                          return x.texture == y.texture && x.version == y.version &&
                                 x.blendMode == y.blendMode && SameBytes(x.quad, y.quad);
                      });
}

void BoardPicture::Draw(std::span<TextureBoard* const> boards) {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    Platform::GpuDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device) return;
    Platform::GpuTexture* target = device->GetRenderTarget();
    std::optional<Platform::GpuRecord> beneath;
    // No target or a failed Describe leaves `beneath` empty, which disables both the fast path and
    // taking a picture.
    if (target && Describe(*device, boards, m_current)) beneath = device->RecordSinceClear();

    if (beneath && m_picture && m_beneath == beneath && Same(m_current, m_boards) &&
        m_picture->GetWidth() == target->GetWidth() &&
        m_picture->GetHeight() == target->GetHeight()) {
        // When part of it has reached GL already, the picture covers it all the same.
        device->DropSinceClear();
        // Lays the saved picture, which already holds both the content beneath and the boards.
        Cover(*device, *m_picture, *target);
        // m_beneath stays as it was; m_last follows so that a later frame can take a new picture.
        m_last = beneath;
        return;
    }
    for (TextureBoard* board : boards)
        if (board) board->Draw();
    // The record was read before the boards drew, so this compares only what lies beneath with the
    // last frame; the copy taken now includes the boards.
    if (beneath && m_last == beneath && Take(*device, *target)) {
        m_beneath = beneath;
        // m_boards now holds this frame's description; the old one, left in m_current, is
        // overwritten by the next Describe.
        std::swap(m_boards, m_current);
    }
    // An empty `beneath` also clears m_last, so after a frame that could not be described two
    // describable frames are needed before a take.
    m_last = std::move(beneath);
}

bool BoardPicture::Take(Platform::GpuDevice& device, Platform::GpuTexture& target) {
    // The picture is made again when it is missing or its size differs from the target's.
    if (!m_picture || m_picture->GetWidth() != target.GetWidth() ||
        m_picture->GetHeight() != target.GetHeight()) {
        m_picture.reset();
        Platform::GpuResult result = Platform::GpuResult::Ok;
        m_picture = device.CreateRenderTarget(target.GetWidth(), target.GetHeight(), result);
        if (!m_picture) return false;
    }
    // Cover puts back the viewport it finds after the target switch, so the frame's own viewport
    // is saved here and restored once the target is switched back.
    const Platform::Viewport viewport = device.GetViewport();
    device.SetRenderTarget(m_picture.get());
    Cover(device, target, *m_picture);
    device.SetRenderTarget(&target);
    device.SetViewport(viewport);
    ++m_taken;
    return true;
}

void BoardPicture::Cover(Platform::GpuDevice& device, Platform::GpuTexture& source,
                         Platform::GpuTexture& target) {
    // The frame goes on afterwards with the camera it had.
    const Platform::Viewport viewport = device.GetViewport();
    const Matrix world = device.GetTransform(Platform::TransformKind::World);
    const Matrix view = device.GetTransform(Platform::TransformKind::View);
    const Matrix projection = device.GetTransform(Platform::TransformKind::Projection);

    const auto width = static_cast<float>(target.GetWidth());
    const auto height = static_cast<float>(target.GetHeight());
    Platform::Viewport whole;
    whole.width = static_cast<std::uint32_t>(target.GetWidth());
    whole.height = static_cast<std::uint32_t>(target.GetHeight());
    device.SetViewport(whole);
    device.SetTransform(Platform::TransformKind::World, MatrixIdentity());
    device.SetTransform(Platform::TransformKind::View, MatrixIdentity());
    // Maps x 0..width left to right and y 0..height top to bottom, as Camera::SetOrthographic
    // does.
    device.SetTransform(Platform::TransformKind::Projection,
                        MatrixOrthoOffCenterLH(0.0f, width, height, 0.0f, 0.0f, 1000.0f));
    // Render targets read opaque: normal blending copies the texels.
    const float right = width - 0.5f, bottom = height - 0.5f;
    // Corners half a pixel outside the target, so with point filtering each texel lands on exactly
    // one pixel.
    const Platform::Quad quad{{{right, -0.5f, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                               {right, bottom, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f},
                               {-0.5f, -0.5f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                               {-0.5f, bottom, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f}}};
    device.SetTextureFilter(Platform::TextureFilter::Point);
    device.SetBlendMode(Platform::BlendMode::Normal);
    device.SetTexture(&source);
    device.DrawQuad(quad);
    device.SetTexture(nullptr);

    device.SetViewport(viewport);
    device.SetTransform(Platform::TransformKind::World, world);
    device.SetTransform(Platform::TransformKind::View, view);
    device.SetTransform(Platform::TransformKind::Projection, projection);
}

void BoardPicture::Release() {
    m_picture.reset();
    m_beneath.reset();
    m_last.reset();
}

}  // namespace Drawing
