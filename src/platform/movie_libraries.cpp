/*
 * Resolves every FFmpeg function in one X-macro table from shared libraries loaded on first use,
 * and defines an extern "C" function of the same name for each entry. That function forwards to
 * the resolved pointer or returns the table's fallback. GetMovieLibraries builds the single
 * MovieLibraries as a function-local static, so the first caller loads and concurrent callers wait
 * for it. Its constructor opens the libraries in dependency order, then looks up each symbol
 * across all the handles. Any failure leaves loaded false with the reason in error, and the
 * attempt is never repeated; g_loaded mirrors success without triggering a load.
 */
#include "platform/movie_libraries.h"

#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/pixdesc.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include <atomic>
#include <cerrno>
#include <iterator>
#include <string>

// Every FFmpeg function the movie code calls: result, name, parameters, arguments, and what
// the call gives while the libraries are missing.
#define TESSEL_FFMPEG_FUNCTIONS(X)                                                                 \
    X(void, av_log_set_level, (int level), (level), void())                                        \
    X(AVFrame*, av_frame_alloc, (void), (), nullptr)                                               \
    X(void, av_frame_free, (AVFrame * *frame), (frame), void())                                    \
    X(void, av_frame_unref, (AVFrame * frame), (frame), void())                                    \
    X(void, av_frame_move_ref, (AVFrame * dst, AVFrame * src), (dst, src), void())                 \
    X(AVPacket*, av_packet_alloc, (void), (), nullptr)                                             \
    X(void, av_packet_free, (AVPacket * *packet), (packet), void())                                \
    X(void, av_packet_unref, (AVPacket * packet), (packet), void())                                \
    X(int, av_channel_layout_check, (const AVChannelLayout* layout), (layout), 0)                  \
    X(int, av_channel_layout_copy, (AVChannelLayout * dst, const AVChannelLayout* src),            \
      (dst, src), AVERROR(ENOSYS))                                                                 \
    X(void, av_channel_layout_default, (AVChannelLayout * layout, int channels),                   \
      (layout, channels), void())                                                                  \
    X(void, av_channel_layout_uninit, (AVChannelLayout * layout), (layout), void())                \
    X(const AVPixFmtDescriptor*, av_pix_fmt_desc_get, (enum AVPixelFormat format), (format),       \
      nullptr)                                                                                     \
    X(AVFormatContext*, avformat_alloc_context, (void), (), nullptr)                               \
    X(int, avformat_open_input,                                                                    \
      (AVFormatContext * *context, const char* url, const AVInputFormat* format,                   \
       AVDictionary** options),                                                                    \
      (context, url, format, options), AVERROR(ENOSYS))                                            \
    X(int, avformat_find_stream_info, (AVFormatContext * context, AVDictionary * *options),        \
      (context, options), AVERROR(ENOSYS))                                                         \
    X(void, avformat_close_input, (AVFormatContext * *context), (context), void())                 \
    X(int, av_find_best_stream,                                                                    \
      (AVFormatContext * context, enum AVMediaType type, int wanted, int related,                  \
       const AVCodec** decoder, int flags),                                                        \
      (context, type, wanted, related, decoder, flags), AVERROR(ENOSYS))                           \
    X(int, av_read_frame, (AVFormatContext * context, AVPacket * packet), (context, packet),       \
      AVERROR(ENOSYS))                                                                             \
    X(int, av_seek_frame, (AVFormatContext * context, int stream, int64_t timestamp, int flags),   \
      (context, stream, timestamp, flags), AVERROR(ENOSYS))                                        \
    X(const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id), nullptr)                    \
    X(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)           \
    X(void, avcodec_free_context, (AVCodecContext * *context), (context), void())                  \
    X(int, avcodec_parameters_to_context,                                                          \
      (AVCodecContext * context, const AVCodecParameters* parameters), (context, parameters),      \
      AVERROR(ENOSYS))                                                                             \
    X(int, avcodec_open2,                                                                          \
      (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),                    \
      (context, codec, options), AVERROR(ENOSYS))                                                  \
    X(int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet),                \
      (context, packet), AVERROR(ENOSYS))                                                          \
    X(int, avcodec_receive_frame, (AVCodecContext * context, AVFrame * frame), (context, frame),   \
      AVERROR(ENOSYS))                                                                             \
    X(void, avcodec_flush_buffers, (AVCodecContext * context), (context), void())                  \
    X(SwsContext*, sws_getCachedContext,                                                           \
      (SwsContext * context, int sourceWidth, int sourceHeight, enum AVPixelFormat sourceFormat,   \
       int width, int height, enum AVPixelFormat format, int flags, SwsFilter* sourceFilter,       \
       SwsFilter* filter, const double* parameters),                                               \
      (context, sourceWidth, sourceHeight, sourceFormat, width, height, format, flags,             \
       sourceFilter, filter, parameters),                                                          \
      nullptr)                                                                                     \
    X(int, sws_scale,                                                                              \
      (SwsContext * context, const uint8_t* const source[], const int sourceStride[], int top,     \
       int rows, uint8_t* const target[], const int targetStride[]),                               \
      (context, source, sourceStride, top, rows, target, targetStride), AVERROR(ENOSYS))           \
    X(void, sws_freeContext, (SwsContext * context), (context), void())                            \
    X(int, swr_alloc_set_opts2,                                                                    \
      (SwrContext * *context, AVChannelLayout * outLayout, enum AVSampleFormat outFormat,          \
       int outRate, AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate,           \
       int logOffset, void* logContext),                                                           \
      (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext), \
      AVERROR(ENOSYS))                                                                             \
    X(int, swr_init, (SwrContext * context), (context), AVERROR(ENOSYS))                           \
    X(int, swr_get_out_samples, (SwrContext * context, int samples), (context, samples),           \
      AVERROR(ENOSYS))                                                                             \
    X(int64_t, swr_get_delay, (SwrContext * context, int64_t base), (context, base), 0)            \
    X(int, swr_convert,                                                                            \
      (SwrContext * context, uint8_t * *out, int outCount, const uint8_t** in, int inCount),       \
      (context, out, outCount, in, inCount), AVERROR(ENOSYS))                                      \
    X(void, swr_free, (SwrContext * *context), (context), void())

namespace Platform {
namespace {

// Builds each soname from the major version of the header compiled against, as "lib", the name,
// ".so." and that number, so only a library with the same ABI major is opened.
#define TESSEL_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)
// In load order: each after the libraries it needs.
constexpr const char* kLibraries[] = {
    TESSEL_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    TESSEL_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    TESSEL_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    TESSEL_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    TESSEL_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};
#undef TESSEL_SONAME

// Set only at the very end of a successful constructor; reading it never constructs the instance.
std::atomic<bool> g_loaded{false};

}  // namespace

// The loaded functions; all set, or `loaded` is false.
struct MovieLibraries {
    // True only once every library opened and every symbol resolved; each generated forwarder
    // checks it before touching a pointer.
    bool loaded = false;
    // Empty on success; otherwise the first failure: a library that would not open or a name no
    // handle exports.
    std::string error;
// Declares one function pointer member per table entry, named after the FFmpeg function and typed
// from its listed result and parameters.
#define TESSEL_DECLARE(type, name, parameters, arguments, fallback) \
    type(*name) parameters = nullptr;
    TESSEL_FFMPEG_FUNCTIONS(TESSEL_DECLARE)
#undef TESSEL_DECLARE

    MovieLibraries() {
        // Zero-initialized; find runs only after all of them opened, so dlsym is never given a
        // null handle.
        void* handles[std::size(kLibraries)] = {};
        for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
            // Never unloaded: the decode threads of closed movies may have used them.
            handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            if (!handles[i]) {
                // Read at once after the failing dlopen, since a later dl call may replace the
                // message; libraries opened before this one stay mapped.
                const char* reason = dlerror();
                error = std::string("cannot load ") + kLibraries[i] + ": " +
                        (reason ? reason : "unknown reason");
                return;
            }
        }
        // Searches the handles in load order and returns the first match, so a name several
        // libraries export resolves to the earliest; on a miss it records the name for the error.
        const auto find = [&](const char* name) -> void* {
            for (void* handle : handles)
                if (void* symbol = dlsym(handle, name)) return symbol;
            error = std::string("FFmpeg lacks ") + name;
            return nullptr;
        };
// Stops at the first unresolved name, leaving the earlier pointers set but loaded false, so no
// forwarder ever calls through them.
#define TESSEL_RESOLVE(type, name, parameters, arguments, fallback) \
    name = reinterpret_cast<type(*) parameters>(find(#name));       \
    if (!name) return;
        TESSEL_FFMPEG_FUNCTIONS(TESSEL_RESOLVE)
#undef TESSEL_RESOLVE
        loaded = true;
        // Published only after every pointer is set, so a true answer from AreMovieLibrariesLoaded
        // means the table is complete.
        g_loaded = true;
    }
};

// Constructed on the first call from any thread, by any forwarder or LoadMovieLibraries; later
// calls, even after a failure, return the same instance without trying again.
const MovieLibraries& GetMovieLibraries() {
    static const MovieLibraries libraries;
    return libraries;
}

// error is written only on failure, so a caller's string keeps its content when loading succeeds.
bool LoadMovieLibraries(std::string& error) {
    const MovieLibraries& libraries = GetMovieLibraries();
    if (!libraries.loaded) error = libraries.error;
    return libraries.loaded;
}

// Reads the flag alone, so asking maps nothing; it stays false until a forwarder or
// LoadMovieLibraries has loaded.
bool AreMovieLibrariesLoaded() { return g_loaded; }

}  // namespace Platform

// Defines each FFmpeg entry point under its own name with C linkage. The first call of any of
// them, even av_log_set_level, loads the libraries. Each call then forwards its arguments or
// returns the table's fallback, such as AVERROR(ENOSYS) or null.
#define TESSEL_DEFINE(type, name, parameters, arguments, fallback)                 \
    extern "C" type name parameters {                                              \
        const Platform::MovieLibraries& libraries = Platform::GetMovieLibraries(); \
        return libraries.loaded ? libraries.name arguments : fallback;             \
    }
// One forwarder per entry; a void entry's fallback void() is a valid return expression in a
// function returning void.
TESSEL_FFMPEG_FUNCTIONS(TESSEL_DEFINE)
#undef TESSEL_DEFINE
