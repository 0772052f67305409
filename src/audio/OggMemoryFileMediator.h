// A whole Ogg file held in memory, read by libvorbisfile through the callbacks below.
//
// Sounds come from archive entries (SystemSetting.pack not 0) or from loose files; both are
// read whole into a mediator, so one decoder path serves both modes and the decode worker
// never touches the file system. The decoder owns the mediator from a successful open:
// its close callback deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Audio {

class OggMemoryFileMediator {
public:
    // The archive entry of an engine path, or null when there is no archive manager or no
    // such entry.
    static std::unique_ptr<OggMemoryFileMediator> Open(const std::string& path);
    // A loose file of an engine path, or null when it cannot be read.
    static std::unique_ptr<OggMemoryFileMediator> OpenFile(const std::string& path);

    // Null when the image is larger than 32-bit offsets reach.
    static std::unique_ptr<OggMemoryFileMediator> FromImage(std::unique_ptr<unsigned char[]> image,
                                                            std::size_t size);
    virtual ~OggMemoryFileMediator() = default;

    // The decoder callbacks (ov_callbacks), `source` being the mediator.
    static std::size_t Read(void* destination, std::size_t size, std::size_t count, void* source);
    static int Seek(void* source, std::int64_t offset, int origin);
    static int Close(void* source);
    static long Tell(void* source);

private:
    OggMemoryFileMediator(std::unique_ptr<unsigned char[]> image, std::uint32_t size)
        : m_image(std::move(image)), m_size(size) {}

    std::unique_ptr<unsigned char[]> m_image;
    std::uint32_t m_size;
    std::uint32_t m_offset = 0;
};

}  // namespace Audio
