/*
 * Turns engine paths into A8R8G8B8 device textures. Load reads from the archives when
 * SystemSetting.pack is not 0 and from loose files otherwise, while LoadFromFile always reads
 * loose files. Both go through CreateFromImage, which records the size, file name and image info
 * and uploads the decoded pixels. Create makes a blank texture and CreateFromBackBuffer a capture
 * of the game picture, and each of these fails without a graphics device.
 */
#include "drawing/Texture.h"

#include <algorithm>

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "io/PackedFileManager.h"
#include "platform/files.h"
#include "platform/text.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Drawing {
namespace {

Platform::GpuDevice* Device() {
    const DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    return graphics ? graphics->GetDevice() : nullptr;
}

// The file name and extension of an engine path, without its folders. Walks CP932
// characters: a trail byte may equal "\".
std::string BareFileName(const std::string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // A lead byte skips its trail byte, so a trail byte equal to a separator is not taken as
        // one. Example "bg\\sky.png" gives "sky.png"; a path ending in a separator gives an empty
        // name.
        if (Platform::IsCp932LeadByte(byte))
            ++i;
        else if (byte == '\\' || byte == '/')
            start = i + 1;
    }
    return path.substr(std::min(start, path.size()));
}

std::optional<Platform::Image> ReadLooseImage(const std::string& path) {
    const std::optional<std::string> native = Platform::ToNativePath(path);
    if (!native) return std::nullopt;
    return Platform::LoadImageFile(*native);
}

std::optional<Platform::Image> ReadPackedImage(const std::string& path) {
    const IO::PackedFileManager* archives = IO::PackedFileManager::GetInstance();
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t length = 0;
    // Empty without an archive manager, or when the archives cannot read the path.
    if (!archives || !archives->ReadFile(path, buffer, length)) return std::nullopt;
    return Platform::DecodeImage(buffer.get(), length);
}

bool PackedMode() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // Without settings, images come from loose files.
    return settings && settings->m_systemSetting.pack != 0;
}

}  // namespace

Texture::Texture(std::shared_ptr<Platform::GpuTexture> texture) : m_texture(std::move(texture)) {}

bool Texture::LoadFromFile(const std::string& path) {
    if (!Device()) return false;
    return CreateFromImage(path, ReadLooseImage(path));
}

bool Texture::Load(const std::string& path) {
    if (!Device()) return false;
    return CreateFromImage(path, PackedMode() ? ReadPackedImage(path) : ReadLooseImage(path));
}

bool Texture::CreateFromImage(const std::string& path, std::optional<Platform::Image> image) {
    // On a missing file only the image info is cleared; the size, file name and texture keep their
    // earlier values.
    m_imageInfo = {};
    if (!image) {
        Debug::DebugManager::Log(Utility::Utf8ToString("ファイルが見つかりません。(") +
                                 BareFileName(path) + ")");
        return false;
    }
    m_imageInfo = {image->width, image->height, image->fileFormat};
    m_width = image->width;
    m_height = image->height;
    m_fileName = path;
    // The decoded rows become the texture's CPU copy: no second picture-sized copy.
    Platform::GpuResult result = Platform::GpuResult::Ok;
    m_texture = Device()->CreateTexture(m_width, m_height, Platform::TextureFormat::A8R8G8B8,
                                        std::move(image->pixels), result);
    // At this point the size and file name already belong to the new image, while the texture is
    // null.
    if (!m_texture) {
        Debug::DebugManager::Log("Texture: create texture failed." + DescribeFailure(result));
        return false;
    }
    // Most pictures are only drawn: GL's copy is enough once uploaded. The few that are read
    // (a character's sheet, a rule image) get their copy back at their first lock.
    m_texture->DropCopyOnUpload();
    return true;
}

bool Texture::Create(int width, int height) {
    Platform::GpuDevice* device = Device();
    if (!device) return false;
    // The file name and image info are left as they were.
    m_width = width;
    m_height = height;
    Platform::GpuResult result = Platform::GpuResult::Ok;
    m_texture = device->CreateTexture(width, height, Platform::TextureFormat::A8R8G8B8, result);
    if (!m_texture) {
        Debug::DebugManager::Log("Texture: create texture failed." + DescribeFailure(result));
        return false;
    }
    return true;
}

bool Texture::CreateFromBackBuffer(int withAlpha) {
    DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    if (!graphics || !graphics->GetDevice()) return false;
    // The game size, not the back buffer's, matches the captured game picture; the image info is
    // left as it was.
    m_width = graphics->GetGameWidth();
    m_height = graphics->GetGameHeight();
    m_fileName.clear();
    m_texture = graphics->CaptureBackBuffer(withAlpha);
    return m_texture != nullptr;
}

void Texture::Release() {
    // Without a texture nothing is cleared, so the size and file name stay.
    if (!m_texture) return;
    m_texture.reset();
    m_width = 0;
    m_height = 0;
    m_fileName.clear();
    m_imageInfo = {};
}

}  // namespace Drawing
