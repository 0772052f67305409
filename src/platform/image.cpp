/*
 * Decodes PNG and JPEG bytes into top-down BGRA images with libpng and libjpeg, choosing the
 * decoder by the file signature. It also reads files whole before decoding and writes PNG through
 * libpng's simplified API. Each decoder works in two jump-protected steps: a header step fixes the
 * output format and size, and a row step fills the pixels. The caller sizes the pixel vector
 * between the two steps. An error inside either step returns false there; the caller then drops
 * any partly filled image and destroys the library state on every path.
 */
#include "platform/image.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>

#include "platform/files.h"

namespace Platform {
namespace {

// libpng and libjpeg report errors by longjmp. Each function that sets a jump point holds
// only trivially destructible locals, so no destructor is skipped; buffers are allocated
// between the header pass and the row pass, outside them.

// ----------------------------------------------------------------------------------- PNG

struct PngSource {
    // The whole file in memory. offset counts the bytes already handed to libpng and never passes
    // size.
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

// libpng's read callback. A request for more than remains, such as 16 bytes when 10 are left,
// raises png_error, which PngError turns into a jump back to the running step. The subtraction
// cannot wrap, because offset stays at most size.
void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Must not return to libpng, so it jumps to the active setjmp. Warnings are dropped.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit BGRA rows. False when the header is unusable.
bool PngReadHeader(png_structp png, png_infop info, PngSource* source, png_uint_32* width,
                   png_uint_32* height, int* passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, PngRead);
    // With these limits, libpng rejects any image whose header exceeds kMaxImageSide in either
    // direction.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // Together these transforms yield 8 bits per channel in B, G, R, A order. 16-bit samples lose
    // their low byte, palettes and low-bit grey expand, tRNS becomes alpha, and grey is copied to
    // three channels. Images without alpha get 0xFF after each pixel.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    *passes = png_set_interlace_handling(png);
    // Applies the transforms to info, so the width and row size read next describe the output.
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // Each row is read into width 32-bit pixels, so any other row size after the transforms is
    // refused; width 100 must give 400 bytes.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(*width) * 4;
}

bool PngReadRows(png_structp png, std::uint32_t* pixels, png_uint_32 width, png_uint_32 height,
                 int passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Interlaced images are read pass by pass into the same rows, which libpng merges.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + std::size_t{y} * width),
                         nullptr);
    return true;
}

std::optional<Image> DecodePng(const unsigned char* data, std::size_t size) {
    // PngError is installed from the start, so no libpng error can return normally.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::optional<Image> image;
    PngSource source{data, size, 0};
    png_uint_32 width = 0, height = 0;
    int passes = 1;
    // A failed info allocation skips decoding but still reaches the destroy below.
    if (info && PngReadHeader(png, info, &source, &width, &height, &passes)) {
        image.emplace();
        image->width = static_cast<int>(width);
        image->height = static_cast<int>(height);
        image->fileFormat = ImageFileFormat::Png;
        // Sized here, outside both jump scopes. Width and height are at most kMaxImageSide.
        image->pixels.resize(std::size_t{width} * height);
        // A failed row step may leave the pixels partly written, so the image is discarded.
        if (!PngReadRows(png, image->pixels.data(), width, height, passes)) image.reset();
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return image;
}

// ---------------------------------------------------------------------------------- JPEG

struct JpegError {
    // manager must stay the first member, because JpegErrorExit casts the err pointer, which
    // addresses manager, back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return, so it jumps to the running step.
void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Messages are silenced rather than printed.
void JpegMessage(j_common_ptr) {}

bool JpegReadHeader(jpeg_decompress_struct* jpeg, JpegError* error, const unsigned char* data,
                    std::size_t size) {
    if (setjmp(error->jump)) return false;
    jpeg_mem_src(jpeg, data, static_cast<unsigned long>(size));
    jpeg_read_header(jpeg, TRUE);
    // Checked before jpeg_start_decompress, so oversized images allocate nothing.
    if (jpeg->image_width > kMaxImageSide || jpeg->image_height > kMaxImageSide) return false;
    jpeg->out_color_space = JCS_EXT_BGRA;  // alpha bytes 255
    jpeg_start_decompress(jpeg);
    // Four components confirm the BGRA output; any other count is refused.
    return jpeg->output_components == 4;
}

bool JpegReadRows(jpeg_decompress_struct* jpeg, JpegError* error, std::uint32_t* pixels) {
    if (setjmp(error->jump)) return false;
    // Reads one scanline per call into its own row; output_scanline advances with each read.
    while (jpeg->output_scanline < jpeg->output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + std::size_t{jpeg->output_scanline} *
                                                               jpeg->output_width);
        jpeg_read_scanlines(jpeg, &row, 1);
    }
    jpeg_finish_decompress(jpeg);
    return true;
}

std::optional<Image> DecodeJpeg(const unsigned char* data, std::size_t size) {
    jpeg_decompress_struct jpeg{};
    JpegError error{};
    // The error manager is in place before jpeg_create_decompress, which may already report errors
    // through it.
    jpeg.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegMessage;
    jpeg_create_decompress(&jpeg);
    std::optional<Image> image;
    if (JpegReadHeader(&jpeg, &error, data, size)) {
        image.emplace();
        image->width = static_cast<int>(jpeg.output_width);
        image->height = static_cast<int>(jpeg.output_height);
        image->fileFormat = ImageFileFormat::Jpeg;
        image->pixels.resize(std::size_t{jpeg.output_width} * jpeg.output_height);
        if (!JpegReadRows(&jpeg, &error, image->pixels.data())) image.reset();
    }
    // Runs on success and failure alike and releases the decoder's memory.
    jpeg_destroy_decompress(&jpeg);
    return image;
}

}  // namespace

// Chooses the decoder by signature: the 8-byte PNG signature, or the JPEG start-of-image marker FF
// D8 followed by FF. Shorter input or any other bytes give null without calling either library.
std::optional<Image> DecodeImage(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0) return DecodePng(bytes, size);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, size);
    return std::nullopt;
}

std::optional<Image> LoadImageFile(const std::string& native) {
    // A folder opens as a stream whose size reads as huge: only regular files are images.
    if (!FileExists(native)) return std::nullopt;
    // Opened at the end, so tellg yields the file size.
    std::ifstream file(native, std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    const std::streamoff size = file.tellg();
    // Empty files, and a failed tellg that returns -1, both give null.
    if (size <= 0) return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    // A short read gives null rather than decoding a truncated buffer.
    if (!file.read(bytes.data(), size)) return std::nullopt;
    return DecodeImage(bytes.data(), bytes.size());
}

bool SavePng(const std::string& native, const void* bits, int width, int height, int pitch) {
    // Rows must hold at least width * 4 bytes: pitch 400 suits width 100, while 399 is refused.
    if (width <= 0 || height <= 0 || pitch < width * 4) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    // The row stride counts components, one byte each here.
    const bool ok = png_image_write_to_file(&image, native.c_str(), 0, bits, pitch, nullptr) != 0;
    // Releases whatever the write allocated, whether or not the write succeeded.
    png_image_free(&image);
    return ok;
}

}  // namespace Platform
