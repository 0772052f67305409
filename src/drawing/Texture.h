// One GPU texture with what the engine knows about it: the file it came from, its size and
// that file's image information.
//
// Images load at their own size as A8R8G8B8, from a loose file or, when SystemSetting.pack is
// not 0, from the packed archives. Textures are shared by the boards that show them (the
// board manager finds them by file name or by GPU texture). The operations never throw: they
// log one line and return false.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gpu.h"
#include "platform/image.h"

namespace Drawing {

class Texture {
public:
    // What is known of the file the texture was loaded from; zero for the others.
    struct ImageInfo {
        int width = 0;
        int height = 0;
        Platform::ImageFileFormat fileFormat = Platform::ImageFileFormat::Png;
    };

    Texture() = default;
    // Wraps a texture made elsewhere (a movie's), with no file name and no size.
    explicit Texture(std::shared_ptr<Platform::GpuTexture> texture);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Each of these expects a texture that holds nothing yet.
    bool LoadFromFile(const std::string& path);
    bool Load(const std::string& path);
    bool Create(int width, int height);
    bool CreateFromBackBuffer(int withAlpha);
    void Release();

    Platform::GpuTexture* GetD3DTexture() const { return m_texture.get(); }
    const std::shared_ptr<Platform::GpuTexture>& GetSharedD3DTexture() const { return m_texture; }
    const ImageInfo& GetImageInfo() const { return m_imageInfo; }
    const std::string& GetFileName() const { return m_fileName; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The size as the engine uses it; a movie's boards set it for its texture.
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

private:
    bool CreateFromImage(const std::string& path, std::optional<Platform::Image> image);

    std::shared_ptr<Platform::GpuTexture> m_texture;
    ImageInfo m_imageInfo;
    std::string m_fileName;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Drawing
