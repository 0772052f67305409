// A loose text file read line by line: the loose half of the file mediator.
//
// Lines are CP932 bytes without conversion. A line ends at a line feed, which is not part of
// it, nor are the carriage returns before it; a zero byte cuts the line there; the last line
// is returned whether or not a line feed ends it, so "a\n" is one line and "a\n\n" two.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace IO {

// Turns the bytes of one line, without its line feed, into the line as text files return it.
void TrimLine(std::string& line);

class StdioFile {
public:
    StdioFile() = default;
    virtual ~StdioFile() = default;

    // Opens the file at an engine path for reading, closing whatever was open.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_stream.is_open(); }
    // The next line; false at the end of the file.
    bool ReadString(std::string& line);
    void SeekToBegin();
    std::uint64_t GetPosition() const { return m_position; }
    void Close();

private:
    std::ifstream m_stream;
    std::uint64_t m_position = 0;
};

}  // namespace IO
