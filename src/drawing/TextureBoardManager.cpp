/*
 * Makes, keeps and deletes boards, and hands out textures for their attach steps. Each factory
 * builds a board through the private constructor, makes its quad and attaches a texture, and Keep
 * lists it only when every step succeeded; otherwise the unique_ptr frees the board and the
 * factory returns null. Sharing works by scanning the listed boards: a file texture is reused when
 * a live board holds one of the same file name, a GPU texture when a live board wraps the same
 * pointer, and a fresh Texture is made otherwise. The board being built is not listed yet, so it
 * never finds its own texture.
 */
#include "drawing/TextureBoardManager.h"

#include <algorithm>

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureException.h"

namespace Drawing {
namespace {

const char kLoadFailed[] = "TextureException: load texture failed.";
const char kBackBufferFailed[] = "TextureException: load backbuffer texture failed.";

}  // namespace

TextureBoardManager::TextureBoardManager() = default;

TextureBoardManager::~TextureBoardManager() { Clear(); }

TextureBoard* TextureBoardManager::Keep(std::unique_ptr<TextureBoard> board, bool made) {
    // The refused board is destroyed when the unique_ptr leaves this call, releasing its share of
    // any texture it attached.
    if (!made) return nullptr;
    m_boards.push_back(std::move(board));
    return m_boards.back().get();
}

TextureBoard* TextureBoardManager::CreateBoard(int width, int height, int withTexture) {
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    bool made = board->CreateVertex(width, height);
    // A withTexture other than 1 leaves the board untextured; the blank texture is tried even when
    // the quad failed, because the call comes before the &&.
    if (withTexture == 1) made = board->SetBlankTexture(width, height) && made;
    return Keep(std::move(board), made);
}

TextureBoard* TextureBoardManager::CreateBoardWithImage(int width, int height,
                                                        const std::string& path) {
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    const bool quad = board->CreateVertex(width, height);
    // Both steps run regardless, so a failed quad still leaves a logged texture attempt.
    const bool texture = board->SetImage(path);
    return Keep(std::move(board), quad && texture);
}

TextureBoard* TextureBoardManager::CreateBoardWithLooseImage(int width, int height,
                                                             const std::string& path) {
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    // SetLooseImage makes the quad itself.
    const bool made = board->SetLooseImage(width, height, path);
    return Keep(std::move(board), made);
}

TextureBoard* TextureBoardManager::CreateImageBoard(const std::string& path) {
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    // The texture comes first because the quad takes its size; a failed image returns null before
    // any quad is made.
    if (!board->SetImage(path)) return nullptr;
    const bool quad =
        board->CreateVertex(board->m_texture->GetWidth(), board->m_texture->GetHeight());
    return Keep(std::move(board), quad);
}

TextureBoard* TextureBoardManager::CreateBoardWithTextureSize(int width, int height,
                                                              int textureWidth, int textureHeight) {
    // The two sizes are independent: a 100x50 quad on a 128x64 texture stretches the whole texture
    // onto the quad until a source position is set.
    if (width == 0 || height == 0 || textureWidth == 0 || textureHeight == 0) return nullptr;
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    const bool quad = board->CreateVertex(width, height);
    const bool texture = board->SetBlankTexture(textureWidth, textureHeight);
    return Keep(std::move(board), quad && texture);
}

TextureBoard* TextureBoardManager::CreateBoardForTexture(
    int width, int height, int textureWidth, int textureHeight,
    std::shared_ptr<Platform::GpuTexture> texture) {
    // A null texture gives null without a log line.
    if (!texture) return nullptr;
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    const bool quad = board->CreateVertex(width, height);
    const bool attached = board->SetD3DTexture(std::move(texture));
    // Changes the size for every board sharing this texture.
    if (attached) board->m_texture->SetSize(textureWidth, textureHeight);
    return Keep(std::move(board), quad && attached);
}

TextureBoard* TextureBoardManager::CreateBackBufferBoard(int withAlpha) {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    // Without graphics, Vertex::Create fails as well, so these zero sizes never reach a listed
    // board.
    const bool quad = board->CreateVertex(graphics ? graphics->GetGameWidth() : 0,
                                          graphics ? graphics->GetGameHeight() : 0);
    const bool texture = board->SetBackBufferTexture(withAlpha);
    return Keep(std::move(board), quad && texture);
}

TextureBoard* TextureBoardManager::CloneBoard(const TextureBoard* source) {
    // A source without a texture cannot be cloned.
    if (!source || !source->m_texture) return nullptr;
    std::unique_ptr<TextureBoard> board(new TextureBoard);
    const bool quad = board->CreateVertex(source->GetWidth(), source->GetHeight());
    // When the source is listed, GetTextureForD3D finds its Texture by pointer, so the clone
    // shares the same Texture object, with its recorded size and file name.
    const bool texture = board->SetD3DTexture(source->m_texture->GetSharedD3DTexture());
    return Keep(std::move(board), quad && texture);
}

void TextureBoardManager::DeleteBoard(TextureBoard* board) {
    if (!board) return;
    // A linear search by address over every listed board.
    const auto it = std::find_if(m_boards.begin(), m_boards.end(),
                                 [board](const auto& held) { return held.get() == board; });
    if (it == m_boards.end()) {
        // Deleting it here would free a board someone else owns, or one already freed.
        Debug::DebugManager::Log("TextureBoardManager: DeleteBoard of a board it does not hold.\n");
        return;
    }
    // Erasing the unique_ptr destroys the board, so the caller's pointer is dangling from here on.
    m_boards.erase(it);
}

void TextureBoardManager::Clear() {
    while (!m_boards.empty()) m_boards.pop_front();
}

std::shared_ptr<Texture> TextureBoardManager::FindTexture(const std::string& path) const {
    for (const auto& board : m_boards)
        if (board->m_texture && board->m_texture->GetFileName() == path) return board->m_texture;
    return nullptr;
}

template <typename Load>
std::shared_ptr<Texture> TextureBoardManager::GetFileTexture(const std::string& path, Load load) {
    // The match is by name only, so a loose load can be handed a texture that an earlier call
    // loaded from the archives for the same path, and the reverse.
    if (std::shared_ptr<Texture> shared = FindTexture(path)) return shared;
    auto texture = std::make_shared<Texture>();
    // The failed Texture is dropped with this frame; the exception carries the path for the attach
    // step's log line.
    if (!load(*texture)) throw TextureException(kLoadFailed, path);
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::GetLooseTexture(const std::string& path) {
    return GetFileTexture(path, [&](Texture& texture) { return texture.LoadFromFile(path); });
}

std::shared_ptr<Texture> TextureBoardManager::GetImageTexture(const std::string& path) {
    return GetFileTexture(path, [&](Texture& texture) { return texture.Load(path); });
}

std::shared_ptr<Texture> TextureBoardManager::GetTextureForD3D(
    std::shared_ptr<Platform::GpuTexture> texture) {
    if (!texture) throw TextureException(kLoadFailed, "");
    for (const auto& board : m_boards)
        if (board->m_texture && board->m_texture->GetD3DTexture() == texture.get())
            return board->m_texture;
    // A new wrapper, with no file name and no recorded size, is made only when no listed board
    // holds this GPU texture.
    return std::make_shared<Texture>(std::move(texture));
}

// Blank textures are never shared: each call makes a new one.
std::shared_ptr<Texture> TextureBoardManager::CreateBlankTexture(int width, int height) {
    auto texture = std::make_shared<Texture>();
    if (!texture->Create(width, height)) throw TextureException(kLoadFailed, "");
    return texture;
}

// Each call copies the back buffer into a new texture; copies are never shared.
std::shared_ptr<Texture> TextureBoardManager::CreateBackBufferTexture(int withAlpha) {
    auto texture = std::make_shared<Texture>();
    if (!texture->CreateFromBackBuffer(withAlpha)) throw TextureException(kBackBufferFailed, "");
    return texture;
}

}  // namespace Drawing
