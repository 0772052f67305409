// The engine's unit of drawing: one screen-aligned quad, textured or plain, with a position,
// a uniform scale and rotations about its centre, a blend mode, four corner colours and an
// opacity. Every image, letter, control and effect reaches the screen as a board.
//
// Boards are made, given their texture and deleted only by the TextureBoardManager; owners
// set the public fields and call Draw once per frame, inside the frame's render target and
// with their camera applied.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "drawing/Matrix.h"

namespace Drawing {

class Texture;
class TextureBoardManager;
class Vertex;

class TextureBoard {
public:
    virtual ~TextureBoard();
    TextureBoard(const TextureBoard&) = delete;
    TextureBoard& operator=(const TextureBoard&) = delete;

    // World = T(-w/2, -h/2) S(scale) Rx Ry Rz T(w/2, h/2) T(x, y) parent, halves rounded
    // toward zero. Nothing without a device or a quad.
    void Draw(const Matrix* parent = nullptr);
    // The quad as Draw without a parent places it in the scene, for drawing several boards in
    // one call (BoardBatch). None without a quad.
    std::optional<Platform::Quad> WorldQuad();
    // Makes the quad, white and opaque, showing the whole texture.
    bool CreateVertex(int width, int height);
    // Takes a share of the new texture before giving up the old one.
    void SetTexture(std::shared_ptr<Texture> texture);
    // Shows the quad-sized rectangle of the texture whose top-left texel is (x, y); the
    // variants flip it upside down or left to right. Nothing without a quad and a texture.
    void SetSourcePosition(int x, int y);
    void SetSourcePositionFlippedV(int x, int y);
    void SetSourcePositionFlippedH(int x, int y);
    void SetCornerColors(std::uint32_t topLeft, std::uint32_t bottomLeft, std::uint32_t topRight,
                         std::uint32_t bottomRight, int useCornerAlpha);
    int GetWidth() const;
    int GetHeight() const;
    Platform::GpuTexture* GetD3DTexture() const;

    // Attach steps of the manager's factories, each on a board just made. A texture failure
    // is logged and gives false.
    bool SetImage(const std::string& path);
    bool SetLooseImage(int width, int height, const std::string& path);
    bool SetD3DTexture(std::shared_ptr<Platform::GpuTexture> texture);
    bool SetBlankTexture(int width, int height);
    bool SetBackBufferTexture(int withAlpha);

    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    float m_scale = 1.0f;
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    float m_rotationZ = 0.0f;
    std::int32_t m_blendMode = 0;  // 0 normal, 1 additive, 2 subtractive, 3 source colour
    std::unique_ptr<Vertex> m_quad;
    std::shared_ptr<Texture> m_texture;

private:
    friend class TextureBoardManager;
    TextureBoard();
    Matrix World(const Matrix* parent) const;
    // (left, top, right, bottom) of the source rectangle at (x, y), in texture coordinates.
    bool SourceRectangle(int x, int y, float& left, float& top, float& right, float& bottom) const;
};

}  // namespace Drawing
