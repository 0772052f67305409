// Reading files: a read-only handle with positioned reads, and whole-file reads.
//
// Paths are native (UTF-8, "/"); engine paths go through Platform::ToNativePath first.
// Positioned reads carry their own offset (pread), so any number of threads may read one
// open handle at once; only opening, closing and moving the handle need one owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // Opens an existing regular file, closing whatever was open; false when it cannot.
    bool Open(const std::string& native);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Size in bytes when the file was opened (0 when closed).
    std::uint64_t GetSize() const { return m_size; }
    // Reads exactly `count` bytes from `position`; false on an error or when the file ends
    // first (the buffer's contents are then unspecified).
    bool ReadAt(std::uint64_t position, void* buffer, std::size_t count) const;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// The whole content of a regular file, in a new buffer; false, with the outputs untouched,
// when it cannot be opened or read in full.
bool ReadWholeFile(const std::string& native, std::unique_ptr<unsigned char[]>& buffer,
                   std::size_t& length);

}  // namespace Platform
