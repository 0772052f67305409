#include "io/StdioFile.h"

#include "platform/files.h"

namespace IO {

void TrimLine(std::string& line) {
    if (const std::size_t zero = line.find('\0'); zero != std::string::npos) line.resize(zero);
    line.erase(line.find_last_not_of('\r') + 1);
}

bool StdioFile::Open(const std::string& path) {
    Close();
    const auto native = Platform::ToNativePath(path);
    if (!native || !Platform::FileExists(*native)) return false;
    m_stream.open(*native, std::ios::binary);
    return m_stream.is_open();
}

bool StdioFile::ReadString(std::string& line) {
    if (!m_stream.is_open() || !std::getline(m_stream, line)) return false;
    // getline stops at the end of the file without setting eof only when it took a line feed.
    m_position += line.size() + (m_stream.eof() ? 0 : 1);
    TrimLine(line);
    return true;
}

void StdioFile::SeekToBegin() {
    if (!m_stream.is_open()) return;
    m_stream.clear();
    m_stream.seekg(0);
    m_position = 0;
}

void StdioFile::Close() {
    if (m_stream.is_open()) m_stream.close();
    m_stream.clear();
    m_position = 0;
}

}  // namespace IO
