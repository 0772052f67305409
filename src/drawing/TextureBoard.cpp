/*
 * Implements the board: its Vertex quad gives the geometry, corner colours and texture
 * coordinates, its shared Texture gives the picture, and Draw combines them with a world matrix
 * built from the public fields. The image and texture setters ask the TextureBoardManager
 * singleton for a texture through Attach, which turns a thrown TextureException into one logged
 * line and false, so no attach step throws. The source-position setters need both a quad and a
 * texture with a recorded size, because they divide by that size. Draw and WorldQuad both call
 * Vertex::Update first, so changes to size, colours or opacity show on the next call.
 */
#include "drawing/TextureBoard.h"

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/TextureException.h"
#include "drawing/Vertex.h"

namespace Drawing {
namespace {

// Runs one texture provider of the manager; a failure is logged as
// message + "(" + file name + ")\n", or message + "\n" when `withFileName` is false.
template <typename Provider>
bool Attach(TextureBoard& board, bool withFileName, Provider provider) {
    TextureBoardManager* manager = TextureBoardManager::GetInstance();
    // Without a manager the attach fails silently, with no log line.
    if (!manager) return false;
    try {
        // SetTexture is reached only when the provider returns, so after a throw the board keeps
        // whatever texture it had.
        board.SetTexture(provider(*manager));
        return true;
    } catch (const TextureException& e) {
        // For example, a failed load of "a.png" logs "TextureException: load texture
        // failed.(a.png)" followed by a newline.
        Debug::DebugManager::Log(withFileName ? e.GetMessage() + "(" + e.GetFileName() + ")\n"
                                              : e.GetMessage() + "\n");
        return false;
    }
}

}  // namespace

TextureBoard::TextureBoard() = default;
TextureBoard::~TextureBoard() = default;

Matrix TextureBoard::World(const Matrix* parent) const {
    // The halving is integer division before the conversion, so a width of 101 gives 50.0 and an
    // odd-sized board turns about a point half a pixel left of its true centre.
    const auto halfWidth = static_cast<float>(m_quad->m_width / 2);
    const auto halfHeight = static_cast<float>(m_quad->m_height / 2);
    // Vectors multiply on the left (see WorldQuad), so the leftmost factor applies first: the
    // centre is moved to the origin, scaled and rotated there, moved back, then placed at (m_x,
    // m_y).
    Matrix world = MatrixTranslation(-halfWidth, -halfHeight, 0.0f) *
                   MatrixScaling(m_scale, m_scale, 0.0f) * MatrixRotationX(m_rotationX) *
                   MatrixRotationY(m_rotationY) * MatrixRotationZ(m_rotationZ) *
                   MatrixTranslation(halfWidth, halfHeight, 0.0f) *
                   MatrixTranslation(static_cast<float>(m_x), static_cast<float>(m_y), 0.0f);
    // The parent comes last, so the board's own transform is expressed inside the parent's space.
    if (parent) world = world * *parent;
    return world;
}

void TextureBoard::Draw(const Matrix* parent) {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    Platform::GpuDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device || !m_quad) return;
    m_quad->Update();
    device->SetTransform(Platform::TransformKind::World, World(parent));
    // Point sampling takes the nearest texel, so a scaled board shows hard pixels rather than
    // smoothed ones.
    device->SetTextureFilter(Platform::TextureFilter::Point);
    // Another value keeps the blending of the previous draw.
    if (m_blendMode >= 0 && m_blendMode <= 3)
        device->SetBlendMode(static_cast<Platform::BlendMode>(m_blendMode));
    // A board without a texture binds null here and draws the quad in its vertex colours only.
    device->SetTexture(GetD3DTexture());
    device->DrawQuad(m_quad->m_vertices);
    // Unbinding keeps this texture from carrying over into a later draw that sets none.
    device->SetTexture(nullptr);
}

std::optional<Platform::Quad> TextureBoard::WorldQuad() {
    if (!m_quad) return std::nullopt;
    m_quad->Update();
    const Matrix world = World(nullptr);
    Platform::Quad quad = m_quad->m_vertices;
    for (Platform::QuadVertex& vertex : quad) {
        const float x = vertex.x, y = vertex.y, z = vertex.z;
        // Each vertex is a row vector times the world matrix; with scale 1, no rotation and m_x
        // 10, the corner (-0.5, -0.5, 0) lands at (9.5, -0.5 + m_y, 0).
        vertex.x = x * world.m[0][0] + y * world.m[1][0] + z * world.m[2][0] + world.m[3][0];
        vertex.y = x * world.m[0][1] + y * world.m[1][1] + z * world.m[2][1] + world.m[3][1];
        vertex.z = x * world.m[0][2] + y * world.m[1][2] + z * world.m[2][2] + world.m[3][2];
    }
    return quad;
}

bool TextureBoard::CreateVertex(int width, int height) {
    // Any earlier quad is replaced; on failure the board is left with no quad, so Draw, WorldQuad
    // and the source setters then do nothing.
    m_quad = std::make_unique<Vertex>();
    if (!m_quad->Create()) {
        Debug::DebugManager::Log("TextureBoard: create vertex failed.\n");
        m_quad.reset();
        return false;
    }
    m_quad->m_width = width;
    m_quad->m_height = height;
    // White corners with opacity 255 and the flag 0 give every vertex full alpha in UpdateColors.
    m_quad->m_colors.fill(0xFFFFFFFF);
    m_quad->m_opacity = 255;
    m_quad->m_useCornerAlpha = 0;
    m_quad->SetTextureCoordinates(0.0f, 0.0f, 1.0f, 1.0f);
    return true;
}

void TextureBoard::SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }

bool TextureBoard::SourceRectangle(int x, int y, float& left, float& top, float& right,
                                   float& bottom) const {
    // A texture of no recorded size (a movie's before its board sets it) has no texels.
    if (!m_quad || !m_texture || m_texture->GetWidth() <= 0 || m_texture->GetHeight() <= 0)
        return false;
    const auto textureWidth = static_cast<float>(m_texture->GetWidth());
    const auto textureHeight = static_cast<float>(m_texture->GetHeight());
    // For example, a 256-wide texture, a 64-wide quad and x 64 give left 0.25 and right 0.5.
    left = static_cast<float>(x) / textureWidth;
    top = static_cast<float>(y) / textureHeight;
    right = static_cast<float>(x + m_quad->m_width) / textureWidth;
    bottom = static_cast<float>(y + m_quad->m_height) / textureHeight;
    return true;
}

void TextureBoard::SetSourcePosition(int x, int y) {
    float left, top, right, bottom;
    if (SourceRectangle(x, y, left, top, right, bottom))
        m_quad->SetTextureCoordinates(left, top, right, bottom);
}

void TextureBoard::SetSourcePositionFlippedV(int x, int y) {
    float left, top, right, bottom;
    // Top and bottom are swapped, so the top vertices take the rectangle's bottom row.
    if (SourceRectangle(x, y, left, top, right, bottom))
        m_quad->SetTextureCoordinates(left, bottom, right, top);
}

void TextureBoard::SetSourcePositionFlippedH(int x, int y) {
    float left, top, right, bottom;
    // Left and right are swapped, so the left vertices take the rectangle's right edge.
    if (SourceRectangle(x, y, left, top, right, bottom))
        m_quad->SetTextureCoordinates(right, top, left, bottom);
}

void TextureBoard::SetCornerColors(std::uint32_t topLeft, std::uint32_t bottomLeft,
                                   std::uint32_t topRight, std::uint32_t bottomRight,
                                   int useCornerAlpha) {
    if (!m_quad) return;
    // The order follows CornerIndex; the new colours reach the vertices at the next Update.
    m_quad->m_colors = {topLeft, bottomLeft, topRight, bottomRight};
    m_quad->m_useCornerAlpha = useCornerAlpha;
}

int TextureBoard::GetWidth() const { return m_quad ? m_quad->m_width : 0; }

int TextureBoard::GetHeight() const { return m_quad ? m_quad->m_height : 0; }

Platform::GpuTexture* TextureBoard::GetD3DTexture() const {
    return m_texture ? m_texture->GetD3DTexture() : nullptr;
}

// No quad is made here: the calling factory makes it, before or after this step.
bool TextureBoard::SetImage(const std::string& path) {
    return Attach(*this, true,
                  [&](TextureBoardManager& manager) { return manager.GetImageTexture(path); });
}

bool TextureBoard::SetLooseImage(int width, int height, const std::string& path) {
    // Both steps run even when the first fails; the board counts as made only when both succeed.
    const bool quad = CreateVertex(width, height);
    const bool texture = Attach(
        *this, true, [&](TextureBoardManager& manager) { return manager.GetLooseTexture(path); });
    return quad && texture;
}

bool TextureBoard::SetD3DTexture(std::shared_ptr<Platform::GpuTexture> texture) {
    // No file name in the log, because a wrapped GPU texture has none.
    return Attach(*this, false, [&](TextureBoardManager& manager) {
        return manager.GetTextureForD3D(std::move(texture));
    });
}

bool TextureBoard::SetBlankTexture(int width, int height) {
    // Only zero sizes are refused here; the manager is not asked at all for them.
    if (width == 0 || height == 0) return false;
    return Attach(*this, false, [&](TextureBoardManager& manager) {
        return manager.CreateBlankTexture(width, height);
    });
}

bool TextureBoard::SetBackBufferTexture(int withAlpha) {
    // The back-buffer exception carries an empty file name, so its log line ends in "()".
    return Attach(*this, true, [&](TextureBoardManager& manager) {
        return manager.CreateBackBufferTexture(withAlpha);
    });
}

}  // namespace Drawing
