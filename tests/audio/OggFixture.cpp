/*
 * Makes Ogg Vorbis test files in memory and reads them back. EncodeOgg feeds interleaved 16-bit
 * PCM through libvorbisenc and libogg into a byte string. DecodeOgg reads such a string through
 * vorbisfile callbacks over a MemoryReader, so nothing touches the disk. Tone, Slice and Concat
 * make and cut the PCM the encoder takes.
 */
#include "audio/OggFixture.h"

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace AudioTest {
namespace {

void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

// This is the cursor the vorbisfile callbacks share. The string is borrowed and must outlive the
// decoder.
struct MemoryReader {
    const std::string* bytes;
    std::size_t offset = 0;
};

std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    // The read is clamped to what is left. At the end n is 0, so the call returns 0 items, which
    // vorbisfile takes as end of file.
    const std::size_t n = std::min(size * count, reader->bytes->size() - reader->offset);
    std::memcpy(destination, reader->bytes->data() + reader->offset, n);
    reader->offset += n;
    return n / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin) {
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
    const ogg_int64_t base = origin == SEEK_SET   ? 0
                             : origin == SEEK_CUR ? static_cast<ogg_int64_t>(reader->offset)
                                                  : size;
    // A seek before the start or past the end fails with -1 and leaves the offset unchanged.
    if (base + offset < 0 || base + offset > size) return -1;
    reader->offset = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->offset);
}

}  // namespace

std::string EncodeOgg(const Pcm& pcm, int channels, int rate, const Comments& comments) {
    vorbis_info info;
    vorbis_info_init(&info);
    // VBR quality is 0.5 on the libvorbis scale.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const auto& [tag, value] : comments)
        vorbis_comment_add_tag(&comment, tag.c_str(), value.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    const std::size_t frames = pcm.size() / channels;
    constexpr std::size_t kBlock = 1024;
    // Frames go in blocks of 1024. For example, 4410 frames give four full blocks, then one of
    // 314. A last pass with count 0 calls vorbis_analysis_wrote(0), which marks the end of the
    // stream so the encoder drains its last packets.
    for (std::size_t at = 0;; at += kBlock) {
        const std::size_t count = at < frames ? std::min(kBlock, frames - at) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(at + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
            }
        }
        // The loop stops only after the zero-frame pass has drained the encoder.
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Pcm DecodeOgg(const std::string& file) {
    MemoryReader reader{&file};
    OggVorbis_File decoder;
    // No close callback is given, because the string belongs to the caller.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&reader, &decoder, nullptr, 0, callbacks) < 0)
        throw std::runtime_error("not an Ogg Vorbis file");
    Pcm pcm;
    char chunk[8192];
    int link = 0;
    long count;
    int errors = 0;
    // Arguments 0, 2 and 1 ask for little-endian, 2-byte, signed samples. Each returned byte count
    // is therefore halved into samples.
    while ((count = ov_read(&decoder, chunk, sizeof chunk, 0, 2, 1, &link)) != 0) {
        // Negative returns are holes or damage in the stream. Up to 99 are skipped; the hundredth
        // ends the decode with what was read so far.
        if (count < 0 && ++errors < 100) continue;
        if (count < 0) break;
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk);
        pcm.insert(pcm.end(), samples, samples + count / 2);
    }
    ov_clear(&decoder);
    return pcm;
}

Pcm Tone(int frames, int channels, int rate, double frequency, double amplitude) {
    Pcm pcm;
    pcm.reserve(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // Full scale is 32767. The same value goes to every channel of a frame.
        const double value =
            amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        for (int c = 0; c < channels; ++c) pcm.push_back(static_cast<std::int16_t>(value));
    }
    return pcm;
}

Pcm Slice(const Pcm& pcm, int channels, std::int64_t from, std::int64_t to) {
    // Frame indices are multiplied by the channel count to index the interleaved samples.
    return Pcm(pcm.begin() + from * channels, pcm.begin() + to * channels);
}

Pcm Concat(std::initializer_list<Pcm> parts) {
    Pcm all;
    for (const Pcm& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace AudioTest
