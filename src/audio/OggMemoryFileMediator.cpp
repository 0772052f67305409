/*
 * Builds in-memory Ogg images from an archive entry or a loose file and serves them to the decoder
 * through stdio-like callbacks sharing one 32-bit read offset per mediator. Open and OpenFile
 * differ only in where the bytes come from; both end in FromImage. Read, Seek and Tell move and
 * report that offset, and Close deletes the mediator.
 */
#include "audio/OggMemoryFileMediator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "io/PackedFileManager.h"
#include "platform/file_io.h"
#include "platform/files.h"

namespace Audio {

std::unique_ptr<OggMemoryFileMediator> OggMemoryFileMediator::Open(const std::string& path) {
    const IO::PackedFileManager* archives = IO::PackedFileManager::GetInstance();
    std::unique_ptr<unsigned char[]> image;
    std::size_t size = 0;
    if (!archives || !archives->ReadFile(path, image, size)) return nullptr;
    return FromImage(std::move(image), size);
}

std::unique_ptr<OggMemoryFileMediator> OggMemoryFileMediator::OpenFile(const std::string& path) {
    const auto native = Platform::ToNativePath(path);
    std::unique_ptr<unsigned char[]> image;
    std::size_t size = 0;
    if (!native || !Platform::ReadWholeFile(*native, image, size)) return nullptr;
    return FromImage(std::move(image), size);
}

std::unique_ptr<OggMemoryFileMediator> OggMemoryFileMediator::FromImage(
    std::unique_ptr<unsigned char[]> image, std::size_t size) {
    // The limit keeps m_size and every offset inside uint32, which the offset arithmetic of Read
    // and Seek relies on.
    if (size > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    return std::unique_ptr<OggMemoryFileMediator>(
        new OggMemoryFileMediator(std::move(image), static_cast<std::uint32_t>(size)));
}

std::size_t OggMemoryFileMediator::Read(void* destination, std::size_t size, std::size_t count,
                                        void* source) {
    auto* self = static_cast<OggMemoryFileMediator*>(source);
    if (!self->m_image || (count != 0 && size > std::numeric_limits<std::size_t>::max() / count))
        return 0;
    const std::size_t wanted = size * count;
    // The whole requested span is zeroed, so bytes past the end read as zero while the return
    // value counts only the copied ones; with 100 bytes left and 4096 wanted, 100 are copied and
    // 100 returned.
    std::memset(destination, 0, wanted);
    const std::size_t copied = std::min<std::size_t>(wanted, self->m_size - self->m_offset);
    std::memcpy(destination, self->m_image.get() + self->m_offset, copied);
    self->m_offset += static_cast<std::uint32_t>(copied);
    return copied;
}

int OggMemoryFileMediator::Seek(void* source, std::int64_t offset, int origin) {
    auto* self = static_cast<OggMemoryFileMediator*>(source);
    if (!self->m_image) return 0;
    // Offsets are 32-bit: a relative move back arrives as its unsigned 32-bit wrap.
    const auto low = static_cast<std::uint32_t>(offset);
    std::int64_t target;
    switch (origin) {
        case SEEK_SET:
            target = low;
            break;
        case SEEK_CUR:
            // Wraps modulo 2^32: at offset 1000, a move of -10 arrives as 4294967286 and lands on
            // 990; a move before 0 wraps high and fails the range check below.
            target = static_cast<std::uint32_t>(self->m_offset + low);
            break;
        case SEEK_END:
            // From the end only zero or negative moves are accepted; offset is added signed here,
            // not as its 32-bit wrap.
            if (offset > 0) return -1;
            target = self->m_size + offset;
            break;
        default:
            return -1;
    }
    if (target < 0 || target > self->m_size) return -1;
    self->m_offset = static_cast<std::uint32_t>(target);
    return 0;
}

int OggMemoryFileMediator::Close(void* source) {
    delete static_cast<OggMemoryFileMediator*>(source);
    return 0;
}

long OggMemoryFileMediator::Tell(void* source) {
    const auto* self = static_cast<OggMemoryFileMediator*>(source);
    return self->m_image ? static_cast<long>(self->m_offset) : -1;
}

}  // namespace Audio
