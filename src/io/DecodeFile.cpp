#include "io/DecodeFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "debug/DebugManager.h"
#include "platform/files.h"

namespace IO {

// Complements the buffer in place, eight bytes at a time and then byte by byte.
void InvertBytes(void* buffer, std::size_t length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Whole 8-byte words first, then the tail; memcpy keeps unaligned words well defined.
    const std::size_t words = length / 8;
    // Example: 19 bytes give two words in this loop (bytes 0 to 15) and a tail of three (16 to 18)
    // in the next.
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i * 8, 8);
        word = ~word;
        std::memcpy(bytes + i * 8, &word, 8);
    }
    for (std::size_t i = words * 8; i < length; ++i) bytes[i] = static_cast<unsigned char>(~bytes[i]);
}

bool DecodeFile(const std::string& path) {
    const auto target = Platform::ToNativePath(path);
    const auto copy = Platform::ToNativePath(path + ".cpt");
    if (!target || !copy) return false;

    std::vector<char> data;
    {
        std::ifstream in(*copy, std::ios::binary);
        // A missing or unopenable copy returns before anything is deleted, so the target stays as
        // it was.
        if (!in) return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            Debug::DebugManager::Log("DecodeFile: cannot read " + path + ".cpt\n");
            Platform::DeleteFile(*copy);
            return false;
        }
    }
    // The copy is deleted once it has been read and before the write, so after a failed write the
    // copy is gone as well.
    Platform::DeleteFile(*copy);
    InvertBytes(data.data(), data.size());

    std::ofstream out(*target, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing before the check makes a buffered write failure show in the stream state now rather
    // than when the stream is destroyed.
    out.flush();
    if (!out) {
        Debug::DebugManager::Log("DecodeFile: cannot write " + path + "\n");
        return false;
    }
    return true;
}

}  // namespace IO
