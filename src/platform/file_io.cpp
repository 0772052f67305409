/*
 * Implements the read-only handle on POSIX descriptors. Open keeps a regular file's descriptor and
 * size, ReadAt loops over pread until every byte has arrived, and a move hands the descriptor
 * over, leaving the source closed. ReadWholeFile sizes its buffer from the open-time size and
 * hands it out only after a full read.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

namespace Platform {

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this check, a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

bool ReadOnlyFile::Open(const std::string& native) {
    Close();
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Folders and devices open too, but have no size to check reads against.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The size is taken once here, and later growth or shrinking is not seen.
    m_size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void ReadOnlyFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool ReadOnlyFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (m_fd < 0) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        // pread takes a signed off_t, so a larger position cannot be passed.
        if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
        const ssize_t n = ::pread(m_fd, out, count, static_cast<off_t>(position));
        // Interrupted by a signal before reading, so the read is retried at the same position.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // an error, or the end of the file before `count` bytes
        out += n;
        count -= static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool ReadWholeFile(const std::string& native, std::unique_ptr<unsigned char[]>& buffer,
                   std::size_t& length) {
    ReadOnlyFile file;
    // A size beyond size_t cannot become one buffer.
    if (!file.Open(native) || file.GetSize() > std::numeric_limits<std::size_t>::max())
        return false;
    const auto size = static_cast<std::size_t>(file.GetSize());
    // The buffer is left uninitialized, because the read fills every byte or the buffer is
    // dropped.
    auto data = std::make_unique_for_overwrite<unsigned char[]>(size);
    if (!file.ReadAt(0, data.get(), size)) return false;
    buffer = std::move(data);
    length = size;
    return true;
}

}  // namespace Platform
