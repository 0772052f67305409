// A text file whose lines come from an archive entry held in memory: the archive half of the
// file mediator. Lines split exactly as a loose StdioFile splits them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace IO {

class MemStdioFile {
public:
    MemStdioFile() = default;
    virtual ~MemStdioFile() = default;

    // Attaches the decoded archive entry of an engine path, closing whatever was attached;
    // false when there is no archive manager or no such entry.
    bool OpenPacked(const std::string& path);
    bool IsAttached() const { return m_buffer != nullptr; }
    // The next line; false at the end of the data.
    bool ReadString(std::string& line);
    void SeekToBegin() { m_position = 0; }
    std::uint64_t GetPosition() const { return m_position; }
    // Frees the attached entry.
    void Close();

private:
    std::string ReadLine();

    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_length = 0;
    std::size_t m_position = 0;
};

}  // namespace IO
