// The only maker and deleter of texture boards. One factory per way of giving a board its
// picture; every board it made is kept in one list, in order of creation; a second board for
// the same image path, or the same GPU texture, shares the texture a live board holds.
//
// A texture lives exactly as long as some board holds it. Texture failures travel inside as
// TextureException and leave as one line in the debug log and a null board: no factory
// throws. Callers give boards back with DeleteBoard, never by deleting them. Main thread only.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "platform/gpu.h"
#include "utility/Singleton.h"

namespace Drawing {

class Texture;
class TextureBoard;

class TextureBoardManager : public Utility::Singleton<TextureBoardManager> {
public:
    TextureBoardManager();
    // Deletes every board still listed.
    ~TextureBoardManager() override;

    // A quad; with `withTexture` 1 also a blank texture of the same size.
    TextureBoard* CreateBoard(int width, int height, int withTexture);
    // A quad showing an image (from the archives when SystemSetting.pack is not 0).
    TextureBoard* CreateBoardWithImage(int width, int height, const std::string& path);
    // The same, always from a loose file.
    TextureBoard* CreateBoardWithLooseImage(int width, int height, const std::string& path);
    // An image with a quad of its own size.
    TextureBoard* CreateImageBoard(const std::string& path);
    // A quad of one size with a new blank texture of another; null when any size is 0.
    TextureBoard* CreateBoardWithTextureSize(int width, int height, int textureWidth,
                                             int textureHeight);
    // A quad showing an existing GPU texture, whose recorded size becomes the given one.
    TextureBoard* CreateBoardForTexture(int width, int height, int textureWidth, int textureHeight,
                                        std::shared_ptr<Platform::GpuTexture> texture);
    // A quad of the game size with a copy of the current game picture.
    TextureBoard* CreateBackBufferBoard(int withAlpha);
    // A board of the source's quad size sharing its texture; position, colours and the rest
    // start at their defaults.
    TextureBoard* CloneBoard(const TextureBoard* source);

    // Null is ignored; a board this manager does not hold is logged and left alone.
    void DeleteBoard(TextureBoard* board);
    void Clear();
    std::size_t GetBoardCount() const { return m_boards.size(); }

    // Texture providers of the boards' attach steps; each throws TextureException.
    std::shared_ptr<Texture> GetLooseTexture(const std::string& path);
    std::shared_ptr<Texture> GetImageTexture(const std::string& path);
    std::shared_ptr<Texture> GetTextureForD3D(std::shared_ptr<Platform::GpuTexture> texture);
    std::shared_ptr<Texture> CreateBlankTexture(int width, int height);
    std::shared_ptr<Texture> CreateBackBufferTexture(int withAlpha);

private:
    TextureBoard* Keep(std::unique_ptr<TextureBoard> board, bool made);
    std::shared_ptr<Texture> FindTexture(const std::string& path) const;
    template <typename Load>
    std::shared_ptr<Texture> GetFileTexture(const std::string& path, Load load);

    std::list<std::unique_ptr<TextureBoard>> m_boards;
};

}  // namespace Drawing
