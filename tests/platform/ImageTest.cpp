/*
 * Builds PNG and JPEG files in memory with libpng and libjpeg and checks that the platform decoder
 * turns each kind into 32-bit pixels packed as alpha, red, green, blue from the high byte down, at
 * the file's own size. EncodePng and EncodeJpeg write into a std::string that Decode hands to
 * Platform::DecodeImage, so no test but the save test touches the disk. The tests cover each PNG
 * colour type and its transparency, JPEG in colour and grey, malformed input, and a save then load
 * round trip.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"

namespace {

// ------------------------------------------------------------------ fixtures made in memory

struct PngSpec {
    int width;
    int height;
    int colorType;
    int bitDepth;
    bool interlaced;
    // Every row must have the same length, because EncodePng takes the row length as rows.size()
    // divided by height.
    std::vector<std::uint8_t> rows;  // packed rows as the PNG stores them
    std::vector<png_color> palette{};
    std::vector<png_byte> transparency{};  // palette alpha
    // Only written when hasTransparentColor is set or transparency is non-empty; the two are
    // written together by one png_set_tRNS call.
    png_color_16 transparentColor{};     // colour key of grey or RGB images
    bool hasTransparentColor = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Installs AppendBytes as libpng's write callback, so the encoded bytes accumulate in out instead
// of a FILE.
std::string EncodePng(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.transparency.empty() || spec.hasTransparentColor)
        png_set_tRNS(png, info, spec.transparency.data(),
                     static_cast<int>(spec.transparency.size()), &spec.transparentColor);
    png_write_info(png, info);
    const std::size_t rowBytes = spec.rows.size() / spec.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.rows.data() + y * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodeJpeg(int width, int height, bool grey, std::uint32_t rgb) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr error{};
    jpeg.err = jpeg_std_error(&error);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = grey ? 1 : 3;
    jpeg.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<unsigned char> row(width * jpeg.input_components);
    for (int x = 0; x < width; ++x) {
        if (grey) {
            row[x] = rgb & 0xFF;
        } else {
            row[x * 3] = (rgb >> 16) & 0xFF;
            row[x * 3 + 1] = (rgb >> 8) & 0xFF;
            row[x * 3 + 2] = rgb & 0xFF;
        }
    }
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&jpeg, &pointer, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::optional<Platform::Image> Decode(const std::string& bytes) {
    return Platform::DecodeImage(bytes.data(), bytes.size());
}

// -------------------------------------------------------------------------------- tests

TEST(Image, PngKindsDecodeToBgraAtTheirOwnSize) {
    struct Case {
        const char* what;
        PngSpec spec;
        std::vector<std::uint32_t> expected;
    };
    // Expected pixels are traced from the packed bytes: RGBA bytes 1, 2, 3, 4 give 0x04010203; the
    // 1-bit row 0xA0 then 0x80 gives bits 1,0,1,0,0,0,0,0 then 1, white where set; the 2-bit
    // palette row 0x1B holds indices 0, 1, 2 (the last two bits are padding), and the transparency
    // list gives index 0 alpha 0, index 1 alpha 128 and index 2, having no entry, full alpha.
    const Case cases[] = {
        {"RGBA, interlaced",
         {3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {1,  2,  3,  4,  5,  6,  7,  8,
                                                    9,  10, 11, 12, 13, 14, 15, 16,
                                                    17, 18, 19, 20, 21, 22, 23, 24}},
         {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F, 0x14111213, 0x18151617}},
        {"grey, 1 bit",
         {9, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0, 0x80}},
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
          0xFF000000, 0xFFFFFFFF}},
        {"grey and alpha",
         {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {0x40, 0x80, 0xC0, 0x00}},
         {0x80404040, 0x00C0C0C0}},
        {"palette, 2 bits, transparency",
         {3,
          1,
          PNG_COLOR_TYPE_PALETTE,
          2,
          false,
          {0x1B},
          {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}},
          {0, 128}},
         {0x000A141E, 0x8028323C, 0xFF46505A}},
        {"RGB, 16 bits: the high byte",
         {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x99, 0x34, 0x99, 0x56, 0x99}},
         {0xFF123456}},
    };
    for (const Case& c : cases) {
        const std::optional<Platform::Image> image = Decode(EncodePng(c.spec));
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, c.spec.width) << c.what;
        EXPECT_EQ(image->height, c.spec.height) << c.what;
        EXPECT_EQ(image->fileFormat, Platform::ImageFileFormat::Png);
        ASSERT_EQ(image->pixels.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(image->pixels[i], c.expected[i]) << c.what << " pixel " << i;
    }

    // The key's red, green and blue of 4, 5, 6 equal the second pixel only, so just that pixel
    // comes out with alpha 0 while the first stays opaque.
    PngSpec keyed{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}};
    keyed.transparentColor = {0, 4, 5, 6, 0};
    keyed.hasTransparentColor = true;
    const std::optional<Platform::Image> image = Decode(EncodePng(keyed));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0xFF010203u);
    EXPECT_EQ(image->pixels[1], 0x00040506u) << "the colour key is transparent";
}

TEST(Image, JpegDecodesOpaqueAtItsOwnSize) {
    for (const bool grey : {false, true}) {
        // Even at quality 100 JPEG is lossy, so the centre pixel is compared with a tolerance of 3
        // per channel; in grey only the low byte of rgb, 0x40, is written, so all three channels
        // expect 0x40.
        const std::optional<Platform::Image> image = Decode(EncodeJpeg(17, 9, grey, 0xC08040));
        ASSERT_TRUE(image) << grey;
        EXPECT_EQ(image->width, 17);
        EXPECT_EQ(image->height, 9);
        EXPECT_EQ(image->fileFormat, Platform::ImageFileFormat::Jpeg);
        const std::uint32_t pixel = image->pixels[5 * 17 + 8];
        EXPECT_EQ(pixel >> 24, 0xFFu);
        const int want[3] = {grey ? 0x40 : 0xC0, grey ? 0x40 : 0x80, 0x40};
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), want[0], 3);
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), want[1], 3);
        EXPECT_NEAR(int(pixel & 0xFF), want[2], 3);
    }
}

TEST(Image, MalformedBytesAreRefusedWithoutAllocatingWhatTheHeaderClaims) {
    const std::string png =
        EncodePng({4, 4, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(16, 7)});
    // The same image claiming 100000 x 100000 pixels, with a correct header checksum.
    std::string huge = png;
    // Offsets 16 and 20 are the IHDR width and height, following the 8-byte signature and the
    // chunk's length and type; both become the big-endian 100000.
    for (const int offset : {16, 20}) {
        huge[offset] = 0x00;
        huge[offset + 1] = 0x01;
        huge[offset + 2] = static_cast<char>(0x86);
        huge[offset + 3] = static_cast<char>(0xA0);
    }
    // The IHDR CRC covers the 4-byte type plus 13 data bytes from offset 12, and is stored
    // big-endian right after them at 29, so libpng's checksum test passes and only the size claim
    // can refuse the file.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);

    const std::string cases[] = {
        "",   "not an image at all",          png.substr(0, png.size() / 2),
        huge, "\xFF\xD8\xFF\xE0 broken jpeg",
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(Decode(bytes)) << bytes.size();
    // The untouched image decodes, showing that the refusals come from the edits and not from the
    // encoder.
    EXPECT_TRUE(Decode(png));
}

TEST(Image, SavedPngReadsBackExactlyWithItsAlpha) {
    // Eight padding bytes per row filled with 0xCD check that SavePng reads rows at the given
    // pitch and writes none of the padding into the file.
    const int width = 5, height = 3, pitch = width * 4 + 8;
    std::vector<std::uint8_t> bits(pitch * height, 0xCD);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<std::uint32_t*>(bits.data() + y * pitch)[x] =
                (std::uint32_t(x * 50) << 24) | (std::uint32_t(y) << 16) | 0x1234;
    // The process id in the name keeps concurrent test runs from sharing one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tessel-image-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Platform::SavePng(file.string(), bits.data(), width, height, pitch));
    const std::optional<Platform::Image> image = Platform::LoadImageFile(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(image->pixels[y * width + x],
                      (std::uint32_t(x * 50) << 24) | (std::uint32_t(y) << 16) | 0x1234);
    EXPECT_FALSE(Platform::LoadImageFile(file.string())) << "gone";
    EXPECT_FALSE(Platform::LoadImageFile(file.parent_path().string())) << "a folder is no image";
    EXPECT_FALSE(Platform::SavePng("/nonexistent-folder/x.png", bits.data(), width, height, pitch));
}

}  // namespace
