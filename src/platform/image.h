// Image files: PNG and JPEG decoded to 32-bit BGRA at the image's own size, PNG encoding.
//
// Pixels are top-down rows of width * 4 bytes in the byte order B, G, R, A (a std::uint32_t
// reads 0xAARRGGBB). Nothing is scaled, filtered or converted for gamma: 16-bit samples keep
// their high byte, palettes and grey are expanded, images without alpha get 255.
// Paths here are native (UTF-8). Safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class ImageFileFormat { Png, Jpeg };

struct Image {
    int width = 0;
    int height = 0;
    ImageFileFormat fileFormat = ImageFileFormat::Png;
    std::vector<std::uint32_t> pixels;
};

// Images wider or higher than this are refused, whatever their header claims.
inline constexpr int kMaxImageSide = 16384;

// Null when the bytes are not a PNG or JPEG file that decodes completely.
std::optional<Image> DecodeImage(const void* data, std::size_t size);
// Null when the file cannot be read or decoded.
std::optional<Image> LoadImageFile(const std::string& native);
// Writes a PNG with alpha from BGRA rows of `pitch` bytes, replacing the file.
bool SavePng(const std::string& native, const void* bits, int width, int height, int pitch);

}  // namespace Platform
