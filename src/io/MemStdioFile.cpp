/*
 * Keeps a decoded archive entry in an owned buffer and reads it line by line through one position,
 * which ReadLine advances past each line feed.
 */
#include "io/MemStdioFile.h"

#include <algorithm>

#include "io/PackedFileManager.h"
#include "io/StdioFile.h"

namespace IO {

bool MemStdioFile::OpenPacked(const std::string& path) {
    Close();
    const PackedFileManager* manager = PackedFileManager::GetInstance();
    return manager && manager->ReadFile(path, m_buffer, m_length);
}

bool MemStdioFile::ReadString(std::string& line) {
    // Returns false once the position reaches the length, so data ending in a line feed yields no
    // extra empty line.
    if (!m_buffer || m_position >= m_length) return false;
    line = ReadLine();
    return true;
}

std::string MemStdioFile::ReadLine() {
    const unsigned char* begin = m_buffer.get() + m_position;
    const unsigned char* end = m_buffer.get() + m_length;
    const unsigned char* feed = std::find(begin, end, '\n');
    std::string line(begin, feed);
    // Steps over the line feed when there is one; a last line without one ends at the buffer's
    // end, and the position then equals the length.
    m_position = static_cast<std::size_t>(feed - m_buffer.get()) + (feed == end ? 0 : 1);
    TrimLine(line);
    return line;
}

void MemStdioFile::Close() {
    m_buffer.reset();
    m_length = 0;
    m_position = 0;
}

}  // namespace IO
